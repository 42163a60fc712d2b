// The damage-direction marker as the mission draws it: at the screen's edge on the side of the one who
// hit the player, over the view and under the panels.
#include <gtest/gtest.h>

#include "platform/ui/DamageIndicator.h"
#include "platform/world/GameObject.h"
#include "platform/world/World.h"
#include "support/DrawingTest.h"

namespace fl {
namespace {

class DamageMarker : public test::DrawingTest {};

TEST_F(DamageMarker, IsDrawnAtTheEdgeOnTheShootersSide) {
    const Picture before = play(2, 1.0);
    const Transform& eye = *engine().world().find("CameraRig/MainCamera")->transform().parent();
    GameObject& shooter = engine().world().createObject("Shooter");
    shooter.transform().setPosition(eye.position() + eye.right() * 12.0f);
    ASSERT_NE(DamageIndicator::instance(), nullptr) << "the mission's HUD has the indicator";
    DamageIndicator::instance()->mark(shooter);
    const Picture after = playOn(1.0 / 60.0);
    // The marker's arc faces right, near the right edge at mid height; the left edge shows nothing new.
    const test::Rgb mark = test::pixelAt(after, 1238, 360);
    EXPECT_GT(mark.r, 150);
    EXPECT_LT(mark.g, 110);
    EXPECT_GT(test::pictureDifference(before, after, {1225, 330, 30, 60}), 40.0);
    EXPECT_LT(test::pictureDifference(before, after, {25, 330, 30, 60}), 2.0);
}

}  // namespace
}  // namespace fl
