/*
 * Breaks collider shapes and navigation polygons down into line segments and hands them to
 * DebugLines. No duration is passed, so the outlines have to be added again each frame. Both entry
 * points share the segment limit in DebugLines::add, so whichever runs first takes the room.
 */
#include "platform/render/DebugShapes.h"

#include <DetourNavMesh.h>

#include <cmath>

#include "platform/math/Quaternion.h"
#include "platform/navigation/NavMesh.h"
#include "platform/physics/Collider.h"
#include "platform/render/DebugLines.h"
#include "platform/world/GameObject.h"
#include "platform/world/World.h"

namespace fl {

namespace {

constexpr Color kSolid{0.2f, 1.0f, 0.3f, 1.0f};
constexpr Color kTrigger{1.0f, 0.9f, 0.2f, 1.0f};
constexpr Color kNavigation{0.3f, 0.6f, 1.0f, 1.0f};
constexpr int kCircleSteps = 16;

void box(const ColliderShape& s, const Color& c, DebugLines& lines) {
    Vector3 corner[8];
    for (int i = 0; i < 8; ++i) {
        // Bits 0, 1 and 2 of i pick the side on x, y and z: corner 5 is (+, -, +).
        const Vector3 local{(i & 1 ? 1.0f : -1.0f) * s.halfExtents.x,
                            (i & 2 ? 1.0f : -1.0f) * s.halfExtents.y,
                            (i & 4 ? 1.0f : -1.0f) * s.halfExtents.z};
        corner[i] = s.position + s.rotation * local;
    }
    for (int i = 0; i < 8; ++i) {
        for (const int bit : {1, 2, 4}) {
            // Linking only from a clear bit to the set one gives each edge once: four corners for
            // each of three bits, 12 edges.
            if ((i & bit) == 0) {
                lines.add(corner[i], corner[i | bit], c);
            }
        }
    }
}

// A circle of `radius` around `centre`, in the plane of the two unit axes.
void circle(const Vector3& centre, const Vector3& u, const Vector3& v, float radius, const Color& c,
            DebugLines& lines) {
    constexpr float kTurn = 6.2831853f / kCircleSteps;
    Vector3 last = centre + u * radius;
    // Step 16 is a full turn, so the last chord ends back at the start, up to rounding, and closes
    // the ring.
    for (int i = 1; i <= kCircleSteps; ++i) {
        const float a = kTurn * static_cast<float>(i);
        const Vector3 next = centre + (u * std::cos(a) + v * std::sin(a)) * radius;
        lines.add(last, next, c);
        last = next;
    }
}

void roundShape(const ColliderShape& s, const Color& c, DebugLines& lines) {
    const Vector3 axes[3] = {s.rotation * Vector3{1, 0, 0}, s.rotation * Vector3{0, 1, 0},
                             s.rotation * Vector3{0, 0, 1}};
    const bool capsule = s.kind == ColliderShape::Kind::Capsule;
    // For a capsule the other two axes follow cyclically: along axis 2, u is axis 0 and v is axis
    // 1.
    const Vector3 along = axes[capsule ? s.axis : 1];
    const Vector3 u = axes[capsule ? (s.axis + 1) % 3 : 0];
    const Vector3 v = axes[capsule ? (s.axis + 2) % 3 : 2];
    // Distance from the middle to each cap's centre: height 2 and radius 0.5 give 0.5. A height
    // below twice the radius is clamped to 0, leaving a ball's outline.
    const float half = capsule ? std::max(0.0f, s.height * 0.5f - s.radius) : 0.0f;
    // Each end gets three full rings, even where they run inside a capsule. For a sphere both ends
    // are its centre.
    for (const float end : {half, -half}) {
        const Vector3 centre = s.position + along * end;
        circle(centre, u, v, s.radius, c, lines);
        circle(centre, u, along, s.radius, c, lines);
        circle(centre, v, along, s.radius, c, lines);
    }
    if (capsule) {
        for (const Vector3& side : {u, v, u * -1.0f, v * -1.0f}) {
            lines.add(s.position + side * s.radius + along * half,
                      s.position + side * s.radius - along * half, c);
        }
    }
}

}  // namespace

void addColliderOutlines(const World& world, DebugLines& lines) {
    for (const auto& object : world.objects()) {
        if (!object->activeInHierarchy()) {
            continue;
        }
        for (const Collider* collider : object->getComponents<Collider>()) {
            if (!collider->isActiveAndEnabled()) {
                continue;
            }
            const ColliderShape shape = collider->worldShape();
            const Color& c = collider->isTrigger() ? kTrigger : kSolid;
            if (shape.kind == ColliderShape::Kind::Mesh) {
                continue;  // ground and walls: the navigation mesh shows where they are walked on
            }
            if (shape.kind == ColliderShape::Kind::Box) {
                box(shape, c, lines);
            } else {
                roundShape(shape, c, lines);
            }
        }
    }
}

void addNavMeshEdges(const NavMesh& navMesh, DebugLines& lines) {
    const dtNavMesh& mesh = navMesh.detour();
    for (int t = 0; t < mesh.getMaxTiles(); ++t) {
        const dtMeshTile* tile = mesh.getTile(t);
        // Detour keeps a fixed array of tile slots; one without a header holds no tile.
        if (tile == nullptr || tile->header == nullptr) {
            continue;
        }
        for (int p = 0; p < tile->header->polyCount; ++p) {
            const dtPoly& poly = tile->polys[p];
            for (int j = 0; j < poly.vertCount; ++j) {
                // Vertices are packed three floats each, and the modulo joins the last corner to
                // the first. An edge shared by two polygons is added for each.
                const float* a = &tile->verts[poly.verts[j] * 3];
                const float* b = &tile->verts[poly.verts[(j + 1) % poly.vertCount] * 3];
                // A little above the surface, so it is not hidden in the ground.
                lines.add({a[0], a[1] + 0.05f, a[2]}, {b[0], b[1] + 0.05f, b[2]}, kNavigation);
            }
        }
    }
}

}  // namespace fl
