/*
 * Shows a message and hides it again through a delayed call, from one instance that outlives scene
 * loads. SetMessageText opens the popup, writes the text, notes the active scene and schedules
 * DelayForPopupDisable by name.
 */
#include "menus/GenericPopup.h"

#include "core/SoundService.h"
#include "platform/Engine.h"
#include "platform/time/Time.h"
#include "platform/world/GameObject.h"
#include "platform/world/SingleInstance.h"
#include "platform/world/World.h"

namespace fl {

void GenericPopup::describe(TypeBuilder<GenericPopup>& t) {
    t.field("messageText", &GenericPopup::messageText)
        .field("genericPopup", &GenericPopup::genericPopup)
        .method("PlayBtnSound", &GenericPopup::PlayBtnSound)
        .method("DelayForPopupDisable", &GenericPopup::DelayForPopupDisable);
}

GenericPopup* GenericPopup::Instance() {
    return SingleInstance<GenericPopup>::get();
}

void GenericPopup::onCreated() {
    // A second copy destroys its own object and returns before asking to survive scene loads, so
    // the first claim stands.
    if (!SingleInstance<GenericPopup>::claim(*this)) {
        world().destroy(gameObject());
        return;
    }
    gameObject().surviveSceneLoads();
}

void GenericPopup::onDestroyed() {
    SingleInstance<GenericPopup>::release(*this);
}

void GenericPopup::SetMessageText(std::string_view type, std::string_view msg) {
    if (GameObject* popup = genericPopup.get()) {
        popup->setActive(true);
    }
    Text* label = messageText.get();
    if (type == "Success") {
        // The colour stays as the last message left it.
        if (label != nullptr) {
            label->text = "You Have Been Awarded With \n" + std::string(msg);
        }
        SoundService::get().PlaySound("InappSuccess");
    } else if (label != nullptr) {
        label->text = "Failed \n" + std::string(msg);
        label->color = kFailedColour;
    }
    sceneName = engine().activeSceneName();
    // The hide is a delayed call, and delayed calls freeze while time is stopped, so a message
    // over a paused GamePlay sets the clock running.
    if (sceneName == "GamePlay") {
        engine().time().setTimeScale(1.0f);
    }
    invoke("DelayForPopupDisable", kShowSeconds);
}

void GenericPopup::PlayBtnSound() {
    SoundService::get().PlayBtnClickSound();
}

void GenericPopup::DelayForPopupDisable() {
    engine().log().info("Pop up Disable");
    // A popup object already gone is skipped here, as it is in SetMessageText.
    if (GameObject* popup = genericPopup.get()) {
        popup->setActive(false);
    }
}

}  // namespace fl
