// The count-up of a reward panel's amounts: the step each amount climbs by, and the climb as it is shown.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "app/GameTypes.h"
#include "platform/Engine.h"
#include "platform/ui/Text.h"
#include "platform/world/GameObject.h"
#include "shop/CoinAnimate.h"
#include "support/TestEngine.h"

namespace fl {
namespace {

constexpr float kFrame = 1.0f / 60.0f;

// The rows sit at the edges of the bands. Listed amounts from 30 to 999 climb by a thirtieth,
// rounded down (999 gives 33), 1000 and 2999 by a fiftieth (59 for 2999), and 3001 to 4999 by a
// hundredth. The rows for 3000, 5000 and 6000 give a hundredth plus 300. Below 30, zero and
// negatives included, the step is 1, so the climb cannot stall.
TEST(CoinAnimate, TheStepFollowsTheAmountsTable) {
    const struct {
        int amount, step;
    } cases[] = {
        {100, 3},    {999, 33},   {1000, 20}, {2999, 59}, {3000, 330}, {3001, 30}, {4000, 40}, {4999, 49},
        {5000, 350}, {6000, 360}, {29, 1},    {1, 1},     {0, 1},      {-50, 1},   {30, 1},    {60, 2},
    };
    for (const auto& c : cases) {
        EXPECT_EQ(CoinAnimate::stepFor(c.amount), c.step) << c.amount;
    }
}

TEST(CoinAnimate, OnlyAWholeNumberIsAnAmount) {
    EXPECT_EQ(CoinAnimate::amountOf("100"), 100);
    EXPECT_EQ(CoinAnimate::amountOf("-5"), -5);
    // The whole text must be the number: a plus sign, a space or trailing words rule it out, and
    // so does a value too large for an int.
    for (const char* text : {"", "1:30", "+100", "100 coins", " 100", "99999999999"}) {
        EXPECT_FALSE(CoinAnimate::amountOf(text)) << text;
    }
}

class CoinCountUp : public ::testing::Test {
  protected:
    // A hidden panel with two amounts; the last one ticks.
    static std::string scene(const std::string& first, const std::string& last) {
        // The amounts are spliced in unescaped, so they must not contain quotes or backslashes.
        // The order of "texts" makes Total the last label.
        return R"({"name": "R", "objects": [{"name": "Panel", "active": false, "components": [
                    {"type": "CoinAnimate", "texts": ["Panel/Coins", "Panel/Total"]}], "children": [
                    {"name": "Coins", "components": [{"type": "Text", "text": ")" +
               first + R"("}]},
                    {"name": "Total", "components": [{"type": "Text", "text": ")" +
               last + R"("}]}]}]})";
    }
    // Runs one frame with the panel still hidden and then activates it, so a test's time counts
    // from the moment the panel appears.
    void open(const std::string& first, const std::string& last) {
        engine_ = std::make_unique<test::TestEngine>(std::map<int, std::string>{{0, scene(first, last)}},
                                                     registerGameTypes);
        ASSERT_FALSE((*engine_)->loadSceneNow(0));
        (*engine_)->frame(kFrame);
        (*engine_)->world().findIncludingInactive("Panel")->setActive(true);
    }
    std::string shown(const char* label) {
        return (*engine_)->world().find(std::string("Panel/") + label)->getComponent<Text>()->text;
    }
    // Every distinct text the label shows over `seconds`.
    std::vector<std::string> watch(const char* label, double seconds) {
        // Starts with the text before the first frame, then adds a text only when it differs from
        // the one before. A text that returns later is listed again, as "100" is below.
        std::vector<std::string> seen{shown(label)};
        for (double t = 0; t < seconds; t += kFrame) {
            (*engine_)->frame(kFrame);
            if (shown(label) != seen.back()) {
                seen.push_back(shown(label));
            }
        }
        return seen;
    }
    std::unique_ptr<test::TestEngine> engine_;
};

TEST_F(CoinCountUp, OneHundredClimbsByThreesPastItselfAndEndsOnItself) {
    open("40", "100");
    std::vector<std::string> expected{"100", ""};
    // The step for 100 is 3, so the climb shows 3, 6 and so on to 102, the first value not below
    // 100: 34 steps. The "100" after it is the final correction.
    for (int v = 3; v <= 102; v += 3) {
        expected.push_back(std::to_string(v));
    }
    expected.push_back("100");
    const std::vector<std::string> seen = watch("Total", 4.0);
    EXPECT_EQ(seen, expected);
    EXPECT_EQ(shown("Coins"), "40");
    const std::size_t ticks = (*engine_)->log().count("Sound: typewriter-key");
    EXPECT_EQ(ticks, 34u) << "the last label ticks once a step";
}

TEST_F(CoinCountUp, NothingHappensBeforeTheFirstSecondAndAHalfOfGameTime) {
    open("12", "100");
    engine_->runSeconds(1.4);
    EXPECT_EQ(shown("Total"), "100");
    (*engine_)->time().setTimeScale(0.0f);  // a panel that stops time stops the wait too
    // With the time scale at 0 these three seconds add no game time, so the wait still stands at
    // 1.4 seconds.
    engine_->runSeconds(3.0);
    EXPECT_EQ(shown("Total"), "100");
    (*engine_)->time().setTimeScale(1.0f);
    engine_->runSeconds(3.0);
    EXPECT_EQ(shown("Total"), "100");
    EXPECT_EQ(shown("Coins"), "12") << "an amount below the table's first step still ends on itself";
}

TEST_F(CoinCountUp, ALabelWithoutAWholeNumberIsLeftAsItIs) {
    open("1:30", "");
    // As long as the full climb of 100 is watched above, so a label that was going to change would
    // have done so.
    engine_->runSeconds(4.0);
    EXPECT_EQ(shown("Coins"), "1:30");
    EXPECT_EQ(shown("Total"), "");
}

}  // namespace
}  // namespace fl
