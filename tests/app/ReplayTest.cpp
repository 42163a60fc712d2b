// Replays: the file's encoding and its refusals, and a recorded run played back to the same digest.
#include <gtest/gtest.h>

#include <fstream>
#include <string>
#include <vector>

#include "app/Replay.h"
#include "support/FirelineProcess.h"
#include "support/TestEngine.h"
#include "support/XvfbServer.h"

namespace fl {
namespace {

using test::ProcessRun;

// Builds the same frames on every call, and most of them equal the one before, which is the case
// delta encoding gains from. One button and one axis change; the others stay at rest throughout.
Replay sampleReplay(int frames) {
    Replay r;
    r.options = {"--scene", "2", "--seed", "7"};
    r.buttonNames = {"Fire", "Jump", "Reload"};
    r.axisNames = {"Horizontal", "Mouse X"};
    ReplayFrame f{{false, false, false}, {0.0f, 0.0f}};
    for (int i = 0; i < frames; ++i) {
        // The first button flips at frames 10, 60, 110 and so on, so it is held for fifty frames
        // and then free for fifty.
        if (i % 50 == 10) {
            f.buttons[0] = !f.buttons[0];
        }
        if (i % 7 == 0) {
            // Frame 0 gives -1.0, frame 7 gives 7 * 0.25 - 1 = 0.75 and frame 14 wraps to 1 * 0.25
            // - 1 = -0.75. Quarters are exact in a float, so the round trip can be compared for
            // equality.
            f.axes[1] = static_cast<float>(i % 13) * 0.25f - 1.0f;
        }
        r.frames.push_back(f);
    }
    r.digest = 0x1234abcd5678ef90ull;
    return r;
}

TEST(ReplayFile, RoundTripsEveryFrameCompactly) {
    const Replay r = sampleReplay(3000);
    const std::vector<std::uint8_t> bytes = encodeReplay(r);
    auto decoded = decodeReplay(bytes);
    // The streamed std::get runs only when the assertion fails, and then the variant holds the
    // error text.
    ASSERT_TRUE(std::holds_alternative<Replay>(decoded)) << std::get<std::string>(decoded);
    const Replay& back = std::get<Replay>(decoded);
    EXPECT_EQ(back.options, r.options);
    EXPECT_EQ(back.buttonNames, r.buttonNames);
    EXPECT_EQ(back.axisNames, r.axisNames);
    EXPECT_EQ(back.frames, r.frames);
    EXPECT_EQ(back.digest, r.digest);
    // Raw, the frames take 3 bytes of buttons and 8 of axes each; the deltas need well under a third of it.
    EXPECT_LT(bytes.size(), 3000u * 11u / 3u);
}

// Each case changes one thing in a good encoding, so the message can be tied to that change. The
// header is judged before the version, and the version before the frames.
TEST(ReplayFile, RefusesCutDamagedForeignAndStrangeFiles) {
    const std::vector<std::uint8_t> good = encodeReplay(sampleReplay(400));
    const std::string version = replayGameVersion();
    auto foreign = good;
    foreign[12 + 1] ^= 0x01;  // the first character of the game's version
    auto format = good;
    // The format number follows the eight bytes that the header-only case keeps.
    format[8] = 9;
    auto damaged = good;
    // One bit changes in the middle while the length stays right, so a length check alone would
    // not notice it.
    damaged[good.size() / 2] ^= 0x40;
    auto longer = good;
    longer.push_back(0);
    const struct {
        const char* what;
        std::vector<std::uint8_t> bytes;
        const char* message;
    } cases[] = {
        {"empty", {}, "bad header"},
        {"text", {'h', 'e', 'l', 'l', 'o', ' ', 'w', 'o', 'r', 'l', 'd', '!', '!'}, "bad header"},
        {"header only", std::vector<std::uint8_t>(good.begin(), good.begin() + 8), "bad header"},
        {"another game version", foreign, "another version"},
        {"another format", format, "another version"},
        {"cut in the frames", std::vector<std::uint8_t>(good.begin(), good.begin() + good.size() / 2),
         "truncated"},
        {"cut in the trailer", std::vector<std::uint8_t>(good.begin(), good.end() - 3), "truncated"},
        {"a flipped bit", damaged, "truncated or damaged"},
        {"trailing bytes", longer, "truncated or damaged"},
    };
    for (const auto& c : cases) {
        const auto decoded = decodeReplay(c.bytes);
        ASSERT_TRUE(std::holds_alternative<std::string>(decoded)) << c.what;
        // The expected text is matched as a fragment, so "truncated" also accepts the longer
        // "truncated or damaged".
        EXPECT_NE(std::get<std::string>(decoded).find(c.message), std::string::npos)
            << c.what << ": " << std::get<std::string>(decoded);
    }
}

// Returns the digest line without its newline, or an empty string when there is none. On a last
// line without a newline the length runs past the end and substr cuts it there.
std::string digestLine(const std::string& out) {
    const auto at = out.find("State digest: ");
    return at == std::string::npos ? std::string() : out.substr(at, out.find('\n', at) - at);
}

class ReplayRun : public ::testing::Test {
  protected:
    // Each run gets a data directory of its own under the shared temporary one, so preferences
    // stored by one run cannot alter the next. Without `env` the choice of environment is left to
    // the process helper.
    ProcessRun run(std::vector<std::string> args, const char* data,
                   const std::optional<std::vector<std::string>>& env = std::nullopt) {
        args.insert(args.end(), {"--data-dir", (dir_.path() / data).string()});
        return test::runFireline(args, dir_.path(), env);
    }
    std::string file(const char* name) const { return (dir_.path() / name).string(); }

    test::TempDir dir_;
};

TEST_F(ReplayRun, AScriptedRunReplaysToTheSameDigestAndABadFileIsRefused) {
    const ProcessRun recorded = run(
        {"--headless", "--scene", "2", "--seed", "5", "--seconds", "12", "--hold", "Forward@1-4", "--axis",
         "Mouse X=0.6@2-3", "--hold", "Fire@3-6", "--autokill", "3", "--record", file("run.rep")},
        "a");
    ASSERT_EQ(recorded.exitCode, 0) << recorded.err;
    const std::string digest = digestLine(recorded.out);
    // Two missing digests would compare equal as empty strings, so the recorded one has to be
    // there before it is compared.
    ASSERT_FALSE(digest.empty()) << recorded.out;
    // Twelve seconds at sixty frames a second make 720 frames.
    EXPECT_NE(recorded.out.find("Recorded 720 frames"), std::string::npos) << recorded.out;

    // Neither scene, seed nor controls are given here; the digest can only match if the file
    // supplies them.
    const ProcessRun replayed = run({"--headless", "--replay", file("run.rep")}, "b");
    ASSERT_EQ(replayed.exitCode, 0) << replayed.err;
    EXPECT_EQ(digestLine(replayed.out), digest);
    EXPECT_NE(replayed.out.find("Replay matches the recorded digest"), std::string::npos);

    // The same seed without the player's input ends elsewhere: the digest sees the input.
    const ProcessRun idle =
        run({"--headless", "--scene", "2", "--seed", "5", "--seconds", "12", "--autokill", "3"}, "c");
    EXPECT_NE(digestLine(idle.out), digest);

    // Sixty bytes keep the start of the file and lose the rest, so the refusal is for the length
    // and not for a bad header.
    std::ofstream(file("cut.rep"), std::ios::binary) << test::readFile(file("run.rep")).substr(0, 60);
    const ProcessRun cut = run({"--headless", "--replay", file("cut.rep")}, "d");
    EXPECT_EQ(cut.exitCode, 2);
    EXPECT_NE(cut.err.find("is refused: the file is truncated"), std::string::npos) << cut.err;
    const ProcessRun missing = run({"--headless", "--replay", file("none.rep")}, "e");
    EXPECT_EQ(missing.exitCode, 2);
    EXPECT_NE(missing.err.find("cannot read the replay"), std::string::npos) << missing.err;
}

TEST_F(ReplayRun, ARecordingReplaysThroughTheWindowedRunnersFixedStep) {
    const ProcessRun recorded =
        run({"--headless", "--scene", "2", "--seed", "9", "--seconds", "6", "--hold", "Forward@0.5-3",
             "--axis", "Mouse X=-0.5@1-2", "--record", file("w.rep")},
            "a");
    ASSERT_EQ(recorded.exitCode, 0) << recorded.err;
    // An empty list differs from no list: it runs the binary with no display setting at all, so
    // this half needs no X server and is checked before the skip below.
    const ProcessRun shot =
        run({"--replay", file("w.rep"), "--screenshot", file("last.png")}, "b", std::vector<std::string>{});
    ASSERT_EQ(shot.exitCode, 0) << shot.err;
    EXPECT_EQ(digestLine(shot.out), digestLine(recorded.out));
    std::string error;
    auto server = test::XvfbServer::start(error);
    if (!server) {
        GTEST_SKIP() << "paced window run: " << error;
    }
    // The paced run follows real time, yet must step the game by the same fixed frames to reach
    // the same digest.
    const ProcessRun paced = run({"--window", "--replay", file("w.rep")}, "c",
                                 std::vector<std::string>{"DISPLAY=" + server->display()});
    ASSERT_EQ(paced.exitCode, 0) << paced.err;
    EXPECT_EQ(digestLine(paced.out), digestLine(recorded.out));
}

}  // namespace
}  // namespace fl
