#pragma once

#include <string>
#include <tuple>
#include <vector>

#include "platform/math/Quaternion.h"
#include "platform/math/Vector3.h"
#include "platform/scene/RecordFields.h"
#include "platform/scene/TypeInfo.h"
#include "platform/world/Component.h"
#include "platform/world/GameObject.h"
#include "platform/world/Handle.h"

namespace fl {

// One slot of the pool: copies of one template, handed out in a ring so the oldest is reused once all
// are out.
struct MultiDimensionalPool {
    Handle<GameObject> obj;  // the template
    int poolSize = 0;
    bool ignorePlayerCollision = false;
    int nextActive = 0;
    std::vector<Handle<GameObject>> pooledObjs;

    static auto recordFields() {
        using P = MultiDimensionalPool;
        return std::make_tuple(recordField("obj", &P::obj), recordField("poolSize", &P::poolSize),
                               recordField("ignorePlayerCollision", &P::ignorePlayerCollision));
    }
};

// The scene's shared pool of marks, shells and projectiles: every copy is made when the scene starts, so
// nothing is created while the game is played. Slot 0 is never handed out: 0 means "none" to the weapons
// and explosives that name a slot.
class ZuboObjectPool : public Component {
  public:
    static constexpr const char* kTypeName = "ZuboObjectPool";
    static void describe(TypeBuilder<ZuboObjectPool>& t);

    // The scene's pool, or none.
    static ZuboObjectPool* instance();

    void onCreated() override;
    void onStarted() override;
    void onDestroyed() override;

    // The next copy of slot `objRegIndex`, active at the pose given; none (logged) for a slot that does
    // not exist or holds nothing.
    GameObject* SpawnPooledObj(int objRegIndex, const Vector3& spawnPosition, const Quaternion& spawnRotation);
    // Puts a copy back under the pool, inactive; none when `obj` is not one of the slot's copies.
    GameObject* RecyclePooledObj(int objRegIndex, GameObject& obj);

    // How many copies the pool has made since the scene started (filling included).
    int copiesMade() const { return copiesMade_; }
    int slotCount() const { return static_cast<int>(objRegistry.size()); }

  private:
    void fill();
    MultiDimensionalPool* slot(int index, const char* use);
    GameObject* makeCopy(MultiDimensionalPool& slot);

    std::vector<MultiDimensionalPool> objRegistry;
    bool filled_ = false;
    int copiesMade_ = 0;
};

}  // namespace fl
