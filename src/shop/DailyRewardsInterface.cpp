/*
 * Shows the daily rewards and passes presses on to the DailyRewards component on the same object.
 * At creation it hands over the prize list, subscribes to claims and to the start notice, and
 * fills the tiles; the first drawing follows when DailyRewards reports its start. Each frame moves
 * the rewards' clock on, and then either renews the countdown or, once it has run out, redraws the
 * tiles. The flag readyToClaim holds the countdown back while a prize waits. UpdateUI has the
 * rewards checked again before it draws, so the tiles follow the current state.
 */
#include "shop/DailyRewardsInterface.h"

#include <algorithm>
#include <cstdio>

#include "core/CrossPromotionService.h"
#include "platform/Engine.h"
#include "platform/input/InputSystem.h"
#include "platform/ui/RectLayout.h"
#include "platform/world/GameObject.h"
#include "shop/DailyRewardUI.h"
#include "shop/DailyRewards.h"
#include "shop/ShopWidgets.h"

namespace fl {

namespace {

using shopui::setActive;
using shopui::setText;
using shopui::shown;

// Puts each value in place of the first marker found, and a pattern without "{1}" just leaves b
// out. "You got {0} {1}!" with "500" and "Coins" becomes "You got 500 Coins!".
std::string formatted(const char* pattern, const std::string& a, const std::string& b = {}) {
    std::string out = pattern;
    const auto put = [&out](const std::string& marker, const std::string& value) {
        if (const auto at = out.find(marker); at != std::string::npos) {
            out.replace(at, marker.size(), value);
        }
    };
    put("{0}", a);
    put("{1}", b);
    return out;
}

// A missing object or layout counts as width 0, so callers need no check of their own.
float layoutWidth(const GameObject* object) {
    const RectLayout* layout = object != nullptr ? object->getComponent<RectLayout>() : nullptr;
    return layout != nullptr ? layout->size.x : 0.0f;
}

}  // namespace

void DailyRewardsInterface::describe(TypeBuilder<DailyRewardsInterface>& t) {
    using D = DailyRewardsInterface;
    // The button listeners below name their methods by these strings, so a method renamed here has
    // to be renamed in bindButtons or bindTile too.
    t.field("NewRewards", &D::NewRewards)
        .field("dailyRewardPrefab", &D::dailyRewardPrefab)
        .field("canvas", &D::canvas)
        .field("panelReward", &D::panelReward)
        .field("textReward", &D::textReward)
        .field("imageReward", &D::imageReward)
        .field("RewardPanelText", &D::RewardPanelText)
        .field("buttonCloseReward", &D::buttonCloseReward)
        .field("buttonClaim", &D::buttonClaim)
        .field("buttonClose", &D::buttonClose)
        .field("buttonCloseWindow", &D::buttonCloseWindow)
        .field("textTimeDue", &D::textTimeDue)
        .field("dailyRewardsGroup", &D::dailyRewardsGroup)
        .field("scrollRect", &D::scrollRect)
        .field("isDebug", &D::isDebug)
        .field("panelDebug", &D::panelDebug)
        .field("buttonAdvanceDay", &D::buttonAdvanceDay)
        .field("buttonAdvanceHour", &D::buttonAdvanceHour)
        .field("buttonReset", &D::buttonReset)
        .field("buttonReloadScene", &D::buttonReloadScene)
        .method("UpdateUI", &D::UpdateUI)
        .method("SnapToReward", &D::SnapToReward)
        .method("CheckTimeDifference", &D::CheckTimeDifference)
        .method("OnClaimPrize", &D::OnClaimPrize)
        .method("ClaimReward", &D::ClaimReward)
        .method("CloseRewardPanel", &D::CloseRewardPanel)
        .method("CloseWindow", &D::CloseWindow)
        .method("AdvanceDay", &D::AdvanceDay)
        .method("AdvanceHour", &D::AdvanceHour)
        .method("ResetRewards", &D::ResetRewards)
        .method("ReloadScene", &D::ReloadScene);
}

// Before DailyRewards starts: it tells the window when it has read its clock and checked the rewards.
void DailyRewardsInterface::onCreated() {
    setActive(canvas, false);
    rewards_ = Handle<DailyRewards>(gameObject().getComponent<DailyRewards>());
    DailyRewards* rewards = rewards_.get();
    if (rewards == nullptr) {
        engine().log().error("DailyRewardsInterface: no DailyRewards beside it; the window stays closed");
        return;
    }
    // The prizes have to be set before createTiles, which takes the number of days and each day's
    // prize from DailyRewards.
    rewards->setRewards(NewRewards);
    // The listeners are stored in DailyRewards and may be called after this window is gone, so
    // they hold a Handle and test it instead of keeping a bare pointer.
    const Handle<DailyRewardsInterface> self(this);
    rewards->subscribeClaim([self](int day) {
        if (DailyRewardsInterface* window = self.get()) {
            window->OnClaimPrize(day);
        }
    });
    rewards->subscribeInitialize([self](bool error, const std::string& message) {
        if (DailyRewardsInterface* window = self.get()) {
            window->OnInitialize(error, message);
        }
    });
    createTiles();
    bindButtons();
}

void DailyRewardsInterface::createTiles() {
    const DailyRewards* rewards = rewards_.get();
    // The smaller of the two counts is used: 7 tiles with 5 prizes fill days 1 to 5. This also
    // keeps GetReward within its list, so its result can be dereferenced below without a check.
    const int count = std::min(static_cast<int>(dailyRewardPrefab.size()), rewards->rewardCount());
    for (int day = 1; day <= count; ++day) {
        const GameObject* tileObject = dailyRewardPrefab[static_cast<std::size_t>(day - 1)].get();
        if (DailyRewardUI* tile =
                tileObject != nullptr ? tileObject->getComponent<DailyRewardUI>() : nullptr) {
            tile->setDay(day, *rewards->GetReward(day));
            tile->Initialize();
        }
    }
    // One flag for each tile slot, telling bindTile whether that tile's button already has its
    // listener.
    tileBound_.assign(dailyRewardPrefab.size(), false);
}

void DailyRewardsInterface::bindButtons() {
    const auto bind = [this](const Handle<Button>& button, const char* method) {
        if (Button* b = button.get()) {
            b->onClick.addListener({Handle<GameObject>(&gameObject()), kTypeName, method, {}});
        }
    };
    bind(buttonCloseReward, "CloseRewardPanel");
    bind(buttonClose, "CloseWindow");
    bind(buttonCloseWindow, "CloseWindow");
    // The separate claim button is hidden, because claims come from the button of the day's own
    // tile.
    if (const Button* claim = buttonClaim.get()) {
        claim->gameObject().setActive(false);
    }
    setActive(panelDebug, isDebug);
    // Outside debug mode these buttons get no listener at all, besides their panel being hidden.
    if (isDebug) {
        bind(buttonAdvanceDay, "AdvanceDay");
        bind(buttonAdvanceHour, "AdvanceHour");
        bind(buttonReset, "ResetRewards");
        bind(buttonReloadScene, "ReloadScene");
    }
}

// Slots without an object or a DailyRewardUI are left out, so a position in the result may not
// match the day. Callers have to ask the tile for its dayNumber.
std::vector<DailyRewardUI*> DailyRewardsInterface::tiles() const {
    const DailyRewards* rewards = rewards_.get();
    const std::size_t count = rewards == nullptr ? 0
                                                 : std::min(dailyRewardPrefab.size(),
                                                            static_cast<std::size_t>(rewards->rewardCount()));
    std::vector<DailyRewardUI*> out;
    for (std::size_t i = 0; i < count; ++i) {
        const GameObject* tileObject = dailyRewardPrefab[i].get();
        if (DailyRewardUI* tile =
                tileObject != nullptr ? tileObject->getComponent<DailyRewardUI>() : nullptr) {
            out.push_back(tile);
        }
    }
    return out;
}

void DailyRewardsInterface::update() {
    DailyRewards* rewards = rewards_.get();
    if (rewards == nullptr) {
        return;
    }
    // The clock moves on before the countdown is worked out, and it does so while the window is
    // hidden too. Unscaled time keeps it running at its normal rate when the game is slowed or
    // paused by its time scale.
    rewards->TickTime(engine().time().unscaledDeltaTime());
    CheckTimeDifference();
    if (GameObject* group = dailyRewardsGroup.get()) {
        // Only x is kept, so the strip of tiles can move sideways but not up, down or in depth.
        group->transform().setLocalPosition({group->transform().localPosition().x, 0.0f, 0.0f});
    }
    if (shown(canvas)) {
        takeBack();
    }
}

// Back closes the prize panel first, then the window.
void DailyRewardsInterface::takeBack() {
    if (!engine().input().takeBack()) {
        return;
    }
    if (shown(panelReward)) {
        CloseRewardPanel();
    } else {
        CloseWindow();
    }
}

void DailyRewardsInterface::CheckTimeDifference() {
    const DailyRewards* rewards = rewards_.get();
    // While a prize waits, the countdown must not write over the claim text that UpdateUI has set.
    if (readyToClaim || rewards == nullptr) {
        return;
    }
    const std::int64_t left = rewards->GetTimeDifference();
    // When the time runs out, the tiles are redrawn for the new prize and the window is closed,
    // even if it was open.
    if (left <= 0) {
        readyToClaim = true;
        UpdateUI();
        SnapToReward();
        setActive(canvas, false);
        return;
    }
    setText(textTimeDue, formatted("Come back in {0} for your next reward", countdownText(left)));
}

// Hours are not split into days: 90061 seconds read "25:01:01". Parts of a second are dropped, and
// a negative time reads "00:00:00".
std::string DailyRewardsInterface::countdownText(std::int64_t ticks) {
    const std::int64_t seconds = std::max<std::int64_t>(ticks, 0) / LocalDateTime::kTicksPerSecond;
    char text[32];
    std::snprintf(text, sizeof text, "%02lld:%02lld:%02lld", static_cast<long long>(seconds / 3600),
                  static_cast<long long>(seconds / 60 % 60), static_cast<long long>(seconds % 60));
    return text;
}

void DailyRewardsInterface::OnInitialize(bool error, const std::string&) {
    // On an error nothing is drawn, and the window stays closed as onCreated left it.
    if (error) {
        return;
    }
    UpdateUI();
    setActive(canvas, false);
    SnapToReward();
    // Writes the first countdown when no prize is waiting. If UpdateUI has just found one, this
    // returns at once.
    CheckTimeDifference();
}

void DailyRewardsInterface::UpdateUI() {
    DailyRewards* rewards = rewards_.get();
    if (rewards == nullptr) {
        return;
    }
    // The tiles are drawn from availableReward and lastReward, so both have to be brought up to
    // date first.
    rewards->CheckRewards();
    bool available = false;
    for (DailyRewardUI* tile : tiles()) {
        const int day = tile->dayNumber();
        // With day 3 claimed last and day 4 available, tiles 1 to 3 show as claimed, 4 can be
        // pressed and 5 onward are faded. With nothing available, 4 is faded as well.
        if (day == rewards->availableReward()) {
            tile->setState(DailyRewardState::UNCLAIMED_AVAILABLE);
            bindTile(*tile);
            available = true;
        } else if (day > rewards->lastReward()) {
            tile->setState(DailyRewardState::UNCLAIMED_UNAVAILABLE);
        } else {
            tile->setState(DailyRewardState::CLAIMED);
        }
        tile->Refresh();
    }
    if (const Button* close = buttonClose.get()) {
        // This close button appears only when there is nothing to claim. The other one,
        // buttonCloseWindow, is not touched here.
        close->gameObject().setActive(!available);
    }
    if (available) {
        SnapToReward();
        setText(textTimeDue, kClaimNow);
    }
    // Follows the tiles and not the clock: it is set only if a tile was found for the available
    // day.
    readyToClaim = available;
}

void DailyRewardsInterface::bindTile(DailyRewardUI& tile) {
    const std::size_t index = static_cast<std::size_t>(tile.dayNumber() - 1);
    // UpdateUI comes here on each redraw while a prize waits. Without the flag every redraw would
    // add a listener, and one press would then call ClaimReward several times. A day of 0 turns
    // into a huge index and is stopped by the size test.
    if (index >= tileBound_.size() || tileBound_[index]) {
        return;
    }
    if (Button* button = tile.gameObject().getComponent<Button>()) {
        button->onClick.addListener({Handle<GameObject>(&gameObject()), kTypeName, "ClaimReward", {}});
        tileBound_[index] = true;
    }
}

// The press carries no day; DailyRewards claims whichever day it holds as available. OnClaimPrize
// is called back from inside ClaimPrize, so the prize panel is already filled when the tiles are
// redrawn.
void DailyRewardsInterface::ClaimReward() {
    if (DailyRewards* rewards = rewards_.get()) {
        rewards->ClaimPrize();
    }
    readyToClaim = false;
    UpdateUI();
}

// Runs before the prize is saved or granted, so it only shows the prize and should not count on
// the new balance.
void DailyRewardsInterface::OnClaimPrize(int day) {
    const DailyRewards* rewards = rewards_.get();
    const Reward* prize = rewards != nullptr ? rewards->GetReward(day) : nullptr;
    if (prize == nullptr) {
        return;
    }
    setActive(panelReward, true);
    if (Image* image = imageReward.get()) {
        image->picture = prize->sprite;
    }
    // As on the tile, an amount below 1 is left out and the unit stands alone.
    if (prize->reward < 1) {
        const std::string words = formatted("Congratulation !  You got {0}!", prize->unit);
        setText(textReward, words);
        setText(RewardPanelText, words);
    } else {
        const std::string amount = std::to_string(prize->reward);
        setText(textReward, formatted("You got {0} {1}!", amount, prize->unit));
        setText(RewardPanelText, formatted("Congratulation !  You got {0} {1}!", amount, prize->unit));
    }
}

// The tile of the day after the last one claimed, as far as the strip goes.
void DailyRewardsInterface::SnapToReward() {
    const DailyRewards* rewards = rewards_.get();
    ScrollView* view = scrollRect.get();
    const GameObject* group = dailyRewardsGroup.get();
    // A strip without children ends here, which also keeps the division below from dividing by
    // zero.
    if (rewards == nullptr || view == nullptr || group == nullptr || group->transform().childCount() == 0) {
        return;
    }
    const int lastIndex = static_cast<int>(group->transform().childCount()) - 1;
    int target = rewards->lastReward();
    if (target > lastIndex) {
        ++target;
    }
    // lastReward counts from 1 and the index from 0, so the last claimed day is already the index
    // of the next tile: 3 means the tile of day 4. After the last day it is held at the last tile.
    target = std::clamp(target, 0, lastIndex);
    const float position = static_cast<float>(target) / static_cast<float>(lastIndex + 1);
    // The room is how far the strip sticks out of the view, or 0 when it fits. With 7 tiles,
    // target 3, a strip of 1400 and a view of 700, the offset becomes -3/7 of 700, which is -300.
    const float room = std::max(0.0f, layoutWidth(group) - layoutWidth(&view->gameObject()));
    view->contentOffset.x = -position * room;
}

void DailyRewardsInterface::CloseRewardPanel() {
    setActive(panelReward, false);
}

// Also brings back the main menu's promotion icons, which closing only the prize panel does not
// do.
void DailyRewardsInterface::CloseWindow() {
    setActive(canvas, false);
    CrossPromotionService::get().ShowIcons(ScreeName::MainMenu);
}

// After a fresh claim, one press makes the next day's prize available. A second press without a
// claim reaches two days and starts the cycle over at day 1.
void DailyRewardsInterface::AdvanceDay() {
    if (DailyRewards* rewards = rewards_.get()) {
        rewards->addDebugHours(24);
    }
    UpdateUI();
}

// Shortens the countdown by an hour, since the shift counts as time passed there too.
void DailyRewardsInterface::AdvanceHour() {
    if (DailyRewards* rewards = rewards_.get()) {
        rewards->addDebugHours(1);
    }
    UpdateUI();
}

void DailyRewardsInterface::ResetRewards() {
    if (DailyRewards* rewards = rewards_.get()) {
        rewards->Reset();
    }
    readyToClaim = false;
}

void DailyRewardsInterface::ReloadScene() {
    engine().loadScene(engine().activeSceneIndex());
}

}  // namespace fl
