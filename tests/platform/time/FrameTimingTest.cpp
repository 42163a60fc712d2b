// The per-system frame timing: what the last frame, the run's mean and its worst frame cost.
#include <gtest/gtest.h>

#include "platform/time/FrameTiming.h"

namespace fl {
namespace {

TEST(FrameTiming, KeepsTheLastFrameTheMeanAndTheWorstOfEachPart) {
    FrameTiming timing;
    using Part = FrameTiming::Part;
    timing.add(Part::Physics, 0.001);
    timing.add(Part::Physics, 0.001);  // two physics steps in one frame
    timing.add(Part::Bot, 0.004);
    timing.endFrame();
    timing.add(Part::Physics, 0.004);
    timing.endFrame();
    EXPECT_EQ(timing.frames(), 2u);
    const auto& physics = timing.figures(Part::Physics);
    EXPECT_DOUBLE_EQ(physics.last, 0.004);
    EXPECT_DOUBLE_EQ(physics.worst, 0.004);
    EXPECT_DOUBLE_EQ(physics.total / 2.0, 0.003);
    EXPECT_DOUBLE_EQ(timing.figures(Part::Bot).last, 0.0);
    EXPECT_DOUBLE_EQ(timing.figures(Part::Bot).worst, 0.004);
    EXPECT_NE(timing.report().find("physics"), std::string::npos);
    EXPECT_NE(timing.report().find("worst   4.000 ms"), std::string::npos) << timing.report();
}

}  // namespace
}  // namespace fl
