#pragma once

#include "platform/scene/RecordFields.h"
#include "platform/ui/Button.h"
#include "platform/ui/Text.h"
#include "platform/world/Handle.h"

namespace fl {

// One weapon's button on the mission's weapon panel, with its label.
struct WeaponButtons {
    Handle<Button> mainButton;
    Handle<Text> gunNameText;

    static auto recordFields() {
        return std::make_tuple(recordField("mainButton", &WeaponButtons::mainButton),
                               recordField("gunNameText", &WeaponButtons::gunNameText));
    }
};

}  // namespace fl
