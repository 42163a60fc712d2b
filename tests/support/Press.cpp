/*
 * Works the game's menus from a test and reports the first obstacle as a failed assertion with its
 * reason. walkToWeaponShop() fills the store, loads scene 1 and then goes through press() for each
 * button, running frames in between and stopping at the first press that fails.
 */
#include "support/Press.h"

#include <string>

#include "platform/Engine.h"
#include "platform/services/PreferenceStore.h"
#include "platform/ui/Button.h"

namespace fl::test {

::testing::AssertionResult press(Engine& engine, std::string_view path) {
    const std::string at(path);
    // Inactive objects are searched too, so that a hidden button is reported as not shown instead
    // of missing.
    GameObject* object = engine.world().findIncludingInactive(path);
    if (object == nullptr) {
        return ::testing::AssertionFailure() << "no object " << at;
    }
    if (!object->activeInHierarchy()) {
        return ::testing::AssertionFailure() << at << " is not shown";
    }
    Button* button = object->getComponent<Button>();
    if (button == nullptr) {
        return ::testing::AssertionFailure() << at << " has no Button";
    }
    if (!button->enabled()) {
        return ::testing::AssertionFailure() << "the Button of " << at << " is disabled";
    }
    if (!button->interactable) {
        return ::testing::AssertionFailure() << "the Button of " << at << " is not interactable";
    }
    // The button can still refuse after all the checks above, and that counts as a failure too.
    if (!button->press()) {
        return ::testing::AssertionFailure() << "the Button of " << at << " ignored the press";
    }
    return ::testing::AssertionSuccess() << "pressed " << at;
}

::testing::AssertionResult walkToWeaponShop(Engine& engine, const SavedValues& saved) {
    constexpr float kFrame = 1.0f / 60.0f;
    for (const auto& [key, value] : saved) {
        engine.store().setInt(key, value);
    }
    // Written after the saved values, so it wins over an "OnlyOnce" among them.
    engine.store().setInt("OnlyOnce", 1);
    if (const auto error = engine.loadSceneNow(1)) {
        return ::testing::AssertionFailure() << "the main menu did not load: " << *error;
    }
    engine.frame(kFrame);
    // No frame runs between these two presses, so the first must show ModePanel at once, or the
    // second fails as not shown.
    for (const char* path : {"Canvas/MainMenuPanel/StartButton", "Canvas/ModePanel/Missions"}) {
        if (auto pressed = press(engine, path); !pressed) {
            return pressed;
        }
    }
    engine.frame(kFrame);
    if (auto pressed = press(engine, "Canvas/LevelSelectionPanel/NextButton"); !pressed) {
        return pressed;
    }
    engine.frame(kFrame);
    return ::testing::AssertionSuccess();
}

}  // namespace fl::test
