#pragma once

#include <cstdint>
#include <optional>
#include <random>
#include <vector>

#include "platform/math/Vector3.h"

namespace fl {

class Engine;
class InputSystem;
class Transform;

// An autopilot for the player that plays through the input snapshot alone: it sets the move and look axes
// and holds buttons as keys and a mouse would. It sees what the camera shows (rays through the physics
// world from the eye, a character recognised as the aim reticle recognises one) and finds its way on the
// navigation mesh; it never calls game code. Skill (0–1) shortens its reaction, speeds its turning and
// narrows its aim error. Its own random generator keeps the game's untouched.
class PlayerBot {
  public:
    PlayerBot(float skill, std::uint64_t seed);

    // Before each frame: looks, decides and sets the controls for the frame that follows.
    void frame(Engine& engine, float dt);
    void sceneChanged();

    float reactionSeconds() const;
    float turnRateDegrees() const;
    float aimErrorDegrees() const;

  private:
    struct Sighting {
        Vector3 point;
        double seenAt = 0.0;
    };
    struct Look {
        float yaw = 0.0f;
        float pitch = 0.0f;
    };

    void perceive(Engine& engine, const Transform& eye, double now);
    std::optional<Vector3> castForEnemy(Engine& engine, const Vector3& from, const Vector3& direction) const;
    void steer(InputSystem& input, const Transform& eye, const Look& wanted, float dt);
    void walk(Engine& engine, InputSystem& input, const Transform& eye, double now);
    Vector3 nextWaypoint(Engine& engine, const Vector3& feet, double now);
    void release(InputSystem& input);
    // What the HUD shows: the health bar's fill and the ammunition counter.
    void readHud(Engine& engine);
    void handleWeapon(InputSystem& input, double now);
    bool hurt() const;

    float skill_;
    std::mt19937_64 random_;
    std::optional<Sighting> target_;
    std::optional<Sighting> noticed_;  // seen, not yet reacted to
    double holdingSince_ = 0.0;
    Look aimError_;
    float gainX_ = 3.0f;  // degrees the view turns per unit of look axis, learned by watching it turn
    float gainY_ = 3.0f;
    Look lastLook_;
    float lastAxisX_ = 0.0f;
    float lastAxisY_ = 0.0f;
    bool hasLastLook_ = false;
    double nextPerception_ = 0.0;
    double nextReload_ = 0.0;
    std::vector<Vector3> path_;
    std::size_t pathIndex_ = 0;
    double pathUntil_ = 0.0;
    float sweep_ = 0.0f;
    float health_ = 1.0f;  // the health bar's fill, 0-1
    bool armed_ = true;    // the counter shows rounds, not a bare name (hands, a blade)
    int magazine_ = -1;    // rounds in the magazine as the counter shows them
    int reserve_ = -1;
    double nextSwitch_ = 0.0;
    bool switchHeld_ = false;
    double coverUntil_ = 0.0;  // backing off out of the fight until then
    bool active_ = false;
};

}  // namespace fl
