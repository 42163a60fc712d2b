#pragma once

#include "platform/scene/TypeInfo.h"
#include "platform/world/Component.h"
#include "platform/world/Handle.h"

namespace fl {

// The mode panel of the main menu: a mission (on to the level panel), the endless mode (straight to the
// weapon shop), the single-list levels (their own panel, played in the environment that holds them) or back
// to the main panel. The game mode number itself is stored by the menu controller.
class ModeSelection : public Component {
  public:
    static constexpr const char* kTypeName = "ModeSelection";
    static void describe(TypeBuilder<ModeSelection>& t) {
        t.method("ShowLevelSelection", &ModeSelection::ShowLevelSelection)
            .method("ShowGunSelection", &ModeSelection::ShowGunSelection)
            .method("GoToMenu", &ModeSelection::GoToMenu)
            .method("ShowSingleListLevels", &ModeSelection::ShowSingleListLevels)
            .field("singleListPanel", &ModeSelection::singleListPanel)
            .field("singleListEnvironment", &ModeSelection::singleListEnvironment);
    }

    void ShowLevelSelection();
    void ShowGunSelection();
    void GoToMenu();
    void ShowSingleListLevels();

  private:
    Handle<GameObject> singleListPanel;
    int singleListEnvironment = -1;
};

}  // namespace fl
