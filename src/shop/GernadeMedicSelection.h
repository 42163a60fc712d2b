#pragma once

#include <string>

#include "platform/scene/TypeInfo.h"
#include "platform/ui/Text.h"
#include "platform/world/Component.h"
#include "platform/world/Handle.h"

namespace fl {

class GameObject;

// The grenades and medkits: one of the two shown at a time with its picture, price, description and the
// player's stock, bought one per press with coins. The stocks are saved counts the mission spends. After
// the weapon shop in the menu, its next button starts the mission.
class GernadeMedicSelection : public Component {
  public:
    static constexpr const char* kTypeName = "GernadeMedicSelection";
    static void describe(TypeBuilder<GernadeMedicSelection>& t);

    void onCreated() override;
    void onEnabled() override;
    void onStarted() override;
    void update() override;

    void RightArrow();
    void LeftArrow();
    void BuyItem();
    void Back();
    void Next();
    void Initialization();
    void UpdateCash();

    int shownItem() const { return currentItemIndex; }

  private:
    struct Item {
        const std::string& key;
        int price;
    };
    Item item(int index) const;
    void show(int index);
    void showStocks();
    void handleKeys();
    bool loading() const;

    Handle<GameObject> gernadeModel, medicKitModel, gernadeSpecs, medicKitSpecs, rightArrow, leftArrow;
    int gernadePrice = 0;
    int medicKitPrice = 0;
    std::string medicDescriptionString, gernadeDescriptionString;
    Handle<Text> itemPriceText, descriptionText, totalGernadeText, totalMedicKitsText, _TextCoinsTotal;

    int totalGernade = 0;
    int totalMedic = 0;
    int currentItemIndex = 0;
};

}  // namespace fl
