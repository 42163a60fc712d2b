/*
 * Runs a panel that shows one squad member at a time, sells members for coins and saves which one
 * is equipped. `counter` is the member on display and `selectedMember` the equipped one; browsing
 * through SelectTeamMember moves only the first, OnSelectBtnClick the second. Ownership is read
 * from the saved flag under the member's name, and being equipped from whether the member's mark
 * is active. InitItem derives the two buttons from both, so flags and marks have to be written
 * before it is called. Meanwhile fixedUpdate moves the stat bars towards the values of the member
 * on display.
 */
#include "shop/TeamSelection.h"

#include <algorithm>
#include <set>
#include <string>

#include "core/AnalyticsService.h"
#include "core/CrossPromotionService.h"
#include "core/GameConfiguration.h"
#include "core/SoundService.h"
#include "menus/TopBarGameplay.h"
#include "platform/Engine.h"
#include "platform/world/GameObject.h"

namespace fl {

namespace {

// An empty handle is skipped, so a member may lack a picture, a mark or an indicator without
// stopping the panel.
void setActive(const Handle<GameObject>& object, bool active) {
    if (GameObject* o = object.get()) {
        o->setActive(active);
    }
}

void setText(const Handle<Text>& label, const std::string& words) {
    if (Text* t = label.get()) {
        t->text = words;
    }
}

// Each call covers a twentieth of the remaining gap, so the bar slows as it nears the target. From
// 0 towards 0.8 it goes to 0.04, then to 0.078.
void glide(const Handle<Image>& bar, float target) {
    if (Image* image = bar.get()) {
        image->setFillAmount(image->fillAmount + (target - image->fillAmount) * TeamSelection::kBarGlide);
    }
}

}  // namespace

// The button listeners in onCreated name their methods by these same strings, so a method renamed
// here has to be renamed there too.
void TeamSelection::describe(TypeBuilder<TeamSelection>& t) {
    using T = TeamSelection;
    t.field("itemsList", &T::itemsList)
        .field("_TextCoinsTotal", &T::_TextCoinsTotal)
        .field("memberName", &T::memberName)
        .field("memberPrice", &T::memberPrice)
        .field("healthFiller", &T::healthFiller)
        .field("damageFiller", &T::damageFiller)
        .field("fireRateFiller", &T::fireRateFiller)
        .field("accuracyFiller", &T::accuracyFiller)
        .field("selectedIndicator", &T::selectedIndicator)
        .field("selectBtn", &T::selectBtn)
        .field("purchaseBtn", &T::purchaseBtn)
        .method("SelectTeamMember", &T::SelectTeamMember)
        .method("OnSelectBtnClick", &T::OnSelectBtnClick)
        .method("OnPurchaseBtnClick", &T::OnPurchaseBtnClick)
        .method("InitItem", &T::InitItem)
        .method("UpdateCash", &T::UpdateCash)
        .method("OnBackBtnClick", &T::OnBackBtnClick);
}

// Bound here, once for the panel's life, so a press runs once however often the panel opened.
void TeamSelection::onCreated() {
    // usable() answers false for every index until this has filled `usable_`.
    checkMembers();
    const auto bind = [this](const Handle<Button>& button, const char* method) {
        if (Button* b = button.get()) {
            b->onClick.addListener({Handle<GameObject>(&gameObject()), kTypeName, method, {}});
        }
    };
    bind(selectBtn, "OnSelectBtnClick");
    bind(purchaseBtn, "OnPurchaseBtnClick");
}

// Gives each member a verdict at the same index in `usable_`. Members that share a name would
// share one ownership flag, so the first keeps the name and each later one is ruled out. A name
// that is one of the game's own keys is ruled out because buying that member would write 1 over
// the other value.
void TeamSelection::checkMembers() {
    usable_.assign(itemsList.size(), true);
    std::set<std::string> names;
    bool freeMember = false;
    for (std::size_t i = 0; i < itemsList.size(); ++i) {
        const std::string& name = itemsList[i].memberName;
        std::string fault;
        if (name.empty()) {
            fault = "has no name";
        } else if (!names.insert(name).second) {
            fault = "has the name of another member, \"" + name + "\"";
        } else if (GameConfiguration::IsGameKey(name)) {
            fault = "has the name of a saved value, \"" + name + "\"";
        }
        freeMember = freeMember || name == kFreeMember;
        if (!fault.empty()) {
            usable_[i] = false;
            engine().log().warning("TeamSelection: squad member " + std::to_string(i) + " " + fault +
                                   "; it can be neither bought nor chosen");
        }
    }
    if (!freeMember) {
        engine().log().warning(std::string("TeamSelection: no squad member is named ") + kFreeMember +
                               ", so none is owned from the start");
    }
}

bool TeamSelection::usable(int index) const {
    return index >= 0 && index < static_cast<int>(usable_.size()) && usable_[static_cast<std::size_t>(index)];
}

// Only a flag of exactly 1 counts as owned, and a member ruled out by checkMembers never does,
// whatever is saved under its name.
bool TeamSelection::owned(int index) const {
    return usable(index) && GameConfiguration::GetIntegerKeyValue(
                                itemsList[static_cast<std::size_t>(index)].memberName, 0) == 1;
}

// The mark's own active state is the record here, not `selectedMember`. markEquipped therefore has
// to run before anything that asks, and a member with no mark set never counts as equipped.
bool TeamSelection::equipped(int index) const {
    if (index < 0 || index >= static_cast<int>(itemsList.size())) {
        return false;
    }
    const GameObject* mark = itemsList[static_cast<std::size_t>(index)].equippedImage.get();
    return mark != nullptr && mark->activeSelf();
}

// A saved index no member has any more falls back to the first member.
int TeamSelection::savedMember() const {
    const int saved = GameConfiguration::GetTeamMember();
    if (saved >= 0 && saved < static_cast<int>(itemsList.size())) {
        return saved;
    }
    engine().log().warning("TeamSelection: the saved squad member " + std::to_string(saved) +
                           " does not exist; member 0 is equipped");
    return 0;
}

void TeamSelection::onEnabled() {
    UpdateCash();
    CrossPromotionService::get().HideIcons();
    for (std::size_t i = 0; i < itemsList.size(); ++i) {
        setActive(i < selectedIndicator.size() ? selectedIndicator[i] : Handle<GameObject>{}, false);
        setActive(itemsList[i].teamMembers, false);
    }
    // Written at every opening, ahead of InitItem, so that the free member already reads as owned
    // when the buttons are chosen.
    GameConfiguration::SetIntegerKeyValue(kFreeMember, 1);
    selectedMember = savedMember();
    // Besides having nothing to show, an empty list would give the clamp below an upper bound of
    // -1, under its lower bound, which std::clamp does not allow.
    if (itemsList.empty()) {
        return;
    }
    // The member on display is kept from the last opening and only pulled back into range: with
    // four members, a `counter` of 7 becomes 3.
    counter = std::clamp(counter, 0, static_cast<int>(itemsList.size()) - 1);
    setActive(itemsList[static_cast<std::size_t>(counter)].teamMembers, true);
    if (Button* select = selectBtn.get()) {
        select->gameObject().setActive(false);
    }
    setText(memberName, itemsList[static_cast<std::size_t>(counter)].memberName);
    markEquipped(selectedMember);
    InitItem();
}

void TeamSelection::onDisabled() {
    CrossPromotionService::get().ShowIcons(ScreeName::MainMenu);
}

// All marks are cleared first, so at most one stays lit; an index outside the list leaves none
// lit.
void TeamSelection::markEquipped(int index) {
    for (const ItemsList& member : itemsList) {
        setActive(member.equippedImage, false);
    }
    if (index >= 0 && index < static_cast<int>(itemsList.size())) {
        setActive(itemsList[static_cast<std::size_t>(index)].equippedImage, true);
    }
}

// Shows the member at `counter` and chooses its buttons. An owned member offers selection unless
// it is already equipped; one not owned offers purchase if its name is usable, and otherwise
// neither button appears. Indicators of the other members are left as they are, which is why
// SelectTeamMember calls showOnly first.
void TeamSelection::InitItem() {
    const auto show = [](const Handle<Button>& button, bool shown) {
        if (Button* b = button.get()) {
            b->gameObject().setActive(shown);
        }
    };
    for (std::size_t i = 0; i < itemsList.size(); ++i) {
        engine().log().info("Counter Value " + std::to_string(counter));
        const ItemsList& member = itemsList[i];
        if (static_cast<int>(i) != counter) {
            setActive(member.teamMembers, false);
            continue;
        }
        engine().log().info("this is Initial Method");
        setActive(member.teamMembers, true);
        setText(memberName, member.memberName);
        setText(memberPrice, std::to_string(member.memberPrice));
        // There may be fewer indicators than members; the surplus members get an empty handle,
        // which setActive ignores.
        setActive(i < selectedIndicator.size() ? selectedIndicator[i] : Handle<GameObject>{}, true);
        const int index = static_cast<int>(i);
        if (owned(index)) {
            show(selectBtn, !equipped(index));
            show(purchaseBtn, false);
        } else {
            show(purchaseBtn, usable(index));
            show(selectBtn, false);
        }
    }
}

void TeamSelection::showOnly(int index) {
    for (std::size_t i = 0; i < itemsList.size(); ++i) {
        const bool shown = static_cast<int>(i) == index;
        setActive(i < selectedIndicator.size() ? selectedIndicator[i] : Handle<GameObject>{}, shown);
        setActive(itemsList[i].teamMembers, shown);
    }
}

void TeamSelection::SelectTeamMember(int index) {
    if (index < 0 || index >= static_cast<int>(itemsList.size())) {
        engine().log().warning("TeamSelection: no squad member " + std::to_string(index));
        return;
    }
    counter = index;
    showOnly(index);
    setText(memberName, itemsList[static_cast<std::size_t>(index)].memberName);
    Button* select = selectBtn.get();
    if (select != nullptr && !equipped(index)) {
        select->gameObject().setActive(true);
    }
    // This settles both buttons again, so a member not yet owned ends with the select button
    // hidden even though it was shown just above.
    InitItem();
    if (select != nullptr && equipped(index)) {
        select->gameObject().setActive(false);
    }
}

void TeamSelection::OnSelectBtnClick() {
    // owned() also rejects an index out of range or a ruled-out name, so the index saved below
    // always belongs to a listed, owned member.
    if (!owned(counter)) {
        return;
    }
    engine().log().info("Item Selected : " + itemsList[static_cast<std::size_t>(counter)].memberName);
    GameConfiguration::SetIntegerKeyValue(GameConfiguration::KEY_TEAM_MEMBER, counter);
    selectedMember = GameConfiguration::GetTeamMember();
    if (Button* select = selectBtn.get()) {
        select->gameObject().setActive(false);
    }
    // Moves the mark as well as the saved index, since equipped() looks only at the mark.
    markEquipped(counter);
}

// Ownership is stored before the coins are taken, so a purchase is never paid for and then lost.
void TeamSelection::OnPurchaseBtnClick() {
    if (!usable(counter)) {
        return;
    }
    const ItemsList& member = itemsList[static_cast<std::size_t>(counter)];
    const int coins = GameConfiguration::getTotalCash();
    // Having exactly the price is enough: 500 coins buy a member priced 500 and leave 0. With
    // fewer, nothing is saved or shown.
    if (coins < member.memberPrice) {
        return;
    }
    GameConfiguration::SetIntegerKeyValue(member.memberName, 1);
    AnalyticsService::get().LogEvent("Friend_" + std::to_string(counter) + "_purchased");
    GameConfiguration::setTotalCash(coins - member.memberPrice);
    if (TopBarGameplay* bar = TopBarGameplay::Instance()) {
        bar->RefreshTotalCoinsTxt();
    }
    UpdateCash();
    // Buying does not equip the member; with the flag now set, this replaces the purchase button
    // with the select button.
    InitItem();
}

void TeamSelection::UpdateCash() {
    setText(_TextCoinsTotal, std::to_string(GameConfiguration::getTotalCash()));
}

void TeamSelection::OnBackBtnClick() {
    SoundService::get().PlayBtnClickSound();
    gameObject().setActive(false);
}

void TeamSelection::fixedUpdate() {
    if (counter < 0 || counter >= static_cast<int>(itemsList.size())) {
        return;
    }
    const ItemsList& member = itemsList[static_cast<std::size_t>(counter)];
    glide(healthFiller, member.healthValue);
    glide(damageFiller, member.damageValue);
    glide(fireRateFiller, member.fireRateValue);
    glide(accuracyFiller, member.accuracyValue);
}

}  // namespace fl
