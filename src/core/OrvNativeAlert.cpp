/*
 * Shows a message box that outlives scene loads and closes on the back button. The static
 * showAlertBox logs the message and forwards it to the single instance; show fills the text and
 * activates the root object, and Hide deactivates it. Whether the box is open is read from the
 * root itself, with no separate flag.
 */
#include "core/OrvNativeAlert.h"

#include "platform/Engine.h"
#include "platform/input/InputSystem.h"
#include "platform/world/GameObject.h"
#include "platform/world/SingleInstance.h"
#include "platform/world/World.h"

namespace fl {

void OrvNativeAlert::describe(TypeBuilder<OrvNativeAlert>& t) {
    t.field("_UIRoot", &OrvNativeAlert::_UIRoot)
        .field("_message", &OrvNativeAlert::_message)
        .method("Hide", &OrvNativeAlert::Hide);
}

OrvNativeAlert* OrvNativeAlert::Instance() {
    return SingleInstance<OrvNativeAlert>::get();
}

void OrvNativeAlert::showAlertBox(std::string_view msg) {
    // Logged before the box is looked up, so the message is still recorded when no alert object
    // exists.
    if (Engine* engine = Engine::current()) {
        engine->log().info("Alert: " + std::string(msg));
    }
    if (OrvNativeAlert* alert = Instance()) {
        alert->show(msg);
    }
}

void OrvNativeAlert::onCreated() {
    if (!SingleInstance<OrvNativeAlert>::claim(*this)) {
        world().destroy(gameObject());
        return;
    }
    gameObject().surviveSceneLoads();
}

void OrvNativeAlert::onDestroyed() {
    SingleInstance<OrvNativeAlert>::release(*this);
}

void OrvNativeAlert::update() {
    // Back is acted on only while the box is open.
    if (shown() && engine().input().snapshot().backPressed()) {
        Hide();
    }
}

void OrvNativeAlert::show(std::string_view msg) {
    // The text is set before the root is activated, so the box does not open with the previous
    // message.
    if (Text* text = _message.get()) {
        text->text = std::string(msg);
    }
    if (GameObject* root = _UIRoot.get()) {
        root->setActive(true);
    }
}

void OrvNativeAlert::Hide() {
    if (GameObject* root = _UIRoot.get()) {
        root->setActive(false);
    }
}

bool OrvNativeAlert::shown() const {
    const GameObject* root = _UIRoot.get();
    return root != nullptr && root->activeSelf();
}

// Hide leaves the text in place, so this still returns the last message after closing.
std::string OrvNativeAlert::message() const {
    const Text* text = _message.get();
    return text != nullptr ? text->text : std::string();
}

}  // namespace fl
