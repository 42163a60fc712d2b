#include "platform/render/DynamicResolution.h"

#include <gtest/gtest.h>

#include <vector>

namespace fl {
namespace {

// Spans of half a second, each using `cores` of processor time on average, with or without a late frame.
struct Span {
    double cores;
    bool late;
};

struct ScaleCase {
    const char* name;
    std::vector<Span> spans;
    float expected;
};

class ViewScale : public ::testing::TestWithParam<ScaleCase> {};

TEST_P(ViewScale, FollowsTheProcessorBudgetAndLateFrames) {
    const ScaleCase& c = GetParam();
    DynamicResolution resolution;  // a budget of 1.4 cores, steps of 0.85, down to a half
    double wall = 100.0;
    double processor = 10.0;
    resolution.frame(wall, processor, false);
    for (const Span& s : c.spans) {
        // Eight frames of 1/16 s a span (exact in binary), the last of them late when asked.
        for (int f = 1; f <= 8; ++f) {
            wall += 0.0625;
            processor += 0.0625 * s.cores;
            resolution.frame(wall, processor, s.late && f == 8);
        }
    }
    EXPECT_NEAR(resolution.scale(), c.expected, 1e-4f);
}

INSTANTIATE_TEST_SUITE_P(
    Cases, ViewScale,
    ::testing::Values(
        ScaleCase{"WithinTheBudgetStaysFull", {{1.2, false}, {1.3, false}}, 1.0f},
        ScaleCase{"OverTheBudgetShrinksAStepASpan", {{2.0, false}, {2.0, false}}, 0.85f * 0.85f},
        ScaleCase{"ALateFrameShrinksItToo", {{0.5, true}}, 0.85f},
        ScaleCase{"NeverBelowHalf", std::vector<Span>(12, Span{3.0, true}), 0.5f},
        ScaleCase{"WellUnderTheBudgetGrowsBack", {{2.0, false}, {2.0, false}, {0.5, false}}, 0.85f},
        ScaleCase{"JustUnderTheBudgetHolds", {{2.0, false}, {1.2, false}}, 0.85f},
        ScaleCase{"NeverAboveFull", {{0.2, false}, {0.2, false}}, 1.0f}),
    [](const auto& info) { return std::string(info.param.name); });

}  // namespace
}  // namespace fl
