/*
 * Sells grenades and medkits one unit at a time and shows whichever of the two is current. The
 * arrows go through show, which records the index that BuyItem later charges for.
 * GameConfiguration holds the real stocks and coins; totalGernade and totalMedic are copies read
 * at start and brought up to date by a purchase here. Back and Next work through the main menu
 * controller, which can be absent.
 */
#include "shop/GernadeMedicSelection.h"

#include <climits>
#include <string>

#include "core/GameConfiguration.h"
#include "core/MissionEvents.h"
#include "menus/MainMenuController.h"
#include "menus/TopBarGameplay.h"
#include "platform/Engine.h"
#include "platform/input/InputSystem.h"
#include "platform/world/GameObject.h"
#include "shop/CashBundlesScreen.h"
#include "shop/ShopWidgets.h"

namespace fl {

namespace {

using Config = GameConfiguration;
using shopui::setActive;
using shopui::setText;

// These are the values of currentItemIndex, whose default of 0 makes the grenade current before
// show first runs. Code that tests for kGrenade treats any other index as the medkit.
constexpr int kGrenade = 0;
constexpr int kMedkit = 1;

// A stock label sits inside an object shown only with its item.
void showParentOf(const Handle<Text>& label, bool shown) {
    const Text* text = label.get();
    // A label that is unset or has no parent is skipped.
    if (Transform* parent = text != nullptr ? text->transform().parent() : nullptr) {
        parent->gameObject().setActive(shown);
    }
}

}  // namespace

void GernadeMedicSelection::describe(TypeBuilder<GernadeMedicSelection>& t) {
    using G = GernadeMedicSelection;
    t.field("gernadeModel", &G::gernadeModel)
        .field("medicKitModel", &G::medicKitModel)
        .field("gernadeSpecs", &G::gernadeSpecs)
        .field("medicKitSpecs", &G::medicKitSpecs)
        .field("rightArrow", &G::rightArrow)
        .field("leftArrow", &G::leftArrow)
        .field("gernadePrice", &G::gernadePrice)
        .field("medicKitPrice", &G::medicKitPrice)
        .field("medicDescriptionString", &G::medicDescriptionString)
        .field("gernadeDescriptionString", &G::gernadeDescriptionString)
        .field("itemPriceText", &G::itemPriceText)
        .field("descriptionText", &G::descriptionText)
        .field("totalGernadeText", &G::totalGernadeText)
        .field("totalMedicKitsText", &G::totalMedicKitsText)
        .field("_TextCoinsTotal", &G::_TextCoinsTotal)
        .method("RightArrow", &G::RightArrow)
        .method("LeftArrow", &G::LeftArrow)
        .method("BuyItem", &G::BuyItem)
        .method("Back", &G::Back)
        .method("Next", &G::Next)
        .method("Initialization", &G::Initialization)
        .method("UpdateCash", &G::UpdateCash);
}

void GernadeMedicSelection::onCreated() {
    for (const auto& [name, price] :
         {std::pair{"grenade", gernadePrice}, std::pair{"medkit", medicKitPrice}}) {
        // A negative price is only reported here; BuyItem tests it again at each press and refuses
        // the sale. A price of 0 passes both tests and the item is free.
        if (price < 0) {
            engine().log().warning(std::string("GernadeMedicSelection: the ") + name + " price " +
                                   std::to_string(price) + " is below 0; it is not for sale");
        }
    }
}

void GernadeMedicSelection::onEnabled() {
    // The coin label is not part of the per-frame refresh in update, so it is brought up to date
    // whenever the panel is shown.
    UpdateCash();
}

void GernadeMedicSelection::onStarted() {
    // Both copies are read before Initialization, because show writes them into the stock labels.
    totalGernade = Config::GetCountValue(Config::KEY_GRENADE);
    totalMedic = Config::GetCountValue(Config::KEY_MEDIKIT);
    Initialization();
}

// The stocks always show what is saved, whoever changed it.
void GernadeMedicSelection::update() {
    // These reads repeat every frame and ask for the quiet fault mode, unlike the single reads in
    // onStarted and BuyItem.
    setText(totalGernadeText,
            std::to_string(Config::GetCountValue(Config::KEY_GRENADE, Config::Faults::Quietly)));
    setText(totalMedicKitsText,
            std::to_string(Config::GetCountValue(Config::KEY_MEDIKIT, Config::Faults::Quietly)));
    handleKeys();
}

// Left and right (a pad's d-pad or shoulders) switch the item, space or a pad's X buys one, Enter or A goes
// on to the mission, back returns to the weapon shop.
void GernadeMedicSelection::handleKeys() {
    const CashBundlesScreen* coins = CashBundlesScreen::Instance();
    // Under the loading panel or the coin screen no key acts, and takeBack is not called either,
    // so a back press is not used up here.
    if (loading() || (coins != nullptr && coins->shown())) {
        return;
    }
    const InputSnapshot& input = engine().input().snapshot();
    const GamepadState& pad = input.gamepad();
    // One action at most runs per frame, in this order: back pressed together with space leaves
    // without buying.
    if (engine().input().takeBack()) {
        Back();
    } else if (input.key("Right").pressed || pad.button(GamepadButton::DpadRight).pressed ||
               pad.button(GamepadButton::RightShoulder).pressed) {
        RightArrow();
    } else if (input.key("Left").pressed || pad.button(GamepadButton::DpadLeft).pressed ||
               pad.button(GamepadButton::LeftShoulder).pressed) {
        LeftArrow();
    } else if (input.key("Space").pressed || pad.button(GamepadButton::X).pressed) {
        BuyItem();
    } else if (input.key("Return").pressed || pad.button(GamepadButton::A).pressed) {
        Next();
    }
}

void GernadeMedicSelection::Initialization() {
    show(kGrenade);
}

void GernadeMedicSelection::LeftArrow() {
    show(kGrenade);
}

void GernadeMedicSelection::RightArrow() {
    show(kMedkit);
}

// Switches everything that depends on the item together, so the picture, price and stock always
// belong to the index BuyItem uses. There is no wrapping: the grenade offers only the right arrow
// and the medkit only the left, and a repeated key just shows the same item again.
void GernadeMedicSelection::show(int index) {
    const bool grenade = index == kGrenade;
    setActive(medicKitModel, !grenade);
    setActive(gernadeModel, grenade);
    setActive(gernadeSpecs, grenade);
    setActive(medicKitSpecs, !grenade);
    setText(itemPriceText, std::to_string(item(index).price));
    setText(descriptionText, grenade ? gernadeDescriptionString : medicDescriptionString);
    showStocks();
    showParentOf(totalGernadeText, grenade);
    showParentOf(totalMedicKitsText, !grenade);
    setActive(leftArrow, !grenade);
    setActive(rightArrow, grenade);
    currentItemIndex = index;
}

void GernadeMedicSelection::showStocks() {
    setText(totalGernadeText, std::to_string(totalGernade));
    setText(totalMedicKitsText, std::to_string(totalMedic));
}

// Pairs the saved count's key with its price. Item holds the key by reference, so the key must be
// a string object that outlives it.
GernadeMedicSelection::Item GernadeMedicSelection::item(int index) const {
    if (index == kGrenade) {
        return {Config::KEY_GRENADE, gernadePrice};
    }
    return {Config::KEY_MEDIKIT, medicKitPrice};
}

// One unit per press: the saved stock goes up by one and the price comes off the coins. Too few coins open
// the coin screen in the menu and do nothing in a mission.
void GernadeMedicSelection::BuyItem() {
    const int cash = Config::getTotalCash();
    const Item bought = item(currentItemIndex);
    // The negative price is refused first, since it would pass the cash test below and add coins.
    // With 500 coins, a price of 100 and 3 saved, the last branch saves 4 and leaves 400.
    if (bought.price < 0) {
        engine().log().warning("GernadeMedicSelection: not for sale at a price below 0");
    } else if (bought.price > cash) {
        if (MainMenuController* menu = MainMenuController::instance()) {
            menu->OpenStore();
        }
    } else if (const int saved = Config::GetCountValue(bought.key); saved == INT_MAX) {
        // Adding one to INT_MAX would overflow, which is undefined for a signed int, so a full
        // stock is refused before any coins are taken.
        engine().log().warning("GernadeMedicSelection: the stock of " + bought.key + " is full");
    } else {
        // The new count builds on the saved value just read, not on the member copy, which may be
        // older. The copy is then set to the same number before showStocks writes it out.
        Config::SetIntegerKeyValue(bought.key, saved + 1);
        Config::setTotalCash(cash - bought.price);
        (currentItemIndex == kGrenade ? totalGernade : totalMedic) = saved + 1;
        showStocks();
    }
    UpdateCash();
}

void GernadeMedicSelection::UpdateCash() {
    setText(_TextCoinsTotal, std::to_string(Config::getTotalCash()));
}

// Closes the panel. Only the weapon panel's return depends on a menu; the normal time scale and
// the HUD event follow in a mission too.
void GernadeMedicSelection::Back() {
    if (MainMenuController* menu = MainMenuController::instance()) {
        setActive(menu->ItemSelectionPanel, true);
    }
    gameObject().setActive(false);
    engine().time().setTimeScale(1.0f);
    MissionEvents::get().playerHudRestored();
}

bool GernadeMedicSelection::loading() const {
    // Having no menu counts as not loading, so the keys keep working in a mission.
    const MainMenuController* menu = MainMenuController::instance();
    return menu != nullptr && shopui::shown(menu->LoadingScreenObj);
}

// The panel stays under the loading panel, so a mission that cannot load leaves the player here. The strip
// goes with the menus; its exit button is left as it is, since nothing shows it again.
void GernadeMedicSelection::Next() {
    MainMenuController* menu = MainMenuController::instance();
    // A second press during loading is ignored, so the loading screen is not started twice.
    if (menu == nullptr || loading()) {
        return;
    }
    menu->ShowLoadingScreen();
    if (TopBarGameplay* bar = TopBarGameplay::Instance()) {
        bar->HideTopBar();
    }
}

}  // namespace fl
