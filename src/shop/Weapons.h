#pragma once

#include <string>

#include "platform/scene/RecordFields.h"

namespace fl {

// One weapon of the shop's table: its name (also the saved key of its owned flag), price, whether it is
// owned from the start, and the five stats the shop's bars show, 0 to 100.
struct Weapons {
    std::string weaponName;
    int priceCoins = 0;
    bool isBought = false;
    float damageValue = 0.0f;
    float accuracyValue = 0.0f;
    float aimValue = 0.0f;
    float scopeValue = 0.0f;
    float rangeValue = 0.0f;

    static auto recordFields() {
        return std::make_tuple(
            recordField("weaponName", &Weapons::weaponName), recordField("priceCoins", &Weapons::priceCoins),
            recordField("isBought", &Weapons::isBought), recordField("damageValue", &Weapons::damageValue),
            recordField("accuracyValue", &Weapons::accuracyValue),
            recordField("aimValue", &Weapons::aimValue), recordField("scopeValue", &Weapons::scopeValue),
            recordField("rangeValue", &Weapons::rangeValue));
    }
};

}  // namespace fl
