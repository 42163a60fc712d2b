#pragma once

#include <gtest/gtest.h>

#include <memory>
#include <optional>
#include <string>

#include "platform/Engine.h"
#include "platform/math/Rect.h"
#include "platform/render/Picture.h"
#include "platform/render/RenderSystem.h"
#include "platform/window/EventRouter.h"
#include "platform/window/Window.h"
#include "support/TestEngine.h"
#include "support/XvfbServer.h"

namespace fl::test {

// Tests that draw the game: one Xvfb display for the whole process (kept to its end, since a sanitizer
// build leaves SDL's display connection open and Xlib ends the process when its server goes), and for each
// test a hidden 1280×720 window with the game's assets and types over a fresh data folder, rendering into it.
// Tests are skipped, saying why, only when Xvfb is not installed; a display that will not start fails them.
class DrawingTest : public ::testing::Test {
  protected:
    static void SetUpTestSuite();
    void SetUp() override;
    void TearDown() override;

    Engine& engine() { return *engine_; }
    RenderSystem& render() { return *render_; }
    Window& window() { return *window_; }

    // Loads a scene of the build list and plays it for `seconds` of game time, drawing only the last
    // frame, which is returned.
    Picture play(int scene, double seconds);
    // Plays on in the current scene, drawing and returning the last frame.
    Picture playOn(double seconds);

    // Left mouse button events and moves, in window points, queued as the window's own; pumpEvents()
    // hands the queue to the game as the windowed run does.
    void pushMouseButton(bool down, float x, float y);
    void pushMouseMotion(float x, float y, float dx, float dy);
    void pushMouseWheel(float x, float y, float notches);
    // A touchscreen's first finger going down or up, with the mouse press SDL makes up from it.
    void pushFinger(bool down, float x, float y);
    // A key going down or up, by its SDL name ("W", "Escape", "Left Shift").
    void pushKeyByName(bool down, const char* keyName);
    void pumpEvents();

  private:
    SDL_Event mouseButtonEvent(bool down, float x, float y) const;

    static std::unique_ptr<XvfbServer> server_;
    static std::string serverError_;
    std::unique_ptr<UseDisplay> display_;
    std::unique_ptr<TempDir> data_;
    std::unique_ptr<Window> window_;
    std::unique_ptr<Engine> engine_;
    RenderSystem* render_ = nullptr;
    std::unique_ptr<EventRouter> router_;
};

// How unlike two pictures of the same size are: the mean absolute difference per channel, 0 to 255.
double pictureDifference(const Picture& a, const Picture& b);
// The same inside a rectangle of pixels (clipped to the pictures).
double pictureDifference(const Picture& a, const Picture& b, const Rect& within);
// How many distinct colours a picture has, counted in coarse steps so noise does not add up.
std::size_t colourCount(const Picture& p);
// One pixel as 0-255 red, green, blue; a point off the picture fails the test and reads -1.
struct Rgb {
    int r, g, b;
};
Rgb pixelAt(const Picture& p, int x, int y);

}  // namespace fl::test
