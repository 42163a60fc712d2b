/*
 * Runs the game engine in a hidden window on a virtual X display and gives tests the picture of
 * the last frame played. SetUp builds the display, window, engine, render system and event router
 * in that order, because the later ones hold on to the earlier. Input helpers only queue SDL
 * events; pumpEvents() passes them to the router, and playOn() steps the game and captures. The
 * free functions at the end measure pictures of four bytes a pixel, of which they read the first
 * three.
 */
#include "support/DrawingTest.h"

#include <algorithm>
#include <cmath>
#include <cstdlib>
#include <set>

#include "app/GameTypes.h"

namespace fl::test {

std::unique_ptr<XvfbServer> DrawingTest::server_;
std::string DrawingTest::serverError_;

// Runs once per suite, but the server is static, so later suites reuse it. After a failed start
// server_ stays null: the reason waits in serverError_ for SetUp, and the next suite tries again.
void DrawingTest::SetUpTestSuite() {
    if (!server_) {
        server_ = XvfbServer::start(serverError_);
    }
}

void DrawingTest::SetUp() {
    // Skipping and failing both return from here, so the members below stay null; TearDown still
    // runs and its resets accept that.
    if (!server_) {
        if (!XvfbServer::installed()) {
            GTEST_SKIP() << serverError_;
        }
        FAIL() << serverError_;
    }
    // Has to come before the window opens, so that SDL connects to the virtual display.
    display_ = std::make_unique<UseDisplay>(*server_);
    WindowOptions w;
    w.hidden = true;
    w.vsync = false;
    std::string error;
    window_ = Window::open(w, error);
    ASSERT_TRUE(window_) << error;
    data_ = std::make_unique<TempDir>();
    EngineOptions options;
    options.assetsDir = FIRELINE_ASSETS_DIR;
    options.dataDir = data_->path();
    engine_ = std::make_unique<Engine>(options, registerGameTypes);
    // The engine owns the render system; render_ is a plain pointer, good only while engine_
    // lives.
    render_ = &engine_->addSystem(std::make_unique<RenderSystem>(*engine_, *window_));
    router_ = std::make_unique<EventRouter>(*window_, *render_, engine_->input(), engine_->gui());
}

// Users go before what they use: the router refers to the window and the engine's systems, the
// render system inside the engine refers to the window, and the window needs its display. The data
// folder outlives the engine that was given its path.
void DrawingTest::TearDown() {
    router_.reset();
    engine_.reset();
    window_.reset();
    display_.reset();
    data_.reset();
}

Picture DrawingTest::play(int scene, double seconds) {
    const auto error = engine_->loadSceneNow(scene);
    // EXPECT rather than ASSERT, since a fatal assertion cannot return from a function with a
    // result; the frames are played even after a failed load.
    EXPECT_FALSE(error) << *error;
    return playOn(seconds);
}

Picture DrawingTest::playOn(double seconds) {
    const float step = 1.0f / 60.0f;
    // Rounded to whole frames: 0.2 s gives 12 and 1 s gives 60. Zero seconds still gives one, so
    // there is a last frame to capture.
    const int frames = std::max(1, static_cast<int>(std::lround(seconds / step)));
    for (int i = 0; i < frames; ++i) {
        const bool last = i == frames - 1;
        // Undrawn frames still step the game. The capture is requested before the frame that is to
        // fill it.
        render_->setDrawing(last);
        if (last) {
            render_->captureNextFrame();
        }
        engine_->frame(step);
    }
    render_->setDrawing(true);
    // Without a capture the picture is empty, which pictureDifference scores as 255.
    return render_->takeCapture().value_or(Picture{});
}

SDL_Event DrawingTest::mouseButtonEvent(bool down, float x, float y) const {
    SDL_Event e{};
    e.type = down ? SDL_MOUSEBUTTONDOWN : SDL_MOUSEBUTTONUP;
    e.button.windowID = SDL_GetWindowID(window_->handle());
    e.button.button = SDL_BUTTON_LEFT;
    e.button.state = down ? SDL_PRESSED : SDL_RELEASED;
    e.button.clicks = 1;
    // Fractions are cut off: 10.7 becomes 10.
    e.button.x = static_cast<Sint32>(x);
    e.button.y = static_cast<Sint32>(y);
    return e;
}

void DrawingTest::pushMouseButton(bool down, float x, float y) {
    SDL_Event e = mouseButtonEvent(down, x, y);
    ASSERT_EQ(SDL_PushEvent(&e), 1) << SDL_GetError();
}

void DrawingTest::pushMouseMotion(float x, float y, float dx, float dy) {
    SDL_Event e{};
    e.type = SDL_MOUSEMOTION;
    e.motion.windowID = SDL_GetWindowID(window_->handle());
    // Position and movement are sent as given, and neither is worked out from the other. A
    // movement of less than one point is cut to 0.
    e.motion.x = static_cast<Sint32>(x);
    e.motion.y = static_cast<Sint32>(y);
    e.motion.xrel = static_cast<Sint32>(dx);
    e.motion.yrel = static_cast<Sint32>(dy);
    ASSERT_EQ(SDL_PushEvent(&e), 1) << SDL_GetError();
}

void DrawingTest::pushMouseWheel(float x, float y, float notches) {
    SDL_Event e{};
    e.type = SDL_MOUSEWHEEL;
    e.wheel.windowID = SDL_GetWindowID(window_->handle());
    // SDL carries both a whole and an exact count: 0.4 notches give 0 here and 0.4 in preciseY.
    e.wheel.y = static_cast<Sint32>(std::lround(notches));
    e.wheel.preciseY = notches;
    e.wheel.direction = SDL_MOUSEWHEEL_NORMAL;
    e.wheel.mouseX = static_cast<Sint32>(x);
    e.wheel.mouseY = static_cast<Sint32>(y);
    ASSERT_EQ(SDL_PushEvent(&e), 1) << SDL_GetError();
}

void DrawingTest::pushFinger(bool down, float x, float y) {
    int w = 0;
    int h = 0;
    SDL_GetWindowSize(window_->handle(), &w, &h);
    SDL_Event f{};
    f.type = down ? SDL_FINGERDOWN : SDL_FINGERUP;
    f.tfinger.touchId = 1;
    f.tfinger.fingerId = 1;
    // SDL gives finger positions as fractions of the window, so x = 320 in a width of 1280 is
    // 0.25. The max avoids dividing by zero.
    f.tfinger.x = x / static_cast<float>(std::max(w, 1));
    f.tfinger.y = y / static_cast<float>(std::max(h, 1));
    f.tfinger.pressure = down ? 1.0f : 0.0f;
    f.tfinger.windowID = SDL_GetWindowID(window_->handle());
    ASSERT_EQ(SDL_PushEvent(&f), 1) << SDL_GetError();
    SDL_Event m = mouseButtonEvent(down, x, y);
    // Marks the press as made from a touch, so a receiver can tell it from a real mouse.
    m.button.which = SDL_TOUCH_MOUSEID;
    ASSERT_EQ(SDL_PushEvent(&m), 1) << SDL_GetError();
}

void DrawingTest::pushKeyByName(bool down, const char* keyName) {
    SDL_Event e{};
    e.type = down ? SDL_KEYDOWN : SDL_KEYUP;
    e.key.windowID = SDL_GetWindowID(window_->handle());
    e.key.state = down ? SDL_PRESSED : SDL_RELEASED;
    e.key.keysym.scancode = SDL_GetScancodeFromName(keyName);
    e.key.keysym.sym = SDL_GetKeyFromScancode(e.key.keysym.scancode);
    // A misspelt name fails here, before anything is queued. The assertion leaves only this
    // helper; the calling test goes on.
    ASSERT_NE(e.key.keysym.scancode, SDL_SCANCODE_UNKNOWN) << keyName;
    ASSERT_EQ(SDL_PushEvent(&e), 1) << SDL_GetError();
}

void DrawingTest::pumpEvents() {
    window_->pollEvents([this](const SDL_Event& e) { (*router_)(e); });
}

double pictureDifference(const Picture& a, const Picture& b) {
    return pictureDifference(a, b, {0.0f, 0.0f, static_cast<float>(a.width), static_cast<float>(a.height)});
}

double pictureDifference(const Picture& a, const Picture& b, const Rect& within) {
    // Pictures that cannot be compared get the largest difference, so a missing capture never
    // passes for a match.
    if (a.width != b.width || a.height != b.height || a.pixels.empty()) {
        return 255.0;
    }
    // Clips to the picture, with x1 and y1 exclusive: x = -5 and width 20 cover columns 0 to 14.
    const int x0 = std::max(0, static_cast<int>(within.x));
    const int y0 = std::max(0, static_cast<int>(within.y));
    const int x1 = std::min(a.width, static_cast<int>(within.x + within.width));
    const int y1 = std::min(a.height, static_cast<int>(within.y + within.height));
    double sum = 0.0;
    long channels = 0;
    for (int y = y0; y < y1; ++y) {
        for (int x = x0; x < x1; ++x) {
            const std::size_t i = (static_cast<std::size_t>(y) * static_cast<std::size_t>(a.width) +
                                   static_cast<std::size_t>(x)) *
                                  4;
            for (std::size_t c = 0; c < 3; ++c) {
                sum += std::abs(static_cast<int>(a.pixels[i + c]) - static_cast<int>(b.pixels[i + c]));
            }
            channels += 3;
        }
    }
    // One pixel that is off by 30 in a single channel gives 10. A rectangle with no pixel inside
    // the picture gives 0.
    return channels > 0 ? sum / static_cast<double>(channels) : 0.0;
}

std::size_t colourCount(const Picture& p) {
    std::set<int> colours;
    for (std::size_t i = 0; i + 3 < p.pixels.size(); i += 4) {
        // Each channel keeps its top four bits, packed into one number: 255, 128, 16 becomes 15,
        // 8, 1, or 3969. So there are at most 4096 colours.
        colours.insert((p.pixels[i] / 16) << 8 | (p.pixels[i + 1] / 16) << 4 | (p.pixels[i + 2] / 16));
    }
    return colours.size();
}

Rgb pixelAt(const Picture& p, int x, int y) {
    if (x < 0 || y < 0 || x >= p.width || y >= p.height) {
        ADD_FAILURE() << "no pixel " << x << "," << y << " in a picture of " << p.width << "×" << p.height;
        return {-1, -1, -1};
    }
    // The bounds check above keeps this index inside the pixels: in a picture 1280 wide, x = 3 and
    // y = 2 give 2563 * 4 = 10252.
    const std::size_t i =
        (static_cast<std::size_t>(y) * static_cast<std::size_t>(p.width) + static_cast<std::size_t>(x)) * 4;
    return {p.pixels[i], p.pixels[i + 1], p.pixels[i + 2]};
}

}  // namespace fl::test
