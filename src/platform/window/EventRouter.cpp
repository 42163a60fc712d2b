#include "platform/window/EventRouter.h"

#include "platform/input/InputSystem.h"
#include "platform/render/RenderSystem.h"
#include "platform/window/Window.h"

namespace fl {

EventRouter::EventRouter(Window& window, RenderSystem& render, InputSystem& input)
    : window_(window), render_(render), input_(input) {
    int w = 0;
    int h = 0;
    SDL_GetWindowSize(window.handle(), &w, &h);
    if (w > 0 && h > 0) {
        input.setScreenSize(static_cast<float>(w), static_cast<float>(h));
    }
}

void EventRouter::operator()(const SDL_Event& e) {
    input_.handle(e);
    const bool press = e.type == SDL_MOUSEBUTTONDOWN || e.type == SDL_MOUSEBUTTONUP;
    if (!press || e.button.button != SDL_BUTTON_LEFT || locked_) {
        return;
    }
    const Vector2 at = window_.toDrawable(e.button.x, e.button.y);
    if (e.type == SDL_MOUSEBUTTONDOWN) {
        render_.pointerDown(at);
    } else {
        render_.pointerUp(at);
    }
}

void EventRouter::applyCursorLock() {
    const bool locked = input_.cursorLocked();
    if (locked != locked_) {
        SDL_SetRelativeMouseMode(locked ? SDL_TRUE : SDL_FALSE);
        locked_ = locked;
        if (locked) {
            render_.cancelPointer();
        }
    }
}

}  // namespace fl
