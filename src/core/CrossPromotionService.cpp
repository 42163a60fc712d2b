/*
 * Looks the controller up at each call, so one registered later takes over from the recorder, and
 * holds the advert events as statics shared by whichever controller is in use.
 */
#include "core/CrossPromotionService.h"

#include "core/ServiceRequestLog.h"
#include "core/ServiceSlot.h"

namespace fl {

CrossPromotionService::AdEvent CrossPromotionService::onAdLoaded;
CrossPromotionService::AdEvent CrossPromotionService::onAdOpening;
CrossPromotionService::AdEvent CrossPromotionService::onAdClosed;

CrossPromotionService& CrossPromotionService::get() {
    if (CrossPromotionService* registered = ServiceSlot<CrossPromotionService>::get()) {
        return *registered;
    }
    return ServiceRequestLog::instance();
}

std::string_view screeNameText(ScreeName screen) {
    switch (screen) {
        case ScreeName::MainMenu:
            return "MainMenu";
        case ScreeName::Loading:
            return "Loading";
        case ScreeName::GamePlay:
            return "GamePlay";
        case ScreeName::ItemSelection:
            return "ItemSelection";
    }
    // Reached by a number cast from outside the enumeration, which is then named as the main menu.
    return "MainMenu";
}

}  // namespace fl
