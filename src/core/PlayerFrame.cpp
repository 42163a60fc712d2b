/*
 * Starts from a default frame and lets the player's parts, then the camera's, write into it, so
 * the camera's value wins where both set one.
 */
#include "core/PlayerFrame.h"

#include "platform/world/GameObject.h"

namespace fl {

PlayerFrame readPlayerFrame(const GameObject* player, const GameObject* camera) {
    PlayerFrame frame;
    for (const GameObject* holder : {player, camera}) {
        if (holder == nullptr) {
            continue;
        }
        for (const PlayerFramePart* part : holder->getComponents<PlayerFramePart>()) {
            part->fillFrame(frame);
        }
    }
    return frame;
}

}  // namespace fl
