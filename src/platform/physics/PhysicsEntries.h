#pragma once

// What the physics world keeps for each collider and body it holds; only for the physics layer's sources.
#include <btBulletDynamicsCommon.h>

#include <cstdint>
#include <memory>
#include <vector>

#include "platform/physics/BulletConvert.h"
#include "platform/physics/Collider.h"
#include "platform/world/Handle.h"

namespace fl {

class GameObject;
class PairRules;
class Rigidbody;
struct BodyEntry;

// Which of our records a Bullet object's user pointer names.
enum class EntryKind : int { None = 0, Collider = 1, Body = 2 };

// The vertex and index storage a Bullet triangle mesh refers to.
struct MeshData {
    std::vector<btScalar> vertices;
    std::vector<int> indices;
    std::unique_ptr<btTriangleIndexVertexArray> array;
};

// An object's world pose, to notice when it moved.
struct ObjectPose {
    Vector3 position;
    Quaternion rotation;
    Vector3 scale;
    bool operator==(const ObjectPose&) const = default;
};

// An enabled collider. Rejected shapes stay registered (so a fix at run time brings them in) but are
// not in the Bullet world.
struct ColliderEntry {
    std::uint64_t serial = 0;  // rises with every registration: the order contacts and overlaps report in
    std::size_t orderSlot = 0;
    Collider* collider = nullptr;
    Handle<Collider> handle;
    GameObject* object = nullptr;
    const PairRules* rules = nullptr;
    BodyEntry* body = nullptr;  // the body it moves with
    // World shape as last placed in Bullet. A body's part keeps the pose it was placed with: where it is
    // now follows from the body (currentShape()), worked out only when a query asks.
    ColliderShape shape;
    ObjectPose objectPose;          // of its object then
    std::uint32_t poseVersion = 0;  // its transform's pose version when last looked at
    Vector3 scale;                  // the object's scale the Bullet shape was made for
    int layer = 0;                  // as last filtered
    bool trigger = false;           // as built
    bool inWorld = false;
    std::unique_ptr<btCollisionShape> bulletShape;
    std::unique_ptr<MeshData> mesh;
    // Static colliders and triggers have an object of their own; a solid part of a body is a child of the
    // body's compound shape instead.
    std::unique_ptr<btCollisionObject> own;
    int part = -1;      // index in the body's compound
    btTransform local;  // pose in the body's frame, for a part

    bool isPart() const { return inWorld && !own; }
    bool dynamic() const;
    btCollisionObject* bulletObject() const;
};

// A damping no body has, so the next step sets Bullet's afresh.
inline constexpr Vector3 kDampingUnset{-1.0f, -1.0f, -1.0f};

struct BodyEntry {
    std::uint64_t serial = 0;
    std::size_t orderSlot = 0;
    Rigidbody* body = nullptr;
    GameObject* object = nullptr;
    bool kinematic = false;
    // Compound of the parts, or empty; none when a lone part's own shape is the body's.
    std::unique_ptr<btCollisionShape> shape;
    std::unique_ptr<btRigidBody> rigid;
    std::vector<ColliderEntry*> parts;    // solid colliders, in compound order
    std::vector<ColliderEntry*> members;  // every collider moving with it, parts or not
    Vector3 writtenPosition;              // the object's pose as this body last set it
    Quaternion writtenRotation;
    // The rotation a kinematic body's pose was last set from; none at first.
    Quaternion kinematicRotation{0.0f, 0.0f, 0.0f, 0.0f};
    std::uint32_t poseVersion = 0;  // its transform's pose version when last looked at
    Vector3 velocityBeforeStep;
    Vector3 damping{-1.0f, -1.0f, -1.0f};
    bool triggerParts =
        false;  // one of its parts is a trigger  // drag, angular drag and step Bullet's damping was set for
};

// Where the collider's shape is now: for a part of a body, where the body has carried it.
inline ColliderShape currentShape(const ColliderEntry& entry) {
    if (!entry.isPart() || entry.body == nullptr || !entry.body->rigid) {
        return entry.shape;
    }
    const btTransform pose = entry.body->rigid->getWorldTransform() * entry.local;
    ColliderShape now = entry.shape;
    now.position = fromBullet(pose.getOrigin());
    now.rotation = fromBullet(pose.getRotation());
    return now;
}

inline bool ColliderEntry::dynamic() const {
    return body != nullptr && !body->kinematic;
}

inline btCollisionObject* ColliderEntry::bulletObject() const {
    if (own) {
        return own.get();
    }
    return body != nullptr ? body->rigid.get() : nullptr;
}

// The collider a Bullet object stands for; for a body, its part with that index.
inline ColliderEntry* entryOf(const btCollisionObject& object, int part) {
    switch (static_cast<EntryKind>(object.getUserIndex())) {
        case EntryKind::Collider:
            return static_cast<ColliderEntry*>(object.getUserPointer());
        case EntryKind::Body: {
            const auto* body = static_cast<const BodyEntry*>(object.getUserPointer());
            // A body with a lone part holds that part's shape itself: Bullet names no part for it.
            if (part < 0 && body->parts.size() == 1) {
                return body->parts.front();
            }
            return part >= 0 && static_cast<std::size_t>(part) < body->parts.size() ? body->parts[part]
                                                                                    : nullptr;
        }
        case EntryKind::None:
            break;
    }
    return nullptr;
}

}  // namespace fl
