#pragma once

#include <SDL.h>

namespace fl {

class Gui;
class InputSystem;
class RenderSystem;
class Window;

// Hands the window's events to the game: every one to the input layer, and left-button presses, drags
// and releases (SDL makes them from touches too) to the interface, so a tap reaches the widget under it.
// An on-screen button or stick keeps its presses from the interface below it; the interface keeps its
// presses from a look area below it. While the cursor is locked for mouse look a click is the fire
// button, not a tap on the interface.
class EventRouter {
  public:
    EventRouter(Window& window, RenderSystem& render, InputSystem& input, const Gui& gui);
    ~EventRouter();
    EventRouter(const EventRouter&) = delete;
    EventRouter& operator=(const EventRouter&) = delete;

    void operator()(const SDL_Event& event);
    // Once a frame: applies the cursor lock and visibility the game asked for.
    void applyCursorState();
    // The cursor as last applied: held for mouse look, and drawn.
    bool cursorLocked() const { return locked_; }
    bool cursorShown() const { return cursorShown_; }

  private:
    void routePress(const SDL_MouseButtonEvent& button);

    Window& window_;
    RenderSystem& render_;
    InputSystem& input_;
    const Gui& gui_;
    bool locked_ = false;
    bool cursorShown_ = true;
    bool pointerDown_ = false;
};

}  // namespace fl
