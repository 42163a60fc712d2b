#pragma once

#include <optional>
#include <string>
#include <string_view>

#include "core/AdvertService.h"

#include "platform/scene/TypeInfo.h"
#include "platform/ui/Text.h"
#include "platform/world/Component.h"
#include "platform/world/Handle.h"

namespace fl {

class GameObject;

// The strip at the top of the menus: the coin total with its coin button, a video for coins, settings, more
// games and exit with its dialog. One
// lives for the whole run; a copy made by a later scene removes its own object. The coin label follows
// every change of the saved total, whoever makes it.
class TopBarGameplay : public Component {
  public:
    static constexpr const char* kTypeName = "TopBarGameplay";
    static void describe(TypeBuilder<TopBarGameplay>& t);

    static TopBarGameplay* Instance();

    static constexpr int kVideoCoins = 100;
    static constexpr const char* kNoVideoMessage = "Rewarded video not available, Try again later.";
    static constexpr std::string_view kRewardComplete = "incentivized_result_complete";

    void onCreated() override;
    void onEnabled() override;
    void lateUpdate() override;
    void onDestroyed() override;

    void ShowTopBar();
    void HideTopBar();
    // Kept for callers: the exit button, once hidden, stays hidden for the run.
    void ShowExitBtn();
    void HideExitBtn();
    void RefreshTotalCoinsTxt();
    void OpenSettingPanel();
    void OpenMainMenu();
    void OpenMoreGames();
    void CashPlusBtnClick();
    // The strip's video button: 100 coins on top of the total when a video is watched to its end.
    void RewardedVideoCoins();
    void ExitBtnClick();
    void OnExitYes();
    void OnExitNO();

    bool shown() const;
    bool exitDialogShown() const;

  private:
    Handle<Text> _TextCoinsTOtal;
    std::string _MoreGamesLink;
    std::string _sceneName = "MainMenu";
    Handle<GameObject> _UIRoot, _ExitPanel, _ExitBtn;
    std::optional<int> shownCoins_;
    RewardedCallback videoCallback_;
    bool videoPending_ = false;
};

}  // namespace fl
