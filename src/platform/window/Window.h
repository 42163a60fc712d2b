#pragma once


#include <functional>
#include <memory>
#include <string>

#include "platform/math/Vector2.h"
#include "platform/render/RenderSurface.h"
#include "platform/window/SdlLibrary.h"

namespace fl {

struct WindowOptions {
    std::string title = "Fireline";
    int width = 1280;
    int height = 720;
    bool hidden = false;  // for screenshots and tests
    bool vsync = true;
    // An OpenGL ES 3.0 context instead of OpenGL 3.3 core.
    bool openGlEs = false;
    // With no display to show a window on, draw through SDL's off-screen driver (EGL) instead of failing.
    bool offscreenWithoutDisplay = false;
};

// The game's window and its OpenGL context. Resizable; F11 and Alt+Enter toggle fullscreen on the
// desktop's resolution. Closing it asks the game to quit.
class Window : public RenderSurface {
  public:
    // Nullptr with the reason in `error` when there is no video device or no suitable OpenGL.
    static std::unique_ptr<Window> open(const WindowOptions& options, std::string& error);
    ~Window() override;
    Window(const Window&) = delete;
    Window& operator=(const Window&) = delete;

    Vector2 drawableSize() const override;
    void present() override;
    // Makes this window's context the one OpenGL calls go to (it is from the start).
    void makeCurrent() const { sdl().GL_MakeCurrent(window_, context_); }

    // Takes every pending event: window events are handled here, and every event (those included) is
    // then handed to `sink`, for the interface and the input layer.
    void pollEvents(const std::function<void(const SDL_Event&)>& sink);
    bool closeRequested() const { return closeRequested_; }
    void requestClose() { closeRequested_ = true; }

    void setFullscreen(bool fullscreen);
    bool fullscreen() const { return fullscreen_; }
    // A mouse position in window points, as SDL reports it, in drawable pixels.
    Vector2 toDrawable(int x, int y) const;
    const char* videoDriver() const { return sdl().GetCurrentVideoDriver(); }
    SDL_Window* handle() const { return window_; }

  private:
    Window() = default;
    void handle(const SDL_Event& event);

    SDL_Window* window_ = nullptr;
    SDL_GLContext context_ = nullptr;
    bool closeRequested_ = false;
    bool fullscreen_ = false;
};

}  // namespace fl
