#pragma once

#include <string>
#include <tuple>

#include "platform/scene/RecordFields.h"
#include "platform/world/GameObject.h"
#include "platform/world/Handle.h"

namespace fl {

// One squad member as the squad panel offers it, set in the menu scene. The display name is also the
// key of the member's ownership flag.
struct ItemsList {
    std::string memberName;
    Handle<GameObject> teamMembers;  // the member's picture, shown while the member is on display
    int memberPrice = 0;
    int memberIndex = 0;
    // Target fills of the four stat bars, 0 … 1.
    float healthValue = 0.0f;
    float damageValue = 0.0f;
    float fireRateValue = 0.0f;
    float accuracyValue = 0.0f;
    Handle<GameObject> equippedImage;

    static auto recordFields() {
        using I = ItemsList;
        return std::make_tuple(
            recordField("memberName", &I::memberName), recordField("teamMembers", &I::teamMembers),
            recordField("memberPrice", &I::memberPrice), recordField("memberIndex", &I::memberIndex),
            recordField("healthValue", &I::healthValue), recordField("damageValue", &I::damageValue),
            recordField("fireRateValue", &I::fireRateValue), recordField("accuracyValue", &I::accuracyValue),
            recordField("equippedImage", &I::equippedImage));
    }
};

}  // namespace fl
