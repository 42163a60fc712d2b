/*
 * Checks how a list of arguments becomes either a RunOptions or an error message, the two
 * alternatives of the variant that `parseCommandLine` returns. The first tests give valid
 * arguments and compare the fields read from them, including the defaults and the longest run
 * allowed. The last one is a table of bad arguments, each paired with text its message must
 * contain. No game is started and the tests share no state, so they can run in any order.
 */
#include "app/CommandLine.h"

#include <gtest/gtest.h>

namespace fl {
namespace {

// Lets a test write its arguments as a braced list. The program's name is not part of that list.
std::variant<RunOptions, std::string> parse(std::vector<std::string> args) {
    return parseCommandLine(args);
}

TEST(CommandLine, ReadsEveryOption) {
    const auto result = parse({"--headless", "--scene", "2", "--seconds", "1.5", "--fps", "30", "--seed",
                               "99", "--data-dir", "/tmp/d", "--log", "/tmp/l.txt", "--assets", "/tmp/a"});
    // The text after `<<` is evaluated only when the check fails, which is when the variant holds
    // the message; otherwise `std::get` would throw.
    ASSERT_TRUE(std::holds_alternative<RunOptions>(result)) << std::get<std::string>(result);
    const RunOptions& o = std::get<RunOptions>(result);
    EXPECT_TRUE(o.headless);
    EXPECT_EQ(o.scene, 2);
    // The fallback differs from the expected value, so an option that was not read fails the
    // comparison instead of reading an empty optional.
    EXPECT_DOUBLE_EQ(o.seconds.value_or(-1), 1.5);
    // A run's length is given in seconds or in frames; the table of bad input below has the two
    // together refused.
    EXPECT_FALSE(o.frames.has_value());
    EXPECT_EQ(o.fps, 30);
    EXPECT_EQ(o.seed, 99u);
    EXPECT_EQ(o.dataDir.value_or(""), "/tmp/d");
    EXPECT_EQ(o.logFile.value_or(""), "/tmp/l.txt");
    EXPECT_EQ(o.assetsDir.value_or(""), "/tmp/a");
}

TEST(CommandLine, PressesKeepTheirPathsAndMoments) {
    const auto result =
        parse({"--press", "Canvas/Menu/Play@9.5", "--press", "Canvas/A@B@2", "--autokill", "1.5"});
    ASSERT_TRUE(std::holds_alternative<RunOptions>(result)) << std::get<std::string>(result);
    const RunOptions& o = std::get<RunOptions>(result);
    // ASSERT, because the lines below index the vector. Repeated options add up and keep the order
    // in which they were given.
    ASSERT_EQ(o.presses.size(), 2u);
    EXPECT_EQ(o.presses[0].path, "Canvas/Menu/Play");
    EXPECT_DOUBLE_EQ(o.presses[0].seconds, 9.5);
    EXPECT_EQ(o.presses[1].path, "Canvas/A@B");  // the moment follows the last @
    EXPECT_DOUBLE_EQ(o.autokill.value_or(0), 1.5);
}

TEST(CommandLine, DefaultsPlayFromTheSplashAtSixtyFrames) {
    // No arguments at all is valid input; were it rejected, `std::get` would throw and fail the
    // test.
    const RunOptions o = std::get<RunOptions>(parse({}));
    EXPECT_EQ(o.scene, 0);
    EXPECT_EQ(o.fps, 60);
    // With neither limit set, the options themselves put no end to the run.
    EXPECT_FALSE(o.seconds || o.frames);
    EXPECT_FALSE(o.dataDir.has_value());
}

TEST(CommandLine, AScreenshotIsAWindowedRunOfAKnownLength) {
    const auto result = parse({"--screenshot", "/tmp/shot.png", "--frames", "30", "--size", "1560x720"});
    ASSERT_TRUE(std::holds_alternative<RunOptions>(result)) << std::get<std::string>(result);
    const RunOptions& o = std::get<RunOptions>(result);
    EXPECT_FALSE(o.headless);
    EXPECT_EQ(o.screenshot.value_or(""), "/tmp/shot.png");
    EXPECT_EQ(o.windowWidth, 1560);
    EXPECT_EQ(o.windowHeight, 720);
    // Giving both --window and --headless is accepted here; what is checked is that no screenshot
    // is asked for unless the option is given.
    EXPECT_FALSE(std::get<RunOptions>(parse({"--window", "--headless"})).screenshot);
    // The value starts with a minus sign, so it must be taken as the option's value and not as
    // another option.
    const auto view = parse({"--window", "--spectator", "-3,5.5,-16,12,8"});
    ASSERT_TRUE(std::holds_alternative<RunOptions>(view)) << std::get<std::string>(view);
    // Exact comparison works because all five numbers can be held exactly in a float.
    EXPECT_EQ(std::get<RunOptions>(view).spectator, (std::array<float, 5>{-3, 5.5f, -16, 12, 8}));
    const auto report = parse({"--window", "--ui-report", "/tmp/ui.txt"});
    ASSERT_TRUE(std::holds_alternative<RunOptions>(report)) << std::get<std::string>(report);
    EXPECT_EQ(std::get<RunOptions>(report).uiReport.value_or(""), "/tmp/ui.txt");
}

TEST(CommandLine, TheLongestRunFitsItsFrameCount) {
    struct Case {
        std::vector<std::string> args;
        long long frames;
    };
    // The limit is 2147483647 frames, the largest 32-bit signed integer. The second case comes
    // just under it: 35791394.11 seconds at 60 frames a second is 2147483646.6 frames.
    const Case cases[] = {
        {{"--frames", "2147483647"}, 2147483647},
        {{"--seconds", "35791394.11", "--fps", "60"}, 2147483647},
    };
    for (const Case& c : cases) {
        const auto result = parse(c.args);
        ASSERT_TRUE(std::holds_alternative<RunOptions>(result)) << std::get<std::string>(result);
        const RunOptions& o = std::get<RunOptions>(result);
        EXPECT_LE(o.frames.value_or(static_cast<long long>(*o.seconds * o.fps)), c.frames);
    }
}

TEST(CommandLine, RejectsBadInputWithAMessageNamingTheOption) {
    struct Case {
        std::vector<std::string> args;
        // Part of the expected message, not the whole of it. Some rows give only the option's
        // name, others the wording that tells one reason from another.
        std::string mentions;
    };
    // Several rows sit at a boundary. 35791395 seconds at 60 frames a second is 2147483700 frames,
    // and 2147484 seconds at 1000 is 2147484000, both above 2147483647. The value 1e39 fits a
    // double but not a float, whose largest is about 3.4e38. Twenty nines do not fit in 64 bits.
    // In "1e-400x" the number is too small for a double and a letter follows it.
    const Case cases[] = {
        {{"--scene"}, "--scene needs a value"},
        {{"--scene", "-1"}, "--scene"},
        {{"--scene", "two"}, "--scene"},
        {{"--frames", "10x"}, "--frames"},
        {{"--fps", "0"}, "--fps"},
        {{"--fps", "5000"}, "--fps"},
        {{"--seconds", "-3"}, "--seconds"},
        {{"--seconds", "nan"}, "--seconds"},
        {{"--seconds", "inf"}, "--seconds"},
        {{"--seed", "1.5"}, "--seed"},
        {{"--seconds", "1", "--frames", "5"}, "not both"},
        {{"--autokill", "0"}, "--autokill"},
        {{"--press", "Canvas/Start"}, "--press"},
        {{"--press", "@3"}, "--press"},
        {{"--press", "Canvas/Start@soon"}, "--press"},
        {{"--fly"}, "unknown option --fly"},
        {{"--screenshot", "a.png"}, "--frames or --seconds"},
        {{"--screenshot", "a.png", "--frames", "0"}, "at least one frame"},
        {{"--headless", "--screenshot", "a.png", "--frames", "3"}, "--headless"},
        {{"--ui-report", "ui.txt"}, "needs --window"},
        {{"--window", "--ui-report", ""}, "--ui-report"},
        {{"--size", "1280"}, "--size"},
        {{"--size", "0x720"}, "--size"},
        {{"--size", "1280x-1"}, "--size"},
        {{"--spectator", "1,2,3,4"}, "--spectator"},
        {{"--spectator", "1,2,3,4,5,6"}, "--spectator"},
        {{"--spectator", "1,2,x,4,5"}, "--spectator"},
        {{"--spectator", "1,2,nan,4,5"}, "--spectator"},
        {{"--seconds", "2e17"}, "--seconds 2e+17 is longer than a run can be"},
        {{"--seconds", "35791395", "--fps", "60"}, "at most 2147483647 frames"},  // one frame over
        {{"--fps", "1000", "--seconds", "2147484"}, "at most 2147483647 frames"},
        {{"--frames", "2147483648"}, "--frames 2147483648 is longer than a run can be"},
        {{"--frames", "99999999999999999999"}, "--frames"},
        {{"--data-dir", ""}, "bad value for --data-dir: (empty)"},
        {{"--log", ""}, "--log"},
        {{"--assets", ""}, "--assets"},
        // Decimal numbers only, the whole argument, finite and in range.
        {{"--seconds", "0x10"}, "bad value for --seconds: 0x10"},
        {{"--seconds", " 1"}, "bad value for --seconds"},
        {{"--seconds", "1 "}, "bad value for --seconds"},
        {{"--seconds", "+1"}, "bad value for --seconds"},
        {{"--seconds", "inf"}, "bad value for --seconds"},
        {{"--skill", "0x1"}, "bad value for --skill"},
        {{"--skill", "1e-400x"}, "bad value for --skill"},
        {{"--autokill", "0X2"}, "bad value for --autokill"},
        {{"--press", "Canvas/Start@0x3"}, "bad value for --press"},
        {{"--hold", "Fire@0x1-2"}, "bad value for --hold"},
        {{"--hold", "Fire@1- 2"}, "bad value for --hold"},
        {{"--axis", "Mouse X=0x1p-1@0-1"}, "bad value for --axis"},
        {{"--spectator", "1e39,0,0,0,0"}, "bad value for --spectator"},
        {{"--spectator", "0,0,0,0,5,"}, "bad value for --spectator"},
        {{"--spectator", "0, 0,0,0,5"}, "bad value for --spectator"},
        {{"--scene", " 2"}, "bad value for --scene"},
        {{"--seed", "0x10"}, "bad value for --seed"},
    };
    for (const Case& c : cases) {
        const auto result = parse(c.args);
        // Stops at the first row that is wrongly accepted and prints its first argument; no row is
        // empty, so `front` is valid.
        ASSERT_TRUE(std::holds_alternative<std::string>(result)) << c.args.front();
        // A wrong message only records a failure, so the remaining rows are still tried.
        EXPECT_NE(std::get<std::string>(result).find(c.mentions), std::string::npos)
            << std::get<std::string>(result);
    }
}

}  // namespace
}  // namespace fl
