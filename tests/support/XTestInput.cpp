/*
 * Sends pointer and key events to an X server through XTEST and reads back the pointer position
 * and the window's pixels. connect opens the display, and findWindowOf then picks the window whose
 * corner is the origin for positions. Absolute moves and pointer queries convert between window
 * and root coordinates through origin(), which asks the server afresh each time. Each event is
 * followed by a sync, so the server has processed it when the call returns, though the program may
 * not have read it yet.
 */
#include "support/XTestInput.h"

#include <X11/Xatom.h>
#include <X11/Xlib.h>
#include <X11/Xutil.h>
#include <X11/extensions/XTest.h>

#include <mutex>
#include <vector>

namespace fl::test {

namespace {

// The header holds the connection as void* and so needs no Xlib include.
Display* dpy(void* d) {
    return static_cast<Display*>(d);
}

// The process id a client put on its window, if any.
std::optional<pid_t> windowPid(Display* display, Window window) {
    // True means the atom is not created: if it does not exist yet, no window can carry the
    // property.
    const Atom pidAtom = XInternAtom(display, "_NET_WM_PID", True);
    if (pidAtom == None) {
        return std::nullopt;
    }
    Atom type = None;
    int format = 0;
    unsigned long count = 0;
    unsigned long after = 0;
    unsigned char* data = nullptr;
    if (XGetWindowProperty(display, window, pidAtom, 0, 1, False, XA_CARDINAL, &type, &format, &count, &after,
                           &data) != Success) {
        return std::nullopt;
    }
    std::optional<pid_t> pid;
    if (data != nullptr && count == 1 && format == 32) {
        // Xlib returns 32-bit properties as an array of longs, which take 8 bytes each on 64-bit
        // Linux, so the value is read as unsigned long.
        pid = static_cast<pid_t>(*reinterpret_cast<unsigned long*>(data));
    }
    if (data != nullptr) {
        XFree(data);
    }
    return pid;
}

XErrorHandler previousHandler = nullptr;

// A window listed a moment ago may be gone by the time it is asked about (another client's, or the game's
// own first window): the call fails and the search goes on. Other errors go where they went before.
int forgiveGoneWindows(Display* display, XErrorEvent* event) {
    // Returning lets the failed request report failure to its caller, where Xlib's default handler
    // would end the process.
    if (event->error_code == BadWindow || event->error_code == BadDrawable) {
        return 0;
    }
    return previousHandler != nullptr ? previousHandler(display, event) : 0;
}

}  // namespace

std::unique_ptr<XTestInput> XTestInput::connect(const std::string& display, std::string& error) {
    static std::once_flag handlerSet;
    // The handler is process-wide. Installing it twice would make it its own predecessor, and it
    // would then call itself without end on other errors.
    std::call_once(handlerSet, [] { previousHandler = XSetErrorHandler(forgiveGoneWindows); });
    Display* d = XOpenDisplay(display.c_str());
    if (d == nullptr) {
        error = "cannot open display " + display;
        return nullptr;
    }
    int event = 0;
    int errorBase = 0;
    int major = 0;
    int minor = 0;
    if (!XTestQueryExtension(d, &event, &errorBase, &major, &minor)) {
        XCloseDisplay(d);
        error = "display " + display + " has no XTEST extension";
        return nullptr;
    }
    return std::unique_ptr<XTestInput>(new XTestInput(d));
}

XTestInput::~XTestInput() {
    XCloseDisplay(dpy(display_));
}

bool XTestInput::findWindowOf(pid_t pid) {
    Display* d = dpy(display_);
    Window root = DefaultRootWindow(d);
    Window rootOut = 0;
    Window parent = 0;
    Window* children = nullptr;
    unsigned int count = 0;
    if (!XQueryTree(d, root, &rootOut, &parent, &children, &count)) {
        return false;
    }
    // Cleared only once the list is in hand: a failed query keeps the earlier window, while a
    // search without a match forgets it.
    window_ = 0;
    for (unsigned int i = 0; i < count && window_ == 0; ++i) {
        XWindowAttributes attributes;
        // Only direct children of the root are looked at, in stacking order from the bottom, and
        // the first match wins. The attributes are read only after the call that fills them
        // succeeds.
        if (windowPid(d, children[i]) == pid && XGetWindowAttributes(d, children[i], &attributes) &&
            attributes.map_state == IsViewable) {
            window_ = children[i];
        }
    }
    if (children != nullptr) {
        XFree(children);
    }
    return window_ != 0;
}

std::optional<std::pair<int, int>> XTestInput::origin() const {
    if (window_ == 0) {
        return std::nullopt;
    }
    Display* d = dpy(display_);
    int x = 0;
    int y = 0;
    Window child = 0;
    if (!XTranslateCoordinates(d, window_, DefaultRootWindow(d), 0, 0, &x, &y, &child)) {
        return std::nullopt;
    }
    return std::make_pair(x, y);
}

// XSync waits until the server has handled the requests, where XFlush would only send them. False
// keeps queued events.
void XTestInput::flush() const {
    XSync(dpy(display_), False);
}

void XTestInput::moveTo(int x, int y) {
    // With the window's corner at 100,50, a move to 20,30 goes to 120,80 on the root. Before a
    // window is found, positions count from the root's corner.
    const auto at = origin().value_or(std::make_pair(0, 0));
    XTestFakeMotionEvent(dpy(display_), DefaultScreen(dpy(display_)), at.first + x, at.second + y,
                         CurrentTime);
    flush();
}

void XTestInput::moveBy(int dx, int dy, int steps) {
    // With fewer than one step the loop would not run and the move would be lost.
    steps = steps < 1 ? 1 : steps;
    int doneX = 0;
    int doneY = 0;
    for (int i = 1; i <= steps; ++i) {
        // Each target is computed from the full distance, so rounding does not add up: 10 in 3
        // steps aims at 3, 6 and 10 and sends 3, 3 and 4.
        const int toX = dx * i / steps;
        const int toY = dy * i / steps;
        XTestFakeRelativeMotionEvent(dpy(display_), toX - doneX, toY - doneY, CurrentTime);
        doneX = toX;
        doneY = toY;
        flush();
    }
}

void XTestInput::button(int number, bool down) {
    XTestFakeButtonEvent(dpy(display_), static_cast<unsigned int>(number), down ? True : False, CurrentTime);
    flush();
}

// Press and release follow with no pause, so a program that samples the button once a frame may
// see both together; WindowedGame::clickAt waits in between.
void XTestInput::click(int number) {
    button(number, true);
    button(number, false);
}

bool XTestInput::key(const std::string& name, bool down) {
    const KeySym sym = XStringToKeysym(name.c_str());
    if (sym == NoSymbol) {
        return false;
    }
    // Zero means the name is valid but no key of the current layout produces it. Shift is not
    // added: "A" presses the same key as "a".
    const KeyCode code = XKeysymToKeycode(dpy(display_), sym);
    if (code == 0) {
        return false;
    }
    XTestFakeKeyEvent(dpy(display_), code, down ? True : False, CurrentTime);
    flush();
    return true;
}

bool XTestInput::tap(const std::string& name) {
    // A press that fails sends no release.
    return key(name, true) && key(name, false);
}

std::optional<std::pair<int, int>> XTestInput::pointer() const {
    const auto at = origin();
    if (!at) {
        return std::nullopt;
    }
    Display* d = dpy(display_);
    Window root = 0;
    Window child = 0;
    int rootX = 0;
    int rootY = 0;
    int winX = 0;
    int winY = 0;
    unsigned int mask = 0;
    if (!XQueryPointer(d, DefaultRootWindow(d), &root, &child, &rootX, &rootY, &winX, &winY, &mask)) {
        return std::nullopt;
    }
    // The reverse of moveTo; values are negative when the pointer is left of or above the window.
    return std::make_pair(rootX - at->first, rootY - at->second);
}

Picture XTestInput::capture() const {
    Picture picture;
    if (window_ == 0) {
        return picture;
    }
    Display* d = dpy(display_);
    XWindowAttributes attributes;
    if (!XGetWindowAttributes(d, window_, &attributes)) {
        return picture;
    }
    // The window has to be viewable and lie wholly on the screen, or the server answers with
    // BadMatch, which forgiveGoneWindows passes on.
    XImage* image = XGetImage(d, window_, 0, 0, static_cast<unsigned>(attributes.width),
                              static_cast<unsigned>(attributes.height), AllPlanes, ZPixmap);
    if (image == nullptr) {
        return picture;
    }
    picture.width = attributes.width;
    picture.height = attributes.height;
    picture.pixels.resize(static_cast<std::size_t>(picture.width) * picture.height * 4);
    std::uint8_t* out = picture.pixels.data();
    for (int y = 0; y < picture.height; ++y) {
        for (int x = 0; x < picture.width; ++x) {
            // The shifts fit pixels with red in bits 16 to 23, green in 8 to 15 and blue in 0 to
            // 7: 0x336699 becomes 51, 102, 153, then 255 for opaque alpha.
            const unsigned long p = XGetPixel(image, x, y);
            *out++ = static_cast<std::uint8_t>((p & image->red_mask) >> 16);
            *out++ = static_cast<std::uint8_t>((p & image->green_mask) >> 8);
            *out++ = static_cast<std::uint8_t>(p & image->blue_mask);
            *out++ = 255;
        }
    }
    XDestroyImage(image);
    return picture;
}

}  // namespace fl::test
