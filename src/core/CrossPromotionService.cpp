#include "core/CrossPromotionService.h"

#include "core/ServiceRequestLog.h"
#include "core/ServiceSlot.h"

namespace fl {

CrossPromotionService& CrossPromotionService::get() {
    if (CrossPromotionService* registered = ServiceSlot<CrossPromotionService>::get()) {
        return *registered;
    }
    return ServiceRequestLog::instance();
}

std::string_view screenNameText(ScreenName screen) {
    switch (screen) {
        case ScreenName::MainMenu:
            return "MainMenu";
        case ScreenName::Loading:
            return "Loading";
        case ScreenName::GamePlay:
            return "GamePlay";
        case ScreenName::ItemSelection:
            return "ItemSelection";
    }
    return "MainMenu";
}

}  // namespace fl
