/*
 * Plays a mission with key and mouse events and checks what reaches the player: the distance
 * walked, the yaw turned and the running state. Each event is pushed, then pumped, then given
 * frames to act before anything is read.
 */
#include <gtest/gtest.h>

#include "platform/input/InputSystem.h"
#include "platform/world/GameObject.h"
#include "platform/world/World.h"
#include "player/FPSRigidBodyWalker.h"
#include "player/SmoothMouseLook.h"
#include "support/DrawingTest.h"

namespace fl {
namespace {

constexpr int kMission = 2;

// The mission in a window under a virtual display, driven through the window's own event queue.
class PlayerInWindow : public test::DrawingTest {
  protected:
    GameObject& player() { return *engine().world().find("Player"); }
    SmoothMouseLook& look() { return *engine().world().find("CameraRig")->getComponent<SmoothMouseLook>(); }
};

TEST_F(PlayerInWindow, AHeldKeyWalksThePlayerAndMouseMotionTurnsTheView) {
    play(kMission, 1.0);
    ASSERT_TRUE(engine().input().cursorLocked()) << "a mission holds the mouse for the look";
    const Vector3 start = player().transform().position();
    // Taken before the walk, so the distance is measured along the first facing and sideways drift
    // adds nothing.
    const Vector3 facing = player().transform().forward();
    pushKeyByName(true, "W");
    pumpEvents();
    playOn(1.0);
    pushKeyByName(false, "W");
    pumpEvents();
    playOn(0.2);
    const Vector3 moved = player().transform().position() - start;
    EXPECT_GT(moved.dot(facing), 2.5f) << "about 4 m a second forward";

    const float yaw = look().yaw();
    pushMouseMotion(640, 360, 50, 0);
    pumpEvents();
    playOn(0.3);
    // 50 units of motion at 0.1 each, times the turn speed: a turn speed of 2 would expect a
    // change of 10.
    EXPECT_NEAR(look().yaw() - yaw, 50 * 0.1f * look().turnSpeed(), 0.5f);

    pushKeyByName(true, "Left Shift");
    pushKeyByName(true, "W");
    pumpEvents();
    playOn(1.0);
    EXPECT_TRUE(player().getComponent<FPSRigidBodyWalker>()->isRunning()) << "Shift with W runs";
}

}  // namespace
}  // namespace fl
