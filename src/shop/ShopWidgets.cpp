/*
 * Small helpers through which the shop's panels reach scene objects, the shared popup and rewarded
 * videos. Each object helper resolves its handle once and does nothing, or answers false, when it
 * is empty.
 */
#include "shop/ShopWidgets.h"

#include <memory>

#include "core/AdvertService.h"
#include "core/PopupService.h"
#include "core/ServiceSlot.h"
#include "menus/GenericPopup.h"
#include "platform/world/GameObject.h"

namespace fl::shopui {

namespace {
constexpr std::string_view kNoVideo = "Rewarded video not available, Try again later.";
constexpr std::string_view kRewardComplete = "incentivized_result_complete";
}  // namespace

void setActive(const Handle<GameObject>& object, bool active) {
    if (GameObject* o = object.get()) {
        o->setActive(active);
    }
}

bool shown(const Handle<GameObject>& object) {
    const GameObject* o = object.get();
    return o != nullptr && o->activeInHierarchy();
}

void setText(const Handle<Text>& text, const std::string& words) {
    if (Text* label = text.get()) {
        label->text = words;
    }
}

void setInteractable(const Handle<Button>& button, bool on) {
    if (Button* b = button.get()) {
        b->interactable = on;
    }
}

// A live GenericPopup gets the message directly; PopupService is the fallback.
void showPopup(std::string_view type, std::string_view message) {
    if (GenericPopup* popup = GenericPopup::Instance()) {
        popup->SetMessageText(type, message);
    } else {
        PopupService::get().SetMessageText(type, message);
    }
}

void rewardedVideo(PlaceholderName placement, std::function<void()> watched) {
    AdvertService* ads = ServiceSlot<AdvertService>::get();
    if (ads == nullptr) {
        showPopup("Failed", kNoVideo);
        return;
    }
    // A network that reports the same video twice pays once.
    auto pending = std::make_shared<bool>(true);
    // Both callbacks are moved into the lambda, so the caller's objects need not outlive this call
    // for their sake.
    ads->ShowRewardedVideo(
        placement, [watched = std::move(watched), pending](std::string_view result, std::string_view) {
            // The flag is shared, so copies of the callback see the same state. It is cleared
            // before watched() runs, so a report arriving during that call pays nothing. Any other
            // result leaves it set.
            if (*pending && result == kRewardComplete) {
                *pending = false;
                watched();
            }
        });
}

}  // namespace fl::shopui
