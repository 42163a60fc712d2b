#pragma once

#include <array>
#include <string>
#include <vector>

#include "platform/scene/TypeInfo.h"
#include "platform/time/Routine.h"
#include "platform/ui/Button.h"
#include "platform/ui/Image.h"
#include "platform/ui/Text.h"
#include "platform/world/Component.h"
#include "platform/world/Handle.h"
#include "shop/ItemAttributes.h"
#include "shop/WeaponsData.h"

namespace fl {

class AudioSource;
class GameObject;

// The weapon shop of the main menu: the weapons of the table as tiles, the current one's model, price
// and five stat bars; buying with coins, choosing the weapon for the next mission, and 100 coins for a
// watched rewarded video.
class ItemSelectionManager : public Component {
  public:
    static constexpr const char* kTypeName = "ItemSelectionManager";
    static void describe(TypeBuilder<ItemSelectionManager>& t);

    static constexpr float kBarStep = 0.03f;
    static constexpr int kVideoCoins = 100;
    static constexpr float kRewardPanelSeconds = 2.5f;
    static constexpr double kDoubleClickSeconds = 0.35;
    static constexpr const char* kRewardComplete = "incentivized_result_complete";
    static constexpr const char* kNoVideo = "Rewarded video not available, Try again later.";
    static constexpr const char* kNotEnoughCoins = "Not enough coins for this weapon yet";

    // The live shop, if one was created.
    static ItemSelectionManager* instance();

    void onCreated() override;
    void onEnabled() override;
    void onStarted() override;
    void onDisabled() override;
    void onDestroyed() override;
    void update() override;

    void NewGunSelectON(int num);
    void SetGunNumbersAccordingToBrak(int num);
    void OnNextItemClick();
    void OnPrevItemClick();
    void OnPurchaseBtnClick();
    void OnSelectBtnClick();
    void OnBackBtnCLick();
    void OnWatchVideoBtnClick2();
    void ShowSorryPanel();
    void CloseSorryPanel();
    void AwardPanelFalse2();

    void InitItem();
    bool IsWeaponBought() const;
    void SetWeaponsByDefault();
    void InitializeValues();

    // The current tile.
    int current() const { return counter_; }
    const WeaponsData& weapons() const { return table_; }

  private:
    enum Bar { Damage, Aim, Accuracy, Scope, Range, kBars };

    int tiles() const;
    int startTile() const;
    void showCash();
    void showTileStatus();
    void hideMenuPanels();
    void showBars(const Weapons& weapon);
    void SetBarValue(Bar bar, float value);
    Routine animateBar(Handle<Image> bar, float target);
    void onRewardedVideo();
    void showSorry(const char* message);
    void playBtnSound();
    void PlayGunUnclockSound();
    void handleKeys();

    std::string weaponsData;
    std::vector<ItemAttributes> itemsList;
    std::vector<Handle<GameObject>> selectedIndicator;
    std::vector<Handle<GameObject>> Guns;
    // Per tile: "OWNED", or the price of a weapon not bought yet.
    std::vector<Handle<Text>> tileStatus;
    Handle<Text> cashTxt, itemNameTxt, itemPriceTxt;
    Handle<Button> selectBtn, purchaseBtn, backBtn;
    Handle<GameObject> SorryPanel, itemViewCamera, RewardPanel2, gunMedicSelectionPanel;
    Handle<Text> sorryText;
    Handle<AudioSource> UnlockedSOund;
    Handle<Image> damageBar, accuracyBar, aimBar, scopeBar, rangeBar;
    Handle<Text> damageText, accuracyText, aimText, scopeText, rangeText;
    int selectedGun = 0;

    WeaponsData table_;
    int counter_ = 1;
    // The weapon number "Selected_Gun" takes when the current tile's weapon is selected.
    int pendingGun_ = 1;
    double purchasedAt_ = -1.0;
    std::array<RoutineHandle, kBars> barRoutines_{};
};

}  // namespace fl
