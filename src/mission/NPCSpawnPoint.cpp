/*
 * Sets HasPlayer when an object tagged Player enters the trigger and clears it when one with that
 * tag leaves.
 */
#include "mission/NPCSpawnPoint.h"

#include "platform/physics/Collider.h"
#include "platform/world/GameObject.h"

namespace fl {

void NPCSpawnPoint::onTriggerEnter(Collider& other) {
    if (other.gameObject().tag() == "Player") {
        HasPlayer = true;
    }
}

void NPCSpawnPoint::onTriggerExit(Collider& other) {
    if (other.gameObject().tag() == "Player") {
        HasPlayer = false;
    }
}

}  // namespace fl
