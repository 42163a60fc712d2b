/*
 * Answers containment, bounds and triangulation for box, sphere and capsule shapes posed in the
 * world. Round shapes are treated as a segment thickened by the radius: segment supplies its ends
 * to contains and bounds, and a sphere is the case where both ends meet. Boxes are handled through
 * their rotated axes instead. Triangles are appended to a soup that may already hold other shapes.
 */
#include "platform/physics/ShapeGeometry.h"

#include <algorithm>
#include <cmath>
#include <numbers>

namespace fl::shape_geometry {

namespace {

constexpr int kRings = 8;      // per half sphere
constexpr int kSegments = 16;  // around the axis

Vector3 axisVector(int axis) {
    return axis == 0 ? Vector3::right() : (axis == 2 ? Vector3::forward() : Vector3::up());
}

// Two unit vectors at right angles to the axis and to each other.
void sideVectors(int axis, Vector3& u, Vector3& v) {
    // Cyclic order makes u cross v point along the axis, for example z cross x for the y axis. The
    // capsule's outward winding depends on it.
    u = axisVector((axis + 1) % 3);
    v = axisVector((axis + 2) % 3);
}

float distanceToSegment(const Vector3& p, const Vector3& a, const Vector3& b) {
    const Vector3 ab = b - a;
    const float len2 = ab.sqrLength();
    // t is the closest point's place along the segment, held between the ends. A segment without
    // length uses a, which also avoids dividing by zero.
    const float t = len2 > 0.0f ? std::clamp((p - a).dot(ab) / len2, 0.0f, 1.0f) : 0.0f;
    return Vector3::distance(p, a + ab * t);
}

void appendBox(TriangleSoup& soup, const ColliderShape& s) {
    // Indices count from the soup's start, so they are offset by the vertices already there.
    const int base = static_cast<int>(soup.vertices.size());
    for (int i = 0; i < 8; ++i) {
        const Vector3 local{(i & 1) ? s.halfExtents.x : -s.halfExtents.x,
                            (i & 2) ? s.halfExtents.y : -s.halfExtents.y,
                            (i & 4) ? s.halfExtents.z : -s.halfExtents.z};
        soup.vertices.push_back(s.position + s.rotation * local);
    }
    // Corner index bits: 1 = +x, 2 = +y, 4 = +z.
    const int faces[6][4] = {{0, 4, 6, 2}, {1, 3, 7, 5}, {0, 1, 5, 4},
                             {2, 6, 7, 3}, {0, 2, 3, 1}, {4, 5, 7, 6}};
    for (const auto& f : faces) {
        // Splits the quad along one diagonal and keeps its winding, giving 12 triangles for the
        // box.
        for (const int i : {f[0], f[1], f[2], f[0], f[2], f[3]}) {
            soup.indices.push_back(base + i);
        }
    }
}

// A capsule as rings of latitude: the lower cap, then the upper one shifted by the segment length.
void appendCapsule(TriangleSoup& soup, const ColliderShape& s) {
    Vector3 u;
    Vector3 v;
    sideVectors(s.axis, u, v);
    const Vector3 w = axisVector(s.axis);
    // Half the straight part: height 2 and radius 0.5 give 0.5, and a height up to the diameter
    // gives 0.
    const float half = std::max(0.0f, s.height * 0.5f - s.radius);
    const int base = static_cast<int>(soup.vertices.size());
    const int rows = 2 * kRings + 2;  // south pole row .. north pole row, the equator doubled
    for (int row = 0; row < rows; ++row) {
        const bool upper = row > kRings;
        // Rows 8 and 9 both map to ring 8, latitude 0, but shift in opposite directions; the band
        // between them is the straight side. The last row, 17, maps to ring 16, the north pole.
        const int ring = upper ? row - 1 : row;
        const float lat = std::numbers::pi_v<float> * (static_cast<float>(ring) / (2 * kRings) - 0.5f);
        const float shift = upper ? half : -half;
        for (int seg = 0; seg < kSegments; ++seg) {
            const float lon = 2.0f * std::numbers::pi_v<float> * static_cast<float>(seg) / kSegments;
            const Vector3 local = (u * std::cos(lon) + v * std::sin(lon)) * (std::cos(lat) * s.radius) +
                                  w * (std::sin(lat) * s.radius + shift);
            soup.vertices.push_back(s.position + s.rotation * local);
        }
    }
    for (int row = 0; row + 1 < rows; ++row) {
        for (int seg = 0; seg < kSegments; ++seg) {
            // Wraps segment 15 back to 0 to close the ring without duplicate vertices.
            const int next = (seg + 1) % kSegments;
            const int a = base + row * kSegments + seg;
            const int b = base + row * kSegments + next;
            const int c = base + (row + 1) * kSegments + next;
            const int d = base + (row + 1) * kSegments + seg;
            // Wound to face outwards. Next to a pole, one triangle of the pair has practically no
            // area, because the pole row's 16 vertices coincide.
            for (const int i : {a, b, c, a, c, d}) {
                soup.indices.push_back(i);
            }
        }
    }
}

}  // namespace

void segment(const ColliderShape& shape, Vector3& a, Vector3& b) {
    if (shape.kind != ColliderShape::Kind::Capsule) {
        a = b = shape.position;
        return;
    }
    const float half = std::max(0.0f, shape.height * 0.5f - shape.radius);
    const Vector3 offset = shape.rotation * (axisVector(shape.axis) * half);
    a = shape.position - offset;
    b = shape.position + offset;
}

bool contains(const ColliderShape& shape, const Vector3& point) {
    switch (shape.kind) {
        case ColliderShape::Kind::Box: {
            // The inverse rotation brings the point into the box's own axes, where plain
            // comparisons suffice. Points on a face count as inside.
            const Vector3 local = shape.rotation.inverse() * (point - shape.position);
            return std::abs(local.x) <= shape.halfExtents.x && std::abs(local.y) <= shape.halfExtents.y &&
                   std::abs(local.z) <= shape.halfExtents.z;
        }
        case ColliderShape::Kind::Sphere:
        case ColliderShape::Kind::Capsule: {
            Vector3 a;
            Vector3 b;
            segment(shape, a, b);
            return distanceToSegment(point, a, b) <= shape.radius;
        }
        case ColliderShape::Kind::Mesh:
            // A mesh is treated as having no inside.
            return false;
    }
    return false;
}

Bounds bounds(const ColliderShape& shape) {
    if (shape.kind == ColliderShape::Kind::Box) {
        Vector3 extent;
        for (const Vector3& axis : {Vector3::right(), Vector3::up(), Vector3::forward()}) {
            const Vector3 world = shape.rotation * axis;
            const float h = axis.dot(shape.halfExtents);
            // Absolute values stop the axes' contributions from cancelling. Half extents (2, 1, 1)
            // turned 45 degrees about z reach 2 * 0.707 + 1 * 0.707, about 2.12, in both x and y.
            extent += Vector3{std::abs(world.x), std::abs(world.y), std::abs(world.z)} * h;
        }
        return {shape.position - extent, shape.position + extent};
    }
    Vector3 a;
    Vector3 b;
    segment(shape, a, b);
    const Vector3 r{shape.radius, shape.radius, shape.radius};
    // Rotation can put either end lower on an axis, so the ends are sorted per component before
    // the radius is added.
    const Vector3 lo{std::min(a.x, b.x), std::min(a.y, b.y), std::min(a.z, b.z)};
    const Vector3 hi{std::max(a.x, b.x), std::max(a.y, b.y), std::max(a.z, b.z)};
    return {lo - r, hi + r};
}

void appendTriangles(TriangleSoup& soup, const ColliderShape& shape) {
    switch (shape.kind) {
        case ColliderShape::Kind::Box:
            appendBox(soup, shape);
            break;
        case ColliderShape::Kind::Sphere:
        case ColliderShape::Kind::Capsule:
            appendCapsule(soup, shape);
            break;
        case ColliderShape::Kind::Mesh:
            break;
    }
}

}  // namespace fl::shape_geometry
