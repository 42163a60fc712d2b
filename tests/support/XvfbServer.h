#pragma once

#include <sys/types.h>

#include <memory>
#include <string>

namespace fl::test {

// A virtual X display of our own, started for tests that draw and stopped with them. Xvfb picks a free
// display number itself and tells it back, so parallel test processes never collide.
class XvfbServer {
  public:
    // Nullptr with the reason in `error` when Xvfb is not installed or does not come up.
    static std::unique_ptr<XvfbServer> start(std::string& error);
    // Whether the Xvfb program is on the PATH at all.
    static bool installed();
    ~XvfbServer();
    XvfbServer(const XvfbServer&) = delete;
    XvfbServer& operator=(const XvfbServer&) = delete;

    // ":N", for DISPLAY.
    const std::string& display() const { return display_; }

  private:
    XvfbServer(pid_t pid, std::string display) : pid_(pid), display_(std::move(display)) {}

    pid_t pid_;
    std::string display_;
};

// While it lives, DISPLAY names the server and SDL is told to use X11; both are put back afterwards.
class UseDisplay {
  public:
    explicit UseDisplay(const XvfbServer& server);
    ~UseDisplay();
    UseDisplay(const UseDisplay&) = delete;
    UseDisplay& operator=(const UseDisplay&) = delete;

  private:
    std::string saved_;
    bool had_ = false;
};

}  // namespace fl::test
