/*
 * Ages, moves and sends out an emitter's particles, and gives the size and colour a particle has
 * at its age. The emitter registers with the render system when enabled, and simulate() retires
 * dead particles before it adds new ones through emitOne(). play() only sets flags, so its burst
 * leaves in the next simulate() rather than at once. The float settings are filtered where they
 * are used, so a bad one counts as zero instead of spreading NaN.
 */
#include "platform/render/ParticleEmitter.h"

#include <algorithm>
#include <cmath>

#include "platform/Engine.h"
#include "platform/render/RenderSystem.h"
#include "platform/world/GameObject.h"

namespace fl {

namespace {

// Infinity has to go as well as NaN: an infinite rate would make owed_ infinite, and taking its
// floor away would leave NaN there.
float usable(float v) {
    return std::isfinite(v) && v > 0.0f ? v : 0.0f;
}

Color mix(const Color& a, const Color& b, float t) {
    return {a.r + (b.r - a.r) * t, a.g + (b.g - a.g) * t, a.b + (b.b - a.b) * t, a.a + (b.a - a.a) * t};
}

}  // namespace

ParticleEmitter::~ParticleEmitter() {
    if (system_ != nullptr) {
        system_->untrack(*this);
    }
}

void ParticleEmitter::onEnabled() {
    system_ = engine().system<RenderSystem>();
    if (system_ != nullptr) {
        system_->track(*this);
    }
}

void ParticleEmitter::onDisabled() {
    if (system_ != nullptr) {
        system_->untrack(*this);
    }
}

void ParticleEmitter::play() {
    playing = true;
    burstPending_ = true;
}

void ParticleEmitter::simulate(float seconds) {
    const float dt = usable(seconds);
    const float fall = std::isfinite(gravity) ? gravity : 0.0f;
    for (Particle& p : particles_) {
        p.age += dt;
        p.velocity.y -= fall * dt;
        p.position += p.velocity * dt;
    }
    // Runs before sending, so the dead free their places under the cap in the same step.
    std::erase_if(particles_, [](const Particle& p) { return p.age >= p.life; });
    if (!playing) {
        owed_ = 0.0;
        return;
    }
    const Vector3 origin = transform().position();
    const Quaternion rotation = transform().rotation();
    int due = 0;
    if (burstPending_) {
        due += std::max(0, burst);
        burstPending_ = false;
    }
    owed_ += static_cast<double>(usable(rate)) * dt;
    const double whole = std::floor(owed_);
    // The fraction carries over: at rate 10 and steps of 0.016 s, the seventh step reaches 1.12,
    // sends one particle and keeps 0.12.
    owed_ -= whole;
    due += static_cast<int>(std::min(whole, static_cast<double>(kMostParticles)));
    const auto cap = static_cast<std::size_t>(std::clamp(maxParticles, 0, kMostParticles));
    for (int i = 0; i < due && particles_.size() < cap; ++i) {
        emitOne(origin, rotation);
    }
}

void ParticleEmitter::emit(int count) {
    const auto cap = static_cast<std::size_t>(std::clamp(maxParticles, 0, kMostParticles));
    if (particles_.capacity() < cap) {
        particles_.reserve(cap);  // once, so a burst during play never allocates
    }
    const Vector3 origin = transform().position();
    const Quaternion rotation = transform().rotation();
    for (int i = 0; i < count && particles_.size() < cap; ++i) {
        emitOne(origin, rotation);
    }
}

void ParticleEmitter::emitOne(const Vector3& origin, const Quaternion& rotation) {
    std::uniform_real_distribution<float> unit(0.0f, 1.0f);
    // A direction within the cone around up: uniform over the cap of the sphere.
    const float cone = std::clamp(usable(spread), 0.0f, 180.0f) * 3.14159265f / 180.0f;
    // A sphere cap's area grows evenly with the cosine, so the cosine is drawn evenly; drawing the
    // angle evenly would crowd particles around the axis.
    const float cosTheta = 1.0f - unit(random_) * (1.0f - std::cos(cone));
    const float sinTheta = std::sqrt(std::max(0.0f, 1.0f - cosTheta * cosTheta));
    const float phi = unit(random_) * 2.0f * 3.14159265f;
    const Vector3 local{sinTheta * std::cos(phi), cosTheta, sinTheta * std::sin(phi)};
    const float life = usable(lifetime) * (0.8f + 0.4f * unit(random_));
    // The floor on life keeps sizeAt() and colorAt() from dividing by zero.
    particles_.push_back({origin, rotation * local * usable(speed), 0.0f, life > 0.0f ? life : 1e-3f});
}

float ParticleEmitter::sizeAt(const Particle& p) const {
    const float t = std::clamp(p.age / p.life, 0.0f, 1.0f);
    return usable(startSize) + (usable(endSize) - usable(startSize)) * t;
}

Color ParticleEmitter::colorAt(const Particle& p) const {
    return mix(startColor, endColor, std::clamp(p.age / p.life, 0.0f, 1.0f));
}

}  // namespace fl
