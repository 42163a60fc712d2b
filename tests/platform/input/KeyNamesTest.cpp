/*
 * Compares KeyNames with SDL itself: each name SDL gives is tried in several spellings, and both
 * must return the same code, so SDL remains the measure even for spellings it refuses.
 */
#include "platform/input/KeyNames.h"

#include <gtest/gtest.h>

#include <SDL.h>

#include <cctype>
#include <string>
#include <vector>

namespace fl {
namespace {

std::string withCase(std::string text, int (*change)(int)) {
    for (char& c : text) {
        // The case functions are undefined for negative values other than EOF, which a plain char
        // may hold.
        c = static_cast<char>(change(static_cast<unsigned char>(c)));
    }
    return text;
}

// Every name SDL has, as it spells it, in upper and lower case, and near misses: the game's answer is SDL's.
std::vector<std::string> spellings(const char* name) {
    const std::string n = name;
    return {n, withCase(n, std::toupper), withCase(n, std::tolower), n + " ", " " + n, n.substr(1)};
}

TEST(KeyNames, AnswerAsSdlDoesForEveryKeyName) {
    for (int code = 0; code < SDL_NUM_SCANCODES; ++code) {
        const char* name = SDL_GetScancodeName(static_cast<SDL_Scancode>(code));
        // Codes without a name are skipped: substr(1) in spellings() throws on an empty string.
        if (*name == '\0') {
            continue;
        }
        for (const std::string& spelling : spellings(name)) {
            EXPECT_EQ(KeyNames::scancode(spelling), SDL_GetScancodeFromName(spelling.c_str())) << spelling;
        }
    }
    // The prefix a mapping uses, as in "key:Space", is not part of a key's name here.
    for (const char* none : {"", "NoSuchKey", "key:Space"}) {
        EXPECT_EQ(KeyNames::scancode(none), SDL_SCANCODE_UNKNOWN) << none;
    }
}

TEST(KeyNames, AnswerAsSdlDoesForEveryGamepadButtonName) {
    for (int button = 0; button < SDL_CONTROLLER_BUTTON_MAX; ++button) {
        const char* name =
            SDL_GameControllerGetStringForButton(static_cast<SDL_GameControllerButton>(button));
        for (const std::string& spelling : spellings(name)) {
            EXPECT_EQ(KeyNames::gamepadButton(spelling),
                      SDL_GameControllerGetButtonFromString(spelling.c_str()))
                << spelling;
        }
    }
    EXPECT_EQ(KeyNames::gamepadButton(""), SDL_CONTROLLER_BUTTON_INVALID);
}

}  // namespace
}  // namespace fl
