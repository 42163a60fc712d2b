#include "platform/window/Window.h"

#include <epoxy/gl.h>

#include <cstdlib>

namespace fl {

namespace {

bool haveDisplay() {
    const char* x = std::getenv("DISPLAY");
    const char* wayland = std::getenv("WAYLAND_DISPLAY");
    return (x != nullptr && *x != '\0') || (wayland != nullptr && *wayland != '\0');
}

void askForContext(bool es) {
    sdl().GL_ResetAttributes();
    sdl().GL_SetAttribute(SDL_GL_CONTEXT_PROFILE_MASK,
                          es ? SDL_GL_CONTEXT_PROFILE_ES : SDL_GL_CONTEXT_PROFILE_CORE);
    sdl().GL_SetAttribute(SDL_GL_CONTEXT_MAJOR_VERSION, 3);
    sdl().GL_SetAttribute(SDL_GL_CONTEXT_MINOR_VERSION, es ? 0 : 3);
    sdl().GL_SetAttribute(SDL_GL_DOUBLEBUFFER, 1);
    sdl().GL_SetAttribute(SDL_GL_DEPTH_SIZE, 0);  // frames are drawn off screen, with their own depth buffer
}

// Mesa's software rasterizer starts one drawing thread per processor and shares every frame among them.
// A 1280×720 frame at 60 frames per second needs about two; the rest only add hand-offs, each spinning
// up a core, so the game kept 5–6 cores busy on a 15-core machine for frames two threads draw in time.
// Hardware drivers ignore the variable, and a value already set is left for whoever set it.
void limitSoftwareRasterizerThreads() {
    setenv("LP_NUM_THREADS", "2", 0);
}

}  // namespace

std::unique_ptr<Window> Window::open(const WindowOptions& options, std::string& error) {
    if (options.width <= 0 || options.height <= 0 || options.width > 16384 || options.height > 16384) {
        error = "a window of " + std::to_string(options.width) + "×" + std::to_string(options.height) +
                " cannot be opened";
        return nullptr;
    }
    if (!SdlLibrary::load(error)) {
        error = "no video device: " + error;
        return nullptr;
    }
    if (options.offscreenWithoutDisplay && !haveDisplay() && std::getenv("SDL_VIDEODRIVER") == nullptr) {
        sdl().SetHint(SDL_HINT_VIDEODRIVER, "offscreen");
    }
    limitSoftwareRasterizerThreads();
    if (sdl().InitSubSystem(SDL_INIT_VIDEO) != 0) {
        error = std::string("no video device: ") + sdl().GetError();
        return nullptr;
    }
#if defined(__SANITIZE_ADDRESS__)
    // The leak checker cannot see into libraries that were unloaded before it runs at exit, and SDL unloads
    // the OpenGL library with the last window and the display libraries at video shutdown. Keeping both
    // loaded in sanitizer builds lets it see the drivers' per-process memory as still in use.
    sdl().GL_LoadLibrary(nullptr);
#endif
    std::unique_ptr<Window> w(new Window());
    askForContext(options.openGlEs);
    Uint32 flags = SDL_WINDOW_OPENGL | SDL_WINDOW_RESIZABLE | SDL_WINDOW_ALLOW_HIGHDPI;
    flags |= options.hidden ? SDL_WINDOW_HIDDEN : SDL_WINDOW_SHOWN;
    w->window_ = sdl().CreateWindow(options.title.c_str(), SDL_WINDOWPOS_CENTERED, SDL_WINDOWPOS_CENTERED,
                                    options.width, options.height, flags);
    if (w->window_ == nullptr) {
        error = std::string("cannot open a window: ") + sdl().GetError();
        return nullptr;
    }
    w->context_ = sdl().GL_CreateContext(w->window_);
    if (w->context_ == nullptr) {
        error =
            std::string(options.openGlEs ? "no OpenGL ES 3.0: " : "no OpenGL 3.3 core: ") + sdl().GetError();
        return nullptr;
    }
    sdl().GL_MakeCurrent(w->window_, w->context_);
    sdl().GL_SetSwapInterval(options.vsync ? 1 : 0);
    return w;
}

Window::~Window() {
    if (context_ != nullptr) {
        sdl().GL_DeleteContext(context_);
    }
    if (window_ != nullptr) {
        sdl().DestroyWindow(window_);
    }
#if !defined(__SANITIZE_ADDRESS__)
    sdl().QuitSubSystem(SDL_INIT_VIDEO);
#endif
}

Vector2 Window::drawableSize() const {
    int w = 0;
    int h = 0;
    sdl().GL_GetDrawableSize(window_, &w, &h);
    return {static_cast<float>(w), static_cast<float>(h)};
}

void Window::present() {
    sdl().GL_SwapWindow(window_);
}

void Window::pollEvents(const std::function<void(const SDL_Event&)>& sink) {
    SDL_Event event;
    while (sdl().PollEvent(&event) != 0) {
        handle(event);
        if (sink) {
            sink(event);
        }
    }
}

void Window::handle(const SDL_Event& e) {
    if (e.type == SDL_QUIT || (e.type == SDL_WINDOWEVENT && e.window.event == SDL_WINDOWEVENT_CLOSE &&
                               e.window.windowID == sdl().GetWindowID(window_))) {
        closeRequested_ = true;
    } else if (e.type == SDL_KEYDOWN && e.key.repeat == 0) {
        const bool altEnter = e.key.keysym.sym == SDLK_RETURN && (e.key.keysym.mod & KMOD_ALT) != 0;
        if (e.key.keysym.sym == SDLK_F11 || altEnter) {
            setFullscreen(!fullscreen_);
        }
    }
}

void Window::setFullscreen(bool fullscreen) {
    if (sdl().SetWindowFullscreen(window_, fullscreen ? SDL_WINDOW_FULLSCREEN_DESKTOP : 0) == 0) {
        fullscreen_ = fullscreen;
    }
}

Vector2 Window::toDrawable(int x, int y) const {
    int ww = 0;
    int wh = 0;
    sdl().GetWindowSize(window_, &ww, &wh);
    const Vector2 d = drawableSize();
    const float sx = ww > 0 ? d.x / static_cast<float>(ww) : 1.0f;
    const float sy = wh > 0 ? d.y / static_cast<float>(wh) : 1.0f;
    return {static_cast<float>(x) * sx, static_cast<float>(y) * sy};
}

}  // namespace fl
