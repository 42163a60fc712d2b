#include <gtest/gtest.h>

#include <atomic>
#include <string>
#include <thread>
#include <vector>

#include "platform/services/NotificationList.h"

namespace fl {
namespace {

TEST(NotificationListTest, HandlersRunInSubscriptionOrderUntilUnsubscribed) {
    NotificationList<> list;
    std::string calls;
    const auto a = list.subscribe([&] { calls += "a"; });
    list.subscribe([&] { calls += "b"; });
    list.notify();
    list.unsubscribe(a);
    list.notify();
    EXPECT_EQ(calls, "abb");
}

TEST(NotificationListTest, AHandlerMayUnsubscribeItselfWhileTheListIsNotified) {
    NotificationList<int> list;
    std::vector<int> seen;
    NotificationList<int>::Token self = 0;
    self = list.subscribe([&](int n) {
        seen.push_back(n);
        list.unsubscribe(self);
    });
    list.subscribe([&](int n) { seen.push_back(n * 10); });
    list.notify(1);
    list.notify(2);
    EXPECT_EQ(seen, (std::vector<int>{1, 10, 20}));
}

TEST(NotificationListTest, ChangesFromManyThreadsAtOnceAreNeverLost) {
    NotificationList<> list;
    std::atomic<int> calls{0};
    std::vector<std::thread> threads;
    for (int t = 0; t < 8; ++t) {
        threads.emplace_back([&] {
            for (int i = 0; i < 200; ++i) {
                const auto gone = list.subscribe([&] { calls += 1000; });
                list.subscribe([&] { ++calls; });
                list.unsubscribe(gone);
            }
        });
    }
    for (std::thread& t : threads) {
        t.join();
    }
    list.notify();
    EXPECT_EQ(calls.load(), 8 * 200);
}

}  // namespace
}  // namespace fl
