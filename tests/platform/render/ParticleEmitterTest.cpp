/*
 * Drives a ParticleEmitter with fixed time steps and looks at the particles it holds. The fixture
 * makes one emitter on an object in a test engine; each test sets its public fields, calls run()
 * to step simulate(), and then checks count, direction, finite positions or random number use.
 */
#include "platform/render/ParticleEmitter.h"

#include <gtest/gtest.h>

#include <cmath>

#include "platform/Engine.h"
#include "platform/world/GameObject.h"
#include "platform/world/World.h"
#include "support/TestEngine.h"

namespace fl {
namespace {

constexpr float kFrame = 1.0f / 60.0f;

class Emitting : public ::testing::Test {
  protected:
    // engine_ is declared before emitter_ and so is built first; the reference points at a
    // component made in that engine's world.
    Emitting() : emitter_(*engine_->world().createObject("Smoke").addComponent<ParticleEmitter>()) {}

    void run(float seconds) {
        // Rounded rather than cut off, because seconds / kFrame can land just under a whole number
        // and lose a step. One second is 60 steps, and kFrame itself is one.
        for (int i = 0; i < static_cast<int>(std::lround(seconds / kFrame)); ++i) {
            emitter_.simulate(kFrame);
        }
    }

    test::TestEngine engine_;
    ParticleEmitter& emitter_;
};

TEST_F(Emitting, SendsOutItsRateAndBurstAndRetiresThemWhenTheirLifeEnds) {
    emitter_.rate = 12.0f;
    emitter_.burst = 5;
    emitter_.lifetime = 10.0f;
    run(1.0f);
    // 12 a second for one second plus a burst of 5 makes 17, with one either way for rounding. The
    // shortest life is 8 seconds, so none has ended yet.
    EXPECT_NEAR(static_cast<double>(emitter_.particles().size()), 17.0, 1.0);
    emitter_.stop();
    // Longer than the longest life, 10 × 1.2 = 12 seconds.
    run(13.0f);  // lifetimes vary by a fifth either way
    EXPECT_TRUE(emitter_.particles().empty());
    emitter_.play();  // a new start sends the burst again
    run(kFrame);
    // One frame at 12 a second earns only 0.2 of a particle, so the burst stands alone.
    EXPECT_EQ(emitter_.particles().size(), 5u);
}

TEST_F(Emitting, NeverHoldsMoreThanItsMost) {
    emitter_.rate = 100000.0f;
    emitter_.lifetime = 60.0f;
    emitter_.maxParticles = 50;
    run(1.0f);
    EXPECT_EQ(emitter_.particles().size(), 50u);
    // A setting far beyond reason is still held to kMostParticles.
    emitter_.maxParticles = 1000000;
    run(1.0f);
    EXPECT_LE(emitter_.particles().size(), static_cast<std::size_t>(ParticleEmitter::kMostParticles));
}

TEST_F(Emitting, GoesUpTheObjectsAxisWithinTheSpreadAndFalls) {
    emitter_.gameObject().transform().setPosition({5, 1, 0});
    emitter_.gameObject().transform().setLocalEulerAngles({0, 0, 90});  // up turned to the side
    emitter_.rate = 200.0f;
    emitter_.spread = 10.0f;
    emitter_.speed = 2.0f;
    run(0.5f);
    const Vector3 axis = emitter_.gameObject().transform().up();
    for (const Particle& p : emitter_.particles()) {
        const float cosine = p.velocity.normalized().dot(axis);
        // Half a degree more than the spread, to allow for rounding in the angle.
        EXPECT_GE(cosine, std::cos(10.5f * 3.14159265f / 180.0f));
    }
    emitter_.gravity = 9.8f;
    const float before = emitter_.particles().front().velocity.y;
    run(0.5f);
    // Half a second at 9.8 takes about 4.9 off the vertical speed, so a drop of 4 leaves a margin.
    EXPECT_LT(emitter_.particles().front().velocity.y, before - 4.0f);
}

TEST_F(Emitting, SizeAndColourMoveFromStartToEnd) {
    emitter_.startSize = 1.0f;
    emitter_.endSize = 3.0f;
    emitter_.startColor = {1, 0, 0, 1};
    emitter_.endColor = {0, 0, 1, 0};
    // Age 1 in a life of 2, so size and each colour channel, alpha included, are the mean of start
    // and end.
    const Particle halfway{{}, {}, 1.0f, 2.0f};
    EXPECT_FLOAT_EQ(emitter_.sizeAt(halfway), 2.0f);
    EXPECT_EQ(emitter_.colorAt(halfway), (Color{0.5f, 0.0f, 0.5f, 0.5f}));
}

TEST_F(Emitting, NonsenseSettingsMakeNoParticlesThatAreNotNumbers) {
    emitter_.rate = std::nanf("");
    emitter_.burst = -3;
    emitter_.lifetime = -1.0f;
    emitter_.speed = std::nanf("");
    emitter_.gravity = std::nanf("");
    emitter_.maxParticles = -5;
    run(1.0f);
    EXPECT_TRUE(emitter_.particles().empty());
    emitter_.maxParticles = 100;
    emitter_.rate = 30.0f;
    // A step that is not a number, or runs backwards, must not leave a value behind that the
    // ordinary steps after it would spread.
    emitter_.simulate(std::nanf(""));
    emitter_.simulate(-1.0f);
    run(0.5f);
    for (const Particle& p : emitter_.particles()) {
        EXPECT_TRUE(std::isfinite(p.position.x) && std::isfinite(p.position.y) &&
                    std::isfinite(p.position.z));
    }
}

// Particles are only for the eye: they draw on their own numbers, so the game's seeded sequence is the same
// whether or not anything smokes.
TEST_F(Emitting, LeaveTheGamesRandomNumbersAlone) {
    test::TestEngine quiet;
    emitter_.rate = 100.0f;
    run(1.0f);
    for (int i = 0; i < 10; ++i) {
        // Both engines must start from the same seed. Had the emitter drawn from the shared
        // generator, the two sequences would be out of step here.
        EXPECT_EQ(engine_->random().nextU32(), quiet->random().nextU32());
    }
}

}  // namespace
}  // namespace fl
