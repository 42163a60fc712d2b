/*
 * Checks three parts of the player that follow from where it looks and stands: the mouse look with
 * its limits, recoil and cursor lock; the camera's aim ray and third person distance; and the
 * choice of footstep sound. Scenes are put together from JSON pieces, run for a while to settle,
 * then changed through inputs, vitals or direct calls. The aim tests read their results from the
 * camera, the vitals, the fire button object and a counting weapon. The footstep tests call the
 * sound method directly and read the audio recorder, so no frame may run between their setup and
 * that call.
 */
#include <gtest/gtest.h>

#include <cmath>

#include "mission/GameStat.h"
#include "platform/audio/AudioSystem.h"
#include "platform/physics/BoxCollider.h"
#include "platform/services/PreferenceStore.h"
#include "player/Footsteps.h"
#include "player/PlayerFixture.h"
#include "support/SceneFields.h"

namespace fl {
namespace {

using test::playerScene;
using test::PlayerWorld;
using test::staticBox;

// Measures the pitch in degrees, up being positive, from where the view really points instead of
// from the look's own number. The clamp is needed because rounding can leave a unit vector's y
// just past 1, where asin returns NaN.
float pitchOf(const Transform& t) {
    const Vector3 f = t.forward();
    return std::asin(std::clamp(f.y, -1.0f, 1.0f)) * 57.29578f;
}

TEST(SmoothMouseLook, PitchStopsAtTheLimitsAndRecoilPastThemIsFoldedIn) {
    PlayerWorld w(playerScene({}));
    SmoothMouseLook& look = w.look();
    w.input().setAxis("Mouse Y", 3.0f);
    float highest = 0.0f;
    // The peak is kept over all the frames, since an overshoot that is corrected a frame later
    // would not show at the end. At 4 degrees a unit the mouse asks for 12 degrees a frame, so the
    // limit is reached early and then pushed against.
    for (int i = 0; i < 60; ++i) {
        w.run(PlayerWorld::kStep);
        highest = std::max(highest, pitchOf(look.transform()));
    }
    EXPECT_FLOAT_EQ(look.pitch(), 85.0f);
    EXPECT_LE(highest, 85.01f);
    w.input().setAxis("Mouse Y", -1.0f);
    w.run(PlayerWorld::kStep);  // 81
    // The mouse has to rest here, or its next step would mix with the recoil. From 81 a recoil of
    // 6 would reach 87, so the view stops at 85 and nothing stays pending.
    w.input().clearAxis("Mouse Y");
    look.addRecoil(6.0f);
    w.run(PlayerWorld::kStep);
    EXPECT_EQ(look.pendingRecoil(), 0.0f) << "recoil that would pass the limit becomes part of the view";
    EXPECT_FLOAT_EQ(look.pitch(), 85.0f);
    EXPECT_FLOAT_EQ(look.lookInputY(), 85.0f);
    // Now the view already stands on the limit, so even a small kick has no room and must not stay
    // pending.
    look.addRecoil(2.0f);
    w.run(PlayerWorld::kStep);
    EXPECT_FLOAT_EQ(look.pendingRecoil(), 0.0f);
    // At 4 degrees a unit this asks for 400 degrees down in a single frame, so the lower limit has
    // to hold against a step far larger than the whole range.
    w.input().setAxis("Mouse Y", -100.0f);
    w.run(0.5);
    EXPECT_FLOAT_EQ(look.pitch(), -85.0f);
    EXPECT_GE(pitchOf(look.transform()), -85.01f);
}

TEST(SmoothMouseLook, TurnsBySensitivityFromTheSavedSetting) {
    PlayerWorld w(playerScene({}));
    w.engine().store().setFloat("touchsmooths", 1.5f);
    // The setting is stored before the scene is loaded again, so that the new scene's look starts
    // with it. The look is fetched only after the load for the same reason.
    ASSERT_FALSE(w.engine().loadSceneNow(0));
    w.run(0.2);
    SmoothMouseLook& look = w.look();
    // The saved value counts three times: 1.5 gives 4.5 degrees for one unit of mouse travel, and
    // 0.5 below gives 1.5.
    EXPECT_FLOAT_EQ(look.sensitivitySetting(), 4.5f);
    const float before = look.yaw();
    w.input().setAxis("Mouse X", 1.0f);
    w.run(PlayerWorld::kStep);
    EXPECT_FLOAT_EQ(look.yaw() - before, 4.5f);
    EXPECT_FLOAT_EQ(look.lastYawStep(), 4.5f);
    // No frame runs before the next check, so the setter has to change the turn speed itself.
    look.SetTouchSmoothing(0.5f);
    EXPECT_FLOAT_EQ(look.turnSpeed(), 1.5f);
}

TEST(SmoothMouseLook, SnapsToANewSpawnHeadingAndEasesOtherwise) {
    PlayerWorld w(playerScene({}));
    w.run(0.5);
    SmoothMouseLook& look = w.look();
    // Writes the field directly, past the setter, so the base heading jumps by 90 degrees without
    // counting as a spawn.
    test::loadFields(look, {{"originalRotation", {0, 90, 0}}});
    w.run(PlayerWorld::kStep);
    const float eased = Quaternion::angle(look.transform().rotation(), look.baseRotation());
    EXPECT_GT(eased, 5.0f) << "without a spawn the view glides";
    // The setter marks a spawn. The new heading is half a turn from the last one, yet one frame
    // must close the gap that easing would leave open.
    look.setOriginalRotation(Quaternion::fromEuler({0, -90, 0}));
    w.run(PlayerWorld::kStep);
    EXPECT_LT(Quaternion::angle(look.transform().rotation(), look.baseRotation()), 0.1f);
}

TEST(SmoothMouseLook, HoldsTheMouseUntilEscapeOrAStandstill) {
    PlayerWorld w(playerScene({}));
    w.run(0.1);
    EXPECT_TRUE(w.input().cursorLocked());
    // Frames go on at time scale zero, which is what lets the look release the cursor during a
    // pause.
    w.engine().time().setTimeScale(0.0f);
    w.run(PlayerWorld::kStep);
    EXPECT_FALSE(w.input().cursorLocked()) << "paused";
    w.engine().time().setTimeScale(1.0f);
    w.run(PlayerWorld::kStep);
    EXPECT_TRUE(w.input().cursorLocked());
    // Escape is down for one frame only; the cursor must stay free after the key is up, until a
    // mouse button is pressed.
    w.input().injectKey("Escape", true);
    w.run(PlayerWorld::kStep);
    w.input().injectKey("Escape", false);
    w.input().setAxis("Mouse X", 5.0f);
    const float before = w.look().yaw();
    w.run(0.2);
    EXPECT_FALSE(w.input().cursorLocked());
    EXPECT_EQ(w.look().yaw(), before) << "a freed mouse does not turn the view";
    w.input().injectMouseButton(MouseButton::Left, true);
    w.run(PlayerWorld::kStep);
    EXPECT_TRUE(w.input().cursorLocked());
}

// ---- the aim ray

nlohmann::json character(const char* name, bool friendly, float z) {
    // The collider and the Flesh tag sit on the child while the side is on the parent, so a ray
    // that hits the body has to find its way up to the SideMarker. The box spans heights 1.3 to
    // 2.3, and z is the distance ahead of a player at the origin.
    return {{"name", name},
            {"position", {0, 0, z}},
            {"components", {{{"type", "SideMarker"}, {"friendly", friendly}}}},
            {"children",
             {{{"name", "Body"},
               {"tag", "Flesh"},
               {"layer", 13},
               {"position", {0, 1.8, 0}},
               {"components", {{{"type", "BoxCollider"}, {"size", {1, 1, 0.5}}}}}}}}};
}

nlohmann::json fireButtonsAndOutcome() {
    // GameStat finds its fire button by the path Outcome/FireButton, so the object names here must
    // match that string and the lookups in the tests.
    return {{"name", "Outcome"},
            {"components", {{{"type", "GameStat"}, {"fireBtns", {"Outcome/FireButton"}}}}},
            {"children", {{{"name", "FireButton"}}}}};
}

struct AimCase {
    const char* name;
    const char* ahead;  // "wall", "friend", "enemy" or "" for the sky
    bool autoFire;
    CameraControl::Aim aim;
    // Whether the ray should leave the buttons visible. For the sky it is read the other way
    // round: the buttons start in the opposite state and must keep it.
    bool buttonsShown;
    // Compared only as zero or not zero, so 1 stands for at least one shot.
    int shots;
};

void PrintTo(const AimCase& c, std::ostream* os) {
    *os << c.name;
}

class AimRay : public ::testing::TestWithParam<AimCase> {};

TEST_P(AimRay, PicksTheCrosshairHidesFireOverFriendsAndFiresAtEnemies) {
    const AimCase& c = GetParam();
    // An empty name adds nothing ahead, which leaves the ray without a hit.
    std::vector<nlohmann::json> extra{fireButtonsAndOutcome()};
    if (std::string_view(c.ahead) == "wall") {
        extra.push_back(staticBox("Wall", {0, 1.5f, 6}, {6, 3, 0.5f}));
    } else if (std::string_view(c.ahead) == "friend") {
        extra.push_back(character("Friend", true, 6));
    } else if (std::string_view(c.ahead) == "enemy") {
        extra.push_back(character("Enemy", false, 6));
    }
    PlayerWorld w(playerScene(extra));
    test::CountingWeapon gun;
    w.vitals().weapon = &gun;
    w.vitals().autoFire = c.autoFire;
    GameObject& buttons = w.object("Outcome/FireButton");
    buttons.setActive(!c.buttonsShown);  // the ray must change it, or leave it for the sky
    w.run(0.5);
    EXPECT_EQ(w.camera().aimFound(), c.aim);
    // Over a friend the buttons start shown and must be hidden; over a wall or an enemy they start
    // hidden and must appear. For the sky they start shown and must still be shown, as no hit
    // means no change.
    EXPECT_EQ(buttons.activeSelf(), std::string_view(c.ahead).empty() ? !c.buttonsShown : c.buttonsShown);
    EXPECT_EQ(gun.shots > 0, c.shots > 0) << gun.shots;
    if (c.aim == CameraControl::Aim::Enemy) {
        EXPECT_TRUE(w.vitals().enemyReticle);
        EXPECT_FALSE(w.vitals().crosshairFlag);
    }
    if (c.aim == CameraControl::Aim::Scenery) {
        EXPECT_TRUE(w.vitals().crosshairFlag);
    }
}

// The last argument names each case after its name field, so those strings must be unique and hold
// only letters, digits and underscores, as gtest demands of test names.
INSTANTIATE_TEST_SUITE_P(
    CameraControl, AimRay,
    ::testing::Values(AimCase{"Wall", "wall", true, CameraControl::Aim::Scenery, true, 0},
                      AimCase{"Friend", "friend", true, CameraControl::Aim::Friend, false, 0},
                      AimCase{"EnemyNoAutoFire", "enemy", false, CameraControl::Aim::Enemy, true, 0},
                      AimCase{"EnemyAutoFire", "enemy", true, CameraControl::Aim::Enemy, true, 1},
                      AimCase{"Sky", "", true, CameraControl::Aim::Nothing, false, 0}),
    [](const auto& info) { return std::string(info.param.name); });

TEST(CameraControl, SweepingFromAFriendOntoAnEnemyBringsTheFireButtonsBack) {
    PlayerWorld w(playerScene({fireButtonsAndOutcome(), character("Friend", true, 6)}));
    GameObject& enemy = w.engine().world().createObject("Enemy");
    GameObject& buttons = w.object("Outcome/FireButton");
    w.run(0.3);
    // Without this the final check would prove nothing, since the buttons have to be hidden before
    // they can come back.
    ASSERT_FALSE(buttons.activeSelf());
    // The friend walks off and an enemy stands in its place.
    w.engine().world().destroy(w.object("Friend"));
    GameObject& part = w.engine().world().createObject("Part");
    part.setTag("Flesh");
    // The enemy's root keeps its default place; only the part is moved to where the friend's body
    // was, 1.8 up and 6 ahead. The marker is added with its default side, which the last checks
    // expect to be hostile.
    part.transform().setParent(&enemy.transform());
    part.transform().setPosition({0, 1.8f, 6});
    part.addComponent<BoxCollider>()->setSize({1, 1, 0.5f});
    enemy.addComponent<test::SideMarker>();
    w.run(0.3);
    EXPECT_EQ(w.camera().aimFound(), CameraControl::Aim::Enemy);
    EXPECT_TRUE(buttons.activeSelf());
}

TEST(CameraControl, TheAimRayNeverStopsAtThePlayersOwnCapsule) {
    PlayerWorld w(playerScene({character("Enemy", false, 6)}));
    w.run(0.3);
    // First person comes first, so that a failure after the switch can only be due to the camera's
    // new place.
    ASSERT_EQ(w.camera().aimFound(), CameraControl::Aim::Enemy);
    // From behind the player, as the third person looks.
    w.input().setButton("Toggle Camera", true);
    w.run(PlayerWorld::kStep);
    w.input().setButton("Toggle Camera", false);
    w.run(0.5);
    ASSERT_TRUE(w.camera().isThirdPerson());
    // Guards the last check: only from behind does the ray have to cross the player's own capsule
    // on its way to the enemy.
    ASSERT_LT(w.camera().transform().position().z, w.feet().z - 0.5f) << "the camera is behind the player";
    EXPECT_EQ(w.camera().aimFound(), CameraControl::Aim::Enemy);
}

TEST(CameraControl, ThirdPersonIsPulledInByWallsButNotByUsableThingsOrHitMarkFreeTriggers) {
    struct Case {
        const char* tag;
        bool trigger;
        bool pulls;
    };
    for (const Case& c :
         {Case{"Untagged", false, true}, Case{"Usable", false, false}, Case{"NoHitMark", true, false}}) {
        nlohmann::json blocker = staticBox("Blocker", {0, 1.9f, -1.5f}, {4, 3, 0.2f}, {0, 0, 0}, c.tag);
        // Relies on staticBox putting its BoxCollider first in the component list.
        blocker["components"][0]["isTrigger"] = c.trigger;
        PlayerWorld w(playerScene({blocker}));
        w.run(0.3);
        CameraControl& cam = w.camera();
        // The line of sight starts at the eyes and runs backwards, towards the blocker behind a
        // player who faces +z.
        const Vector3 head = w.walker().bodyCentre() + Vector3::up() * w.walker().eyeHeight();
        const float pull = cam.AdjustLineOfSight(head, {0, 0, -1});
        if (c.pulls) {
            // The blocker's near face is 1.5 - 0.1 = 1.4 behind the head, and 0.3 more is kept
            // clear, leaving 1.1. The pull is what that leaves against the orbit distance, plus
            // the padding; zero means the camera keeps its full distance.
            EXPECT_NEAR(pull, 1.5f - 0.1f - 0.3f - cam.orbitDistance() + cam.sightPadding(), 0.05f) << c.tag;
        } else {
            EXPECT_EQ(pull, 0.0f) << c.tag;
        }
    }
}

// ---- footsteps

struct StepCase {
    const char* name;
    const char* groundTag;
    bool moving;
    bool prone;
    bool inWater;
    bool justLanded;
    const char* clip;  // "" for none
};

void PrintTo(const StepCase& c, std::ostream* os) {
    *os << c.name;
}

class FootstepSounds : public ::testing::TestWithParam<StepCase> {};

TEST_P(FootstepSounds, FollowTheSurfaceAndTheStance) {
    const StepCase& c = GetParam();
    PlayerWorld w(playerScene({}));
    w.run(0.6);
    // The lists are filled after the scene has started, with one clip each, so the choice of list
    // alone decides which clip is heard.
    Footsteps& steps = *w.object("CameraRig").getComponent<Footsteps>();
    test::loadFields(steps, {{"woodSteps", {"wood"}},
                             {"defaultSteps", {"default"}},
                             {"proneSteps", {"prone"}},
                             {"waterSounds", {"water"}}});
    FPSRigidBodyWalker& walker = w.walker();
    if (c.moving) {
        w.input().setButton("Forward", true);
        // Two steps with the key down make the body count as moving, which the silent
        // StandingStill row lacks.
        w.run(PlayerWorld::kStep * 2);
    }
    EXPECT_EQ(steps.groundTag(), "Dirt") << "the body hands over the ground's tag";
    // Replaces the Dirt tag the body has just handed over. A further frame would hand it over
    // again, so everything from here to FootstepSfx is set by direct calls.
    steps.standOn(c.groundTag);
    walker.lieProne(c.prone);
    walker.wade(c.inWater);
    if (c.justLanded) {
        walker.land();
    }
    AudioSystem& audio = *w.engine().system<AudioSystem>();
    for (const char* clip : {"wood", "default", "prone", "water"}) {
        audio.clips().add(clip, 0.2);
    }
    // Drops what the earlier frames recorded, so that the counts cover the one call below.
    audio.recorder().clear();
    steps.FootstepSfx();
    const std::size_t plays = audio.recorder().count(AudioEventKind::OneShot);
    if (std::string_view(c.clip).empty()) {
        EXPECT_EQ(plays, 0u);
    } else {
        // The first count rules out a second sound of another kind, the second that the single
        // sound is the wrong one.
        EXPECT_EQ(plays, 1u);
        EXPECT_EQ(audio.recorder().count(AudioEventKind::OneShot, c.clip), 1u);
    }
}

// Prone and Water stand on Wood to show that stance and water win over the surface. Marble, a tag
// without a list, falls back to the default steps, but Sand, whose list was given no clips, stays
// silent.
INSTANTIATE_TEST_SUITE_P(Footsteps, FootstepSounds,
                         ::testing::Values(StepCase{"StandingStill", "Wood", false, false, false, false, ""},
                                           StepCase{"JustLanded", "Wood", true, false, false, true, ""},
                                           StepCase{"Wood", "Wood", true, false, false, false, "wood"},
                                           StepCase{"UnknownTag", "Marble", true, false, false, false,
                                                    "default"},
                                           StepCase{"Prone", "Wood", true, true, false, false, "prone"},
                                           StepCase{"Water", "Wood", true, false, true, false, "water"},
                                           StepCase{"EmptyList", "Sand", true, false, false, false, ""}),
                         [](const auto& info) { return std::string(info.param.name); });

}  // namespace
}  // namespace fl
