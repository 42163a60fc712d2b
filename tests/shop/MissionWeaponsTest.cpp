// What of the shop reaches the mission: the weapons carried, the HUD's weapon buttons and the gift boxes.
#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <utility>
#include <vector>

#include "platform/Engine.h"
#include "platform/ui/Button.h"
#include "platform/ui/Text.h"
#include "platform/world/GameObject.h"
#include "support/GameEngine.h"
#include "support/Press.h"
#include "weapons/PlayerWeapons.h"
#include "weapons/WeaponBehavior.h"

namespace fl {
namespace {

const std::string kHud = "Canvas/GamePlay/WeaponHud/";
const std::string kGifts = "Canvas/WeaponGiftPanel/";

class MissionWeapons : public ::testing::Test {
  protected:
    void start(const std::vector<std::string>& bought) {
        for (const std::string& name : bought) {
            game->store().setInt(name, 1);
        }
        ASSERT_FALSE(game->loadSceneNow(2));
        game.runSeconds(2.5);  // past the first seconds in which the inventory takes no selection
    }
    PlayerWeapons& weapons() {
        return *game->world().find("CameraRig/MainCamera/Weapons")->getComponent<PlayerWeapons>();
    }
    GameObject& object(const std::string& path) { return *game->world().findIncludingInactive(path); }
    bool interactable(int number) {
        return object(kHud + "Weapon" + std::to_string(number)).getComponent<Button>()->interactable;
    }

    test::GameEngine game{4};
};

// Of the shop's weapons (numbers 1 to 5) the player carries, and the HUD offers, only those owned.
TEST_F(MissionWeapons, OnlyOwnedShopWeaponsAreCarriedAndOffered) {
    const struct {
        const char* name;
        std::vector<std::string> bought;
        std::vector<int> carried;
    } cases[] = {
        {"a fresh player", {}, {1}},
        {"the rifle bought", {"Rifle"}, {1, 5}},
        {"knife, carbine and shotgun bought", {"Knife", "Carbine", "Shotgun"}, {1, 2, 3, 4}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        game.relaunch();
        game->store().deleteAll();
        start(c.bought);
        for (int number = 1; number <= 5; ++number) {
            const bool owned = std::find(c.carried.begin(), c.carried.end(), number) != c.carried.end();
            EXPECT_EQ(weapons().weaponAt(number)->owned(), owned) << number;
            if (number != 3) {
                EXPECT_EQ(interactable(number), owned) << number;
            }
        }
        EXPECT_EQ(object(kHud + "Weapon5/Label").getComponent<Text>()->text, "Rifle");
        EXPECT_TRUE(weapons().weaponAt(0)->owned()) << "the bare hands stay";
    }
}

// A weapon not bought cannot be taken with its number key either.
TEST_F(MissionWeapons, AWeaponNotBoughtStaysOutOfHand) {
    start({});
    const int before = weapons().currentNumber();
    weapons().SelectWeaponByVint(5);
    game.runSeconds(1.0);
    EXPECT_EQ(weapons().currentNumber(), before);
}

// A gift box hands its weapon over for this mission, even one not bought, and closes every box.
TEST_F(MissionWeapons, AGiftBoxHandsItsWeaponOverAndClosesTheBoxes) {
    start({});
    object("Canvas/WeaponGiftPanel").setActive(true);  // what standing in the gift zone does
    ASSERT_TRUE(object(kGifts + "Gift5").activeInHierarchy());
    ASSERT_TRUE(test::press(game, kGifts + "Gift5"));
    game.runSeconds(1.0);
    EXPECT_EQ(weapons().currentNumber(), 5);
    EXPECT_TRUE(weapons().weaponAt(5)->owned());
    EXPECT_FALSE(object(kGifts + "Gift5").activeSelf());
    EXPECT_FALSE(object(kGifts + "Gift4").activeSelf());
    EXPECT_EQ(game->store().getInt("Rifle", 0), 0) << "a gift is not a purchase";
}

}  // namespace
}  // namespace fl
