// The mission's weapon buttons pressed where they are drawn, through the window's own event queue.
#include <gtest/gtest.h>

#include <string>

#include "platform/Engine.h"
#include "platform/ui/UiTree.h"
#include "platform/world/GameObject.h"
#include "platform/world/World.h"
#include "support/DrawingTest.h"
#include "weapons/PlayerWeapons.h"

namespace fl {
namespace {

constexpr double kFrame = 1.0 / 60.0;
constexpr int kRifle = 5;
constexpr int kPistol = 1;
constexpr int kShotgun = 4;
constexpr const char* kHud = "Canvas/GamePlay/WeaponHud/";

class WeaponHudDrawing : public test::DrawingTest {
  protected:
    Rect rectOf(const std::string& path) {
        const GameObject* object = engine().world().find(path);
        for (const UiElement& e : UiTree::build(engine().world(), render().screenSize())) {
            if (e.object == object) {
                return e.rect;
            }
        }
        ADD_FAILURE() << path << " is not drawn";
        return {};
    }
    // A finger's tap in the middle of the object, then time for the switch to finish.
    void tap(const std::string& path) {
        const Rect r = rectOf(path);
        pushFinger(true, r.x + r.width / 2, r.y + r.height / 2);
        pushFinger(false, r.x + r.width / 2, r.y + r.height / 2);
        pumpEvents();
        playOn(1.5);
    }
    PlayerWeapons& weapons() {
        return *engine().world().find("CameraRig/MainCamera/Weapons")->getComponent<PlayerWeapons>();
    }
};

TEST_F(WeaponHudDrawing, AWeaponButtonTappedWhereItIsDrawnSwitchesAndACoveredOneDoesNothing) {
    engine().store().setInt(PlayerWeapons::kSelectedGunKey, kRifle);
    for (const char* bought : {"Rifle", "Shotgun"}) {
        engine().store().setInt(bought, 1);
    }
    play(2, 2.5);  // past the first seconds in which the holder takes no selection
    ASSERT_EQ(weapons().currentNumber(), kRifle);

    tap(std::string(kHud) + "Weapon" + std::to_string(kPistol));
    EXPECT_EQ(weapons().currentNumber(), kPistol);

    // The pause panel covers the buttons: a tap on the shotgun's place changes nothing.
    const Rect shotgun = rectOf(std::string(kHud) + "Weapon" + std::to_string(kShotgun));
    engine().world().findIncludingInactive("Canvas/PausePanel")->setActive(true);
    playOn(kFrame);
    pushFinger(true, shotgun.x + shotgun.width / 2, shotgun.y + shotgun.height / 2);
    pushFinger(false, shotgun.x + shotgun.width / 2, shotgun.y + shotgun.height / 2);
    pumpEvents();
    playOn(1.5);
    EXPECT_EQ(weapons().currentNumber(), kPistol);
}

}  // namespace
}  // namespace fl
