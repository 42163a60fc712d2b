#pragma once

#include <vector>

#include "platform/scene/TypeInfo.h"
#include "platform/world/Component.h"
#include "platform/world/Handle.h"

namespace fl {

// Puts the player at the start point of the level chosen under the bare level key, or at a random start
// point in the endless mode.
class LevelSettings : public Component {
  public:
    static constexpr const char* kTypeName = "LevelSettings";
    static void describe(TypeBuilder<LevelSettings>& t);

    static LevelSettings* instance();

    void onCreated() override;
    void onStarted() override;
    void onDestroyed() override;

    int selectedLevel() const { return SelectedLevel; }

  private:
    void placeAt(const GameObject& point) const;

    std::vector<Handle<GameObject>> LevelPositions;
    Handle<GameObject> MyPlayer;
    int SelectedLevel = 0;
};

}  // namespace fl
