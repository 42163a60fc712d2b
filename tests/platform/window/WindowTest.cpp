/*
 * Puts SDL events on the queue by hand, lets Window::pollEvents take them off, and checks what the
 * window reports and which events reach the callback. The last test opens no window: it checks
 * that bad sizes are refused with an error text.
 */
#include "platform/window/Window.h"

#include <gtest/gtest.h>

#include "support/DrawingTest.h"

namespace fl {
namespace {

using WindowEvents = test::DrawingTest;

// The event is zeroed first, so the fields left unset here, such as the repeat count, read as
// zero.
void pushKey(SDL_Keycode key, Uint16 mod = KMOD_NONE) {
    SDL_Event e{};
    e.type = SDL_KEYDOWN;
    e.key.state = SDL_PRESSED;
    e.key.keysym.sym = key;
    e.key.keysym.mod = mod;
    SDL_PushEvent(&e);
}

TEST_F(WindowEvents, F11AndAltEnterToggleFullscreen) {
    ASSERT_FALSE(window().fullscreen());
    pushKey(SDLK_F11);
    window().pollEvents({});
    EXPECT_TRUE(window().fullscreen());
    pushKey(SDLK_RETURN, KMOD_LALT);
    window().pollEvents({});
    EXPECT_FALSE(window().fullscreen());
    pushKey(SDLK_RETURN);
    window().pollEvents({});
    EXPECT_FALSE(window().fullscreen()) << "Enter alone is no toggle";
}

TEST_F(WindowEvents, ClosingAsksTheGameToQuitAndEveryEventIsPassedOn) {
    SDL_Event quit{};
    quit.type = SDL_QUIT;
    SDL_PushEvent(&quit);
    pushKey(SDLK_a);
    std::vector<Uint32> seen;
    window().pollEvents([&seen](const SDL_Event& e) { seen.push_back(e.type); });
    EXPECT_TRUE(window().closeRequested());
    // Searched for, not compared as a whole list, since SDL can queue events of its own beside the
    // two pushed here.
    EXPECT_NE(std::find(seen.begin(), seen.end(), SDL_QUIT), seen.end());
    EXPECT_NE(std::find(seen.begin(), seen.end(), SDL_KEYDOWN), seen.end());
}

TEST(Window, ImpossibleSizesAreRefused) {
    for (const auto& [w, h] : {std::pair{0, 720}, std::pair{1280, -1}, std::pair{100000, 720}}) {
        WindowOptions o;
        o.width = w;
        o.height = h;
        std::string error;
        EXPECT_EQ(Window::open(o, error), nullptr);
        EXPECT_NE(error.find("cannot be opened"), std::string::npos) << error;
    }
}

}  // namespace
}  // namespace fl
