#pragma once

#include <string>

#include "platform/scene/TypeInfo.h"
#include "platform/ui/Button.h"
#include "platform/ui/Text.h"
#include "platform/world/Component.h"
#include "platform/world/Handle.h"

namespace fl {

class GameObject;

// The coin screen: a free gift of coins once per install, coins for a video watched to its end, and more
// for every third. One lives for the whole run, drawn under the top bar over whatever menu is shown; the
// top bar's coin button and a purchase that lacks coins open it. Back closes it, as its close control does.
class CashBundlesScreen : public Component {
  public:
    static constexpr const char* kTypeName = "CashBundlesScreen";
    static void describe(TypeBuilder<CashBundlesScreen>& t);

    static constexpr int kFreeCoins = 1000;
    static constexpr int kVideoCoins = 1000;
    static constexpr int kSeriesCoins = 3000;
    static constexpr int kSeriesVideos = 3;

    static CashBundlesScreen* Instance();

    void onCreated() override;
    void onEnabled() override;
    void onStarted() override;
    void update() override;
    void onDestroyed() override;

    void ShowCashBundleScreen();
    void HideCashBundleScreen();
    void ShowIcon();
    void CheckScene();
    void UpdateCash();
    void ClaimFreeBtnClick();
    void WatchVideoCoinsBtnClick();
    void ThreeVideosBtnClick();

    bool shown() const;
    int videosLeft() const { return videosCount; }

  private:
    void drawUnderTopBar();
    void showVideosLeft(int left);
    void seriesVideoWatched();
    void refreshBalances();

    Handle<GameObject> _UIRoot;
    Handle<Button> _ClaimFreeBtn;
    Handle<Text> WatchThreeVideoTxt, _TextCoinsTotal;
    int videosCount = kSeriesVideos;
};

}  // namespace fl
