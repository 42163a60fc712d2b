#pragma once

#include <sys/types.h>

#include <memory>
#include <optional>
#include <string>

#include "platform/render/Picture.h"

namespace fl::test {

// A person's pointer and keyboard on an X display, through the server's XTEST extension: the events
// are the server's own, so they meet whatever grab, relative mode, cursor and window stacking the
// program has at that moment, as a real mouse's would. Positions are in a window's pixels.
class XTestInput {
  public:
    // Nullptr with the reason in `error` when the display cannot be opened or has no XTEST.
    static std::unique_ptr<XTestInput> connect(const std::string& display, std::string& error);
    ~XTestInput();
    XTestInput(const XTestInput&) = delete;
    XTestInput& operator=(const XTestInput&) = delete;

    // The shown top-level window of process `pid` (by the _NET_WM_PID it sets), once it is mapped.
    bool findWindowOf(pid_t pid);
    bool hasWindow() const { return window_ != 0; }

    // The pointer to a pixel of the window, in one move, as a mouse is carried there.
    void moveTo(int x, int y);
    // The pointer moved by a distance, in `steps` moves of the server's pointer.
    void moveBy(int dx, int dy, int steps = 1);
    // Mouse buttons by X's numbers: 1 left, 2 middle, 3 right, 4 and 5 the wheel.
    void button(int number, bool down);
    void click(int number = 1);
    // A key by its X name ("Escape", "Return", "w", "space", "F11"); false for a name X does not know.
    bool key(const std::string& name, bool down);
    bool tap(const std::string& name);
    // Where the server's pointer is, in the window's pixels.
    std::optional<std::pair<int, int>> pointer() const;

    // The window as the server shows it now (what a person sees), or an empty picture.
    Picture capture() const;

  private:
    XTestInput(void* display) : display_(display) {}
    std::optional<std::pair<int, int>> origin() const;
    void flush() const;

    void* display_;  // Display*
    unsigned long window_ = 0;
};

}  // namespace fl::test
