/*
 * Turns a collider's world shape into the Bullet shape its entry owns. build picks the Bullet type
 * by kind, stores the shape in the entry and links it back through the user pointer. A mesh also
 * needs its vertex and index buffers kept in the entry, because Bullet reads them in place.
 */
#include "platform/physics/ShapeFactory.h"

#include <algorithm>

#include "platform/physics/BulletConvert.h"
#include "platform/physics/MeshCollider.h"
#include "platform/world/Transform.h"

namespace fl::shape_factory {

namespace {

constexpr btScalar kMaxMargin = 0.04f;

std::unique_ptr<btCollisionShape> makeBox(const ColliderShape& s) {
    auto box = std::make_unique<btBoxShape>(toBullet(s.halfExtents));
    // The margin lies inside the box; keep it within thin boxes.
    const float smallest = std::min({s.halfExtents.x, s.halfExtents.y, s.halfExtents.z});
    // A half extent of 0.05 gives a margin of 0.025; from 0.08 upwards the cap of 0.04 applies.
    box->setMargin(std::min(kMaxMargin, smallest * 0.5f));
    return box;
}

std::unique_ptr<btCollisionShape> makeCapsule(const ColliderShape& s) {
    // Bullet's capsule height leaves out the caps: height 2 with radius 0.5 gives 1. A height
    // below the diameter gives 0, a sphere.
    const btScalar cylinder = std::max(0.0f, s.height - 2.0f * s.radius);
    switch (s.axis) {
        case 0:
            return std::make_unique<btCapsuleShapeX>(s.radius, cylinder);
        case 2:
            return std::make_unique<btCapsuleShapeZ>(s.radius, cylinder);
        default:
            return std::make_unique<btCapsuleShape>(s.radius, cylinder);
    }
}

std::unique_ptr<btCollisionShape> makeMesh(const Collider& base, ColliderEntry& entry) {
    const auto* meshCollider = dynamic_cast<const MeshCollider*>(&base);
    if (meshCollider == nullptr) {
        // An empty shape keeps bulletShape non-null, which build relies on when it sets the user
        // pointer.
        return std::make_unique<btEmptyShape>();
    }
    const MeshCollider& collider = *meshCollider;
    auto mesh = std::make_unique<MeshData>();
    for (const Vector3& v : collider.scaledVertices()) {
        mesh->vertices.insert(mesh->vertices.end(), {v.x, v.y, v.z});
    }
    mesh->indices = collider.triangles();
    btIndexedMesh part;
    part.m_numTriangles = static_cast<int>(mesh->indices.size() / 3);
    // Bullet keeps these raw pointers, so both vectors must be filled beforehand and not resized
    // while the shape lives.
    part.m_triangleIndexBase = reinterpret_cast<const unsigned char*>(mesh->indices.data());
    part.m_triangleIndexStride = 3 * sizeof(int);
    part.m_numVertices = static_cast<int>(mesh->vertices.size() / 3);
    part.m_vertexBase = reinterpret_cast<const unsigned char*>(mesh->vertices.data());
    part.m_vertexStride = 3 * sizeof(btScalar);
    mesh->array = std::make_unique<btTriangleIndexVertexArray>();
    mesh->array->addIndexedMesh(part, PHY_INTEGER);
    // The constructor builds the tree from the triangles, so the array must be complete by now;
    // true asks for quantized bounds.
    auto shape = std::make_unique<btBvhTriangleMeshShape>(mesh->array.get(), true);
    // Moving the unique_ptr leaves the MeshData at its address, so the pointers given to Bullet
    // stay good.
    entry.mesh = std::move(mesh);
    return shape;
}

}  // namespace

btTransform worldPose(const ColliderShape& shape) {
    return toBullet(shape.position, shape.rotation);
}

void build(ColliderEntry& entry) {
    const ColliderShape& s = entry.shape;
    entry.mesh.reset();
    switch (s.kind) {
        case ColliderShape::Kind::Box:
            entry.bulletShape = makeBox(s);
            break;
        case ColliderShape::Kind::Sphere:
            entry.bulletShape = std::make_unique<btSphereShape>(s.radius);
            break;
        case ColliderShape::Kind::Capsule:
            entry.bulletShape = makeCapsule(s);
            break;
        case ColliderShape::Kind::Mesh:
            entry.bulletShape = makeMesh(*entry.collider, entry);
            break;
    }
    // Bullet holds the entry's address from here on, so the entry must not move while the shape is
    // in use.
    entry.bulletShape->setUserPointer(&entry);
    entry.scale = entry.collider->transform().lossyScale();
}

}  // namespace fl::shape_factory
