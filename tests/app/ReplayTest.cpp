// Replays: the file's encoding and its refusals, and a recorded run played back to the same digest.
#include <gtest/gtest.h>

#include <fstream>
#include <string>
#include <vector>

#include "app/CommandLine.h"
#include "app/Replay.h"
#include "support/Fifo.h"
#include "support/FirelineProcess.h"
#include "support/TestEngine.h"
#include "support/XvfbServer.h"

namespace fl {
namespace {

using test::ProcessRun;

// Checks recordings at two levels. The ReplayFile tests stay in memory: they encode a Replay, or
// assemble bytes by hand, and decodeReplay answers with either a Replay or an error text. The
// ReplayRun tests start the game itself, let one run write or receive a replay file and another
// play it, and compare exit codes, messages and the digest line printed at the end. A replay holds
// the command line options, the names of the controls, runs of equal frames and the digest.
Replay sampleReplay(int frames) {
    Replay r;
    r.options = {"--scene", "2", "--seed", "7"};
    r.buttonNames = {"Fire", "Jump", "Reload"};
    r.axisNames = {"Horizontal", "Mouse X"};
    ReplayFrame f{{false, false, false}, {0.0f, 0.0f}};
    for (int i = 0; i < frames; ++i) {
        // Fire flips at frames 10, 60, 110 and so on, so it is held for 50 frames and then
        // released for 50. The frame f lives across iterations, so a frame that changes nothing
        // repeats the one before it.
        if (i % 50 == 10) {
            f.buttons[0] = !f.buttons[0];
        }
        // The axis is set anew on every seventh frame: frame 0 gives -1.0, frame 7 gives 7 * 0.25
        // - 1 = 0.75, and the largest value is 2.0. Steps of a quarter are exact in a float, so
        // comparing for equality after decoding is sound.
        if (i % 7 == 0) {
            f.axes[1] = static_cast<float>(i % 13) * 0.25f - 1.0f;
        }
        r.append(f);
    }
    r.digest = 0x1234abcd5678ef90ull;
    return r;
}

TEST(ReplayFile, RoundTripsEveryFrameCompactly) {
    const Replay r = sampleReplay(3000);
    const std::vector<std::uint8_t> bytes = encodeReplay(r);
    auto decoded = decodeReplay(bytes);
    // The error text is fetched only when the assertion fails; on success the variant holds a
    // Replay and std::get for the string would throw.
    ASSERT_TRUE(std::holds_alternative<Replay>(decoded)) << std::get<std::string>(decoded);
    const Replay& back = std::get<Replay>(decoded);
    EXPECT_EQ(back.options, r.options);
    EXPECT_EQ(back.buttonNames, r.buttonNames);
    EXPECT_EQ(back.axisNames, r.axisNames);
    // Comparing the runs, not just their total, also checks that equal frames are still grouped as
    // they were when recorded.
    EXPECT_EQ(back.runs, r.runs);
    EXPECT_EQ(back.frameCount(), 3000u);
    EXPECT_EQ(back.digest, r.digest);
    // Raw, the frames take 3 bytes of buttons and 8 of axes each; the deltas need well under a third of it.
    EXPECT_LT(bytes.size(), 3000u * 11u / 3u);
}

TEST(ReplayFile, RefusesCutDamagedForeignAndStrangeFiles) {
    const std::vector<std::uint8_t> good = encodeReplay(sampleReplay(400));
    const std::string version = replayGameVersion();
    auto foreign = good;
    // Index 13 comes after eight signature bytes, four bytes of format number and one length byte,
    // the layout craftedReplay writes out below.
    foreign[12 + 1] ^= 0x01;  // the first character of the game's version
    auto format = good;
    // The low byte of the format number, which is 1 in a file this game accepts.
    format[8] = 9;
    auto damaged = good;
    // One flipped bit in the middle leaves the length as it was, so a check of the size alone
    // would not notice it.
    damaged[good.size() / 2] ^= 0x40;
    auto longer = good;
    // A complete replay followed by one more byte: the decoder has to refuse what is left over
    // instead of ignoring it.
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
    // The expected messages are matched as parts of the error, so "truncated" is also satisfied by
    // "truncated or damaged".
    for (const auto& c : cases) {
        const auto decoded = decodeReplay(c.bytes);
        ASSERT_TRUE(std::holds_alternative<std::string>(decoded)) << c.what;
        EXPECT_NE(std::get<std::string>(decoded).find(c.message), std::string::npos)
            << c.what << ": " << std::get<std::string>(decoded);
    }
}

// A replay's bytes from its parts, with a checksum that matches, so only the part under test is wrong.
std::vector<std::uint8_t> craftedReplay(const std::vector<std::uint8_t>& afterVersion) {
    std::vector<std::uint8_t> bytes = {'F', 'L', 'R', 'E', 'P', 'L', 'A', 'Y', 1, 0, 0, 0};
    const std::string version = replayGameVersion();
    // The length takes a single byte, which holds only while the version text stays short.
    bytes.push_back(static_cast<std::uint8_t>(version.size()));
    bytes.insert(bytes.end(), version.begin(), version.end());
    bytes.insert(bytes.end(), afterVersion.begin(), afterVersion.end());
    // The trailer goes in before the sum is taken, because the checksum covers every byte ahead of
    // it.
    bytes.insert(bytes.end(), {'E', 'N', 'D', '.', 0, 0, 0, 0, 0, 0, 0, 0});
    // Each byte is xored in and the result multiplied, in the manner of FNV-1a; the unsigned
    // product wraps at 64 bits by definition. Both constants have to agree with the decoder's, or
    // every crafted file would fail on its checksum before the part under test is reached.
    std::uint64_t h = 1469598103934665603ull;
    for (const std::uint8_t b : bytes) {
        h = (h ^ b) * 1099511628211ull;
    }
    // Written low byte first by shifting, so the bytes do not depend on the machine's own order.
    for (int i = 0; i < 8; ++i) {
        bytes.push_back(static_cast<std::uint8_t>(h >> (8 * i)));
    }
    return bytes;
}

// Seven bits to a byte, lowest group first, with the high bit set on all bytes but the last. For
// example 300 becomes 0xAC 0x02: its low seven bits are 44, plus 0x80, and 300 >> 7 leaves 2. Zero
// still gives one byte, since the last push happens outside the loop.
std::vector<std::uint8_t> varint(std::uint64_t v) {
    std::vector<std::uint8_t> out;
    for (; v >= 0x80; v >>= 7) {
        out.push_back(static_cast<std::uint8_t>(v | 0x80));
    }
    out.push_back(static_cast<std::uint8_t>(v));
    return out;
}

// Keeps the parts in the order given. A part written as {0} is a vector of one zero byte, not an
// empty one.
std::vector<std::uint8_t> joined(std::initializer_list<std::vector<std::uint8_t>> parts) {
    std::vector<std::uint8_t> out;
    for (const auto& p : parts) {
        out.insert(out.end(), p.begin(), p.end());
    }
    return out;
}

TEST(ReplayFile, AQuietRunOfAnyLengthFoldsIntoAFewBytesAndReadsBack) {
    // The last length is the limit itself, which shows that the limit is still allowed.
    for (const std::uint64_t frames :
         {std::uint64_t{3000}, std::uint64_t{1} << 20, static_cast<std::uint64_t>(kMaxRunFrames)}) {
        Replay r;
        r.options = {"--scene", "2"};
        r.buttonNames = {"Fire"};
        r.axisNames = {"Mouse X"};
        // The count adds the quiet frames in one call; the single frame with Fire down makes up
        // the total, so 3000 is 2999 + 1.
        r.append({{false}, {0.0f}}, frames - 1);
        r.append({{true}, {0.0f}});
        const std::vector<std::uint8_t> bytes = encodeReplay(r);
        // The same bound serves all three lengths, because a run stores how long it is and not its
        // frames.
        EXPECT_LT(bytes.size(), 100u);
        const auto decoded = decodeReplay(bytes);
        ASSERT_TRUE(std::holds_alternative<Replay>(decoded))
            << frames << ": " << std::get<std::string>(decoded);
        EXPECT_EQ(std::get<Replay>(decoded).frameCount(), frames);
        EXPECT_EQ(std::get<Replay>(decoded).runs, r.runs);
    }
}

// These files carry a valid checksum, so decoding gets as far as the counts. Each count must be
// held against a limit or the bytes that remain before it is used to reserve or fill memory;
// otherwise the test would exhaust memory instead of getting a message.
TEST(ReplayFile, CountsThatAskForTooMuchAreRefusedBeforeAnythingIsMade) {
    const std::vector<std::uint8_t> noOptions = varint(0);
    // One name of four letters, a list's count coming first and then each name's length: 1, 4, F,
    // i, r, e.
    const std::vector<std::uint8_t> oneButton = joined({varint(1), varint(4), {'F', 'i', 'r', 'e'}});
    // After the version come options, button names, axis names, the frame count and the runs. The
    // second case therefore announces 10 frames and then gives a run of 11. A count of 1 << 40
    // takes only six bytes as a varint, yet asks for over a trillion entries.
    const struct {
        const char* what;
        std::vector<std::uint8_t> bytes;
        const char* message;
    } cases[] = {
        {"more frames than a run may have",
         craftedReplay(joined({noOptions,
                               oneButton,
                               varint(0),
                               varint(std::uint64_t{1} << 40),
                               {0},
                               varint(std::uint64_t{1} << 40)})),
         "more than a run may have"},
        {"a run past the frame count",
         craftedReplay(joined({noOptions, oneButton, varint(0), varint(10), {0}, varint(11)})), "overshoots"},
        {"a list of options far longer than the file",
         craftedReplay(joined({varint(std::uint64_t{1} << 40), varint(0), varint(0), varint(0)})), "damaged"},
        {"a name table far longer than the file",
         craftedReplay(joined({noOptions, varint(std::uint64_t{1} << 30), varint(0), varint(0)})), "damaged"},
        {"a change naming a control the file lacks",
         craftedReplay(joined({noOptions, oneButton, varint(0), varint(1), {1}, varint(1), varint(7)})),
         "names no control"},
    };
    for (const auto& c : cases) {
        const auto decoded = decodeReplay(c.bytes);
        ASSERT_TRUE(std::holds_alternative<std::string>(decoded)) << c.what;
        EXPECT_NE(std::get<std::string>(decoded).find(c.message), std::string::npos)
            << c.what << ": " << std::get<std::string>(decoded);
    }
}

// Takes the text from the label up to the line's end, without the newline. With no label in the
// output it returns an empty string, which the first run test rules out before it compares.
std::string digestLine(const std::string& out) {
    const auto at = out.find("State digest: ");
    return at == std::string::npos ? std::string() : out.substr(at, out.find('\n', at) - at);
}

// Gives each test one temporary folder. Replay files lie at its top, while every run keeps its
// data in a subfolder named by the caller, so a replay run under another name cannot lean on what
// the recording run stored.
class ReplayRun : public ::testing::Test {
  protected:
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
    ASSERT_FALSE(digest.empty()) << recorded.out;
    // 12 seconds at 60 frames a second make 720.
    EXPECT_NE(recorded.out.find("Recorded 720 frames"), std::string::npos) << recorded.out;

    // No scene, seed or input is passed here: all of it has to come from the replay file.
    const ProcessRun replayed = run({"--headless", "--replay", file("run.rep")}, "b");
    ASSERT_EQ(replayed.exitCode, 0) << replayed.err;
    EXPECT_EQ(digestLine(replayed.out), digest);
    EXPECT_NE(replayed.out.find("Replay matches the recorded digest"), std::string::npos);

    // The same seed without the player's input ends elsewhere: the digest sees the input.
    const ProcessRun idle =
        run({"--headless", "--scene", "2", "--seed", "5", "--seconds", "12", "--autokill", "3"}, "c");
    EXPECT_NE(digestLine(idle.out), digest);

    // The temporary stream is destroyed at the end of this statement, so the shortened file is
    // closed before the next run reads it.
    std::ofstream(file("cut.rep"), std::ios::binary) << test::readFile(file("run.rep")).substr(0, 60);
    const ProcessRun cut = run({"--headless", "--replay", file("cut.rep")}, "d");
    EXPECT_EQ(cut.exitCode, 2);
    EXPECT_NE(cut.err.find("is refused: the file is truncated"), std::string::npos) << cut.err;
    const ProcessRun missing = run({"--headless", "--replay", file("none.rep")}, "e");
    EXPECT_EQ(missing.exitCode, 2);
    EXPECT_NE(missing.err.find("cannot read the replay"), std::string::npos) << missing.err;
}

struct RecordedRun {
    const char* what;
    std::vector<std::string> args;
};

// Whatever the run, few input changes or many, short or long, its recording plays back to its digest.
TEST_F(ReplayRun, EveryRecordingTheGameWritesReplaysToItsDigest) {
    const RecordedRun runs[] = {
        {"idle", {"--scene", "2", "--frames", "3000"}},
        {"scripted",
         {"--scene", "2", "--seconds", "30", "--hold", "Select Weapon 5@3.5-3.7", "--hold", "Fire@5-30",
          "--axis", "Joystick Look X=0.5@5-30"}},
        {"bot", {"--scene", "2", "--seed", "4", "--bot", "--skill", "0.9", "--seconds", "60"}},
        {"long", {"--scene", "1", "--seed", "8", "--frames", "100000"}},
        {"menus to a mission",
         {"--scene", "1", "--seconds", "12", "--press", "Canvas/MainMenuPanel/StartButton@1", "--press",
          "Canvas/ModePanel/Missions@1.5", "--press", "Canvas/LevelSelectionPanel/NextButton@3", "--press",
          "Canvas/ItemSelectionPanel/Weapon/SelectButton@3.5", "--press",
          "Canvas/GunMedicSelectionPanel/NextButton@3.8", "--hold", "Forward@8-10"}},
    };
    // Each recording gets a number in its file name, since the files stay in the folder while the
    // data folders are emptied between rounds.
    int n = 0;
    for (const RecordedRun& r : runs) {
        const std::string tape = file(("run" + std::to_string(n++) + ".rep").c_str());
        std::vector<std::string> args = r.args;
        args.insert(args.begin(), "--headless");
        args.insert(args.end(), {"--record", tape});
        const ProcessRun recorded = run(args, "a");
        ASSERT_EQ(recorded.exitCode, 0) << r.what << ": " << recorded.err;
        const ProcessRun replayed = run({"--headless", "--replay", tape}, "b");
        EXPECT_EQ(replayed.exitCode, 0) << r.what << ": " << replayed.err;
        EXPECT_EQ(digestLine(replayed.out), digestLine(recorded.out)) << r.what;
        // Both data folders go, so the next recording and its replay start without progress or
        // settings left by this one.
        std::filesystem::remove_all(dir_.path() / "a");
        std::filesystem::remove_all(dir_.path() / "b");
    }
}

// A replay file may come from anywhere: it cannot make the game write a file, read one it names, or hang.
TEST_F(ReplayRun, AHostileReplayFileIsRefusedWithExitCodeTwoAndTouchesNothing) {
    const std::string target = file("overwritten.txt");
    // The file is written by the game's own writer and is well formed, with no frames and no
    // controls, so only its options can be the reason for a refusal.
    const auto crafted = [&](const char* name, std::vector<std::string> options) {
        Replay r;
        r.options = std::move(options);
        // EXPECT and not ASSERT, because a fatal assertion returns without a value and this lambda
        // returns a string.
        EXPECT_EQ(writeReplay(file(name), r), std::nullopt);
        return file(name);
    };
    std::filesystem::create_directories(dir_.path() / "folder.rep");
    const test::Fifo fifo(dir_.path() / "fifo.rep");
    // The last three must be recognised by their kind before any reading: opening a FIFO for
    // reading normally waits for a writer, and /dev/zero never comes to an end.
    const struct {
        const char* what;
        std::string replay;
        const char* message;
    } cases[] = {
        {"options that write a file", crafted("record.rep", {"--scene", "1", "--record", target}),
         "--record is not an option a recording holds"},
        {"options that write a log", crafted("log.rep", {"--log", target, "--scene", "1"}),
         "--log is not an option"},
        {"options that read another replay", crafted("replay.rep", {"--replay", target}), "--replay is not"},
        {"an option without its value", crafted("cut.rep", {"--scene"}),
         "--scene is not an option a recording"},
        {"a folder", file("folder.rep"), "folder.rep is a folder"},
        {"a FIFO", file("fifo.rep"), "fifo.rep is a FIFO"},
        {"an endless device", "/dev/zero", "/dev/zero is a device"},
    };
    for (const auto& c : cases) {
        const ProcessRun replayed = run({"--headless", "--replay", c.replay}, "a");
        EXPECT_EQ(replayed.exitCode, 2) << c.what << ": " << replayed.err;
        EXPECT_NE(replayed.err.find(c.message), std::string::npos) << c.what << ": " << replayed.err;
        // Looked at after every case, so a failure names the replay that made the file appear.
        EXPECT_FALSE(std::filesystem::exists(target)) << c.what;
    }
    EXPECT_FALSE(fifo.readerWasBlocked());
}

// One recording is played in two further ways, for a screenshot and paced in a window, and both
// must end on the digest of the headless run.
TEST_F(ReplayRun, ARecordingReplaysThroughTheWindowedRunnersFixedStep) {
    const ProcessRun recorded =
        run({"--headless", "--scene", "2", "--seed", "9", "--seconds", "6", "--hold", "Forward@0.5-3",
             "--axis", "Mouse X=-0.5@1-2", "--record", file("w.rep")},
            "a");
    ASSERT_EQ(recorded.exitCode, 0) << recorded.err;
    const ProcessRun shot =
        run({"--replay", file("w.rep"), "--screenshot", file("last.png")}, "b", std::vector<std::string>{});
    ASSERT_EQ(shot.exitCode, 0) << shot.err;
    EXPECT_EQ(digestLine(shot.out), digestLine(recorded.out));
    std::string error;
    auto server = test::XvfbServer::start(error);
    // The screenshot run has been compared by now, so a machine without the X server leaves out
    // only the paced part.
    if (!server) {
        GTEST_SKIP() << "paced window run: " << error;
    }
    const ProcessRun paced = run({"--window", "--replay", file("w.rep")}, "c",
                                 std::vector<std::string>{"DISPLAY=" + server->display()});
    ASSERT_EQ(paced.exitCode, 0) << paced.err;
    EXPECT_EQ(digestLine(paced.out), digestLine(recorded.out));
}

}  // namespace
}  // namespace fl
