/*
 * Computes where a segment first meets a box, sphere or capsule, by formula and not by iteration.
 * rayPrimitive() moves the segment into the shape's own space, picks the solver for the shape type
 * and turns the normal back to world space. Hits are given as a fraction from 0 to 1 of the
 * segment, and a start inside the shape is a hit at 0.
 */
#include "platform/physics/RayPrimitives.h"

#include <algorithm>
#include <cmath>

namespace fl {

namespace {

struct LocalHit {
    btScalar t = 0;
    btVector3 normal;
};

// Slabs: the latest entry and the earliest exit over the three axes.
std::optional<LocalHit> rayBox(const btVector3& half, const btVector3& o, const btVector3& d) {
    // Starting with 0 and 1 limits the result to the segment. For half extents of 1, o = (−3, 0,
    // 0) and d = (4, 0, 0), the x slab gives 0.5 and 1, so the hit is at 0.5 with normal (−1, 0,
    // 0).
    btScalar enter = 0;
    btScalar exit = 1;
    int enterAxis = -1;
    for (int i = 0; i < 3; ++i) {
        // Parallel to this slab: dividing would blow up, and the segment is either between the two
        // planes all along or misses.
        if (std::abs(d[i]) < btScalar(1e-12)) {
            if (o[i] < -half[i] || o[i] > half[i]) {
                return std::nullopt;
            }
            continue;
        }
        btScalar t0 = (-half[i] - o[i]) / d[i];
        btScalar t1 = (half[i] - o[i]) / d[i];
        if (t0 > t1) {
            std::swap(t0, t1);
        }
        // Strictly greater, so enterAxis stays −1 when the start is inside or on the face being
        // entered.
        if (t0 > enter) {
            enter = t0;
            enterAxis = i;
        }
        exit = std::min(exit, t1);
        if (enter > exit) {
            return std::nullopt;
        }
    }
    LocalHit hit{enter, btVector3(0, 0, 0)};
    if (enterAxis >= 0) {
        hit.normal[enterAxis] = d[enterAxis] > 0 ? btScalar(-1) : btScalar(1);
    } else {
        hit.normal = -d.normalized();  // starts inside
    }
    return hit;
}

// Entry of the segment o + t·d (t in 0..1) into a sphere of radius r about c.
std::optional<LocalHit> raySphere(const btVector3& c, btScalar r, const btVector3& o, const btVector3& d) {
    const btVector3 m = o - c;
    const btScalar a = d.dot(d);
    const btScalar b = m.dot(d);
    const btScalar k = m.dot(m) - r * r;
    if (k <= 0) {
        return LocalHit{0, m.length2() > 0 ? m.normalized() : -d.normalized()};
    }
    // Half-b form of a·t² + 2b·t + k = 0. With r = 1, o = (−3, 0, 0) and d = (4, 0, 0) about the
    // origin, a = 16, b = −12, k = 8, disc = 16 and t = 0.5.
    const btScalar disc = b * b - a * k;
    // b ≥ 0 means heading away from the centre. Past this test the smaller root is positive, since
    // k is too, so t needs no lower check.
    if (b >= 0 || disc < 0 || a <= 0) {
        return std::nullopt;
    }
    const btScalar t = (-b - std::sqrt(disc)) / a;
    if (t > 1) {
        return std::nullopt;
    }
    return LocalHit{t, (m + d * t).normalized()};
}

// A capsule about `axis` (0, 1, 2) with its inner segment from −h to h: the side, then the caps.
std::optional<LocalHit> rayCapsule(int axis, btScalar h, btScalar r, const btVector3& o, const btVector3& d) {
    const btScalar along = std::clamp(o[axis], -h, h);
    btVector3 nearest(0, 0, 0);
    nearest[axis] = along;
    if ((o - nearest).length2() <= r * r) {
        const btVector3 out = o - nearest;
        return LocalHit{0, out.length2() > 0 ? out.normalized() : -d.normalized()};
    }
    std::optional<LocalHit> best;
    const auto keep = [&](const std::optional<LocalHit>& h2) {
        if (h2 && (!best || h2->t < best->t)) {
            best = h2;
        }
    };
    btVector3 po = o;
    btVector3 pd = d;
    // Without the axis component the side becomes a circle test in the plane across the axis.
    po[axis] = 0;
    pd[axis] = 0;
    const btScalar a = pd.dot(pd);
    if (a > btScalar(1e-12)) {
        const btScalar b = po.dot(pd);
        const btScalar k = po.dot(po) - r * r;
        const btScalar disc = b * b - a * k;
        if (disc >= 0) {
            const btScalar t = (-b - std::sqrt(disc)) / a;
            const btScalar y = o[axis] + d[axis] * t;
            // The side counts only between the cap centres. A negative t arises when the start is
            // within the endless cylinder but beyond an end.
            if (t >= 0 && t <= 1 && y >= -h && y <= h) {
                keep(LocalHit{t, (po + pd * t).normalized()});
            }
        }
    }
    for (const btScalar end : {-h, h}) {
        btVector3 c(0, 0, 0);
        c[axis] = end;
        // The whole end spheres are tested. They lie inside the capsule, so they cannot give a hit
        // earlier than the true one, and keep() takes the earliest.
        keep(raySphere(c, r, o, d));
    }
    return best;
}

}  // namespace

// Has to name the same types as the switch in rayPrimitive(), which reports a miss for others.
bool hasExactRayTest(const btCollisionShape& shape) {
    switch (shape.getShapeType()) {
        case BOX_SHAPE_PROXYTYPE:
        case SPHERE_SHAPE_PROXYTYPE:
        case CAPSULE_SHAPE_PROXYTYPE:
            return true;
        default:
            return false;
    }
}

std::optional<PrimitiveRayHit> rayPrimitive(const btCollisionShape& shape, const btTransform& pose,
                                            const btVector3& from, const btVector3& to) {
    const btTransform inverse = pose.inverse();
    const btVector3 o = inverse * from;
    // A direction takes the rotation but not the translation. The pose does not scale, so the
    // fraction t is the same in both spaces.
    const btVector3 d = inverse.getBasis() * (to - from);
    std::optional<LocalHit> hit;
    switch (shape.getShapeType()) {
        case BOX_SHAPE_PROXYTYPE:
            // Bullet stores a box's half extents less its collision margin; this getter gives the
            // full size.
            hit = rayBox(static_cast<const btBoxShape&>(shape).getHalfExtentsWithMargin(), o, d);
            break;
        case SPHERE_SHAPE_PROXYTYPE:
            hit = raySphere(btVector3(0, 0, 0), static_cast<const btSphereShape&>(shape).getRadius(), o, d);
            break;
        case CAPSULE_SHAPE_PROXYTYPE: {
            const auto& capsule = static_cast<const btCapsuleShape&>(shape);
            hit = rayCapsule(capsule.getUpAxis(), capsule.getHalfHeight(), capsule.getRadius(), o, d);
            break;
        }
        default:
            break;
    }
    if (!hit) {
        return std::nullopt;
    }
    return PrimitiveRayHit{hit->t, pose.getBasis() * hit->normal};
}

}  // namespace fl
