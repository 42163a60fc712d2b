#pragma once

#include <gtest/gtest.h>

#include <concepts>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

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

// A save's values, written before the menu loads.
using SavedValues = std::vector<std::pair<std::string, int>>;

// From the main menu, loaded with `saved` in the store and the privacy notice already seen, to the weapon
// shop as a player reaches it: PLAY, MISSIONS, NEXT; then one frame, in which the shop starts.
::testing::AssertionResult walkToWeaponShop(Engine& engine, const SavedValues& saved);

}  // namespace fl::test
