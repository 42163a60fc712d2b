#pragma once

#include <string>
#include <vector>

#include "platform/scene/RecordFields.h"
#include "platform/ui/Text.h"
#include "platform/world/Handle.h"

namespace fl {

class GameObject;

// One tile of the talents panel: the talent's texts, its labels, the bonus and combat points of each
// level 0 to 4, the roulette's highlight, the lock overlay and the popup's picture.
struct ItemsList {
    std::string itemsUnlockedNames;
    std::string itemsPopupName;
    std::string itemsUnlockedMsg;
    Handle<Text> itemsUnlockedText;
    Handle<Text> itemsLvlText;
    std::vector<int> itemsLvlValue;
    int itemsLvlNumber = 0;
    std::vector<int> itemsCombatLvl;
    Handle<GameObject> highlightImages;
    Handle<GameObject> itemsLockedImages;
    std::string itemsUnlockedSprite;

    static auto recordFields() {
        using I = ItemsList;
        return std::make_tuple(recordField("itemsUnlockedNames", &I::itemsUnlockedNames),
                               recordField("itemsPopupName", &I::itemsPopupName),
                               recordField("itemsUnlockedMsg", &I::itemsUnlockedMsg),
                               recordField("itemsUnlockedText", &I::itemsUnlockedText),
                               recordField("itemsLvlText", &I::itemsLvlText),
                               recordField("itemsLvlValue", &I::itemsLvlValue),
                               recordField("itemsLvlNumber", &I::itemsLvlNumber),
                               recordField("itemsCombatLvl", &I::itemsCombatLvl),
                               recordField("highlightImages", &I::highlightImages),
                               recordField("itemsLockedImages", &I::itemsLockedImages),
                               recordField("itemsUnlockedSprite", &I::itemsUnlockedSprite));
    }
};

}  // namespace fl
