/*
 * Checks scripted controls at two levels: parseCommandLine is called directly to see what it
 * accepts or refuses, and the game binary is run headless to see what those controls do in play.
 * The runs are judged by their exit code and printed text, which linesOf splits so that single log
 * lines can be matched and scanned. Every run has its own temporary data directory, so no
 * preferences carry over between tests. Option windows, run lengths and thresholds depend on one
 * another: moving one usually means moving the rest.
 */
#include "app/ScriptedInput.h"

#include <gtest/gtest.h>

#include <cstdio>
#include <set>
#include <sstream>

#include "app/CommandLine.h"
#include "platform/services/Log.h"
#include "platform/services/PreferenceStore.h"
#include "support/FirelineProcess.h"
#include "support/TestEngine.h"

namespace fl {
namespace {

// A closing newline adds no empty last line, and empty text gives no lines.
std::vector<std::string> linesOf(const std::string& text) {
    std::vector<std::string> lines;
    std::istringstream in(text);
    for (std::string line; std::getline(in, line);) {
        lines.push_back(line);
    }
    return lines;
}

struct ParseCase {
    const char* option;
    const char* value;
    const char* fault;  // part of the message; "" when it parses
};

// GoogleTest finds this by argument-dependent lookup, so it must stay in the namespace of
// ParseCase; without it a failing case is printed as raw bytes.
void PrintTo(const ParseCase& c, std::ostream* os) {
    *os << c.option << " " << c.value;
}

class ScriptedOptions : public ::testing::TestWithParam<ParseCase> {};

TEST_P(ScriptedOptions, ParseOrSayWhatIsWrong) {
    const auto result = parseCommandLine({GetParam().option, GetParam().value});
    if (std::string_view(GetParam().fault).empty()) {
        // The streamed message is evaluated only on failure, so the string is not asked for while
        // the variant holds RunOptions.
        ASSERT_TRUE(std::holds_alternative<RunOptions>(result)) << std::get<std::string>(result);
        return;
    }
    ASSERT_TRUE(std::holds_alternative<std::string>(result));
    EXPECT_NE(std::get<std::string>(result).find(GetParam().fault), std::string::npos)
        << std::get<std::string>(result);
}

INSTANTIATE_TEST_SUITE_P(Runner, ScriptedOptions,
                         ::testing::Values(ParseCase{"--hold", "Fire@2-5", ""},
                                           ParseCase{"--axis", "Joystick Move Y=1@0-3", ""},
                                           ParseCase{"--axis", "Joystick Move Y=-0.5@1.5-2", ""},
                                           ParseCase{"--axis", "Joystick Move Y=1.5@0-3", "outside -1"},
                                           ParseCase{"--axis", "Joystick Move Y=nan@0-3", "NAME=VALUE"},
                                           ParseCase{"--axis", "Joystick Move Y@0-3", "NAME=VALUE"},
                                           ParseCase{"--hold", "Fire@5-2", "FROM ≤ TO"},
                                           ParseCase{"--hold", "Fire", "NAME@FROM-TO"},
                                           ParseCase{"--hold", "@1-2", "NAME@FROM-TO"}));

TEST(Runner, ScriptedControlsSpanTheirTimeOnly) {
    const auto result = parseCommandLine({"--hold", "Jump@1-2", "--axis", "Joystick Move X=0.5@0-1"});
    ASSERT_TRUE(std::holds_alternative<RunOptions>(result));
    const RunOptions& o = std::get<RunOptions>(result);
    // Controls keep the order of the command line across both options, so index 0 is the hold and
    // index 1 the axis.
    ASSERT_EQ(o.controls.size(), 2u);
    EXPECT_EQ(o.controls[0].name, "Jump");
    EXPECT_FALSE(o.controls[0].axis);
    EXPECT_DOUBLE_EQ(o.controls[0].from, 1.0);
    EXPECT_EQ(o.controls[1].name, "Joystick Move X");
    EXPECT_FLOAT_EQ(*o.controls[1].axis, 0.5f);
}

TEST(Runner, RefusesAControlTheBindingsDoNotHave) {
    test::TempDir dir;
    // The misspelling is deliberate: the run must fail and repeat the name as it was given.
    const auto run = test::runFireline({"--headless", "--scene", "2", "--seconds", "1", "--hold", "Fier@0-1",
                                        "--data-dir", dir.path().string()},
                                       dir.path());
    EXPECT_NE(run.exitCode, 0);
    EXPECT_NE(run.err.find("no control named \"Fier\""), std::string::npos) << run.err;
}

// Forward on the stick, a turn, forward again: the log shows the player's path bending.
TEST(Runner, ScriptedAxesWalkThePlayerAlongAPathInTheLog) {
    test::TempDir dir;
    const auto run = test::runFireline(
        {"--headless", "--scene", "2", "--seconds", "7", "--data-dir", dir.path().string(), "--axis",
         "Joystick Move Y=0.8@1-3", "--axis", "Joystick Look X=1@3-3.5", "--axis", "Joystick Move Y=0.8@4-7"},
        dir.path());
    ASSERT_EQ(run.exitCode, 0) << run.err;
    std::vector<std::pair<float, float>> path;
    for (const std::string& line : linesOf(run.out)) {
        float x = 0.0f, y = 0.0f, z = 0.0f, t = 0.0f;
        // The search lets a line carry a prefix, and the count of 4 drops lines that match only in
        // part.
        const auto at = line.find("Player at ");
        if (at != std::string::npos &&
            std::sscanf(line.c_str() + at, "Player at %f, %f, %f (t %f s)", &x, &y, &z, &t) == 4) {
            path.emplace_back(x, z);
        }
    }
    // The steps below index up to sample 6. Samples 1 to 3 and 4 to 6 stand for the two forward
    // pushes, which fits only while positions are logged about once a second.
    ASSERT_GE(path.size(), 7u) << run.out;
    auto step = [&](int from, int to) {
        return std::make_pair(path[to].first - path[from].first, path[to].second - path[from].second);
    };
    const auto [x1, z1] = step(1, 3);
    const auto [x2, z2] = step(4, 6);
    const float len1 = std::hypot(x1, z1);
    const float len2 = std::hypot(x2, z2);
    EXPECT_GT(len1, 3.0f) << "walked in the first leg";
    EXPECT_GT(len2, 3.0f) << "walked in the second leg";
    // Cosine of the angle between the legs: 1 for a straight walk, 0 for a right angle, and 0.9 at
    // about 26 degrees. A leg of zero length gives NaN, which fails the check too.
    const float cosine = (x1 * x2 + z1 * z2) / (len1 * len2);
    EXPECT_LT(cosine, 0.9f) << "the turn bent the path";
}

// The rifle taken with its number key and fired while the view turns: every round is logged once with
// what it struck, and only while the trigger is held.
TEST(Runner, AHeldTriggerLogsEachShotAndWhatItStruck) {
    test::TempDir dir;
    {
        // The block closes the store before the game process opens the same file from its data
        // directory.
        Log log;
        PreferenceStore::open(dir.path() / "preferences.sqlite", log)
            ->setInt("Rifle", 1);  // bought in the shop
    }
    const auto run = test::runFireline(
        {"--headless", "--scene", "2", "--seconds", "9", "--seed", "5", "--data-dir", dir.path().string(),
         "--hold", "Select Weapon 5@3.5-3.7", "--hold", "Fire@5-8", "--axis", "Joystick Look X=1@5-9"},
        dir.path());
    ASSERT_EQ(run.exitCode, 0) << run.err;
    std::vector<int> numbers;
    std::set<std::string> struck;
    for (const std::string& line : linesOf(run.out)) {
        int number = 0;
        const auto at = line.find("Shot ");
        const auto hit = line.find(" with Rifle: hit ");
        if (at != std::string::npos && hit != std::string::npos &&
            std::sscanf(line.c_str() + at, "Shot %d with Rifle", &number) == 1) {
            numbers.push_back(number);
            struck.insert(line.substr(hit + std::string(" with Rifle: hit ").size()));
        }
    }
    // Three seconds of an automatic rifle: a round every 0.1 s or so, each numbered once in turn.
    ASSERT_GE(numbers.size(), 18u) << run.out;
    // Three seconds at 0.1 s is about 30 rounds; firing on to the end of the run at 9 s would make
    // about 40 and break this bound.
    EXPECT_LE(numbers.size(), 36u) << "nothing logged after the trigger was let go";
    // Counting starts from the first number seen, so 4, 5, 6 passes while a repeat or a gap fails.
    for (std::size_t i = 0; i < numbers.size(); ++i) {
        EXPECT_EQ(numbers[i], numbers.front() + static_cast<int>(i));
    }
    EXPECT_GE(struck.size(), 2u) << "the turning view struck more than one thing";
}

}  // namespace
}  // namespace fl
