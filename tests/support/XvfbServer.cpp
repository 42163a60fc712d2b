/*
 * Starts an Xvfb process, learns its display number through a pipe, and points SDL and DISPLAY at
 * it for as long as a UseDisplay lives. start() returns an object only once a number has arrived;
 * that object then owns the process and stops it when destroyed.
 */
#include "support/XvfbServer.h"

#include <SDL.h>
#include <poll.h>
#include <signal.h>
#include <spawn.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cstdlib>
#include <filesystem>
#include <sstream>
#include <vector>

extern char** environ;

namespace fl::test {

bool XvfbServer::installed() {
    const char* path = std::getenv("PATH");
    std::stringstream dirs(path != nullptr ? path : "/usr/bin:/bin");
    std::string dir;
    while (std::getline(dirs, dir, ':')) {
        // Empty PATH entries are skipped, and the file has to be executable.
        if (!dir.empty() && ::access((std::filesystem::path(dir) / "Xvfb").c_str(), X_OK) == 0) {
            return true;
        }
    }
    return false;
}

std::unique_ptr<XvfbServer> XvfbServer::start(std::string& error) {
    if (!installed()) {
        error = "Xvfb is not installed (scripts/install-deps installs it)";
        return nullptr;
    }
    int pipeFds[2];
    if (::pipe(pipeFds) != 0) {
        error = "cannot make a pipe for Xvfb";
        return nullptr;
    }
    // Xvfb inherits the pipe's write end and is told its descriptor number here.
    std::vector<std::string> args{"Xvfb",      "-displayfd", std::to_string(pipeFds[1]),
                                  "-screen",   "0",          "1920x1080x24",
                                  "-nolisten", "tcp",        "-noreset"};
    std::vector<char*> argv;
    for (std::string& a : args) {
        argv.push_back(a.data());
    }
    argv.push_back(nullptr);
    posix_spawn_file_actions_t actions;
    posix_spawn_file_actions_init(&actions);
    // The child does not need the read end. The parent closes its own write end after the spawn,
    // so if Xvfb exits early the read below sees the end of the pipe instead of waiting.
    posix_spawn_file_actions_addclose(&actions, pipeFds[0]);
    posix_spawn_file_actions_addopen(&actions, 1, "/dev/null", 0, 0);
    posix_spawn_file_actions_addopen(&actions, 2, "/dev/null", 0, 0);
    pid_t pid = 0;
    const int spawned = posix_spawnp(&pid, "Xvfb", &actions, nullptr, argv.data(), environ);
    posix_spawn_file_actions_destroy(&actions);
    ::close(pipeFds[1]);
    if (spawned != 0) {
        ::close(pipeFds[0]);
        error = "cannot start Xvfb";
        return nullptr;
    }
    // Xvfb writes the display number once it accepts connections.
    std::string number;
    pollfd wait{pipeFds[0], POLLIN, 0};
    // The 20 seconds apply to each wait for a character, not to the whole number. The newline ends
    // it: "9" and a newline become ":9".
    while (::poll(&wait, 1, 20000) > 0) {
        char c = 0;
        if (::read(pipeFds[0], &c, 1) != 1 || c == '\n') {
            break;
        }
        number.push_back(c);
    }
    ::close(pipeFds[0]);
    // Nothing arrived, by timeout or early exit, so the child is stopped and reaped before giving
    // up.
    if (number.empty()) {
        ::kill(pid, SIGTERM);
        ::waitpid(pid, nullptr, 0);
        error = "Xvfb did not come up";
        return nullptr;
    }
    // The constructor is private, so make_unique cannot call it.
    return std::unique_ptr<XvfbServer>(new XvfbServer(pid, ":" + number));
}

// Waiting after the signal reaps the child, so no zombie process is left.
XvfbServer::~XvfbServer() {
    ::kill(pid_, SIGTERM);
    ::waitpid(pid_, nullptr, 0);
}

UseDisplay::UseDisplay(const XvfbServer& server) {
    if (const char* d = std::getenv("DISPLAY")) {
        // Tells a DISPLAY that was set but empty from one that was not set at all, which the
        // destructor must unset again.
        had_ = true;
        saved_ = d;
    }
    ::setenv("DISPLAY", server.display().c_str(), 1);
    // Override priority makes the hint win over an SDL_VIDEODRIVER in the environment.
    SDL_SetHintWithPriority(SDL_HINT_VIDEODRIVER, "x11", SDL_HINT_OVERRIDE);
}

UseDisplay::~UseDisplay() {
    if (had_) {
        ::setenv("DISPLAY", saved_.c_str(), 1);
    } else {
        ::unsetenv("DISPLAY");
    }
    SDL_ResetHint(SDL_HINT_VIDEODRIVER);
}

}  // namespace fl::test
