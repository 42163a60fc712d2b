#pragma once

#include <cstdint>
#include <limits>

#include "platform/math/Vector3.h"

namespace fl {

class Collider;
class GameObject;
class Rigidbody;
class Transform;

// Whether a query reports trigger colliders.
enum class QueryTriggers { Collide, Ignore };

inline constexpr int kIgnoreRaycastLayer = 2;
inline constexpr std::uint32_t kAllLayers = 0xFFFFFFFFu;
// Rays and sweeps leave out layer 2 unless asked for it.
inline constexpr std::uint32_t kDefaultRaycastLayers = ~(1u << kIgnoreRaycastLayer);
inline constexpr float kUnlimitedDistance = std::numeric_limits<float>::infinity();

inline constexpr std::uint32_t layerBit(int layer) {
    return layer >= 0 && layer < 32 ? 1u << layer : 0u;
}

// What a ray or sweep struck. The collider stays valid for the rest of the frame: destruction is
// deferred to its end.
struct RaycastHit {
    Collider* collider = nullptr;
    Rigidbody* rigidbody = nullptr;  // the body the collider moves with, if any
    Vector3 point;                   // on the collider's surface
    Vector3 normal;                  // of that surface, facing the query
    float distance = 0.0f;           // along the query's direction from its start

    GameObject& gameObject() const;
    Transform& transform() const;
};

}  // namespace fl
