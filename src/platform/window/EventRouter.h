#pragma once

#include <SDL.h>

namespace fl {

class InputSystem;
class RenderSystem;
class Window;

// Hands the window's events to the game: every one to the input layer, and left-button presses and
// releases (SDL makes them from touches too) to the interface, so a tap reaches the widget under it.
// While the cursor is locked for mouse look a click is the fire button, not a tap on the interface.
class EventRouter {
  public:
    EventRouter(Window& window, RenderSystem& render, InputSystem& input);

    void operator()(const SDL_Event& event);
    // Once a frame: applies the cursor lock the game asked for.
    void applyCursorLock();

  private:
    Window& window_;
    RenderSystem& render_;
    InputSystem& input_;
    bool locked_ = false;
};

}  // namespace fl
