#pragma once

#include <SDL.h>

#include <span>
#include <string_view>

namespace fl {

// Key and game-controller button names as SDL spells them, read without loading SDL: its tables are taken
// from the SDL the game is built against when the game is built. Names match in any case, as SDL's do.
class KeyNames {
  public:
    // "Space", "left shift", "F11" → their scancode; SDL_SCANCODE_UNKNOWN for anything else.
    static SDL_Scancode scancode(std::string_view name);
    // "a", "dpup", "leftshoulder" → their button; SDL_CONTROLLER_BUTTON_INVALID for anything else.
    static SDL_GameControllerButton gamepadButton(std::string_view name);

  private:
    // Indexed by scancode and by button; null where SDL has no name. Written at build time.
    static std::span<const char* const> scancodeNames();
    static std::span<const char* const> buttonNames();
};

}  // namespace fl
