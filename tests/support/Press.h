#pragma once

#include <gtest/gtest.h>

#include <concepts>
#include <string_view>

namespace fl {
class Engine;
}

namespace fl::test {

// Presses the button on the object at `path` ("Canvas/Panel/Button") the way a player's tap reaches it:
// the object must exist and be shown, and carry an enabled, interactable Button. Fails with the reason
// otherwise, so EXPECT_FALSE(press(...)) shows a tap that does nothing.
::testing::AssertionResult press(Engine& engine, std::string_view path);

template <class E>
requires requires(E& e) {
    { *e } -> std::convertible_to<Engine&>;
}
::testing::AssertionResult press(E& engine, std::string_view path) {
    return press(*engine, path);
}

}  // namespace fl::test
