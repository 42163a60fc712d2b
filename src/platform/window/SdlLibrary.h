#pragma once

// SDL's functions, bound the first time a window, a sound device or a game controller is wanted. SDL brings
// about fifty display, sound and input libraries; a headless run loads none of them. Its types and
// constants come from its headers as usual.
#include <SDL.h>

#include <string>

namespace fl {

// clang-format off
#define FL_SDL_FUNCTIONS(X) \
    X(CloseAudioDevice) X(CreateWindow) X(Delay) X(DestroyWindow) X(GL_CreateContext) \
    X(GL_DeleteContext) X(GL_GetDrawableSize) X(GL_LoadLibrary) X(GL_MakeCurrent) X(GL_ResetAttributes) \
    X(GL_SetAttribute) X(GL_SetSwapInterval) X(GL_SwapWindow) X(GameControllerClose) \
    X(GameControllerGetJoystick) X(GameControllerName) X(GameControllerOpen) X(GetCurrentAudioDriver) \
    X(GetCurrentVideoDriver) X(GetError) X(GetKeyFromScancode) X(GetPerformanceCounter) \
    X(GetPerformanceFrequency) X(GetWindowID) X(GetWindowSize) X(InitSubSystem) X(JoystickInstanceID) \
    X(LockAudioDevice) X(OpenAudioDevice) X(PauseAudioDevice) X(PollEvent) X(QuitSubSystem) X(SetHint) \
    X(SetRelativeMouseMode) X(SetWindowFullscreen) X(ShowCursor) X(UnlockAudioDevice) X(WasInit)
// clang-format on

class SdlLibrary {
  public:
    // Loads SDL the first time; later calls answer at once. False, with the reason in `error`, when it
    // cannot be loaded.
    static bool load(std::string& error);
    // Whether SDL has been loaded, so that something of it may be running.
    static bool loaded();

#define FL_SDL_FUNCTION(name) decltype(&::SDL_##name) name = nullptr;
    FL_SDL_FUNCTIONS(FL_SDL_FUNCTION)
#undef FL_SDL_FUNCTION
};

// SDL's functions; only once SdlLibrary::load() has succeeded.
const SdlLibrary& sdl();

}  // namespace fl
