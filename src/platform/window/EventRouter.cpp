/*
 * Passes SDL events to the input layer and, while the cursor is not locked, left-button, drag and
 * wheel events to the interface in drawable coordinates. routePress decides whether the interface
 * gets a press, and pointerDown_ remembers that it did, so that motion is forwarded.
 * applyCursorState carries the requested lock into locked_, which the routing goes by.
 */
#include "platform/window/EventRouter.h"

#include "platform/input/InputSystem.h"
#include "platform/render/RenderSystem.h"
#include "platform/ui/Gui.h"
#include "platform/window/Window.h"

namespace fl {

EventRouter::EventRouter(Window& window, RenderSystem& render, InputSystem& input, const Gui& gui)
    : window_(window), render_(render), input_(input), gui_(gui) {
    int w = 0;
    int h = 0;
    sdl().GetWindowSize(window.handle(), &w, &h);
    if (w > 0 && h > 0) {
        input.setScreenSize(static_cast<float>(w), static_cast<float>(h));
    }
    input.setInterfaceCatcher([this](float x, float y) {
        return !locked_ &&
               render_.interfaceTakes(window_.toDrawable(static_cast<int>(x), static_cast<int>(y)));
    });
}

EventRouter::~EventRouter() {
    // The catcher holds this router's address, so the input layer must let go of it before the
    // router is gone.
    input_.setInterfaceCatcher({});
}

void EventRouter::operator()(const SDL_Event& e) {
    input_.handle(e);
    if (locked_) {
        return;
    }
    if ((e.type == SDL_MOUSEBUTTONDOWN || e.type == SDL_MOUSEBUTTONUP) &&
        e.button.button == SDL_BUTTON_LEFT) {
        routePress(e.button);
    } else if (e.type == SDL_MOUSEMOTION && pointerDown_) {
        render_.pointerMove(window_.toDrawable(e.motion.x, e.motion.y));
    } else if (e.type == SDL_MOUSEWHEEL) {
        // SDL reports a flipped wheel with the opposite sign; negating it gives both settings the
        // same direction.
        const float notches =
            e.wheel.direction == SDL_MOUSEWHEEL_FLIPPED ? -e.wheel.preciseY : e.wheel.preciseY;
        render_.pointerWheel(window_.toDrawable(e.wheel.mouseX, e.wheel.mouseY), notches);
    }
}

void EventRouter::routePress(const SDL_MouseButtonEvent& button) {
    const Vector2 at = window_.toDrawable(button.x, button.y);
    if (button.type == SDL_MOUSEBUTTONUP) {
        // A release is passed on without asking the touch controls, so a press begun on the
        // interface ends wherever the pointer is let go.
        pointerDown_ = false;
        render_.pointerUp(at);
        return;
    }
    if (input_.touchControlAt(static_cast<float>(button.x), static_cast<float>(button.y))) {
        return;
    }
    pointerDown_ = true;
    render_.pointerDown(at);
}

void EventRouter::applyCursorState() {
    const bool locked = input_.cursorLocked();
    if (locked != locked_) {
        sdl().SetRelativeMouseMode(locked ? SDL_TRUE : SDL_FALSE);
        locked_ = locked;
        if (locked) {
            // While locked no release reaches the interface, so a press still held is dropped here
            // or it would stay down.
            pointerDown_ = false;
            render_.cancelPointer();
        }
    }
    // A panel that holds the pointer free shows it, whatever the scene asked of the cursor.
    const bool shown = (gui_.cursorVisible() || input_.cursorHeldFree()) && !locked;
    if (shown != cursorShown_) {
        sdl().ShowCursor(shown ? SDL_ENABLE : SDL_DISABLE);
        cursorShown_ = shown;
    }
}

}  // namespace fl
