/*
 * Runs the coin screen: it opens and closes the panel, pays coins for a one-time gift and for
 * rewarded videos, and keeps the coin labels in step with the saved balance. Payments go through
 * addCoins into GameConfiguration, and the labels are then rewritten from there. Video rewards
 * arrive in callbacks that hold a Handle to the screen, because the screen may be gone by then.
 * The progress of a video series is held in videosCount and in the saved VideoCount, which
 * seriesVideoWatched writes together.
 */
#include "shop/CashBundlesScreen.h"

#include <algorithm>
#include <climits>
#include <string>

#include "core/CrossPromotionService.h"
#include "core/GameConfiguration.h"
#include "core/SoundService.h"
#include "menus/TopBarGameplay.h"
#include "platform/Engine.h"
#include "platform/input/InputSystem.h"
#include "platform/ui/ScreenLayout.h"
#include "platform/world/GameObject.h"
#include "platform/world/SingleInstance.h"
#include "platform/world/World.h"
#include "shop/ShopWidgets.h"

namespace fl {

namespace {

using Config = GameConfiguration;
using shopui::setActive;
using shopui::setText;

// The sum is made in 64 bits and capped at INT_MAX, so with a 32-bit int 2147483000 plus 1000
// gives 2147483647 instead of overflowing.
void addCoins(int amount) {
    const long long coins = static_cast<long long>(Config::getTotalCash()) + amount;
    Config::setTotalCash(static_cast<int>(std::min<long long>(coins, INT_MAX)));
}

// A flag of another type than a whole number counts as claimed: a damaged store never pays twice.
bool freeCoinsClaimed() {
    // A missing key has to be ruled out first, because the fallback of 1 below reads as claimed.
    if (!Config::HasKey(Config::KEY_FREE_CLAIM_1000)) {
        return false;
    }
    return Config::GetIntegerKeyValue(Config::KEY_FREE_CLAIM_1000, 1) != 0;
}

std::string watchVideosText(int left) {
    return "WATCH " + std::to_string(left) + " VIDEOS";
}

}  // namespace

void CashBundlesScreen::describe(TypeBuilder<CashBundlesScreen>& t) {
    using C = CashBundlesScreen;
    t.field("_UIRoot", &C::_UIRoot)
        .field("_ClaimFreeBtn", &C::_ClaimFreeBtn)
        .field("WatchThreeVideoTxt", &C::WatchThreeVideoTxt)
        .field("_TextCoinsTotal", &C::_TextCoinsTotal)
        .field("videosCount", &C::videosCount)
        .method("ShowCashBundleScreen", &C::ShowCashBundleScreen)
        .method("HideCashBundleScreen", &C::HideCashBundleScreen)
        .method("ShowIcon", &C::ShowIcon)
        .method("CheckScene", &C::CheckScene)
        .method("UpdateCash", &C::UpdateCash)
        .method("ClaimFreeBtnClick", &C::ClaimFreeBtnClick)
        .method("WatchVideoCoinsBtnClick", &C::WatchVideoCoinsBtnClick)
        .method("ThreeVideosBtnClick", &C::ThreeVideosBtnClick);
}

CashBundlesScreen* CashBundlesScreen::Instance() {
    return SingleInstance<CashBundlesScreen>::get();
}

void CashBundlesScreen::onCreated() {
    // The first screen to claim the place keeps it. A later one removes its own object and returns
    // before it is marked to outlive scene loads.
    if (!SingleInstance<CashBundlesScreen>::claim(*this)) {
        world().destroy(gameObject());
        return;
    }
    gameObject().surviveSceneLoads();
}

void CashBundlesScreen::onDestroyed() {
    SingleInstance<CashBundlesScreen>::release(*this);
}

void CashBundlesScreen::onEnabled() {
    UpdateCash();
}

// A series count outside 1 … 3 (a damaged store) starts a new series.
void CashBundlesScreen::onStarted() {
    shopui::setInteractable(_ClaimFreeBtn, !freeCoinsClaimed());
    int saved = Config::GetCountValue(Config::VideoCount);
    if (saved > kSeriesVideos) {
        engine().log().warning("CashBundlesScreen: saved VideoCount " + std::to_string(saved) +
                               " is more than a series; a new series starts");
        saved = 0;
    }
    showVideosLeft(saved == 0 ? kSeriesVideos : saved);
    // This follows the number just shown, so the label and the counter start equal: a saved 2
    // gives 2, a saved 0 gives 3.
    videosCount = saved > 0 ? saved : kSeriesVideos;
}

// The total follows the balance while the screen is shown, whoever changes it.
void CashBundlesScreen::update() {
    // A hidden screen stops here, so it does not ask for the back press either.
    if (!shown()) {
        return;
    }
    const std::string coins = std::to_string(Config::getTotalCash());
    // The label is compared first, so it is written only in frames where the balance has really
    // changed.
    if (const Text* label = _TextCoinsTotal.get(); label != nullptr && label->text != coins) {
        setText(_TextCoinsTotal, coins);
    }
    if (engine().input().takeBack()) {
        HideCashBundleScreen();
        // Opening the screen hid the promotion icons, so closing it by the back press has to bring
        // them back.
        ShowIcon();
    }
}

bool CashBundlesScreen::shown() const {
    return shopui::shown(_UIRoot);
}

void CashBundlesScreen::UpdateCash() {
    const int coins = Config::getTotalCash();
    engine().log().info("Cash : " + std::to_string(coins));
    setText(_TextCoinsTotal, std::to_string(coins));
}

void CashBundlesScreen::ShowCashBundleScreen() {
    SoundService::get().PlayBtnClickSound();
    CrossPromotionService::get().HideIcons();
    setActive(_UIRoot, true);
    drawUnderTopBar();
}

// The interface trees draw in the order of their screen layouts: this screen goes just under the top bar,
// so the strip and its coin total stay in sight over it.
void CashBundlesScreen::drawUnderTopBar() {
    const TopBarGameplay* bar = TopBarGameplay::Instance();
    const ScreenLayout* barLayout = bar != nullptr ? bar->gameObject().getComponent<ScreenLayout>() : nullptr;
    ScreenLayout* own = gameObject().getComponent<ScreenLayout>();
    // Only an order at or above the bar's is changed: with the bar at 10, an own order of 12
    // becomes 9, while 4 stays 4. Without a bar or one of the two layouts the order is left as it
    // is.
    if (barLayout != nullptr && own != nullptr && own->order >= barLayout->order) {
        own->order = barLayout->order - 1;
    }
}

// Hides the panel only. The promotion icons stay hidden until ShowIcon is called as well, as
// update does.
void CashBundlesScreen::HideCashBundleScreen() {
    SoundService::get().PlayBtnClickSound();
    setActive(_UIRoot, false);
}

// Picks the icons by two saved flags, the main menu's before item selection's. The icons are
// hidden first, so when neither flag is 1 they simply stay hidden.
void CashBundlesScreen::ShowIcon() {
    CrossPromotionService& icons = CrossPromotionService::get();
    icons.HideIcons();
    if (Config::GetIntegerKeyValue(Config::IsMainMenu, 0) == 1) {
        icons.ShowIcons(ScreeName::MainMenu);
    } else if (Config::GetIntegerKeyValue(Config::IsItemSelection, 0) == 1) {
        icons.ShowIcons(ScreeName::ItemSelection);
    }
}

// Goes by the name of the active scene, not by the saved flags ShowIcon reads. In any other scene
// it leaves the icons as they are.
void CashBundlesScreen::CheckScene() {
    if (engine().activeSceneName() == "MainMenu") {
        CrossPromotionService::get().ShowIcons(ScreeName::MainMenu);
    }
}

void CashBundlesScreen::ClaimFreeBtnClick() {
    SoundService::get().PlayBtnClickSound();
    // The claim is tested again here and not left to the button's state, so a press that still
    // gets through after the gift was taken pays nothing.
    if (!freeCoinsClaimed()) {
        addCoins(kFreeCoins);
        Config::SetIntegerKeyValue(Config::KEY_FREE_CLAIM_1000, 1);
        shopui::setInteractable(_ClaimFreeBtn, false);
        shopui::showPopup("Success", " 1000 Free Cash.!");
    }
    UpdateCash();
}

void CashBundlesScreen::WatchVideoCoinsBtnClick() {
    shopui::rewardedVideo(PlaceholderName::RewardedLocation2, [self = Handle<CashBundlesScreen>(this)] {
        // The coins are paid whether or not the screen still exists. Only the label refresh below
        // needs it.
        addCoins(kVideoCoins);
        shopui::showPopup("Success", " 1000 Coins");
        if (CashBundlesScreen* screen = self.get()) {
            screen->refreshBalances();
        }
    });
    UpdateCash();
}

void CashBundlesScreen::ThreeVideosBtnClick() {
    SoundService::get().PlayBtnClickSound();
    shopui::rewardedVideo(PlaceholderName::RewardedLocation2, [self = Handle<CashBundlesScreen>(this)] {
        // The series count lives in the screen, so without the screen this video is neither
        // counted nor paid, unlike the single video above.
        if (CashBundlesScreen* screen = self.get()) {
            screen->seriesVideoWatched();
        }
    });
    UpdateCash();
}

// Counts one video off the series. From 3 the first video leaves 2, the second leaves 1, and the
// third reaches 0, which pays kSeriesCoins and puts the count back to 3 for the next series.
void CashBundlesScreen::seriesVideoWatched() {
    videosCount = std::clamp(videosCount - 1, 0, kSeriesVideos);
    Config::SetIntegerKeyValue(Config::VideoCount, videosCount);
    // The label takes the count as read back from the store, so it shows what the next start will
    // find.
    showVideosLeft(Config::GetCountValue(Config::VideoCount));
    if (videosCount == 0) {
        videosCount = kSeriesVideos;
        addCoins(kSeriesCoins);
        shopui::showPopup("Success", " 3000 Coins");
        // Replaces the 0 saved above, so that the store and videosCount both stand at a full
        // series again.
        Config::SetIntegerKeyValue(Config::VideoCount, kSeriesVideos);
        showVideosLeft(kSeriesVideos);
    }
    refreshBalances();
}

void CashBundlesScreen::showVideosLeft(int left) {
    setText(WatchThreeVideoTxt, watchVideosText(left));
}

// After a grant the screen's own total and the top bar's show the new balance at once.
void CashBundlesScreen::refreshBalances() {
    UpdateCash();
    if (TopBarGameplay* bar = TopBarGameplay::Instance()) {
        bar->RefreshTotalCoinsTxt();
    }
}

}  // namespace fl
