#include "menus/MainMenuController.h"

#include "platform/GameObject.h"
#include "platform/SingleInstance.h"
#include "platform/World.h"

namespace fl {

MainMenuController* MainMenuController::instance() { return SingleInstance<MainMenuController>::get(); }

void MainMenuController::onCreated() {
    if (!SingleInstance<MainMenuController>::claim(*this)) {
        world().destroy(gameObject());
    }
}

void MainMenuController::onDestroyed() { SingleInstance<MainMenuController>::release(*this); }

}  // namespace fl
