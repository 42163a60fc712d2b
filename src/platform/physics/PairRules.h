#pragma once

// Which colliders may touch: the layer matrix, ignored pairs and the body rules. Only for the physics
// layer's own sources.
#include <btBulletDynamicsCommon.h>

#include <cstdint>

#include "platform/physics/LayerCollisionMatrix.h"
#include "platform/physics/PairIndex.h"
#include "platform/world/HandleTable.h"

namespace fl {

struct ColliderEntry;
struct BodyEntry;

class PairRules {
  public:
    const LayerCollisionMatrix& matrix() const { return matrix_; }
    void setMatrix(const LayerCollisionMatrix& matrix) { matrix_ = matrix; }

    void setIgnored(HandleId a, HandleId b, bool ignored);
    bool ignored(HandleId a, HandleId b) const;
    // Drops every ignored pair of a collider that is gone.
    void forget(HandleId collider);

    // Two colliders in the world: never parts of one body; a trigger pair needs a body on one side, a
    // solid pair a dynamic body on one side; then the matrix and the ignored pairs decide.
    bool mayMeet(const ColliderEntry& a, const ColliderEntry& b) const;
    // The same for two Bullet objects: a body meets another object when any of its parts may.
    bool mayMeet(const btCollisionObject& a, const btCollisionObject& b) const;

  private:
    static std::uint64_t pack(HandleId id) { return (std::uint64_t{id.generation} << 32) | id.index; }
    static PairIndex::Pair key(HandleId a, HandleId b);

    LayerCollisionMatrix matrix_;
    PairIndex ignored_;
};

// Lets the broadphase ask the rules before Bullet pairs two objects.
class BroadphaseFilter : public btOverlapFilterCallback {
  public:
    explicit BroadphaseFilter(const PairRules& rules) : rules_(rules) {}
    bool needBroadphaseCollision(btBroadphaseProxy* proxy0, btBroadphaseProxy* proxy1) const override;

  private:
    const PairRules& rules_;
};

// Bullet asks a process-wide hook about the parts of compound shapes and about friction; ours read the
// entries the shapes and objects point to, so they hold no state of their own.
void installBulletHooks();

}  // namespace fl
