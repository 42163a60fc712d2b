#include "platform/physics/PhysicsSystem.h"

#include "platform/physics/Collider.h"

namespace fl {

void PhysicsSystem::colliderEnabled(Collider&) {}
void PhysicsSystem::colliderDisabled(Collider&) {}
void PhysicsSystem::colliderChanged(Collider&) {}
void PhysicsSystem::colliderGone(Collider&) {}

}  // namespace fl
