/*
 * Runs the talents panel, where coins buy one more level for a randomly drawn talent. Enabling the
 * panel reloads the levels, price step and combat value from the saved data, and CheckIntialInfo
 * sets the button to match. A press starts the UnlockOrUpgradeItems routine, which lights tiles,
 * takes the coins and passes the drawn index to CheckUnlockItems before the popup opens. While
 * that routine runs, rolling_ blocks another purchase; dataValid_ blocks buying altogether when
 * onCreated found the scene's lists unusable.
 */
#include "shop/TalentsManager.h"

#include <algorithm>
#include <string>

#include "core/AnalyticsService.h"
#include "core/CrossPromotionService.h"
#include "core/GameConfiguration.h"
#include "core/PopupService.h"
#include "menus/MainMenuController.h"
#include "platform/Engine.h"
#include "platform/audio/AudioSource.h"
#include "platform/input/InputSystem.h"
#include "platform/ui/RectLayout.h"
#include "platform/world/GameObject.h"
#include "shop/ShopWidgets.h"

namespace fl {

namespace {

using Config = GameConfiguration;
using shopui::setActive;
using shopui::setInteractable;
using shopui::setText;
using shopui::shown;

// A saved level outside 0 to 4 (a damaged store) counts as the nearest level there is.
int savedLevel(int talent) {
    // Without the unlocked flag a talent counts as level 0, whatever level is stored for it.
    if (!Config::IsItemUnlocked(talent)) {
        return 0;
    }
    return std::clamp(Config::GetItemLevel(talent), 0, TalentsManager::kMaxLevel);
}

// The primary pointer (the mouse's left button or a first finger) went down this frame.
bool pointerWentDown(const InputSnapshot& input) {
    if (input.mouse().button(MouseButton::Left).pressed) {
        return true;
    }
    const auto& touches = input.touches();
    return std::any_of(touches.begin(), touches.end(),
                       [](const TouchPoint& t) { return t.phase == TouchPhase::Began; });
}

std::string upgradedTimes(int count) {
    return "Upgraded  " + std::to_string(count) + "  times";
}

}  // namespace

void TalentsManager::describe(TypeBuilder<TalentsManager>& t) {
    using T = TalentsManager;
    t.field("itemsList", &T::itemsList)
        .field("upgradePrices", &T::upgradePrices)
        .field("upgradePriceText", &T::upgradePriceText)
        .field("mainCombatValue", &T::mainCombatValue)
        .field("upgradeValue", &T::upgradeValue)
        .field("_TextCoinsTotal", &T::_TextCoinsTotal)
        .field("upgradeBtn", &T::upgradeBtn)
        .field("unlockedPopup", &T::unlockedPopup)
        .field("popupTitle", &T::popupTitle)
        .field("popupMsg", &T::popupMsg)
        .field("popupItem", &T::popupItem)
        .field("popupItemCuurentValue", &T::popupItemCuurentValue)
        .field("popupItemNextValue", &T::popupItemNextValue)
        .field("popupCurrentCombatValue", &T::popupCurrentCombatValue)
        .field("popupNextCombatValue", &T::popupNextCombatValue)
        .field("popupCurrentLvl", &T::popupCurrentLvl)
        .field("popupNextLvl", &T::popupNextLvl)
        .field("popupUnlock", &T::popupUnlock)
        .field("audioSource", &T::audioSource)
        .field("audioClip", &T::audioClip)
        .method("CheckIntialInfo", &T::CheckIntialInfo)
        .method("UpdateCash", &T::UpdateCash)
        .method("UpgradeBtnClick", &T::UpgradeBtnClick)
        .method("CheckUnlockItems", &T::CheckUnlockItems)
        .method("UnlockedPopupEnable", &T::UnlockedPopupEnable)
        .method("UnlockedPopupDisable", &T::UnlockedPopupDisable)
        .method("ClosePanel", &T::ClosePanel);
}

int TalentsManager::talentLevel(int index) {
    // An index outside the talents reads as level 0 instead of running past the array.
    return index >= 0 && index < kTalents ? levels_[static_cast<std::size_t>(index)] : 0;
}

// Scene data the panel cannot sell from is refused once, with its place named; the rest of the menu works.
void TalentsManager::onCreated() {
    const std::string fault = dataFault();
    if (fault.empty()) {
        return;
    }
    dataValid_ = false;
    const SceneEntry* scene = engine().buildList().byIndex(engine().activeSceneIndex());
    const std::string file = scene != nullptr ? scene->file.filename().string() : std::string("the scene");
    engine().log().error(file + ": " + gameObject().name() + " TalentsManager." + fault +
                         "; no talent is sold");
}

// Returns the first fault as a field path with its reason, or an empty string for usable data.
// CheckUnlockItems relies on the list lengths checked here, as it indexes the level values without
// a check of its own.
std::string TalentsManager::dataFault() const {
    if (itemsList.size() != kTalents) {
        return "itemsList: " + std::to_string(kTalents) + " talents are needed, found " +
               std::to_string(itemsList.size());
    }
    // Level 0 has its own entry, so the count is one more than the highest level. Longer lists are
    // accepted.
    const std::size_t levels = kMaxLevel + 1;
    for (std::size_t i = 0; i < itemsList.size(); ++i) {
        const std::string entry = "itemsList[" + std::to_string(i) + "].";
        if (itemsList[i].itemsLvlValue.size() < levels) {
            return entry + "itemsLvlValue: levels 0 to 4 need 5 values, found " +
                   std::to_string(itemsList[i].itemsLvlValue.size());
        }
        if (itemsList[i].itemsCombatLvl.size() < levels) {
            return entry + "itemsCombatLvl: levels 0 to 4 need 5 values, found " +
                   std::to_string(itemsList[i].itemsCombatLvl.size());
        }
    }
    // An empty price list is no fault: soldOut() then holds from the start and the panel shows as
    // full.
    for (std::size_t k = 0; k < upgradePrices.size(); ++k) {
        if (upgradePrices[k] < 0) {
            return "upgradePrices[" + std::to_string(k) + "]: a price cannot be negative";
        }
    }
    return {};
}

void TalentsManager::onEnabled() {
    // Hidden for as long as the panel is enabled; onDisabled shows them again.
    CrossPromotionService::get().HideIcons();
    CheckIntialInfo();
    UpdateCash();
}

// A roulette cut short by closing the panel has charged nothing; its highlight goes with it.
void TalentsManager::onDisabled() {
    // Left set, this flag would make UpgradeBtnClick return at once and CheckIntialInfo keep the
    // button off when the panel is opened again.
    rolling_ = false;
    for (int i = 0; i < static_cast<int>(itemsList.size()); ++i) {
        setHighlight(i, false);
    }
    CrossPromotionService::get().ShowIcons(ScreeName::MainMenu);
}

void TalentsManager::update() {
    const InputSnapshot& input = engine().input().snapshot();
    // A press that closes the popup ends the frame's input here. Otherwise a Back press in the
    // same frame would find the popup already hidden and close the whole panel too.
    if (shown(unlockedPopup) && pointerWentDown(input)) {
        setActive(unlockedPopup, false);
        return;
    }
    handleKeys();
}

// Back closes the popup, then the panel; Enter or the pad's A closes the popup or buys.
void TalentsManager::handleKeys() {
    const InputSnapshot& input = engine().input().snapshot();
    const bool confirm = input.key("Return").pressed || input.gamepad().button(GamepadButton::A).pressed;
    // Back is tested first, so it wins when both keys go down in one frame.
    if (input.backPressed()) {
        if (shown(unlockedPopup)) {
            UnlockedPopupDisable();
        } else {
            ClosePanel();
        }
    } else if (confirm) {
        if (shown(unlockedPopup)) {
            // The key does not pass through the button, so the button's own state is checked to
            // hold it to the same limits.
            UnlockedPopupDisable();
        } else if (const Button* b = upgradeBtn.get(); b != nullptr && b->interactable) {
            UpgradeBtnClick();
        }
    }
}

void TalentsManager::CheckIntialInfo() {
    // price() uses this number as a vector index, so a negative saved value is raised to 0. One
    // that is too large is caught by soldOut().
    upgradePriceIndex_ = std::max(0, engine().store().getInt(Config::PriceIndexKey, 0));
    engine().log().info("Upgrade Price : " + std::to_string(upgradePriceIndex_));
    // Bounded by the list as well as by kTalents, because this also runs when the list was refused
    // for its length.
    for (int i = 0; i < static_cast<int>(itemsList.size()) && i < kTalents; ++i) {
        const ItemsList& item = itemsList[static_cast<std::size_t>(i)];
        levels_[static_cast<std::size_t>(i)] = savedLevel(i);
        if (Config::IsItemUnlocked(i)) {
            setActive(item.itemsLockedImages, false);
            setText(item.itemsUnlockedText, item.itemsUnlockedNames);
            setText(item.itemsLvlText, "Lvl " + std::to_string(savedLevel(i)));
            engine().log().info("Unlocked Items : 1");
        }
    }
    // The order matters: showPrice() reads the price list at the current step, so refused data and
    // a sold-out panel must be ruled out first.
    if (!dataValid_) {
        setText(upgradePriceText, "");
        setInteractable(upgradeBtn, false);
    } else if (soldOut()) {
        showFull();
    } else {
        // A roulette that ended without a sale, or was cut short, never leaves the button dead.
        showPrice();
        setInteractable(upgradeBtn, !rolling_);
    }
    showUpgradeCount();
    combatValue_ = engine().store().getInt(Config::CombatValueKey, 0);
    setText(mainCombatValue, std::to_string(combatValue_));
    engine().log().info("Combat Value  : " + std::to_string(combatValue_));
}

void TalentsManager::UpdateCash() {
    setText(_TextCoinsTotal, std::to_string(Config::getTotalCash()));
}

bool TalentsManager::everyTalentFull() const {
    return std::all_of(levels_.begin(), levels_.end(), [](int level) { return level >= kMaxLevel; });
}

// Every price step is bought, or no talent can gain a level any more.
bool TalentsManager::soldOut() const {
    // With three prices, step 2 is the last that can be bought; step 3 means sold out even if some
    // talent is below the top level.
    return upgradePriceIndex_ >= static_cast<int>(upgradePrices.size()) || everyTalentFull();
}

// Call it only while soldOut() is false; past the last step the index would lie outside the list.
int TalentsManager::price() const {
    return upgradePrices[static_cast<std::size_t>(upgradePriceIndex_)];
}

void TalentsManager::showPrice() {
    setText(upgradePriceText, std::to_string(price()));
}

void TalentsManager::showFull() {
    setText(upgradePriceText, kFull);
    setInteractable(upgradeBtn, false);
}

void TalentsManager::showUpgradeCount() {
    // The price step doubles as the upgrade count, since each sale moves it on by one.
    setText(upgradeValue, upgradedTimes(upgradePriceIndex_));
}

void TalentsManager::failedPopup() {
    PopupService::get().SetMessageText("Failed", kNotEnoughCoins);
}

// Decides whether a roulette may start, but takes no coins. The click sounds for a refusal as
// well, though not while a roulette is running or the data was refused.
void TalentsManager::UpgradeBtnClick() {
    if (rolling_ || !dataValid_) {
        return;
    }
    currentCash_ = Config::getTotalCash();
    if (soldOut()) {
        showFull();
    } else if (currentCash_ < price()) {
        failedPopup();
    } else {
        // Both locks are set before the routine starts, so neither the button nor a key can start
        // a second one beside it.
        setInteractable(upgradeBtn, false);
        rolling_ = true;
        startRoutine(UnlockOrUpgradeItems(), "UnlockOrUpgradeItems");
    }
    clickSound();
}

// The last draw chooses among the talents that can still gain a level; the ones before it only light tiles.
int TalentsManager::resultDraw() {
    // Drawing a position in this list gives each open talent the same chance. If only talents 1
    // and 3 are below the top level, the draw is 0 or 1 and returns 1 or 3.
    std::vector<int> open;
    for (int i = 0; i < kTalents; ++i) {
        if (levels_[static_cast<std::size_t>(i)] < kMaxLevel) {
            open.push_back(i);
        }
    }
    if (open.empty()) {
        return engine().random().range(0, kTalents);
    }
    return open[static_cast<std::size_t>(engine().random().range(0, static_cast<int>(open.size())))];
}

// Each step lights one tile, waits, clears the highlights and plays the clip. The sale follows the
// last step without another wait, so coins, level and price step change together.
Routine TalentsManager::UnlockOrUpgradeItems() {
    const int talents = static_cast<int>(itemsList.size());
    for (int step = 0; step < kRouletteDraws; ++step) {
        // The last step's draw stays in randomNumber_, which both the sale and the popup read
        // after the loop.
        randomNumber_ = step + 1 < kRouletteDraws ? engine().random().range(0, talents) : resultDraw();
        setHighlight(randomNumber_, true);
        co_await waitSeconds(kRouletteStepSeconds);
        for (int i = 0; i < talents; ++i) {
            setHighlight(i, false);
        }
        if (AudioSource* source = audioSource.get()) {
            source->playOneShot(audioClip);
        }
    }
    // Cleared ahead of the coin check, so a refused sale also leaves the panel ready for another
    // try.
    rolling_ = false;
    // The coins are read afresh, because the total may have changed during the waits since the
    // press.
    currentCash_ = Config::getTotalCash();
    if (currentCash_ < price()) {
        failedPopup();
        setInteractable(upgradeBtn, true);
        co_return;
    }
    currentCash_ -= price();
    Config::setTotalCash(currentCash_);
    UpdateCash();
    CheckUnlockItems(randomNumber_);
    // Moved on only after the charge; any earlier, price() would give the next step's price. With
    // prices 100 and 200 at step 0, this sale takes 100 and the button then shows 200.
    ++upgradePriceIndex_;
    engine().store().setInt(Config::PriceIndexKey, upgradePriceIndex_);
    // Tested with the new step and level, so buying the last price or filling the last talent
    // closes the sale at once.
    if (!soldOut()) {
        showPrice();
        showUpgradeCount();
        setInteractable(upgradeBtn, true);
    } else {
        showFull();
    }
    UnlockedPopupEnable();
}

// Raises one talent by a level, saves it and refreshes its tile and the popup's labels. It takes
// no coins; the caller has already charged for it.
void TalentsManager::CheckUnlockItems(int index) {
    if (index < 0 || index >= kTalents || index >= static_cast<int>(itemsList.size())) {
        return;
    }
    const ItemsList& item = itemsList[static_cast<std::size_t>(index)];
    int level = levels_[static_cast<std::size_t>(index)];
    // A full talent is left alone, which also keeps the reads below in range: from level 3 the
    // raised level is 4, the last of the five entries.
    if (level >= kMaxLevel) {
        return;
    }
    const auto at = [](const std::vector<int>& values, int k) { return values[static_cast<std::size_t>(k)]; };
    // The current values must be read before the level goes up and the next ones after it: from
    // level 1, these come from entry 1 and the later ones from entry 2.
    setText(popupItemCuurentValue, "+ " + std::to_string(at(item.itemsLvlValue, level)) + "%");
    setText(popupCurrentCombatValue, std::to_string(at(item.itemsCombatLvl, level)));
    combatValue_ = engine().store().getInt(Config::CombatValueKey, 0) + at(item.itemsCombatLvl, level);
    engine().store().setInt(Config::CombatValueKey, combatValue_);
    setText(mainCombatValue, std::to_string(combatValue_));
    ++level;
    levels_[static_cast<std::size_t>(index)] = level;
    setText(popupNextCombatValue, std::to_string(at(item.itemsCombatLvl, level)));
    setText(popupCurrentLvl, std::to_string(level));
    setText(popupItemNextValue, std::to_string(at(item.itemsLvlValue, level)));
    setText(popupNextLvl, std::to_string(level + 1));
    // The unlocked flag is saved along with the level, because savedLevel() ignores a level whose
    // flag is not set.
    Config::SetIntegerKeyValue(Config::itemUnlockedKey(index), 1);
    Config::SetIntegerKeyValue(Config::itemLevelKey(index), level);
    setText(item.itemsLvlText, "Lvl " + std::to_string(level));
    setActive(item.itemsLockedImages, false);
    setText(item.itemsUnlockedText, item.itemsUnlockedNames);
    AnalyticsService::get().LogEvent("Talents_" + std::to_string(index) + " _level_" + std::to_string(level) +
                                     "_unlocked");
}

// Shows the talent held in randomNumber_, so a draw must come first; an index outside the list
// opens nothing.
void TalentsManager::UnlockedPopupEnable() {
    if (randomNumber_ < 0 || randomNumber_ >= static_cast<int>(itemsList.size())) {
        return;
    }
    const ItemsList& item = itemsList[static_cast<std::size_t>(randomNumber_)];
    if (Image* picture = popupUnlock.get()) {
        picture->picture = item.itemsUnlockedSprite;
        // The fixed square size is applied only where the picture has a layout; without one the
        // picture still changes.
        if (RectLayout* place = picture->gameObject().getComponent<RectLayout>()) {
            place->size = {kPopupPictureSize, kPopupPictureSize};
        }
    }
    setText(popupTitle, item.itemsUnlockedNames);
    setText(popupMsg, item.itemsUnlockedMsg);
    setText(popupItem, item.itemsPopupName);
    setActive(unlockedPopup, true);
}

void TalentsManager::UnlockedPopupDisable() {
    setActive(unlockedPopup, false);
}

void TalentsManager::ClosePanel() {
    clickSound();
    gameObject().setActive(false);
}

// An index outside the list is ignored, so callers need no check of their own.
void TalentsManager::setHighlight(int index, bool on) {
    if (index >= 0 && index < static_cast<int>(itemsList.size())) {
        setActive(itemsList[static_cast<std::size_t>(index)].highlightImages, on);
    }
}

// The main menu plays the sound; with no menu the click is silent.
void TalentsManager::clickSound() {
    if (MainMenuController* menu = MainMenuController::instance()) {
        menu->OnButtonClickSound();
    }
}

}  // namespace fl
