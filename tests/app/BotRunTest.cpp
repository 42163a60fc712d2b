// The player bot plays the first mission through the input snapshot alone.
#include <gtest/gtest.h>

#include <string>
#include <vector>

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

}  // namespace
}  // namespace fl
