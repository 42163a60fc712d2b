#include "menus/NewPrivacyPolicy.h"

#include "core/GameConfiguration.h"
#include "menus/MainMenuController.h"
#include "platform/Engine.h"
#include "platform/input/InputSystem.h"

namespace fl {

void NewPrivacyPolicy::onStarted() {
    if (GameConfiguration::IsPrivacyAccepted()) {
        gameObject().setActive(false);
    }
    // Marked as shown on the first showing, whether or not the link is followed.
    GameConfiguration::SetPrivacyAccepted();
}

void NewPrivacyPolicy::update() {
    if (engine().input().snapshot().backPressed()) {
        Close();
    }
}

void NewPrivacyPolicy::Close() {
    gameObject().setActive(false);
}

void NewPrivacyPolicy::OpenPrivacyLink() {
    if (const MainMenuController* menu = MainMenuController::instance()) {
        engine().links().open(menu->privacyLink);
    }
    gameObject().setActive(false);
}

}  // namespace fl
