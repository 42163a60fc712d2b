/*
 * Turns a key or button name into its SDL code by a linear search through a table in which an
 * entry's index is the code itself, so the order of the tables matters.
 */
#include "platform/input/KeyNames.h"

#include <algorithm>

namespace fl {

namespace {

// Folds only A to Z, so the current locale has no influence on a match.
char lower(char c) {
    return c >= 'A' && c <= 'Z' ? static_cast<char>(c - 'A' + 'a') : c;
}

bool sameIgnoringCase(std::string_view a, std::string_view b) {
    return std::ranges::equal(a, b, [](char x, char y) { return lower(x) == lower(y); });
}

// The index of `name` in `names`, or -1.
int indexOf(std::string_view name, std::span<const char* const> names) {
    if (name.empty()) {
        return -1;
    }
    const auto it = std::ranges::find_if(
        names, [&](const char* entry) { return entry != nullptr && sameIgnoringCase(name, entry); });
    return it == names.end() ? -1 : static_cast<int>(it - names.begin());
}

}  // namespace

SDL_Scancode KeyNames::scancode(std::string_view name) {
    const int index = indexOf(name, scancodeNames());
    // A miss needs translating here, because SDL_SCANCODE_UNKNOWN is 0 and not -1.
    return index < 0 ? SDL_SCANCODE_UNKNOWN : static_cast<SDL_Scancode>(index);
}

SDL_GameControllerButton KeyNames::gamepadButton(std::string_view name) {
    // SDL_CONTROLLER_BUTTON_INVALID is -1, so a miss passes through the cast unchanged.
    return static_cast<SDL_GameControllerButton>(indexOf(name, buttonNames()));
}

}  // namespace fl
