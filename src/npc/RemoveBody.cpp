#include "npc/RemoveBody.h"

#include "platform/Engine.h"
#include "platform/time/Time.h"
#include "platform/world/GameObject.h"
#include "platform/world/World.h"

namespace fl {

void RemoveBody::describe(TypeBuilder<RemoveBody>& t) {
    t.field("bodyStayTime", &RemoveBody::bodyStayTime).field("GunPickup", &RemoveBody::GunPickup);
}

void RemoveBody::onEnabled() {
    // The clock starts when the body is first switched on, not when the soldier was made.
    if (startTime < 0.0) {
        startTime = engine().time().timeSinceSceneLoad();
    }
}

void RemoveBody::startCountdown(float stayTime) {
    bodyStayTime = stayTime;
    startTime = engine().time().timeSinceSceneLoad();
    setEnabled(true);
}

void RemoveBody::fixedUpdate() {
    if (startTime < 0.0 || engine().time().timeSinceSceneLoad() < startTime + bodyStayTime) {
        return;
    }
    if (GameObject* gun = GunPickup.get()) {
        gun->transform().setParent(nullptr);
    }
    world().destroy(gameObject());
}

}  // namespace fl
