#pragma once

#include <string>

#include "platform/Component.h"
#include "platform/TypeInfo.h"

namespace fl {

// The main menu's controller. For now it holds the links the menu opens; its panels come with the menu.
class MainMenuController : public Component {
public:
    static constexpr const char* kTypeName = "MainMenuController";
    static void describe(TypeBuilder<MainMenuController>& t) { t.field("privacyLink", &MainMenuController::privacyLink); }

    static MainMenuController* instance();

    std::string privacyLink;

    void onCreated() override;
    void onDestroyed() override;
};

}  // namespace fl
