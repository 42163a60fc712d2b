#pragma once

#include <cstdint>
#include <random>
#include <string>
#include <vector>

#include "platform/math/Color.h"
#include "platform/math/Quaternion.h"
#include "platform/math/Vector3.h"
#include "platform/scene/TypeInfo.h"
#include "platform/world/Component.h"

namespace fl {

class RenderSystem;

struct Particle {
    Vector3 position;
    Vector3 velocity;
    float age = 0.0f;
    float life = 1.0f;
};

// Smoke, sparks and dust: small camera-facing quads sent up along the object's up axis within a cone of
// `spread` degrees, `rate` a second and `burst` at once when it starts playing, each living `lifetime`
// seconds while its size and colour move from the start values to the end ones. Particles are only seen:
// they take no part in the game, draw on their own random numbers and are only moved while the game is
// drawn.
class ParticleEmitter : public Component {
  public:
    static constexpr const char* kTypeName = "ParticleEmitter";
    static constexpr int kMostParticles = 4000;
    static void describe(TypeBuilder<ParticleEmitter>& t) {
        t.field("rate", &ParticleEmitter::rate)
            .field("burst", &ParticleEmitter::burst)
            .field("lifetime", &ParticleEmitter::lifetime)
            .field("speed", &ParticleEmitter::speed)
            .field("spread", &ParticleEmitter::spread)
            .field("gravity", &ParticleEmitter::gravity)
            .field("startSize", &ParticleEmitter::startSize)
            .field("endSize", &ParticleEmitter::endSize)
            .field("startColor", &ParticleEmitter::startColor)
            .field("endColor", &ParticleEmitter::endColor)
            .field("texture", &ParticleEmitter::texture)
            .field("maxParticles", &ParticleEmitter::maxParticles)
            .field("playing", &ParticleEmitter::playing)
            .method("Play", &ParticleEmitter::play)
            .method("Stop", &ParticleEmitter::stop);
    }

    float rate = 10.0f;
    int burst = 0;
    float lifetime = 2.0f;
    float speed = 1.0f;
    float spread = 15.0f;
    float gravity = 0.0f;  // metres per second², downwards
    float startSize = 0.3f;
    float endSize = 0.6f;
    Color startColor{1.0f, 1.0f, 1.0f, 0.8f};
    Color endColor{1.0f, 1.0f, 1.0f, 0.0f};
    std::string texture;
    int maxParticles = 200;
    bool playing = true;

    ~ParticleEmitter() override;
    void onEnabled() override;
    void onDisabled() override;

    void play();
    void stop() { playing = false; }
    // Sends out `count` particles at once from where the object is now, playing or not (a burst of
    // sparks where a shot struck). Beyond `maxParticles` alive, the rest are not sent.
    void emit(int count);
    // Ages and moves the particles by `seconds` and sends out new ones from where the object is now.
    // Values that make no sense (negative, not numbers) count as none.
    void simulate(float seconds);
    const std::vector<Particle>& particles() const { return particles_; }
    float sizeAt(const Particle& p) const;
    Color colorAt(const Particle& p) const;

  private:
    void emitOne(const Vector3& origin, const Quaternion& rotation);

    RenderSystem* system_ = nullptr;
    std::vector<Particle> particles_;
    std::minstd_rand random_{12345};
    double owed_ = 0.0;
    bool burstPending_ = true;
};

}  // namespace fl
