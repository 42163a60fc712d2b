// The game binary run in a window: on a virtual display of the test's own, and with no display at all.
#include <fcntl.h>
#include <gtest/gtest.h>
#include <spawn.h>
#include <sys/wait.h>

#include <SDL.h>

#include <fstream>
#include <sstream>
#include <string>
#include <vector>

#include "app/CommandLine.h"
#include "app/WindowedRun.h"
#include "support/DrawingTest.h"
#include "support/FirelineProcess.h"
#include "support/TestEngine.h"
#include "support/XvfbServer.h"

namespace fl {
namespace {

using test::ProcessRun;
using test::readFile;

// Runs the binary with this process's environment minus any display setting, plus `env`.
ProcessRun runFireline(const std::vector<std::string>& args, const std::vector<std::string>& env,
                       const std::filesystem::path& dir) {
    return test::runFireline(args, dir, env);
}

// The lines of the game itself: what the window, renderer and sound device say about themselves differs
// by nature between a headless and a windowed run and is left out.
std::vector<std::string> gameLines(const std::string& out) {
    std::vector<std::string> lines;
    std::stringstream in(out);
    std::string line;
    while (std::getline(in, line)) {
        const bool device = line.find("Window: ") != std::string::npos ||
                            line.find("Render: ") != std::string::npos ||
                            line.find("audio: ") != std::string::npos;
        if (!device) {
            lines.push_back(line);
        }
    }
    return lines;
}

// Zero by zero is what pngSize returns for a file that is no PNG, so it never matches a wanted
// size.
struct PngSize {
    int width = 0;
    int height = 0;
};

PngSize pngSize(const std::filesystem::path& file) {
    const std::string bytes = readFile(file);
    // The signature takes 8 bytes, then come 4 for the first chunk's length and 4 for its type, so
    // width and height sit at 16 and 20 and end at byte 24. Anything shorter cannot hold them.
    if (bytes.size() < 24 || bytes.compare(0, 8, "\x89PNG\r\n\x1a\n") != 0) {
        return {};
    }
    // PNG stores numbers with the highest byte first: 00 00 05 00 is 5 * 256 = 1280. The casts
    // keep a byte above 127 from turning negative where char is signed.
    const auto be = [&](std::size_t at) {
        return (static_cast<unsigned char>(bytes[at]) << 24) |
               (static_cast<unsigned char>(bytes[at + 1]) << 16) |
               (static_cast<unsigned char>(bytes[at + 2]) << 8) | static_cast<unsigned char>(bytes[at + 3]);
    };
    return {static_cast<int>(be(16)), static_cast<int>(be(20))};
}

// The tests of this suite share one virtual display, started before the first and dropped after
// the last. The start's error text is kept so that each test can report it.
class WindowRun : public ::testing::Test {
  protected:
    static void SetUpTestSuite() { server_ = test::XvfbServer::start(error_); }
    static void TearDownTestSuite() { server_.reset(); }
    void SetUp() override {
        if (!server_) {
            // A machine without the X server skips these tests; one that has it but cannot start
            // it fails them. Either way the test body does not run, so display() can rely on a
            // server.
            if (!test::XvfbServer::installed()) {
                GTEST_SKIP() << error_;
            }
            FAIL() << error_;
        }
    }
    std::string display() const { return "DISPLAY=" + server_->display(); }

    static std::unique_ptr<test::XvfbServer> server_;
    static std::string error_;
};

std::unique_ptr<test::XvfbServer> WindowRun::server_;
std::string WindowRun::error_;

TEST_F(WindowRun, TheSameSeedPlaysTheSameMissionWithAndWithoutAWindow) {
    test::TempDir dir;
    const std::vector<std::string> mission{"--scene",   "2", "--autokill", "2",
                                           "--seconds", "9", "--seed",     "7"};
    const auto with = [&](std::vector<std::string> extra, const char* data) {
        extra.insert(extra.end(), mission.begin(), mission.end());
        extra.insert(extra.end(), {"--data-dir", (dir.path() / data).string()});
        std::filesystem::create_directories(dir.path() / data);
        // In sanitizer builds the leak checker's own tracer crashes at the exit of these drawn runs (it
        // stops the renderer's threads); the headless run and every other process stay leak-checked.
        std::vector<std::string> env{display()};
        if (extra.front() != "--headless") {
            env.push_back("ASAN_OPTIONS=detect_leaks=0");
        }
        return runFireline(extra, env, dir.path() / data);
    };
    const ProcessRun headless = with({"--headless"}, "headless");
    const ProcessRun windowed =
        with({"--window"}, "windowed");  // paced to real time, catch-up frames not drawn
    const ProcessRun shot =
        with({"--screenshot", (dir.path() / "last.png").string()}, "shot");  // unpaced, the last frame drawn
    ASSERT_EQ(headless.exitCode, 0) << headless.err;
    ASSERT_EQ(windowed.exitCode, 0) << windowed.err;
    ASSERT_EQ(shot.exitCode, 0) << shot.err;
    EXPECT_NE(windowed.out.find("Window: x11 video"), std::string::npos) << windowed.out;
    const auto lines = gameLines(headless.out);
    EXPECT_NE(headless.out.find("Enemy down: 3 still to kill"), std::string::npos)
        << "the run reaches the kills";
    EXPECT_EQ(gameLines(windowed.out), lines);
    EXPECT_EQ(gameLines(shot.out), lines);
}

TEST_F(WindowRun, AScreenshotIsAPngOfTheFrameAskedFor) {
    test::TempDir dir;
    struct Case {
        std::vector<std::string> size;
        PngSize want;
    };
    // The first case gives no --size and so fixes the default of 1280x720; the second asks for a
    // wider picture.
    for (const Case& c : {Case{{}, {1280, 720}}, Case{{"--size", "1560x720"}, {1560, 720}}}) {
        const auto file = dir.path() / "menu.png";
        std::vector<std::string> args{
            "--scene",      "1",           "--frames",   "30",
            "--screenshot", file.string(), "--data-dir", (dir.path() / "data").string()};
        args.insert(args.end(), c.size.begin(), c.size.end());
        const ProcessRun run = runFireline(args, {display()}, dir.path());
        ASSERT_EQ(run.exitCode, 0) << run.err;
        EXPECT_NE(run.out.find("screenshot of frame 30 written"), std::string::npos) << run.out;
        const PngSize size = pngSize(file);
        EXPECT_EQ(size.width, c.want.width);
        EXPECT_EQ(size.height, c.want.height);
        // Both cases write to the same name, so the picture must go, or a second run that wrote
        // nothing would be measured by the first one's file.
        std::filesystem::remove(file);
    }
}

// With no display at all a screenshot is still drawn, through SDL's off-screen driver (EGL).
TEST(WindowRunWithoutDisplay, AScreenshotUsesTheOffscreenDriver) {
    test::TempDir dir;
    const auto file = dir.path() / "splash.png";
    // The empty environment list takes away any display setting, which leaves the choice of a
    // driver to the game.
    const ProcessRun run = runFireline(
        {"--frames", "5", "--screenshot", file.string(), "--data-dir", dir.path().string()}, {}, dir.path());
    ASSERT_EQ(run.exitCode, 0) << run.err;
    EXPECT_NE(run.out.find("Window: offscreen video"), std::string::npos) << run.out;
    EXPECT_EQ(pngSize(file).width, 1280);
}

// SDL has no driver of the name given, so opening the window has to fail. The game must then
// report it and exit with 2 and not play on unseen.
TEST(WindowRunWithoutDisplay, AWindowThatCannotOpenIsAClearFailure) {
    test::TempDir dir;
    const ProcessRun run = runFireline({"--window", "--frames", "5", "--data-dir", dir.path().string()},
                                       {"SDL_VIDEODRIVER=nonexistent"}, dir.path());
    EXPECT_EQ(run.exitCode, 2);
    EXPECT_NE(run.err.find("fireline: no video device"), std::string::npos) << run.err;
}

// Closing the window ends an open-ended run at once, as a finished one.
using WindowedRunLoop = test::DrawingTest;

// The loop is called in this process and not through the binary, so the test can put an event in
// SDL's queue and look at the engine afterwards.
TEST_F(WindowedRunLoop, ClosingTheWindowEndsTheGame) {
    SDL_Event quit{};
    quit.type = SDL_QUIT;
    // The close is queued before the loop starts. The options set no bound on frames or seconds,
    // so the test counts on this event to end the run; SDL_PushEvent returns 1 when it was added.
    ASSERT_EQ(SDL_PushEvent(&quit), 1);
    RunOptions options;
    options.headless = false;
    options.scene = 1;
    EXPECT_EQ(playWindowed(engine(), window(), render(), options, stderr), 0);
    EXPECT_LE(engine().time().frameCount(), 1u) << "the close is seen before the game plays on";
    // The chosen scene is loaded even though the close was already waiting.
    EXPECT_EQ(engine().activeSceneIndex(), 1);
}

}  // namespace
}  // namespace fl
