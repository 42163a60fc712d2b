#pragma once

#include <string>
#include <tuple>
#include <vector>

#include "platform/scene/RecordFields.h"
#include "platform/scene/TypeInfo.h"
#include "platform/ui/Button.h"
#include "platform/ui/Image.h"
#include "platform/ui/Text.h"
#include "platform/world/Component.h"
#include "platform/world/Handle.h"

namespace fl {

class GameObject;

// The squad panel: the members on offer, bought with coins and equipped one at a time. The equipped
// member's index is saved for the mission, which sends that member in beside the player. The member
// named "Zovoder" is owned from the start.
class TeamSelection : public Component {
  public:
    static constexpr const char* kTypeName = "TeamSelection";
    static void describe(TypeBuilder<TeamSelection>& t);

    // One squad member as the panel offers it, set in the menu scene. The display name is also the key of
    // the member's ownership flag.
    struct ItemsList {
        std::string memberName;
        Handle<GameObject> teamMembers;  // the member's picture, shown while the member is on display
        int memberPrice = 0;
        int memberIndex = 0;
        // Target fills of the four stat bars, 0 … 1.
        float healthValue = 0.0f;
        float damageValue = 0.0f;
        float fireRateValue = 0.0f;
        float accuracyValue = 0.0f;
        Handle<GameObject> equippedImage;

        static auto recordFields() {
            using I = ItemsList;
            return std::make_tuple(
                recordField("memberName", &I::memberName), recordField("teamMembers", &I::teamMembers),
                recordField("memberPrice", &I::memberPrice), recordField("memberIndex", &I::memberIndex),
                recordField("healthValue", &I::healthValue), recordField("damageValue", &I::damageValue),
                recordField("fireRateValue", &I::fireRateValue), recordField("accuracyValue", &I::accuracyValue),
                recordField("equippedImage", &I::equippedImage));
        }
    };

    static constexpr const char* kFreeMember = "Zovoder";
    static constexpr float kBarGlide = 0.05f;

    void onCreated() override;
    void onEnabled() override;
    void fixedUpdate() override;
    void onDisabled() override;

    void SelectTeamMember(int index);
    void OnSelectBtnClick();
    void OnPurchaseBtnClick();
    void InitItem();
    void UpdateCash();
    // The panel's way back to the main panel.
    void OnBackBtnClick();

    int shownMember() const { return counter; }
    int equippedMember() const { return selectedMember; }

  private:
    // A member whose name cannot be a key of its own (empty, taken by another member or by the game's
    // saved values) is shown but can be neither bought nor chosen.
    void checkMembers();
    bool usable(int index) const;
    bool owned(int index) const;
    bool equipped(int index) const;
    void showOnly(int index);
    void markEquipped(int index);
    int savedMember() const;

    std::vector<ItemsList> itemsList;
    Handle<Text> _TextCoinsTotal, memberName, memberPrice;
    Handle<Image> healthFiller, damageFiller, fireRateFiller, accuracyFiller;
    std::vector<Handle<GameObject>> selectedIndicator;
    Handle<Button> selectBtn, purchaseBtn;
    int counter = 0;
    int selectedMember = 0;
    std::vector<bool> usable_;
};

}  // namespace fl
