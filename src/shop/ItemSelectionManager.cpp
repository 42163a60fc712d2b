/*
 * Lets the player browse, buy and select weapons. Tile changes go through NewGunSelectON, which
 * sets counter_ and pendingGun_, has InitItem redraw the tile and starts the bar animations. A
 * purchase saves coins and ownership and redraws, while the choice itself is saved only by
 * OnSelectBtnClick. Tiles, table entries, highlights and status labels are matched by position,
 * and tiles() is the range that tiles and table share.
 */
#include "shop/ItemSelectionManager.h"

#include <charconv>
#include <memory>
#include <string>

#include "core/AdvertService.h"
#include "core/AnalyticsService.h"
#include "core/CrossPromotionService.h"
#include "core/GameConfiguration.h"
#include "core/ServiceSlot.h"
#include "menus/MainMenuController.h"
#include "platform/Engine.h"
#include "platform/audio/AudioSource.h"
#include "platform/input/InputSystem.h"
#include "platform/world/GameObject.h"
#include "shop/CashBundlesScreen.h"
#include "shop/ShopWidgets.h"

namespace fl {

namespace {

using Config = GameConfiguration;
using shopui::setActive;
using shopui::setText;
using shopui::shown;

// Gives null for an index outside the list, so a scene list shorter than the tiles just leaves
// that piece out. The pointer leads into the vector and is good only while the vector is not
// resized.
template <class T>
const T* at(const std::vector<T>& list, int index) {
    return index >= 0 && index < static_cast<int>(list.size()) ? &list[static_cast<std::size_t>(index)]
                                                               : nullptr;
}

// The shortest text that reads back as the same number: 50 is "50", 62.5 is "62.5".
std::string plainNumber(float value) {
    char buffer[32];
    // to_chars adds no terminating zero, so the string is cut at the returned end. The shortest
    // form of any float fits in 32 characters, so no error needs handling.
    const auto result = std::to_chars(buffer, buffer + sizeof buffer, value);
    return std::string(buffer, result.ptr);
}

Handle<ItemSelectionManager>& liveShop() {
    static Handle<ItemSelectionManager> shop;
    return shop;
}

}  // namespace

void ItemSelectionManager::describe(TypeBuilder<ItemSelectionManager>& t) {
    using M = ItemSelectionManager;
    t.field("weaponsData", &M::weaponsData)
        .field("itemsList", &M::itemsList)
        .field("selectedIndicator", &M::selectedIndicator)
        .field("Guns", &M::Guns)
        .field("tileStatus", &M::tileStatus)
        .field("cashTxt", &M::cashTxt)
        .field("itemNameTxt", &M::itemNameTxt)
        .field("itemPriceTxt", &M::itemPriceTxt)
        .field("selectBtn", &M::selectBtn)
        .field("purchaseBtn", &M::purchaseBtn)
        .field("backBtn", &M::backBtn)
        .field("SorryPanel", &M::SorryPanel)
        .field("sorryText", &M::sorryText)
        .field("itemViewCamera", &M::itemViewCamera)
        .field("RewardPanel2", &M::RewardPanel2)
        .field("UnlockedSOund", &M::UnlockedSOund)
        .field("gunMedicSelectionPanel", &M::gunMedicSelectionPanel)
        .field("damageBar", &M::damageBar)
        .field("accuracyBar", &M::accuracyBar)
        .field("aimBar", &M::aimBar)
        .field("scopeBar", &M::scopeBar)
        .field("rangeBar", &M::rangeBar)
        .field("damageText", &M::damageText)
        .field("accuracyText", &M::accuracyText)
        .field("aimText", &M::aimText)
        .field("scopeText", &M::scopeText)
        .field("rangeText", &M::rangeText)
        .field("selectedGun", &M::selectedGun)
        .method("NewGunSelectON", &M::NewGunSelectON)
        .method("SetGunNumbersAccordingToBrak", &M::SetGunNumbersAccordingToBrak)
        .method("OnNextItemClick", &M::OnNextItemClick)
        .method("OnPrevItemClick", &M::OnPrevItemClick)
        .method("OnPurchaseBtnClick", &M::OnPurchaseBtnClick)
        .method("OnSelectBtnClick", &M::OnSelectBtnClick)
        .method("OnBackBtnCLick", &M::OnBackBtnCLick)
        .method("OnWatchVideoBtnClick2", &M::OnWatchVideoBtnClick2)
        .method("ShowSorryPanel", &M::ShowSorryPanel)
        .method("CloseSorryPanel", &M::CloseSorryPanel)
        .method("AwardPanelFalse2", &M::AwardPanelFalse2);
}

ItemSelectionManager* ItemSelectionManager::instance() {
    return liveShop().get();
}

void ItemSelectionManager::onCreated() {
    // The newest shop takes the slot, even from one that is still alive.
    liveShop() = Handle<ItemSelectionManager>(this);
    table_ = WeaponsData::load(engine(), weaponsData);
    // An empty table gives no warning here; tiles() is then 0, the arrows do nothing and
    // NewGunSelectON refuses every number.
    if (static_cast<int>(itemsList.size()) != table_.size() && !table_.empty()) {
        engine().log().warning("ItemSelectionManager: " + std::to_string(itemsList.size()) + " tiles for " +
                               std::to_string(table_.size()) +
                               " weapons; the shop shows the tiles both have");
    }
    // Bound here only: a scene binding as well would select twice.
    if (Button* select = selectBtn.get()) {
        select->onClick.addListener({Handle<GameObject>(&gameObject()), kTypeName, "OnSelectBtnClick", {}});
    }
}

void ItemSelectionManager::onDestroyed() {
    // An older shop destroyed after a newer one was created must not clear the newer one's entry.
    if (liveShop().get() == this) {
        liveShop().reset();
    }
}

void ItemSelectionManager::onEnabled() {
    // onDisabled turned the camera off, so each showing has to turn it on again.
    setActive(itemViewCamera, true);
    CrossPromotionService::get().HideIcons();
    hideMenuPanels();
    showCash();
}

// The model's camera has nothing to show once the panel is gone, however it was left.
void ItemSelectionManager::onDisabled() {
    setActive(itemViewCamera, false);
}

// The interface is drawn over every camera: the menu's panels under the shop would cover its model view.
void ItemSelectionManager::hideMenuPanels() {
    const MainMenuController* menu = MainMenuController::instance();
    if (menu == nullptr) {
        return;
    }
    for (const Handle<GameObject>& panel :
         {menu->MainMenuPanel, menu->modeSelectionPanel, menu->LevelSelectionPanel}) {
        setActive(panel, false);
    }
}

void ItemSelectionManager::onStarted() {
    // The order matters. InitItem reads saved ownership, so the weapons the table marks as bought
    // are saved first. The start tile is selected last, to replace what InitializeValues drew.
    SetWeaponsByDefault();
    InitializeValues();
    NewGunSelectON(startTile());
}

// With 10 tiles and 8 weapons this is 8. An index from 0 up to this count is valid in both lists,
// which is why the loops use table entries without a null test.
int ItemSelectionManager::tiles() const {
    return std::min(static_cast<int>(itemsList.size()), table_.size());
}

// The tile of the weapon chosen last, while it is still owned; else the scene's first tile.
int ItemSelectionManager::startTile() const {
    // The saved value is a tile's itemIndex, not its position. With item numbers 3, 5 and 7 and 5
    // saved, tile 1 is returned if it is owned. The fallback selectedGun is not checked here;
    // NewGunSelectON refuses it when it is out of range.
    const int chosen = Config::GetIntegerKeyValue(Config::SelectedItemKey, 0);
    for (int i = 0; i < tiles(); ++i) {
        if (itemsList[static_cast<std::size_t>(i)].itemIndex == chosen && table_.isOwned(i)) {
            return i;
        }
    }
    return selectedGun;
}

void ItemSelectionManager::SetWeaponsByDefault() {
    // The saved gun goes back to the first weapon's number at each start. SelectedItemKey is left
    // alone, so startTile can still find the last chosen tile.
    Config::SetIntegerKeyValue(Config::SelectedGunKey, WeaponsData::weaponNumber(0));
    for (int i = 0; i < table_.size(); ++i) {
        if (table_.entry(i)->isBought) {
            table_.saveOwned(i);
        }
    }
}

void ItemSelectionManager::InitializeValues() {
    for (const auto& indicator : selectedIndicator) {
        setActive(indicator, false);
    }
    for (int i = 0; i < tiles(); ++i) {
        setText(itemsList[static_cast<std::size_t>(i)].itemName, table_.entry(i)->weaponName);
    }
    InitItem();
    // Guns follows selectedGun and is not changed by browsing; the model that changes with the
    // tile is its itemObject.
    for (const auto& gun : Guns) {
        setActive(gun, false);
    }
    if (const Handle<GameObject>* gun = at(Guns, selectedGun)) {
        setActive(*gun, true);
    }
    if (const Handle<GameObject>* indicator = at(selectedIndicator, selectedGun)) {
        setActive(*indicator, true);
    }
    // InitItem has just written the name of the tile at counter_; this puts selectedGun's name in
    // its place until the start tile is selected.
    if (const Weapons* weapon = table_.entry(selectedGun)) {
        setText(itemNameTxt, weapon->weaponName);
    }
}

void ItemSelectionManager::NewGunSelectON(int num) {
    // Refused before any state changes, so the current tile and the pending gun stay as they were.
    if (num < 0 || num >= tiles()) {
        engine().log().warning("ItemSelectionManager: there is no weapon tile " + std::to_string(num));
        return;
    }
    counter_ = num;
    // SetGunNumbersAccordingToBrak writes the same member, so when a press calls both, the later
    // call decides which gun number select saves.
    pendingGun_ = WeaponsData::weaponNumber(num);
    playBtnSound();
    for (const auto& indicator : selectedIndicator) {
        setActive(indicator, false);
    }
    if (const Handle<GameObject>* indicator = at(selectedIndicator, num)) {
        setActive(*indicator, true);
    }
    // InitItem draws the tile at counter_, so it has to come after the assignment above. The range
    // check at the top makes the table entry below valid.
    InitItem();
    showBars(*table_.entry(num));
}

// The tile's weapon number waits for the select button: pressing a tile chooses nothing yet.
void ItemSelectionManager::SetGunNumbersAccordingToBrak(int num) {
    pendingGun_ = num;
}

// Hides every model but the current tile's and fills in that tile's name and price. The cash and
// the status labels are refreshed after the loop, so they are updated even when there are no
// tiles.
void ItemSelectionManager::InitItem() {
    for (int i = 0; i < tiles(); ++i) {
        const ItemAttributes& tile = itemsList[static_cast<std::size_t>(i)];
        if (i != counter_) {
            setActive(tile.itemObject, false);
            continue;
        }
        const Weapons& weapon = *table_.entry(i);
        setText(itemNameTxt, weapon.weaponName);
        setText(itemPriceTxt, std::to_string(weapon.priceCoins));
        setActive(tile.itemObject, true);
        // Saved ownership shows one of the two buttons and hides the other. handleKeys makes the
        // same test for Enter, so the key and the visible button must keep agreeing.
        const bool owned = IsWeaponBought();
        if (Button* select = selectBtn.get()) {
            select->gameObject().setActive(owned);
        }
        if (Button* purchase = purchaseBtn.get()) {
            purchase->gameObject().setActive(!owned);
        }
    }
    showCash();
    showTileStatus();
}

void ItemSelectionManager::showTileStatus() {
    // The status list may be shorter than the tiles; tiles beyond its end get no status text.
    for (int i = 0; i < tiles() && i < static_cast<int>(tileStatus.size()); ++i) {
        setText(tileStatus[static_cast<std::size_t>(i)],
                table_.isSavedOwned(i) ? "OWNED" : std::to_string(table_.entry(i)->priceCoins));
    }
}

bool ItemSelectionManager::IsWeaponBought() const {
    return table_.isSavedOwned(counter_);
}

// The arrows show the next tile whole: its model, price, bars and highlight.
void ItemSelectionManager::OnNextItemClick() {
    if (tiles() > 0) {
        // Browsing wraps around: with 5 tiles, tile 4 is followed by tile 0. The test for tiles
        // keeps an empty shop from asking for a tile that does not exist.
        NewGunSelectON(counter_ + 1 < tiles() ? counter_ + 1 : 0);
    }
}

void ItemSelectionManager::OnPrevItemClick() {
    if (tiles() > 0) {
        // From tile 0 this goes to the last one, tile 4 of 5.
        NewGunSelectON(counter_ > 0 ? counter_ - 1 : tiles() - 1);
    }
}

void ItemSelectionManager::OnPurchaseBtnClick() {
    playBtnSound();
    const Weapons* weapon = table_.entry(counter_);
    // An owned weapon is never charged again (a second click, a key held on the button).
    if (weapon == nullptr || counter_ >= tiles() || IsWeaponBought()) {
        return;
    }
    const int cash = Config::getTotalCash();
    // An exact amount is enough: 500 coins buy a weapon priced at 500 and leave 0.
    if (weapon->priceCoins > cash) {
        // Coins can be earned on the coin screen; without one the player is told why nothing was bought.
        if (CashBundlesScreen* coins = CashBundlesScreen::Instance()) {
            coins->ShowCashBundleScreen();
        } else {
            showSorry(kNotEnoughCoins);
        }
        return;
    }
    // The event counts weapons from 1, so buying tile 0 logs "weapon-1-purchased".
    AnalyticsService::get().LogEvent("weapon-" + std::to_string(counter_ + 1) + "-purchased");
    // Coins and ownership are both saved before InitItem, which reads them back for the cash
    // label, the "OWNED" status and the change from purchase to select button.
    Config::setTotalCash(cash - weapon->priceCoins);
    table_.saveOwned(counter_);
    purchasedAt_ = engine().time().realTime();
    InitItem();
    PlayGunUnclockSound();
}

void ItemSelectionManager::OnSelectBtnClick() {
    // The second click of a double click on the purchase button lands on the select button shown in its
    // place.
    if (purchasedAt_ >= 0.0 && engine().time().realTime() - purchasedAt_ < kDoubleClickSeconds) {
        return;
    }
    // For a tile that is not owned nothing is saved and the former choice stands, but the steps
    // below still run.
    if (counter_ < tiles() && IsWeaponBought()) {
        const ItemAttributes& tile = itemsList[static_cast<std::size_t>(counter_)];
        // Two numbers are saved: the item number comes from the scene's tile, the gun number from
        // the last tile press.
        Config::SetIntegerKeyValue(Config::SelectedItemKey, tile.itemIndex);
        Config::SetIntegerKeyValue(Config::SelectedGunKey, pendingGun_);
        engine().log().info("Item Selected : " + table_.entry(counter_)->weaponName);
    }
    // When the shop stays active under the loading panel onDisabled does not run, so the camera is
    // turned off here.
    setActive(itemViewCamera, false);
    if (MainMenuController* menu = MainMenuController::instance()) {
        menu->OnButtonClickSound();
        // Without a panel after this one the mission itself comes next, and the shop stays under the
        // loading panel: a mission that cannot load leaves the player here rather than on an empty menu.
        if (gunMedicSelectionPanel) {
            setActive(gunMedicSelectionPanel, true);
            setActive(menu->ItemSelectionPanel, false);
        } else {
            menu->ShowLoadingScreen();
        }
    }
    AdvertService::get().ShowInterstitial(PlaceholderName::ItemSelectNext);
    CrossPromotionService::get().HideIcons();
}

void ItemSelectionManager::OnBackBtnCLick() {
    MainMenuController* menu = MainMenuController::instance();
    if (menu == nullptr) {
        return;
    }
    menu->OnButtonClickSound();
    setActive(menu->ItemSelectionPanel, false);
    // Going back, the menu's backdrop comes back under the panel shown next; going on, the next panel
    // takes the place of all of them.
    setActive(menu->MainMenuPanel, true);
    CrossPromotionService::get().HideIcons();
    Config::SetIntegerKeyValue(Config::IsMainMenu, 0);
    Config::SetIntegerKeyValue(Config::IsItemSelection, 1);
    if (Config::GetModeNumber() != 0) {
        setActive(menu->modeSelectionPanel, true);
    } else {
        menu->ShowLevelSelection(true);
    }
}

void ItemSelectionManager::OnWatchVideoBtnClick2() {
    // The slot is asked directly because its pointer can be null; the player is then told there is
    // no video.
    AdvertService* ads = ServiceSlot<AdvertService>::get();
    if (ads == nullptr) {
        showSorry(kNoVideo);
        return;
    }
    // Paid once, from the total at the press, even when the shop is gone by the time the video ends.
    const int cash = Config::getTotalCash();
    // Copies of the callback share this one flag, so a second completion finds it false and pays
    // nothing. A plain bool captured by value would be separate in each copy.
    auto pending = std::make_shared<bool>(true);
    ads->ShowRewardedVideo(PlaceholderName::ItemSelectionRewarded,
                           [self = Handle<ItemSelectionManager>(this), cash, pending](std::string_view result,
                                                                                      std::string_view) {
                               // A result other than completion leaves the flag true, so a
                               // completion reported after it is still paid.
                               if (!*pending || result != kRewardComplete) {
                                   return;
                               }
                               *pending = false;
                               Config::setTotalCash(cash + kVideoCoins);
                               // The coins are saved by now; a shop that no longer exists only
                               // misses the panel and the new cash label.
                               if (ItemSelectionManager* shop = self.get()) {
                                   shop->onRewardedVideo();
                               }
                           });
}

void ItemSelectionManager::onRewardedVideo() {
    engine().log().info("test0 : Rewarded Video Successful");
    showCash();
    setActive(RewardPanel2, true);
    // The method is called by name, so renaming it means changing this string as well as its entry
    // in describe.
    invoke("AwardPanelFalse2", kRewardPanelSeconds);
}

void ItemSelectionManager::AwardPanelFalse2() {
    setActive(RewardPanel2, false);
    setActive(itemViewCamera, true);
}

// The model camera is off while the notice is up, and CloseSorryPanel turns it on again; the two
// methods must stay a pair.
void ItemSelectionManager::ShowSorryPanel() {
    setActive(itemViewCamera, false);
    setActive(SorryPanel, true);
}

void ItemSelectionManager::CloseSorryPanel() {
    playBtnSound();
    setActive(SorryPanel, false);
    setActive(itemViewCamera, true);
}

void ItemSelectionManager::showSorry(const char* message) {
    setText(sorryText, message);
    ShowSorryPanel();
}

void ItemSelectionManager::showCash() {
    setText(cashTxt, std::to_string(Config::getTotalCash()));
}

void ItemSelectionManager::showBars(const Weapons& weapon) {
    SetBarValue(Damage, weapon.damageValue);
    SetBarValue(Aim, weapon.aimValue);
    SetBarValue(Accuracy, weapon.accuracyValue);
    SetBarValue(Scope, weapon.scopeValue);
    SetBarValue(Range, weapon.rangeValue);
}

void ItemSelectionManager::SetBarValue(Bar bar, float value) {
    // The bar value indexes both arrays and barRoutines_, so their order must follow the Bar
    // values, and a new bar needs its place in each.
    const std::array<Handle<Image>, kBars> bars{damageBar, aimBar, accuracyBar, scopeBar, rangeBar};
    const std::array<Handle<Text>, kBars> texts{damageText, aimText, accuracyText, scopeText, rangeText};
    RoutineHandle& running = barRoutines_[bar];
    // The earlier animation is stopped first; with quick browsing two routines would otherwise
    // write different fills to the same bar.
    if (running) {
        stopRoutine(running);
    }
    setText(texts[bar], plainNumber(value) + " %");
    // A value of 62.5 reads "62.5 %" and gives the animation a target of 0.625.
    running = startRoutine(animateBar(bars[bar], value / 100.0f));
}

// The fill climbs by one step a frame until it passes the target; counted apart from the picture, whose
// fill stops at 1, so a full bar ends too.
Routine ItemSelectionManager::animateBar(Handle<Image> bar, float target) {
    float fill = 0.0f;
    if (Image* image = bar.get()) {
        image->setFillAmount(fill);
    }
    co_await endOfFrame();
    // The climb ends with the first step beyond the target, so the bar can stop up to one kBarStep
    // too high. A target of 0 still takes one step.
    while (fill <= target) {
        fill += kBarStep;
        // The handle is asked again each frame, because the image may be destroyed between two
        // frames; the count then runs to its end without it.
        if (Image* image = bar.get()) {
            image->setFillAmount(fill);
        }
        co_await endOfFrame();
    }
}

void ItemSelectionManager::playBtnSound() {
    if (MainMenuController* menu = MainMenuController::instance()) {
        menu->OnButtonClickSound();
    }
}

void ItemSelectionManager::PlayGunUnclockSound() {
    // A setting never saved reads as 0, so the sound plays only once the setting has been saved as
    // 1.
    if (Config::GetIntegerKeyValue(Config::SoundKey, 0) != 1) {
        return;
    }
    if (AudioSource* source = UnlockedSOund.get()) {
        source->play();
    }
}

void ItemSelectionManager::update() {
    handleKeys();
}

// Back leaves the notice, then the shop; the arrows and the pad's pad browse; Enter or A takes the button
// shown for the current weapon.
void ItemSelectionManager::handleKeys() {
    // The coin screen over the shop takes its keys first.
    if (const CashBundlesScreen* coins = CashBundlesScreen::Instance(); coins != nullptr && coins->shown()) {
        return;
    }
    const InputSnapshot& input = engine().input().snapshot();
    const GamepadState& pad = input.gamepad();
    // Back is taken only after the coin screen test, so a press made while that screen is up is
    // not used up by the shop.
    if (engine().input().takeBack()) {
        if (shown(SorryPanel)) {
            CloseSorryPanel();
        } else {
            OnBackBtnCLick();
        }
        return;
    }
    if (shown(SorryPanel)) {
        if (input.key("Return").pressed || pad.button(GamepadButton::A).pressed) {
            CloseSorryPanel();
        }
        // Leaving here keeps browsing and buying blocked under the notice, and stops the Enter
        // that closes it from also pressing purchase in the same frame.
        return;
    }
    if (input.key("Right").pressed || pad.button(GamepadButton::DpadRight).pressed ||
        pad.button(GamepadButton::RightShoulder).pressed) {
        OnNextItemClick();
    } else if (input.key("Left").pressed || pad.button(GamepadButton::DpadLeft).pressed ||
               pad.button(GamepadButton::LeftShoulder).pressed) {
        OnPrevItemClick();
    } else if (input.key("Return").pressed || pad.button(GamepadButton::A).pressed) {
        if (IsWeaponBought()) {
            OnSelectBtnClick();
        } else {
            OnPurchaseBtnClick();
        }
    }
}

}  // namespace fl
