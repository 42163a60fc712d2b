#pragma once

#include <cstdint>
#include <optional>
#include <random>
#include <vector>

#include "bot/WeaponChoice.h"
#include "platform/math/Vector3.h"
#include "platform/world/Handle.h"

namespace fl {

class Engine;
class InputSystem;
class GameObject;
class Transform;

// An autopilot for the player that plays through the input snapshot alone: it sets the move and look axes
// and holds buttons as keys and a mouse would. It sees what the camera shows (rays through the physics
// world from the eye, a character recognised as the aim reticle recognises one, health packs and
// objectives in view) and what the HUD shows, and finds its way on the navigation mesh; it never calls game
// code. Skill (0–1) shortens its reaction, speeds its turning and looking about and narrows its aim error.
// Its own random generator keeps the game's untouched.
class PlayerBot {
  public:
    PlayerBot(float skill, std::uint64_t seed);

    // Before each frame: looks, decides and sets the controls for the frame that follows.
    void frame(Engine& engine, float dt);
    void sceneChanged();

    float reactionSeconds() const;
    float turnRateDegrees() const;
    float aimErrorDegrees() const;
    // Where it is taking cover, while it does.
    const std::optional<Vector3>& coverSpot() const { return cover_; }
    // The health pack it makes for, while it does.
    const std::optional<Vector3>& healthPackSpot() const { return healthPack_; }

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
    // What the HUD shows: the health bar's fill, the ammunition counter and the hit marker.
    void readHud(Engine& engine);
    void handleWeapon(InputSystem& input, double now);
    std::uint32_t sightMask(Engine& engine) const;
    bool inSight(Engine& engine, const Vector3& eye, const GameObject& object) const;
    void lookForHealth(Engine& engine, const Transform& eye);
    static const GameObject* hudObject(Engine& engine, const char* path, Handle<GameObject>& held);
    void lookForObjective(Engine& engine, const Vector3& feet, double now);
    bool hiddenFrom(Engine& engine, const Vector3& threat, const Vector3& spot) const;
    std::optional<Vector3> findCover(Engine& engine, const Vector3& feet, const Vector3& threat) const;
    void takeCover(Engine& engine, const Transform& eye, double now);
    bool burstAllows(double now);
    bool aim(Engine& engine, InputSystem& input, const Transform& eye, double now, float dt);
    void pullTrigger(InputSystem& input, bool onTarget, double now);
    void reload(InputSystem& input, double now);

    float skill_;
    std::mt19937_64 random_;
    std::optional<Sighting> target_;
    std::optional<Sighting> noticed_;  // seen, not yet reacted to
    double holdingSince_ = 0.0;
    Look aimError_;
    // Degrees the view turns per unit of a look axis, learned by watching it turn.
    class AxisGain {
      public:
        void observe(float moved, float axis);
        float gain() const;

      private:
        static constexpr float kStartGain = 3.0f;
        float movedTimesAxis_ = 0.0f;
        float axisSquared_ = 0.0f;
    };

    AxisGain gainX_;
    AxisGain gainY_;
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
    Handle<GameObject> healthBar_;
    Handle<GameObject> hitMarker_;
    Handle<GameObject> ammoCounter_;
    float health_ = 1.0f;  // the health bar's fill, 0-1
    CounterReading counter_;
    bool hitMarkerShown_ = false;
    WeaponChoice weapons_;
    bool triggerDown_ = false;
    int burstFrom_ = 0;  // rounds in the magazine when the burst began
    double lastPull_ = -1.0;
    double burstPauseUntil_ = 0.0;
    std::optional<Vector3> cover_;  // where the bot is taking cover, while it does
    double coverArrived_ = -1.0;
    double coverUntil_ = 0.0;
    float coverHealth_ = 1.0f;           // health when it last made for cover
    std::optional<Vector3> healthPack_;  // where the pack it makes for lies
    std::optional<Vector3> objective_;   // the one it makes for or holds
    double objectiveArrived_ = -1.0;
    double objectiveUntil_ = 0.0;
    std::vector<Vector3> objectivesHeld_;
    std::uint32_t sightMask_ = 0;  // this frame's
    bool active_ = false;
};

}  // namespace fl
