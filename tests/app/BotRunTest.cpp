// The player bot plays the first mission through the input snapshot alone.
#include <gtest/gtest.h>

#include <future>
#include <string>
#include <vector>

#include "app/BotRunResult.h"
#include "support/FirelineProcess.h"
#include "support/TestEngine.h"

namespace fl {
namespace {

int count(const std::string& text, const std::string& what) {
    int n = 0;
    for (auto at = text.find(what); at != std::string::npos; at = text.find(what, at + 1)) {
        ++n;
    }
    return n;
}

std::string digestLine(const std::string& out) {
    const auto at = out.find("State digest: ");
    return at == std::string::npos ? std::string() : out.substr(at, out.find('\n', at) - at);
}

// Replaying the bot's recorded snapshot with the bot switched off ends in the same state: the bot reached
// the game through the snapshot and nothing else.
TEST(BotRun, FightsThroughTheSnapshotAloneAndItsRunReplaysToTheSameDigest) {
    test::TempDir dir;
    const auto file = (dir.path() / "bot.rep").string();
    const test::ProcessRun bot =
        test::runFireline({"--headless", "--scene", "2", "--bot", "--skill", "0.9", "--seed", "2",
                           "--seconds", "120", "--record", file, "--data-dir", (dir.path() / "a").string()},
                          dir.path());
    ASSERT_EQ(bot.exitCode, 0) << bot.err;
    EXPECT_GE(count(bot.out, "Enemy down:"), 1) << bot.out;
    const test::ProcessRun replay = test::runFireline(
        {"--headless", "--replay", file, "--data-dir", (dir.path() / "b").string()}, dir.path());
    ASSERT_EQ(replay.exitCode, 0) << replay.err;
    EXPECT_EQ(digestLine(replay.out), digestLine(bot.out));
    EXPECT_EQ(count(replay.out, "Enemy down:"), count(bot.out, "Enemy down:"));
}

// Wins over the seeds given, each a whole mission played by a bot of that skill from a fresh store.
int winsOver(float skill, const std::vector<int>& seeds, const test::TempDir& dir) {
    std::vector<std::future<bool>> runs;
    for (const int seed : seeds) {
        runs.push_back(std::async(std::launch::async, [&dir, skill, seed] {
            const auto own = dir.path() / ("s" + std::to_string(skill) + "-" + std::to_string(seed));
            std::filesystem::create_directories(own);
            const test::ProcessRun run = test::runFireline(
                {"--headless", "--scene", "2", "--bot", "--skill", std::to_string(skill), "--seed",
                 std::to_string(seed), "--seconds", "240", "--data-dir", (own / "data").string()},
                own);
            const auto result = parseBotRunOutput(run.out);
            EXPECT_TRUE(result.has_value()) << run.out << run.err;
            return result && result->won();
        }));
    }
    int wins = 0;
    for (auto& run : runs) {
        wins += run.get() ? 1 : 0;
    }
    return wins;
}

// The first mission is within a skilled bot's reach over most seeds, and a clumsy one loses it more often.
TEST(BotRun, ASkilledBotWinsTheFirstMissionMostlyAndAClumsyOneLessOften) {
    test::TempDir dir;
    const std::vector<int> seeds{1, 2, 3, 4, 5, 6, 7, 8};
    const int skilled = winsOver(0.9f, seeds, dir);
    const int clumsy = winsOver(0.1f, seeds, dir);
    EXPECT_GE(skilled, 5) << "skill 0.9 won " << skilled << " of 8";
    EXPECT_LT(clumsy, skilled) << "skill 0.1 won " << clumsy << ", skill 0.9 " << skilled;
}

}  // namespace
}  // namespace fl
