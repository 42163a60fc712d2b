#pragma once

#include "platform/scene/TypeInfo.h"
#include "platform/world/Component.h"

namespace fl {

// The mode panel of the main menu: a mission (on to the level panel), the endless mode (straight to the
// weapon shop) or back to the main panel. The game mode number itself is stored by the menu controller.
class ModeSelection : public Component {
  public:
    static constexpr const char* kTypeName = "ModeSelection";
    static void describe(TypeBuilder<ModeSelection>& t) {
        t.method("ShowLevelSelection", &ModeSelection::ShowLevelSelection)
            .method("ShowGunSelection", &ModeSelection::ShowGunSelection)
            .method("GoToMenu", &ModeSelection::GoToMenu);
    }

    void ShowLevelSelection();
    void ShowGunSelection();
    void GoToMenu();
};

}  // namespace fl
