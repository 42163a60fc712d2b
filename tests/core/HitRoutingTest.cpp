// The damage contract's layers: which receiver a hit on an object of each layer reaches, for the player's
// shots and for the soldiers'.
#include <gtest/gtest.h>

#include "core/HitRouting.h"

namespace fl {
namespace {

TEST(HitRouting, TheStruckLayerChoosesTheReceiver) {
    struct Case {
        int layer;
        HitKind byPlayer;
        HitKind bySoldier;
    };
    const Case cases[] = {
        {0, HitKind::Prop, HitKind::Prop},      {1, HitKind::Prop, HitKind::None},
        {11, HitKind::Player, HitKind::Player}, {13, HitKind::Soldier, HitKind::Soldier},
        {18, HitKind::None, HitKind::None},     {20, HitKind::Player, HitKind::Player},
        {8, HitKind::None, HitKind::None},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(hitKindOf(c.layer, true), c.byPlayer) << c.layer;
        EXPECT_EQ(hitKindOf(c.layer, false), c.bySoldier) << c.layer;
    }
}

}  // namespace
}  // namespace fl
