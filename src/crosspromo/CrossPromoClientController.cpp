/*
 * Shows a rotating icon for promoted games and opens the store page of the one on display when it
 * is clicked. The server controller's event delivers the list, which starts a routine that steps
 * through it, while update animates the icon after each change. The panel is hidden in two
 * independent ways: ShowIcons and HideIcons set its scale, while the rotation and the close button
 * set whether it is active. It can be seen only when both allow it.
 */
#include "crosspromo/CrossPromoClientController.h"

#include <cmath>
#include <numbers>

#include "core/AnalyticsService.h"
#include "core/OrvLogsManager.h"
#include "core/ServiceSlot.h"
#include "crosspromo/CrossPromoInterstitial.h"
#include "crosspromo/CrossPromotionServerController.h"
#include "platform/Engine.h"
#include "platform/ui/RectLayout.h"
#include "platform/world/GameObject.h"
#include "platform/world/SingleInstance.h"
#include "platform/world/Transform.h"
#include "platform/world/World.h"

namespace fl {

namespace {

// The icon's greatest extra scale, so a pulse peaks at 1.12.
constexpr float kIconAnimGrowth = 0.12f;

void log(std::string_view text) {
    OrvLogsManager::DebugLog(CrossPromoClientController::kClassName, text);
}

}  // namespace

void CrossPromoClientController::describe(TypeBuilder<CrossPromoClientController>& t) {
    t.field("_crossPromoModel", &CrossPromoClientController::_crossPromoModel)
        .field("_crossPromoBtn", &CrossPromoClientController::_crossPromoBtn)
        .field("_Bagde", &CrossPromoClientController::_Bagde)
        .field("_CrossPromoPannel", &CrossPromoClientController::_CrossPromoPannel)
        .field("_hideButton", &CrossPromoClientController::_hideButton)
        .method("OnClick", &CrossPromoClientController::OnClick)
        .method("HideBtnClick", &CrossPromoClientController::HideBtnClick)
        .method("ShowIconsAfterHiddenInterval", &CrossPromoClientController::ShowIconsAfterHiddenInterval);
}

CrossPromoClientController* CrossPromoClientController::Instance() {
    return SingleInstance<CrossPromoClientController>::get();
}

void CrossPromoClientController::onCreated() {
    // A second copy removes its object and returns before it can register as the service or
    // survive scene loads.
    if (!SingleInstance<CrossPromoClientController>::claim(*this)) {
        world().destroy(gameObject());
        return;
    }
    ServiceSlot<CrossPromotionService>::provide(*this, *this);
    gameObject().surviveSceneLoads();
}

void CrossPromoClientController::onStarted() {
    // A copy refused in onCreated must not hide the live instance's panel or subscribe to the
    // event.
    if (Instance() != this) {
        return;
    }
    setPanelScale(0.0f);
    if (GameObject* panel = _CrossPromoPannel.get()) {
        panel->setActive(false);
    }
    // The images stay off until the first list arrives, as there is no promoted picture to show
    // before that.
    setImagesEnabled(false);
    subscription_ = CrossPromotionServerController::onCrossPromoIconLoaded.subscribe(
        [self = Handle<CrossPromoClientController>(this)](const std::vector<AppDetails>& apps) {
            if (CrossPromoClientController* client = self.get()) {
                client->onCrossPromoIconLoaded(apps);
            }
        });
}

void CrossPromoClientController::onDestroyed() {
    CrossPromotionServerController::onCrossPromoIconLoaded.unsubscribe(subscription_);
    // Withdrawing compares addresses, so a refused copy being destroyed leaves the live instance
    // registered.
    ServiceSlot<CrossPromotionService>::withdraw(*this);
    SingleInstance<CrossPromoClientController>::release(*this);
}

// A later list replaces the one shown: one rotation runs, and its place is kept within the new list.
void CrossPromoClientController::onCrossPromoIconLoaded(const std::vector<AppDetails>& apps) {
    log("onCrossPromoIconLoaded");
    apps_ = apps;
    // With a new list of 3, an index of 4 goes back to 0, while an index of 1 carries on from
    // there.
    if (currentIndex < 0 || currentIndex >= static_cast<int>(apps_.size())) {
        currentIndex = 0;
    }
    // Two routines running together would both advance currentIndex and make the icon skip
    // entries.
    if (rotation_) {
        stopRoutine(rotation_);
    }
    rotation_ = startRoutine(rotate());
}

Routine CrossPromoClientController::rotate() {
    for (;;) {
        setImagesEnabled(true);
        // After the close button the rotation keeps running and changing entries; HideFlag only
        // stops it from bringing the panel back.
        if (GameObject* panel = _CrossPromoPannel.get(); panel != nullptr && !HideFlag) {
            panel->setActive(true);
        }
        iconAnimStartedAt_ = engine().time().realTime();
        showEntry();
        // From here on currentIndex names the next entry, not the visible one. Three entries run
        // 0, 1, 2, 0.
        currentIndex = (currentIndex + 1) % static_cast<int>(apps_.size());
        co_await waitRealSeconds(kRotationSeconds);
    }
}

void CrossPromoClientController::showEntry() {
    const AppDetails& app = apps_[static_cast<std::size_t>(currentIndex)];
    if (Button* button = _crossPromoBtn.get()) {
        if (Image* icon = button->gameObject().getComponent<Image>()) {
            icon->picture = app.icon;
        }
    }
    // Kept apart from the index, which has moved on by the time of a click, so that OnClick opens
    // and logs the game on display.
    currentURL = app.url;
    currentPackage = app.packageName;
}

// The icon's little pulse as it changes, on real time like the rotation.
void CrossPromoClientController::update() {
    Button* button = _crossPromoBtn.get();
    if (button == nullptr || iconAnimStartedAt_ < 0.0) {
        return;
    }
    // t runs from 0 to 1 over the pulse, and half a sine wave gives the growth: about 1.085 at t =
    // 0.25, 1.12 at 0.5. From t = 1 the growth is zero, so the scale is set back to exactly 1
    // before the negative start time ends the pulse.
    const double t = (engine().time().realTime() - iconAnimStartedAt_) / kIconAnimSeconds;
    const float grow = t < 1.0 ? kIconAnimGrowth * static_cast<float>(std::sin(std::numbers::pi * t)) : 0.0f;
    button->transform().setLocalScale({1.0f + grow, 1.0f + grow, 1.0f});
    if (t >= 1.0) {
        iconAnimStartedAt_ = -1.0;
    }
}

void CrossPromoClientController::ShowIcons(ScreeName screen) {
    const auto index = static_cast<std::size_t>(screen);
    // The sign is tested on the int because index is unsigned. A screen out of range or without a
    // model skips the placement, yet the panel is still scaled up, at the place and size it had
    // before.
    if (static_cast<int>(screen) >= 0 && index <= static_cast<std::size_t>(ScreeName::ItemSelection) &&
        index < _crossPromoModel.size()) {
        const CrossPromoModel& model = _crossPromoModel[index];
        if (GameObject* close = _hideButton.get()) {
            close->setActive(model.hideButtonShowstatus == StatusOfCrossButtonShow::YES);
        }
        GameObject* panel = _CrossPromoPannel.get();
        if (RectLayout* place = panel != nullptr ? panel->getComponent<RectLayout>() : nullptr) {
            place->offset = {model.iconPosition.x, model.iconPosition.y};
            place->size = model.iconSize;
        }
    }
    setPanelScale(1.0f);
}

void CrossPromoClientController::HideIcons() {
    setPanelScale(0.0f);
}

bool CrossPromoClientController::isInterstitialLoaded() const {
    const CrossPromoInterstitial* interstitial = CrossPromoInterstitial::Instance();
    return interstitial != nullptr && interstitial->isLoaded();
}

void CrossPromoClientController::showInterstitial() {
    // Without an interstitial instance the request is silently ignored.
    if (CrossPromoInterstitial* interstitial = CrossPromoInterstitial::Instance()) {
        interstitial->showInterstitial();
    }
}

void CrossPromoClientController::OnClick() {
    AnalyticsService::get().LogEvent("cp_icon_clk_" + currentPackage);
    engine().links().open(currentURL);
}

void CrossPromoClientController::HideBtnClick() {
    // Outlasts later ShowIcons calls, which change only the scale; ShowIconsAfterHiddenInterval
    // clears it.
    HideFlag = true;
    if (GameObject* panel = _CrossPromoPannel.get()) {
        panel->setActive(false);
    }
}

void CrossPromoClientController::ShowIconsAfterHiddenInterval() {
    HideFlag = false;
    // Undoes only the close button's hiding: a panel that HideIcons scaled to zero stays invisible
    // until ShowIcons.
    if (GameObject* panel = _CrossPromoPannel.get()) {
        panel->setActive(true);
    }
}

void CrossPromoClientController::setPanelScale(float scale) {
    if (GameObject* panel = _CrossPromoPannel.get()) {
        panel->transform().setLocalScale({scale, scale, scale});
    }
}

void CrossPromoClientController::setImagesEnabled(bool enabled) {
    if (Button* button = _crossPromoBtn.get()) {
        if (Image* icon = button->gameObject().getComponent<Image>()) {
            icon->setEnabled(enabled);
        }
    }
    if (Image* badge = _Bagde.get()) {
        badge->setEnabled(enabled);
    }
}

}  // namespace fl
