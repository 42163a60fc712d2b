// The player's own shooting as drawn: the weapon in view, its muzzle flash and the burst where a shot
// struck, each seen as pixels that differ from the same moment without it.
#include <gtest/gtest.h>

#include <cstdlib>
#include <string>
#include <utility>

#include "platform/Engine.h"
#include "platform/physics/BoxCollider.h"
#include "platform/render/MeshRenderer.h"
#include "platform/render/ParticleEmitter.h"
#include "platform/world/GameObject.h"
#include "platform/world/World.h"
#include "player/FPSPlayer.h"
#include "support/DrawingTest.h"
#include "weapons/PlayerWeapons.h"
#include "weapons/WeaponBehavior.h"

namespace fl {
namespace {

constexpr double kFrame = 1.0 / 60.0;
constexpr int kRifle = 5;

class FirstPersonDrawing : public test::DrawingTest {
  protected:
    WeaponBehavior* startWithRifle() {
        engine().store().setInt(PlayerWeapons::kSelectedGunKey, kRifle);
        engine().store().setInt("Rifle", 1);
        play(2, 3.0);
        engine().world().find("Player")->getComponent<FPSPlayer>()->autoFireOff();
        auto* inventory =
            engine().world().find("CameraRig/MainCamera/Weapons")->getComponent<PlayerWeapons>();
        return inventory != nullptr ? inventory->current() : nullptr;
    }
    // A wall 6 m ahead of the camera, square to its view, for the shots to strike.
    void wallAhead() {
        const Transform& cam = engine().world().find("CameraRig/MainCamera")->transform();
        GameObject& wall = engine().world().createObject("TestWall");
        wall.transform().setPosition(cam.position() + cam.forward() * 6.0f);
        wall.transform().setRotation(cam.rotation());
        wall.addComponent<BoxCollider>()->setSize({6, 6, 0.2f});
        wall.addComponent<MeshRenderer>()->material.color = {0.3f, 0.3f, 0.35f, 1.0f};
        wall.getComponent<MeshRenderer>()->size = {6, 6, 0.2f};
    }
    void setEmittersOn(const char* root, bool on) {
        for (ParticleEmitter* e :
             engine().world().find(root)->getComponentsInChildren<ParticleEmitter>(true)) {
            e->setEnabled(on);
        }
    }
    // One shot, drawn in the frame it is fired.
    Picture shoot(WeaponBehavior& rifle) {
        playOn(1.0);  // past the fire rate and the last shot's flash and burst
        rifle.Fire();
        return playOn(kFrame);
    }
};

TEST_F(FirstPersonDrawing, TheWeaponItsFlashAndAnImpactAreDrawn) {
    WeaponBehavior* rifle = startWithRifle();
    ASSERT_NE(rifle, nullptr);
    ASSERT_EQ(rifle->number(), kRifle);
    wallAhead();
    setEmittersOn("ShotEffects/PlayerTracer", false);
    const Rect lowerRight{680, 400, 600, 320};  // where the rifle is held
    const Rect middle{590, 310, 100, 100};      // where the shots strike

    const Picture held = playOn(kFrame);
    GameObject* view = engine().world().find("CameraRig/MainCamera/Weapons/Rifle/View");
    ASSERT_NE(view, nullptr);
    view->setActive(false);
    const Picture bare = playOn(kFrame);
    EXPECT_GT(test::pictureDifference(held, bare, lowerRight), 20.0);
    view->setActive(true);

    GameObject* flash = engine().world().find("CameraRig/MainCamera/Weapons/Rifle/View/Model/MuzzleFlash");
    ASSERT_NE(flash, nullptr);
    const Picture flashed = shoot(*rifle);
    flash->setActive(false);
    const Picture unflashed = shoot(*rifle);
    flash->setActive(true);
    EXPECT_GT(test::pictureDifference(flashed, unflashed, lowerRight), 1.0);

    flash->setActive(false);
    const Picture burst = shoot(*rifle);
    setEmittersOn("ShotEffects", false);
    const Picture noBurst = shoot(*rifle);
    EXPECT_GT(test::pictureDifference(burst, noBurst, middle), 1.0);
    if (const char* keep = std::getenv("FIRELINE_KEEP_PICTURES")) {
        for (const auto& [name, p] : {std::pair{"held", &held},
                                      {"bare", &bare},
                                      {"flashed", &flashed},
                                      {"unflashed", &unflashed},
                                      {"burst", &burst},
                                      {"noburst", &noBurst}}) {
            p->savePng(std::string(keep) + "/" + name + ".png");
        }
    }
}

}  // namespace
}  // namespace fl
