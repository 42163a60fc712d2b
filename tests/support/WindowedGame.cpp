/*
 * Runs the game as a child process on a virtual X display and lets a test play it and read back
 * what it shows. The constructor connects the input and launches the game, which writes its report
 * and logs into a temporary directory. The waiting methods poll those files against a steady clock
 * and return a gtest result that carries the state or log on failure. A test calls started()
 * first, because that call also finds the window that clicks and moves are measured from. The
 * fixture at the end shares one display server across a suite.
 */
#include "support/WindowedGame.h"

#include <signal.h>
#include <sys/wait.h>
#include <unistd.h>

#include <chrono>
#include <cstdlib>
#include <fstream>
#include <sstream>
#include <thread>

#include "platform/services/Log.h"
#include "platform/services/PreferenceStore.h"
#include "support/FirelineProcess.h"

namespace fl::test {

namespace {

using Clock = std::chrono::steady_clock;

constexpr auto kPoll = std::chrono::milliseconds(20);

// Reads the rest of a widget line: path, x, y, width, height, then a value for a slider, then free
// text. Paths end at the first space. False means a field was missing or not a number, and the
// caller then drops the line.
bool readWidget(std::istringstream& words, const std::string& kind, ShownWidget& w) {
    w.kind = kind;
    if (!(words >> w.path >> w.rect.x >> w.rect.y >> w.rect.width >> w.rect.height)) {
        return false;
    }
    if (kind == "slider" && !(words >> w.value)) {
        return false;
    }
    std::string rest;
    std::getline(words, rest);
    // getline keeps the space after the last number. Only that one is removed, so a text that
    // starts with spaces of its own keeps them.
    if (!rest.empty() && rest.front() == ' ') {
        rest.erase(0, 1);
    }
    if (kind == "text") {
        w.text = rest;
    } else {
        // Only the exact word "disabled" turns a control off. A text never gets here and keeps the
        // default true, which lets waitForWidget accept texts too.
        w.interactable = rest != "disabled";
    }
    return true;
}

std::string describe(const ShownState& s) {
    std::ostringstream out;
    out << "scene " << s.scene << " " << s.sceneName << ", cursor " << (s.cursorLocked ? "locked" : "free")
        << ", time scale " << s.timeScale << "; shown:";
    for (const ShownWidget& w : s.widgets) {
        out << "\n  " << w.kind << " " << w.path << " [" << w.rect.x << "," << w.rect.y << " " << w.rect.width
            << "x" << w.rect.height << "]" << (w.text.empty() ? "" : " \"" + w.text + "\"")
            << (w.interactable ? "" : " disabled");
    }
    return out.str();
}

}  // namespace

// The first control with the path wins at once; a text is only remembered, and the last one is
// returned if no control turns up. The pointer leads into `widgets`, so it dies when the state is
// replaced.
const ShownWidget* ShownState::find(const std::string& path) const {
    const ShownWidget* text = nullptr;
    for (const ShownWidget& w : widgets) {
        if (w.path == path) {
            if (w.kind != "text") {
                return &w;
            }
            text = &w;
        }
    }
    return text;
}

const ShownWidget* ShownState::textContaining(const std::string& words) const {
    for (const ShownWidget& w : widgets) {
        if (w.kind == "text" && w.text.find(words) != std::string::npos) {
            return &w;
        }
    }
    return nullptr;
}

// Starts from the defaults, so a line absent from the report leaves its field at the default, not
// at the value of the previous report.
ShownState ShownState::parse(const std::string& report) {
    ShownState s;
    std::istringstream lines(report);
    std::string line;
    while (std::getline(lines, line)) {
        std::istringstream words(line);
        std::string kind;
        words >> kind;
        std::string a;
        std::string b;
        if (kind == "scene") {
            words >> s.scene;
            // Skips the blank after the number and takes the whole remainder, so "scene 2 Long
            // Road" gives scene 2 and the name "Long Road".
            std::getline(words >> std::ws, s.sceneName);
        } else if (kind == "cursor") {
            words >> a >> b;
            s.cursorLocked = a == "locked";
            s.cursorShown = b == "shown";
        } else if (kind == "time-scale") {
            words >> s.timeScale;
        } else if (kind == "touch-controls") {
            words >> a;
            s.touchControlsShown = a == "shown";
        } else if (ShownWidget w; readWidget(words, kind, w)) {
            // Any other first word is taken as a widget kind, and blank or incomplete lines fail
            // in readWidget.
            s.widgets.push_back(std::move(w));
        }
    }
    return s;
}

WindowedGame::WindowedGame(const XvfbServer& server, std::vector<std::string> args,
                           std::vector<std::string> env, std::optional<std::filesystem::path> dataDir)
    : data_(dataDir ? *dataDir : dir_.path() / "data") {
    std::filesystem::create_directories(data_);
    input_ = XTestInput::connect(server.display(), connectError_);
    std::vector<std::string> all{"--window", "--ui-report", (dir_.path() / "ui.txt").string(), "--data-dir",
                                 data_.string()};
    all.insert(all.end(), args.begin(), args.end());
    env.push_back("DISPLAY=" + server.display());
    // The system browser is a stand-in that notes each link it is handed.
    const auto bin = dir_.path() / "bin";
    std::filesystem::create_directories(bin);
    {
        // The inner block closes the stream before the script can be run: the text is then on
        // file, and Linux refuses to execute a file still open for writing.
        std::ofstream opener(bin / "xdg-open");
        opener << "#!/bin/sh\necho \"$1\" >> \"" << (dir_.path() / "opened.txt").string() << "\"\n";
    }
    std::filesystem::permissions(bin / "xdg-open", std::filesystem::perms::owner_all);
    const char* path = std::getenv("PATH");
    env.push_back("PATH=" + bin.string() + ":" + (path != nullptr ? path : "/usr/bin:/bin"));
    // Without an input connection nothing is launched; pid_ stays -1 and started() reports
    // connectError_.
    if (input_) {
        pid_ = startFireline(all, dir_.path(), env);
    }
}

WindowedGame::~WindowedGame() {
    stop();
}

// Also collects the exit status. A child can be reaped only once, so the code is kept in exitCode_
// and waitpid is not called again. Death by a signal becomes 128 plus its number: SIGTERM, 15,
// gives 143.
bool WindowedGame::running() {
    if (exitCode_ || pid_ <= 0) {
        return false;
    }
    int status = 0;
    if (waitpid(pid_, &status, WNOHANG) == pid_) {
        exitCode_ = WIFEXITED(status) ? WEXITSTATUS(status) : 128 + WTERMSIG(status);
        return false;
    }
    return true;
}

int WindowedGame::stop() {
    // This check also guards the kill: with pid_ at -1 the signal would go to every process the
    // user may signal.
    if (running()) {
        ::kill(pid_, SIGTERM);
        const auto until = Clock::now() + std::chrono::seconds(10);
        while (running() && Clock::now() < until) {
            std::this_thread::sleep_for(kPoll);
        }
        if (running()) {
            ::kill(pid_, SIGKILL);
            exitCode_ = waitForFireline(pid_);
        }
    }
    // Repeated calls return the stored code; -1 means the game was never launched.
    return exitCode_.value_or(-1);
}

// True means that some report exists, not that it is new. An empty read leaves the last state in
// place, and an unchanged report is not parsed again, so pointers into state_ stay valid.
bool WindowedGame::readReport() {
    std::string report = readFile(dir_.path() / "ui.txt");
    if (report.empty() || report == lastReport_) {
        return !report.empty();
    }
    state_ = ShownState::parse(report);
    lastReport_ = std::move(report);
    return true;
}

const ShownState& WindowedGame::state() {
    readReport();
    return state_;
}

std::string WindowedGame::openedLinks() const {
    return readFile(dir_.path() / "opened.txt");
}

// All of stdout comes before all of stderr, so the order of lines is not the order in time.
std::string WindowedGame::log() const {
    return readFile(dir_.path() / "stdout.txt") + readFile(dir_.path() / "stderr.txt");
}

::testing::AssertionResult WindowedGame::started(double seconds) {
    if (!input_) {
        return ::testing::AssertionFailure() << connectError_;
    }
    if (pid_ <= 0) {
        return ::testing::AssertionFailure() << "the game did not start";
    }
    const auto until = Clock::now() + std::chrono::duration<double>(seconds);
    while (Clock::now() < until) {
        if (!running()) {
            return ::testing::AssertionFailure() << "the game ended with " << *exitCode_ << ":\n" << log();
        }
        // findWindowOf also stores the window in input_, which later moves and screenshots depend
        // on.
        if (input_->findWindowOf(pid_) && readReport()) {
            return ::testing::AssertionSuccess();
        }
        std::this_thread::sleep_for(kPoll);
    }
    return ::testing::AssertionFailure() << "no window and no drawn frame within " << seconds << " s:\n"
                                         << log();
}

::testing::AssertionResult WindowedGame::waitUntil(const std::function<bool(const ShownState&)>& ready,
                                                   const std::string& what, double seconds) {
    const auto until = Clock::now() + std::chrono::duration<double>(seconds);
    for (;;) {
        readReport();
        // The condition is tested before the process and the clock, so a last report written just
        // before the game ended still counts, and a wait of 0 seconds still checks once.
        if (ready(state_)) {
            return ::testing::AssertionSuccess();
        }
        if (!running()) {
            return ::testing::AssertionFailure()
                   << what << ": the game ended with " << exitCode_.value_or(-1) << "\n"
                   << describe(state_) << "\n"
                   << log();
        }
        if (Clock::now() >= until) {
            return ::testing::AssertionFailure()
                   << what << ": not within " << seconds << " s; " << describe(state_);
        }
        std::this_thread::sleep_for(kPoll);
    }
}

::testing::AssertionResult WindowedGame::waitForWidget(const std::string& path, double seconds) {
    return waitUntil(
        [&path](const ShownState& s) {
            const ShownWidget* w = s.find(path);
            // An empty rectangle has no middle to click, so it counts as not drawn.
            return w != nullptr && w->interactable && w->rect.width > 0 && w->rect.height > 0;
        },
        path + " is drawn", seconds);
}

::testing::AssertionResult WindowedGame::waitForLog(const std::string& words, double seconds) {
    const auto until = Clock::now() + std::chrono::duration<double>(seconds);
    for (;;) {
        // The whole log is searched on each pass, so words written before this call match as well.
        if (log().find(words) != std::string::npos) {
            return ::testing::AssertionSuccess();
        }
        if (!running() || Clock::now() >= until) {
            return ::testing::AssertionFailure() << "no log line with \"" << words << "\":\n" << log();
        }
        std::this_thread::sleep_for(kPoll);
    }
}

::testing::AssertionResult WindowedGame::click(const std::string& path, double seconds) {
    if (auto shown = waitForWidget(path, seconds); !shown) {
        return shown;
    }
    // state_ has not been read again since the wait succeeded, so find cannot return null here. A
    // rectangle at 100,40 of size 200x50 is clicked at 200,65.
    const Rect r = state_.find(path)->rect;
    clickAt(static_cast<int>(r.x + r.width / 2), static_cast<int>(r.y + r.height / 2));
    return ::testing::AssertionSuccess();
}

void WindowedGame::clickAt(int x, int y) {
    input_->moveTo(x, y);
    // The game reads its events once a frame: the press lands on a frame after the move, the release on
    // one after the press, as a person's click does.
    pause(0.05);
    input_->button(1, true);
    pause(0.05);
    input_->button(1, false);
}

::testing::AssertionResult WindowedGame::tap(const std::string& key) {
    if (!input_->key(key, true)) {
        return ::testing::AssertionFailure() << "X knows no key named " << key;
    }
    pause(0.05);
    // The result is not checked because the press has just resolved the same name.
    input_->key(key, false);
    return ::testing::AssertionSuccess();
}

void WindowedGame::pause(double seconds) const {
    std::this_thread::sleep_for(std::chrono::duration<double>(seconds));
}

std::unique_ptr<XvfbServer> WindowedGameTest::server_;
std::string WindowedGameTest::error_;

// A failed start only leaves server_ null and the reason in error_; SetUp turns that into a result
// for each test.
void WindowedGameTest::SetUpTestSuite() {
    server_ = XvfbServer::start(error_);
}

void WindowedGameTest::TearDownTestSuite() {
    server_.reset();
}

void WindowedGameTest::SetUp() {
    if (!server_) {
        // A missing Xvfb skips the test, while one that is installed but did not start fails it.
        if (!XvfbServer::installed()) {
            GTEST_SKIP() << error_;
        }
        FAIL() << error_;
    }
}

// Call it before the game is started over `dataDir`. A failed assertion returns from this function
// only, so the caller carries on unless it checks for fatal failures.
void seedSave(const std::filesystem::path& dataDir, const std::vector<std::pair<std::string, int>>& values) {
    Log log;
    auto store = PreferenceStore::open(dataDir / "preferences.sqlite", log);
    ASSERT_TRUE(store);
    store->setInt("OnlyOnce", 1);
    // Written after "OnlyOnce", so a pair with that key replaces the 1.
    for (const auto& [key, value] : values) {
        store->setInt(key, value);
    }
}

}  // namespace fl::test
