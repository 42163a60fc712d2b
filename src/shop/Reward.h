#pragma once

#include <string>

#include "platform/scene/RecordFields.h"

namespace fl {

// One day's prize of the daily rewards, set in the scene: the amount and unit shown, and what is granted
// — `BexoRewardKey` coins when `BexoprefsKey` is "Cash", else `BexoRewardKey` written to that saved key.
struct Reward {
    std::string unit;
    int reward = 0;
    std::string BexoprefsKey;
    int BexoRewardKey = 0;
    std::string sprite;  // picture of the tile and the prize panel

    static auto recordFields() {
        return std::make_tuple(recordField("unit", &Reward::unit), recordField("reward", &Reward::reward),
                               recordField("BexoprefsKey", &Reward::BexoprefsKey),
                               recordField("BexoRewardKey", &Reward::BexoRewardKey),
                               recordField("sprite", &Reward::sprite));
    }
};

}  // namespace fl
