/*
 * Runs the menu strip that shows the coin total and opens settings, links, the coin bundle screen,
 * a rewarded video and the exit dialog. One instance claims the shared slot and survives scene
 * loads. The label is kept current by comparison: lateUpdate checks the saved total against
 * shownCoins_ and redraws on a difference, so code that changes the total need not notify the
 * strip. The exit handlers swap the strip and its dialog.
 */
#include "menus/TopBarGameplay.h"

#include <string>

#include "core/CrossPromotionService.h"
#include "core/GameConfiguration.h"
#include "core/OrvNativeAlert.h"
#include "core/ServiceSlot.h"
#include "menus/GenericPopup.h"
#include "menus/PanelControls.h"
#include "menus/SettingsPanel.h"
#include "platform/Engine.h"
#include "platform/world/GameObject.h"
#include "platform/world/SingleInstance.h"
#include "platform/world/World.h"
#include "shop/CashBundlesScreen.h"

namespace fl {

namespace {

using panel::isShown;
using panel::setActive;

}  // namespace

void TopBarGameplay::describe(TypeBuilder<TopBarGameplay>& t) {
    using T = TopBarGameplay;
    t.field("_TextCoinsTOtal", &T::_TextCoinsTOtal)
        .field("_MoreGamesLink", &T::_MoreGamesLink)
        .field("_sceneName", &T::_sceneName)
        .field("_UIRoot", &T::_UIRoot)
        .field("_ExitPanel", &T::_ExitPanel)
        .field("_ExitBtn", &T::_ExitBtn)
        .method("ShowTopBar", &T::ShowTopBar)
        .method("HideTopBar", &T::HideTopBar)
        .method("ShowExitBtn", &T::ShowExitBtn)
        .method("HideExitBtn", &T::HideExitBtn)
        .method("RefreshTotalCoinsTxt", &T::RefreshTotalCoinsTxt)
        .method("OpenSettingPanel", &T::OpenSettingPanel)
        .method("OpenMainMenu", &T::OpenMainMenu)
        .method("OpenMoreGames", &T::OpenMoreGames)
        .method("CashPlusBtnClick", &T::CashPlusBtnClick)
        .method("RewardedVideoCoins", &T::RewardedVideoCoins)
        .method("ExitBtnClick", &T::ExitBtnClick)
        .method("OnExitYes", &T::OnExitYes)
        .method("OnExitNO", &T::OnExitNO);
}

TopBarGameplay* TopBarGameplay::Instance() {
    return SingleInstance<TopBarGameplay>::get();
}

void TopBarGameplay::onCreated() {
    // A copy made while another strip holds the slot destroys its object and returns, so it never
    // gets marked to survive scene loads.
    if (!SingleInstance<TopBarGameplay>::claim(*this)) {
        world().destroy(gameObject());
        return;
    }
    gameObject().surviveSceneLoads();
}

void TopBarGameplay::onDestroyed() {
    SingleInstance<TopBarGameplay>::release(*this);
}

void TopBarGameplay::onEnabled() {
    RefreshTotalCoinsTxt();
}

// Late, so a change made by anything this frame shows in this frame's picture.
void TopBarGameplay::lateUpdate() {
    // An empty shownCoins_ differs from every number, so a strip that has drawn nothing yet
    // refreshes here too.
    if (GameConfiguration::getTotalCash() != shownCoins_) {
        RefreshTotalCoinsTxt();
    }
}

void TopBarGameplay::ShowTopBar() {
    setActive(_UIRoot, true);
}

void TopBarGameplay::HideTopBar() {
    setActive(_UIRoot, false);
}

void TopBarGameplay::ShowExitBtn() {}

void TopBarGameplay::HideExitBtn() {
    setActive(_ExitBtn, false);
}

void TopBarGameplay::RefreshTotalCoinsTxt() {
    // Remembered even when there is no label; otherwise lateUpdate would find a difference and
    // come back here every frame.
    shownCoins_ = GameConfiguration::getTotalCash();
    if (Text* label = _TextCoinsTOtal.get()) {
        label->text = std::to_string(*shownCoins_);
    }
}

void TopBarGameplay::OpenSettingPanel() {
    if (SettingsPanel* settings = SettingsPanel::Instance()) {
        settings->Show();
    }
}

void TopBarGameplay::OpenMainMenu() {
    // "MainMenu" is just the default; the field is registered, so scene data can name another
    // scene.
    engine().loadScene(_sceneName);
}

void TopBarGameplay::OpenMoreGames() {
    engine().links().open(_MoreGamesLink);
}

void TopBarGameplay::CashPlusBtnClick() {
    if (CashBundlesScreen* screen = CashBundlesScreen::Instance()) {
        screen->ShowCashBundleScreen();
    } else {
        engine().log().info("TopBarGameplay: no coin bundle screen to open");
    }
}

// One callback serves every request; it pays once per request, so a network that reports the same video
// twice pays once. The coins go on top of the total when the reward arrives.
void TopBarGameplay::RewardedVideoCoins() {
    AdvertService* ads = ServiceSlot<AdvertService>::get();
    if (ads == nullptr) {
        // The popup is optional, so the log line is written in either case.
        if (GenericPopup* popup = GenericPopup::Instance()) {
            popup->SetMessageText("Failed", kNoVideoMessage);
        }
        engine().log().info(std::string("TopBarGameplay: ") + kNoVideoMessage);
        return;
    }
    if (!videoCallback_) {
        // The callback holds a handle instead of the bare pointer because the video may end after
        // this strip is destroyed; the handle then gives null and nothing is paid.
        videoCallback_ = [self = Handle<TopBarGameplay>(this)](std::string_view result, std::string_view) {
            TopBarGameplay* bar = self.get();
            if (bar == nullptr || !bar->videoPending_ || result != kRewardComplete) {
                return;
            }
            // Cleared before paying, so a repeated report stops at the check above. With 250 coins
            // saved, the first report stores 350 and the second changes nothing. The label follows
            // through lateUpdate.
            bar->videoPending_ = false;
            GameConfiguration::setTotalCash(GameConfiguration::getTotalCash() + kVideoCoins);
            // The amount is written out in this text, so it has to be changed together with
            // kVideoCoins.
            OrvNativeAlert::showAlertBox("You have been awarded with 100 Coins");
        };
    }
    // Must be set before the request: if the service answers from inside ShowRewardedVideo, a flag
    // set afterwards would make the callback refuse the reward.
    videoPending_ = true;
    ads->ShowRewardedVideo(PlaceholderName::RewardedLocation1, videoCallback_);
}

void TopBarGameplay::ExitBtnClick() {
    CrossPromotionService::get().HideIcons();
    // The strip hides while its dialog is open, and OnExitNO reverses both switches, so the two
    // are not shown together.
    setActive(_ExitPanel, true);
    setActive(_UIRoot, false);
}

void TopBarGameplay::OnExitYes() {
    engine().quit();
}

void TopBarGameplay::OnExitNO() {
    setActive(_ExitPanel, false);
    setActive(_UIRoot, true);
}

bool TopBarGameplay::shown() const {
    return isShown(_UIRoot);
}

bool TopBarGameplay::exitDialogShown() const {
    return isShown(_ExitPanel);
}

}  // namespace fl
