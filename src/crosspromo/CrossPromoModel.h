#pragma once

#include <tuple>

#include "core/CrossPromotionService.h"
#include "platform/math/Vector2.h"
#include "platform/math/Vector2Field.h"
#include "platform/math/Vector3.h"
#include "platform/scene/RecordFields.h"

namespace fl {

enum class StatusOfCrossButtonShow { NO = 0, YES = 1 };

// Where the promotion icon sits on one screen and whether its close button shows there. The position is
// the panel's offset from its anchor, in reference pixels (x to the right, y down).
struct CrossPromoModel {
    ScreeName _screenName = ScreeName::MainMenu;
    StatusOfCrossButtonShow hideButtonShowstatus = StatusOfCrossButtonShow::NO;
    Vector3 iconPosition;
    Vector2 iconSize{150.0f, 150.0f};

    static auto recordFields() {
        return std::make_tuple(recordField("_screenName", &CrossPromoModel::_screenName),
                               recordField("hideButtonShowstatus", &CrossPromoModel::hideButtonShowstatus),
                               recordField("iconPosition", &CrossPromoModel::iconPosition),
                               recordField("iconSize", &CrossPromoModel::iconSize));
    }
};

}  // namespace fl
