/*
 * Tests whether two convex world shapes overlap, with touching counted as overlap. overlap sends
 * two boxes to a separating axis test, a box and a round shape to a segment-to-box distance, and
 * two round shapes to a segment-to-segment distance. Round shapes are segments with a radius, so
 * distances are compared squared with the squared radius or sum of radii, avoiding square roots.
 * Meshes have no test of their own and would be taken as round, so filter them out with solid
 * first.
 */
#include "platform/physics/ShapeOverlap.h"

#include <algorithm>
#include <array>
#include <cmath>

#include "platform/physics/ShapeGeometry.h"

namespace fl::shape_overlap {

namespace {

using Vec = std::array<float, 3>;

// Keeps near-parallel box edges from making a cross axis out of rounding noise.
constexpr float kParallel = 1e-6f;

Vec asArray(const Vector3& v) {
    return {v.x, v.y, v.z};
}

std::array<Vector3, 3> axesOf(const Quaternion& rotation) {
    return {rotation * Vector3::right(), rotation * Vector3::up(), rotation * Vector3::forward()};
}

// Squared distance between the closest points of segments p1q1 and p2q2 (either may be a point).
float segmentDistanceSq(const Vector3& p1, const Vector3& q1, const Vector3& p2, const Vector3& q2) {
    const Vector3 d1 = q1 - p1;
    const Vector3 d2 = q2 - p2;
    const Vector3 r = p1 - p2;
    const float a = d1.sqrLength();
    const float e = d2.sqrLength();
    const float f = d2.dot(r);
    float s = 0.0f;
    float t = 0.0f;
    // kParallel serves here as a squared length: a segment up to 0.001 long is handled as a point,
    // which keeps the divisions below away from zero.
    if (a <= kParallel && e <= kParallel) {
        return r.sqrLength();
    }
    if (a <= kParallel) {
        t = std::clamp(f / e, 0.0f, 1.0f);
    } else {
        const float c = d1.dot(r);
        if (e <= kParallel) {
            s = std::clamp(-c / a, 0.0f, 1.0f);
        } else {
            const float b = d1.dot(d2);
            const float denom = a * e - b * b;
            // denom shrinks to 0 as the segments become parallel. No single closest pair exists
            // then, so s starts at 0 and the steps below find the matching t.
            s = denom > kParallel * a * e ? std::clamp((b * f - c * e) / denom, 0.0f, 1.0f) : 0.0f;
            t = (b * s + f) / e;
            // When the best t lies beyond an end of the second segment, it is moved to that end
            // and s is worked out again for it. Clamping t alone would leave s paired with a point
            // outside the segment.
            if (t < 0.0f) {
                t = 0.0f;
                s = std::clamp(-c / a, 0.0f, 1.0f);
            } else if (t > 1.0f) {
                t = 1.0f;
                s = std::clamp((b - c) / a, 0.0f, 1.0f);
            }
        }
    }
    return ((p1 + d1 * s) - (p2 + d2 * t)).sqrLength();
}

float pointBoxDistanceSq(const Vec& p, const Vec& half) {
    float sum = 0.0f;
    for (int i = 0; i < 3; ++i) {
        // Only the part beyond the faces counts: 3 out on one axis and 4 on another give 25, and a
        // point inside gives 0.
        const float out = std::max(0.0f, std::abs(p[i]) - half[i]);
        sum += out * out;
    }
    return sum;
}

// Segment pq, in the box's frame, against the box from -half to half.
bool segmentEntersBox(const Vec& p, const Vec& q, const Vec& half) {
    // Starting from 0 to 1 limits the test to the segment rather than its whole line.
    float enter = 0.0f;
    float leave = 1.0f;
    for (int i = 0; i < 3; ++i) {
        const float d = q[i] - p[i];
        // Running parallel to these two faces, the segment either stays between them or misses the
        // box; dividing by d would be meaningless.
        if (std::abs(d) <= kParallel) {
            if (std::abs(p[i]) > half[i]) {
                return false;
            }
            continue;
        }
        const float t1 = (-half[i] - p[i]) / d;
        const float t2 = (half[i] - p[i]) / d;
        // Narrows the stretch that lies between the face pairs handled so far. From -3 to 3 across
        // a half size of 1, it enters at 1/3 and leaves at 2/3; an empty stretch means a miss.
        enter = std::max(enter, std::min(t1, t2));
        leave = std::min(leave, std::max(t1, t2));
        if (enter > leave) {
            return false;
        }
    }
    return true;
}

// When a segment misses a box, its closest point to the box is an end of it or lies against an edge.
float segmentBoxDistanceSq(const Vector3& p, const Vector3& q, const Vector3& half) {
    const Vec pa = asArray(p);
    const Vec qa = asArray(q);
    const Vec h = asArray(half);
    // Must come first: a segment piercing two opposite faces has both ends and the box edges at a
    // distance, yet the answer is 0.
    if (segmentEntersBox(pa, qa, h)) {
        return 0.0f;
    }
    float best = std::min(pointBoxDistanceSq(pa, h), pointBoxDistanceSq(qa, h));
    if ((q - p).sqrLength() <= kParallel) {
        return best;
    }
    for (int axis = 0; axis < 3; ++axis) {
        // Four sign combinations on the other two axes, for each of three directions, cover the
        // box's 12 edges.
        for (int corner = 0; corner < 4; ++corner) {
            Vec from{};
            const int j = (axis + 1) % 3;
            const int k = (axis + 2) % 3;
            from[axis] = -h[axis];
            from[j] = (corner & 1) != 0 ? h[j] : -h[j];
            from[k] = (corner & 2) != 0 ? h[k] : -h[k];
            Vec to = from;
            to[axis] = h[axis];
            best =
                std::min(best, segmentDistanceSq(p, q, {from[0], from[1], from[2]}, {to[0], to[1], to[2]}));
        }
    }
    return best;
}

bool roundAndBox(const ColliderShape& round, const ColliderShape& box) {
    Vector3 a;
    Vector3 b;
    shape_geometry::segment(round, a, b);
    // Moving the segment into the box's frame leaves distances unchanged and lets the box be
    // axis-aligned around the origin.
    const Quaternion toBox = box.rotation.inverse();
    const float d2 =
        segmentBoxDistanceSq(toBox * (a - box.position), toBox * (b - box.position), box.halfExtents);
    return d2 <= round.radius * round.radius;
}

bool rounds(const ColliderShape& x, const ColliderShape& y) {
    Vector3 xa;
    Vector3 xb;
    Vector3 ya;
    Vector3 yb;
    shape_geometry::segment(x, xa, xb);
    shape_geometry::segment(y, ya, yb);
    const float reach = x.radius + y.radius;
    return segmentDistanceSq(xa, xb, ya, yb) <= reach * reach;
}

// Separating axes: the faces of either box and the cross products of their edges.
bool boxes(const ColliderShape& a, const ColliderShape& b) {
    const std::array<Vector3, 3> axesA = axesOf(a.rotation);
    const std::array<Vector3, 3> axesB = axesOf(b.rotation);
    const Vec ha = asArray(a.halfExtents);
    const Vec hb = asArray(b.halfExtents);
    const Vector3 d = b.position - a.position;
    float r[3][3];
    float absR[3][3];
    Vec t{};
    for (int i = 0; i < 3; ++i) {
        t[i] = d.dot(axesA[i]);
        for (int j = 0; j < 3; ++j) {
            r[i][j] = axesA[i].dot(axesB[j]);
            // The small addition enlarges the projected sizes, so rounding leans towards reporting
            // overlap.
            absR[i][j] = std::abs(r[i][j]) + kParallel;
        }
    }
    for (int i = 0; i < 3; ++i) {
        // A gap exists when the centres are further apart along A's axis than both half sizes
        // projected on it. For aligned boxes with half sizes of 1, an offset of 2 still overlaps
        // and 2.1 does not.
        if (std::abs(t[i]) > ha[i] + hb[0] * absR[i][0] + hb[1] * absR[i][1] + hb[2] * absR[i][2]) {
            return false;
        }
    }
    for (int j = 0; j < 3; ++j) {
        // t is held in A's axes, so column j of r, which is B's axis seen from A, projects it onto
        // that axis.
        const float along = t[0] * r[0][j] + t[1] * r[1][j] + t[2] * r[2][j];
        if (std::abs(along) > ha[0] * absR[0][j] + ha[1] * absR[1][j] + ha[2] * absR[2][j] + hb[j]) {
            return false;
        }
    }
    for (int i = 0; i < 3; ++i) {
        const int i1 = (i + 1) % 3;
        const int i2 = (i + 2) % 3;
        for (int j = 0; j < 3; ++j) {
            const int j1 = (j + 1) % 3;
            const int j2 = (j + 2) % 3;
            // Each box adds two terms, since its edge used in the cross product is perpendicular
            // to the axis. The axis is not normalized; both sides of the comparison scale by the
            // same length.
            const float ra = ha[i1] * absR[i2][j] + ha[i2] * absR[i1][j];
            const float rb = hb[j1] * absR[i][j2] + hb[j2] * absR[i][j1];
            if (std::abs(t[i2] * r[i1][j] - t[i1] * r[i2][j]) > ra + rb) {
                return false;
            }
        }
    }
    // None of the 15 axes shows a gap, which proves overlap for two boxes.
    return true;
}

}  // namespace

bool solid(const ColliderShape& shape) {
    return shape.kind != ColliderShape::Kind::Mesh;
}

bool overlap(const ColliderShape& a, const ColliderShape& b) {
    const bool boxA = a.kind == ColliderShape::Kind::Box;
    const bool boxB = b.kind == ColliderShape::Kind::Box;
    if (boxA && boxB) {
        return boxes(a, b);
    }
    if (boxA) {
        // roundAndBox takes the round shape first, hence the swap; the result does not depend on
        // the order.
        return roundAndBox(b, a);
    }
    if (boxB) {
        return roundAndBox(a, b);
    }
    return rounds(a, b);
}

}  // namespace fl::shape_overlap
