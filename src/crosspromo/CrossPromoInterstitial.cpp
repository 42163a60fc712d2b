/*
 * Shows one promoted game at a time on a full-screen panel. A loaded list resets the counters and
 * fills in the current entry's picture, link and package, so showInterstitial only has to switch
 * the panel on. The close button, the back key and the install button all end in close() followed
 * by advance(), which prepares the next entry while the panel is down. The cursor state saved on
 * opening is put back on closing or destruction.
 */
#include "crosspromo/CrossPromoInterstitial.h"

#include "core/AnalyticsService.h"
#include "core/CrossPromotionService.h"
#include "core/OrvLogsManager.h"
#include "crosspromo/CrossPromotionServerController.h"
#include "platform/Engine.h"
#include "platform/input/InputSystem.h"
#include "platform/world/GameObject.h"
#include "platform/world/SingleInstance.h"
#include "platform/world/World.h"

namespace fl {

void CrossPromoInterstitial::describe(TypeBuilder<CrossPromoInterstitial>& t) {
    t.field("_interstitialPanel", &CrossPromoInterstitial::_interstitialPanel)
        .field("_installButton", &CrossPromoInterstitial::_installButton)
        .field("_adImage", &CrossPromoInterstitial::_adImage)
        .method("OnClick", &CrossPromoInterstitial::OnClick)
        .method("hideInterstitial", &CrossPromoInterstitial::hideInterstitial);
}

CrossPromoInterstitial* CrossPromoInterstitial::Instance() {
    return SingleInstance<CrossPromoInterstitial>::get();
}

void CrossPromoInterstitial::onCreated() {
    if (!SingleInstance<CrossPromoInterstitial>::claim(*this)) {
        world().destroy(gameObject());
        return;
    }
    gameObject().surviveSceneLoads();
    if (GameObject* panel = _interstitialPanel.get()) {
        panel->setActive(false);
    }
}

void CrossPromoInterstitial::onStarted() {
    // A duplicate has asked for its own destruction in onCreated, so it must not subscribe as
    // well.
    if (Instance() != this) {
        return;
    }
    _crossPromoAppsData.clear();
    // The list of subscribers is static and can outlive this component, so the callback holds a
    // handle and does nothing once the component is gone.
    subscription_ = CrossPromotionServerController::onInterstitialLoaded.subscribe(
        [self = Handle<CrossPromoInterstitial>(this)](const std::vector<AppDetails>& apps) {
            if (CrossPromoInterstitial* interstitial = self.get()) {
                interstitial->onInterstitialLoaded(apps);
            }
        });
}

void CrossPromoInterstitial::onDestroyed() {
    CrossPromotionServerController::onInterstitialLoaded.unsubscribe(subscription_);
    // Destruction with the panel up bypasses close(), so the cursor would otherwise stay free.
    if (shown()) {
        engine().input().setCursorLocked(cursorWasLocked_);
        engine().gui().setCursorVisible(cursorWasVisible_);
    }
    SingleInstance<CrossPromoInterstitial>::release(*this);
}

// A new list brings a new budget of impressions.
void CrossPromoInterstitial::onInterstitialLoaded(const std::vector<AppDetails>& apps) {
    OrvLogsManager::DebugLog(kClassName, "CrossPromotionServerController__onInterstitialLoaded()");
    CrossPromotionService::onAdLoaded.notify("Interstitial");
    _isLoaded = !apps.empty();
    _crossPromoAppsData = apps;
    // Three games give a budget of 6; an empty list gives 0 and leaves _isLoaded false.
    maxCount = 2 * static_cast<int>(apps.size());
    imprCount = 0;
    // The position carries over between lists: index 2 survives a new list of three, but not one
    // of two.
    if (currentIndex < 0 || currentIndex >= static_cast<int>(apps.size())) {
        currentIndex = 0;
    }
    showEntry();
}

bool CrossPromoInterstitial::shown() const {
    const GameObject* panel = _interstitialPanel.get();
    return panel != nullptr && panel->activeSelf();
}

void CrossPromoInterstitial::showInterstitial() {
    if (!_isLoaded) {
        return;
    }
    CrossPromotionService::onAdOpening.notify("video");
    // The cursor is saved only when the panel goes from hidden to shown. A second call while it is
    // up would save the freed state that lateUpdate sets, and closing would then restore that.
    if (GameObject* panel = _interstitialPanel.get(); panel != nullptr && !panel->activeSelf()) {
        cursorWasLocked_ = engine().input().cursorLocked();
        cursorWasVisible_ = engine().gui().cursorVisible();
        panel->setActive(true);
    }
    AnalyticsService::get().LogEvent("cp_inter_Impr_" + currentPackage);
}

void CrossPromoInterstitial::hideInterstitial() {
    close();
    advance();
}

void CrossPromoInterstitial::OnClick() {
    // The event and the link must come before advance(), which overwrites currentPackage and
    // currentURL with the next game's.
    AnalyticsService::get().LogEvent("cp_inter_clk_" + currentPackage);
    engine().links().open(currentURL);
    close();
    advance();
}

void CrossPromoInterstitial::update() {
    if (shown() && engine().input().snapshot().backPressed()) {
        hideInterstitial();
    }
}

// Whatever the game beneath does with the pointer, the buttons stay reachable.
void CrossPromoInterstitial::lateUpdate() {
    if (shown()) {
        engine().input().setCursorLocked(false);
        engine().gui().setCursorVisible(true);
    }
}

void CrossPromoInterstitial::close() {
    CrossPromotionService::onAdClosed.notify("video");
    if (GameObject* panel = _interstitialPanel.get(); panel != nullptr && panel->activeSelf()) {
        panel->setActive(false);
        engine().input().setCursorLocked(cursorWasLocked_);
        engine().gui().setCursorVisible(cursorWasVisible_);
    }
}

void CrossPromoInterstitial::advance() {
    if (_crossPromoAppsData.empty()) {
        return;  // closed before anything loaded
    }
    // With a budget of 6, the sixth call clears _isLoaded and showInterstitial then returns early.
    // The index still wraps, from 2 to 0 with three games.
    if (++imprCount >= maxCount) {
        _isLoaded = false;
    }
    currentIndex = (currentIndex + 1) % static_cast<int>(_crossPromoAppsData.size());
    showEntry();
}

void CrossPromoInterstitial::showEntry() {
    if (_crossPromoAppsData.empty()) {
        return;
    }
    const AppDetails& app = _crossPromoAppsData[static_cast<std::size_t>(currentIndex)];
    if (Image* picture = _adImage.get()) {
        picture->picture = app.icon;
    }
    currentURL = app.url;
    currentPackage = app.packageName;
}

}  // namespace fl
