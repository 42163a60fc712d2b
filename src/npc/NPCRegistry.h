#pragma once

#include <vector>

#include "npc/PlayerTracking.h"
#include "platform/math/Vector3.h"
#include "platform/scene/TypeInfo.h"
#include "platform/world/Component.h"
#include "platform/world/Handle.h"

namespace fl {

class AI;

// The scene's list of soldiers' brains, on the object named "NPC Manager": every brain joins it when it
// starts and leaves it when it dies. It answers the brains' target query by faction and stealth rules and
// carries out the player's move command for the squad mates following them.
class NPCRegistry : public Component {
  public:
    static constexpr const char* kTypeName = "NPCRegistry";
    static constexpr const char* kObjectName = "NPC Manager";
    static void describe(TypeBuilder<NPCRegistry>& t);

    // The registry of the scene; none when the scene has no "NPC Manager" with one.
    static NPCRegistry* of(World& world);

    void onStarted() override;

    void RegisterNPC(AI& brain);
    // Removes every entry of that brain.
    void UnregisterNPC(AI* brain);
    bool isRegistered(const AI& brain) const;
    // The live brains, in registration order.
    std::vector<AI*> liveNpcs() const;

    // Writes the nearest hostile soldier, or the player when nearer and not hidden by their stance, as
    // the asking brain's target; leaves it alone when there is neither within `distance`.
    void FindClosestTarget(AI& brain, const Vector3& myPos, float distance, int myFaction);
    // Sends the squad mates that follow the player (or are already on their way somewhere) to `position`.
    void MoveFolowingNpcs(const Vector3& position);

  private:
    // Registered brains in registration order; destroyed ones read as none until they are pruned.
    std::vector<Handle<AI>> Npcs;

    AI* nearestHostile(const AI& brain, const Vector3& myPos, float distance, int myFaction) const;
    float playerRange(const AI& brain, float distance) const;

    PlayerTracking player_;
};

}  // namespace fl
