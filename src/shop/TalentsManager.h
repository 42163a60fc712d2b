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
#include "shop/ItemsList.h"

namespace fl {

class AudioSource;
class GameObject;

// The talents panel of the main menu: one price and one upgrade button; each purchase runs a short
// roulette over the six talent tiles and the tile it stops on gains a level (0 locked, up to 4). Levels,
// the number of upgrades bought and the combat value they add up to are saved; the mission reads the
// levels when it starts.
class TalentsManager : public Component {
  public:
    static constexpr const char* kTypeName = "TalentsManager";
    static void describe(TypeBuilder<TalentsManager>& t);

    static constexpr int kTalents = 6;
    static constexpr int kMaxLevel = 4;
    static constexpr int kRouletteDraws = 19;
    static constexpr double kRouletteStepSeconds = 0.1;
    static constexpr float kPopupPictureSize = 345.0f;
    static constexpr const char* kFull = "Full";
    static constexpr const char* kNotEnoughCoins = "You have Not Enough Coins for Upgarde";

    // Class-wide mirrors of the saved state, refreshed whenever a panel fills itself.
    static int upgradePriceIndex() { return upgradePriceIndex_; }
    static int combatValue() { return combatValue_; }
    static int talentLevel(int index);

    void onCreated() override;
    void onEnabled() override;
    void onDisabled() override;
    void update() override;

    void CheckIntialInfo();
    void UpdateCash();
    void UpgradeBtnClick();
    void CheckUnlockItems(int index);
    void UnlockedPopupEnable();
    void UnlockedPopupDisable();
    // Leaves the panel for the menu under it.
    void ClosePanel();

    // The talent the roulette rests on, or chose last.
    int randomNumber() const { return randomNumber_; }
    bool rolling() const { return rolling_; }

  private:
    Routine UnlockOrUpgradeItems();
    std::string dataFault() const;
    bool everyTalentFull() const;
    bool soldOut() const;
    int price() const;
    int resultDraw();
    void showPrice();
    void showFull();
    void showUpgradeCount();
    void failedPopup();
    void setHighlight(int index, bool shown);
    void handleKeys();
    void clickSound();

    std::vector<ItemsList> itemsList;
    std::vector<int> upgradePrices;
    Handle<Text> upgradePriceText, mainCombatValue, upgradeValue, _TextCoinsTotal;
    Handle<Button> upgradeBtn;
    Handle<GameObject> unlockedPopup;
    Handle<Text> popupTitle, popupMsg, popupItem, popupItemCuurentValue, popupItemNextValue,
        popupCurrentCombatValue, popupNextCombatValue, popupCurrentLvl, popupNextLvl;
    Handle<Image> popupUnlock;
    Handle<AudioSource> audioSource;
    std::string audioClip;

    int randomNumber_ = 0;
    int currentCash_ = 0;
    bool rolling_ = false;
    bool dataValid_ = true;

    static inline int upgradePriceIndex_ = 0;
    static inline int combatValue_ = 0;
    static inline std::array<int, kTalents> levels_{};
};

}  // namespace fl
