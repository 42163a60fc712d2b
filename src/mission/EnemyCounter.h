#pragma once

#include <string>
#include <vector>

#include "platform/scene/TypeInfo.h"
#include "platform/ui/Text.h"
#include "platform/world/Component.h"
#include "platform/world/Handle.h"

namespace fl {

// The mission's kill counter: enemies still to kill against the level's target, and headshot kills.
class EnemyCounter : public Component {
  public:
    static constexpr const char* kTypeName = "EnemyCounter";
    static void describe(TypeBuilder<EnemyCounter>& t);

    static EnemyCounter* instance();

    std::vector<int> LevelEnemies;
    int RemainingEnemies = 0;
    int totalEnemies = 0;
    int SelectedLevel = 0;
    int HeadSHotCOunter = 0;
    Handle<Text> RemainingText;

    // "Yes" in the endless mode, where RemainingEnemies counts kills upwards; read when created.
    const std::string& infiniteMode() const { return infiniteMode_; }

    void onCreated() override;
    void onStarted() override;
    void update() override;
    void onDestroyed() override;

    // A headshot kill: counted, and logged with the coin balance it was paid into.
    void AddHeadShot();

    // The level's entry of LevelEnemies, with the index kept inside the table; 0 for an empty table.
    int levelEnemies(int level) const;

  private:
    std::string infiniteMode_;
};

}  // namespace fl
