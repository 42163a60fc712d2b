#pragma once

#include <string>
#include <vector>

#include "platform/scene/TypeInfo.h"
#include "platform/ui/Button.h"
#include "platform/ui/Image.h"
#include "platform/ui/ScrollView.h"
#include "platform/ui/Text.h"
#include "platform/world/Component.h"
#include "platform/world/Handle.h"
#include "shop/Reward.h"

namespace fl {

class DailyRewards;
class DailyRewardUI;

// The daily-reward window: one tile per day, the claim on the tile of the day that can be claimed, the
// prize panel, and the time left until the next prize. It sits beside DailyRewards on an object that
// stays active, so the clock runs on while the window (`canvas`) is closed; the main menu opens it.
class DailyRewardsInterface : public Component {
  public:
    static constexpr const char* kTypeName = "DailyRewardsInterface";
    static void describe(TypeBuilder<DailyRewardsInterface>& t);

    static constexpr const char* kClaimNow = "You can claim your reward!";

    void onCreated() override;
    void update() override;

    void UpdateUI();
    void SnapToReward();
    void CheckTimeDifference();
    void OnClaimPrize(int day);
    void OnInitialize(bool error, const std::string& message);
    // The available tile's press: claims, then shows every tile as it now stands.
    void ClaimReward();
    void CloseRewardPanel();
    void CloseWindow();
    void AdvanceDay();
    void AdvanceHour();
    void ResetRewards();
    void ReloadScene();

    bool readyToClaimNow() const { return readyToClaim; }
    // "05:12:09": hours (all of them, past a day too), minutes and seconds of a span of ticks.
    static std::string countdownText(std::int64_t ticks);

  private:
    std::vector<DailyRewardUI*> tiles() const;
    void createTiles();
    void bindButtons();
    void bindTile(DailyRewardUI& tile);
    void takeBack();

    std::vector<Reward> NewRewards;
    std::vector<Handle<GameObject>> dailyRewardPrefab;
    Handle<GameObject> canvas, panelReward, dailyRewardsGroup, panelDebug;
    Handle<Text> textReward, RewardPanelText, textTimeDue;
    Handle<Image> imageReward;
    Handle<Button> buttonCloseReward, buttonClaim, buttonClose, buttonCloseWindow;
    Handle<Button> buttonAdvanceDay, buttonAdvanceHour, buttonReset, buttonReloadScene;
    Handle<ScrollView> scrollRect;
    bool isDebug = false;
    bool readyToClaim = false;

    Handle<DailyRewards> rewards_;
    std::vector<bool> tileBound_;
};

}  // namespace fl
