#include "menus/NewPrivacyPolicy.h"

#include "core/GameConfiguration.h"
#include "menus/MainMenuController.h"
#include "platform/Engine.h"

namespace fl {

void NewPrivacyPolicy::onStarted() {
    if (GameConfiguration::GetIntegerKeyValue(kShownKey, 0) == 1) {
        gameObject().setActive(false);
    }
    // Marked as shown on the first showing, whether or not the link is followed.
    GameConfiguration::SetIntegerKeyValue(kShownKey, 1);
}

void NewPrivacyPolicy::OpenPrivacyLink() {
    if (const MainMenuController* menu = MainMenuController::instance()) {
        engine().links().open(menu->privacyLink);
    }
    gameObject().setActive(false);
}

}  // namespace fl
