#pragma once

#include <gtest/gtest.h>
#include <sys/types.h>

#include <filesystem>
#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <utility>
#include <vector>

#include "platform/math/Rect.h"
#include "platform/render/Picture.h"
#include "support/TestEngine.h"
#include "support/XTestInput.h"
#include "support/XvfbServer.h"

namespace fl::test {

// One shown control or text of the game's interface, as the game reported it drawn.
struct ShownWidget {
    std::string kind;  // button, slider, toggle, scroll, text
    std::string path;  // "Canvas/CompletePanel/NextButton"
    Rect rect;         // window pixels
    bool interactable = true;
    std::string text;  // for a text
    float value = 0;   // for a slider
};

// What the game showed at its last drawn frame that changed anything.
struct ShownState {
    int scene = -1;
    std::string sceneName;
    bool cursorLocked = false;
    bool cursorShown = true;
    float timeScale = 1.0f;
    bool touchControlsShown = false;
    std::vector<ShownWidget> widgets;

    // The widget drawn for an object path: a control before a text of the same object.
    const ShownWidget* find(const std::string& path) const;
    // The first shown text whose words contain `words`.
    const ShownWidget* textContaining(const std::string& words) const;
    static ShownState parse(const std::string& report);
};

// The game binary played in a window on a test's own Xvfb, by a person's pointer and keys sent through the
// X server (XTestInput). It reports what it shows (--ui-report), so a click goes to where a control is
// drawn: a control that is covered, locked away behind the mouse look, or not drawn at all does not take
// it, and the test waiting for the click's effect fails.
//
//   WindowedGame game(server, {"--scene", "1"});
//   ASSERT_TRUE(game.click("Canvas/MainMenuPanel/StartButton"));
//   ASSERT_TRUE(game.waitUntil([](const ShownState& s) { return s.scene == 2; }, "the mission loads"));
class WindowedGame {
  public:
    // Real seconds a wait gives the game by default: a sanitizer build draws slowly.
    static constexpr double kWait = 30.0;

    // Starts `--window --ui-report ... --data-dir DATA` plus `args` on the server; `env` is added to the
    // child's environment (SDL_AUDIODRIVER=dummy unless it says otherwise). `dataDir` keeps the save
    // across games; without it each game has a fresh one.
    WindowedGame(const XvfbServer& server, std::vector<std::string> args, std::vector<std::string> env = {},
                 std::optional<std::filesystem::path> dataDir = std::nullopt);
    ~WindowedGame();
    WindowedGame(const WindowedGame&) = delete;
    WindowedGame& operator=(const WindowedGame&) = delete;

    // Waits until the game's window is up and has drawn a frame.
    ::testing::AssertionResult started(double seconds = kWait);
    // The state as last reported.
    const ShownState& state();
    // Waits until `ready` holds for the reported state; the failure names `what` and what was shown.
    ::testing::AssertionResult waitUntil(const std::function<bool(const ShownState&)>& ready,
                                         const std::string& what, double seconds = kWait);
    // Waits until the object's control (or text) is drawn and enabled.
    ::testing::AssertionResult waitForWidget(const std::string& path, double seconds = kWait);
    // Waits until a log line contains `words`.
    ::testing::AssertionResult waitForLog(const std::string& words, double seconds = kWait);

    // Waits for the control, moves the pointer onto the middle of it as drawn and clicks the left
    // button there.
    ::testing::AssertionResult click(const std::string& path, double seconds = kWait);
    void clickAt(int x, int y);
    void moveTo(int x, int y) { input_->moveTo(x, y); }
    void moveBy(int dx, int dy, int steps = 1) { input_->moveBy(dx, dy, steps); }
    void button(int number, bool down) { input_->button(number, down); }
    // A key by its X name ("Escape", "Return", "p"), pressed and released.
    ::testing::AssertionResult tap(const std::string& key);
    bool key(const std::string& name, bool down) { return input_->key(name, down); }
    // The window as a person sees it now.
    Picture screenshot() const { return input_->capture(); }
    // Waits for the game's next drawn frames, about `seconds` of real time.
    void pause(double seconds) const;

    std::string log() const;
    // The links the game handed to the system browser, one a line.
    std::string openedLinks() const;
    const std::filesystem::path& dir() const { return dir_.path(); }
    bool running();
    // Ends the game (asked to close first) and returns its exit code.
    int stop();

  private:
    bool readReport();

    TempDir dir_;
    std::filesystem::path data_;
    std::unique_ptr<XTestInput> input_;
    std::string connectError_;
    pid_t pid_ = -1;
    std::optional<int> exitCode_;
    std::string lastReport_;
    ShownState state_;
};

// Writes whole numbers into the save in `dataDir`, as a game started over it will find them; the first
// start's privacy notice counts as seen.
void seedSave(const std::filesystem::path& dataDir, const std::vector<std::pair<std::string, int>>& values);

// A test suite's Xvfb: started once for the suite, and a skip (saying why) where Xvfb is not installed.
class WindowedGameTest : public ::testing::Test {
  protected:
    static void SetUpTestSuite();
    static void TearDownTestSuite();
    void SetUp() override;
    const XvfbServer& server() const { return *server_; }

  private:
    static std::unique_ptr<XvfbServer> server_;
    static std::string error_;
};

}  // namespace fl::test
