#pragma once

#include "platform/scene/TypeInfo.h"
#include "platform/world/Component.h"

namespace fl {

// A place soldiers and the player are put at. Its trigger volume tells whether the player stands on it,
// so enemies are never dropped on the player.
class NPCSpawnPoint : public Component {
  public:
    static constexpr const char* kTypeName = "NPCSpawnPoint";
    static void describe(TypeBuilder<NPCSpawnPoint>& t) { t.field("HasPlayer", &NPCSpawnPoint::HasPlayer); }

    void onTriggerEnter(Collider& other) override;
    void onTriggerExit(Collider& other) override;

    bool hasPlayer() const { return HasPlayer; }

  private:
    bool HasPlayer = false;
};

}  // namespace fl
