#pragma once

#include <atomic>
#include <cstdint>
#include <functional>
#include <memory>
#include <utility>
#include <vector>

namespace fl {

// A class-wide list of handlers notified in the order they subscribed. Subscribing and unsubscribing may
// happen on any thread: each change builds a new list and swaps it in with a compare-and-swap loop, so a
// notification in progress keeps calling the list it started with. Handlers run on the notifying thread.
template <class... Args>
class NotificationList {
  public:
    using Handler = std::function<void(Args...)>;
    using Token = std::uint64_t;

    Token subscribe(Handler handler) {
        const Token token = nextToken_.fetch_add(1) + 1;
        change([&](Entries& entries) { entries.push_back({token, handler}); });
        return token;
    }

    void unsubscribe(Token token) {
        change([&](Entries& entries) {
            std::erase_if(entries, [&](const Entry& e) { return e.token == token; });
        });
    }

    bool empty() const { return entries_.load()->empty(); }

    void notify(Args... args) const {
        const std::shared_ptr<const Entries> snapshot = entries_.load();
        for (const Entry& entry : *snapshot) {
            entry.handler(args...);
        }
    }

  private:
    struct Entry {
        Token token;
        Handler handler;
    };
    using Entries = std::vector<Entry>;

    template <class Change>
    void change(Change&& edit) {
        std::shared_ptr<const Entries> current = entries_.load();
        std::shared_ptr<const Entries> next;
        do {
            auto copy = std::make_shared<Entries>(*current);
            edit(*copy);
            next = std::move(copy);
        } while (!entries_.compare_exchange_weak(current, next));
    }

    std::atomic<std::shared_ptr<const Entries>> entries_{std::make_shared<const Entries>()};
    std::atomic<Token> nextToken_{0};
};

}  // namespace fl
