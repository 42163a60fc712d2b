#pragma once

// Bullet shapes for our colliders; only for the physics layer's own sources.
#include <btBulletDynamicsCommon.h>

#include <memory>

#include "platform/physics/PhysicsEntries.h"

namespace fl {

namespace shape_factory {

// Builds the entry's Bullet shape from its collider's world shape (and mesh), replacing any it had.
// The collider's shape must be valid.
void build(ColliderEntry& entry);
// The collider's world pose as Bullet keeps it: its centre and rotation.
btTransform worldPose(const ColliderShape& shape);

}  // namespace shape_factory

}  // namespace fl
