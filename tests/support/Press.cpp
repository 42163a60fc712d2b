/*
 * Looks up an object by path, checks in turn what would stop a tap, and then presses its Button;
 * the first obstacle found becomes the failure message.
 */
#include "support/Press.h"

#include <string>

#include "platform/Engine.h"
#include "platform/ui/Button.h"

namespace fl::test {

::testing::AssertionResult press(Engine& engine, std::string_view path) {
    const std::string at(path);
    // Including inactive objects lets a hidden button be reported as not shown instead of missing.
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
    // The Button can still refuse after all the checks, and that counts as a failure too.
    if (!button->press()) {
        return ::testing::AssertionFailure() << "the Button of " << at << " ignored the press";
    }
    return ::testing::AssertionSuccess() << "pressed " << at;
}

}  // namespace fl::test
