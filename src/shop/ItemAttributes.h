#pragma once

#include "platform/scene/RecordFields.h"
#include "platform/ui/Text.h"
#include "platform/world/Handle.h"

namespace fl {

class GameObject;

// One tile of the weapon shop: its label, the number saved as the chosen item when its weapon is
// selected, and the model shown while it is the current tile.
struct ItemAttributes {
    Handle<Text> itemName;
    int itemIndex = 0;
    Handle<GameObject> itemObject;

    static auto recordFields() {
        return std::make_tuple(recordField("itemName", &ItemAttributes::itemName),
                               recordField("itemIndex", &ItemAttributes::itemIndex),
                               recordField("itemObject", &ItemAttributes::itemObject));
    }
};

}  // namespace fl
