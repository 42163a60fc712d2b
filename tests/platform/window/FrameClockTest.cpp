#include "platform/window/FrameClock.h"

#include <gtest/gtest.h>

#include <cmath>

namespace fl {
namespace {

constexpr double kStep = 1.0 / 64.0;  // exact in binary, so the sums below are too

TEST(FrameClock, RealTimeBecomesWholeFramesAndKeepsTheRemainder) {
    FrameClock clock(kStep, 4);
    struct Tick {
        double seconds;
        int frames;
    };
    // A steady machine, a slow frame, a fast one, then one that makes up a remainder.
    const Tick ticks[] = {{kStep, 1}, {kStep * 2.5, 2}, {kStep * 0.25, 0}, {kStep * 0.25, 1}, {0.0, 0}};
    for (const Tick& t : ticks) {
        EXPECT_EQ(clock.advance(t.seconds), t.frames) << t.seconds;
    }
    EXPECT_NEAR(clock.untilNextFrame(), kStep, 1e-12);
}

TEST(FrameClock, FallingFarBehindDropsTheDebtInsteadOfStalling) {
    FrameClock clock(kStep, 4);
    EXPECT_EQ(clock.advance(2.0), 4);  // a two-second hitch: four frames, then on as normal
    EXPECT_EQ(clock.advance(kStep), 1);
}

TEST(FrameClock, NonsenseTimesAdvanceNothing) {
    FrameClock clock(kStep);
    EXPECT_EQ(clock.advance(-1.0), 0);
    EXPECT_EQ(clock.advance(std::nan("")), 0);
    EXPECT_EQ(clock.advance(kStep), 1);
    FrameClock broken(0.0);  // a zero step would run frames without end
    EXPECT_GT(broken.step(), 0.0);
}

}  // namespace
}  // namespace fl
