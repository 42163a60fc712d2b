/*
 * Builds the built-in shapes from three pieces: flat quads, surfaces turned around the y axis, and
 * discs. Each piece appends to a mesh and offsets its indices by the vertices already there, so
 * pieces can be combined freely, as the cylinder does. Round shapes first list their rings from
 * bottom to top and then have them joined. All pieces keep the winding that MeshGeometry asks for,
 * with (b - a) × (c - a) pointing outwards.
 */
#include "platform/render/PrimitiveMesh.h"

#include <cmath>

namespace fl {

namespace {

constexpr float kPi = 3.14159265f;
constexpr int kSlices = 16;

// The order of `side` and `up` picks the face: y, x gives -z, while x, y gives +z. u grows along
// `side` and v along `up`. The two triangles share the diagonal from `corner` to the opposite
// corner.
void addQuad(MeshGeometry& m, const Vector3& corner, const Vector3& side, const Vector3& up) {
    // Corners counter-clockwise seen from where (side × up) points.
    const Vector3 n = side.cross(up).normalized();
    const auto base = static_cast<std::uint32_t>(m.vertices.size());
    m.vertices.push_back({corner, n, 0.0f, 0.0f});
    m.vertices.push_back({corner + side, n, 1.0f, 0.0f});
    m.vertices.push_back({corner + side + up, n, 1.0f, 1.0f});
    m.vertices.push_back({corner + up, n, 0.0f, 1.0f});
    m.indices.insert(m.indices.end(), {base, base + 1, base + 2, base, base + 2, base + 3});
}

MeshGeometry box() {
    MeshGeometry m;
    const Vector3 x{1, 0, 0};
    const Vector3 y{0, 1, 0};
    const Vector3 z{0, 0, 1};
    addQuad(m, {-0.5f, -0.5f, -0.5f}, y, x);  // back (-z)
    addQuad(m, {-0.5f, -0.5f, 0.5f}, x, y);   // front (+z)
    addQuad(m, {-0.5f, -0.5f, -0.5f}, z, y);  // left (-x)
    addQuad(m, {0.5f, -0.5f, -0.5f}, y, z);   // right (+x)
    addQuad(m, {-0.5f, -0.5f, -0.5f}, x, z);  // bottom (-y)
    addQuad(m, {-0.5f, 0.5f, -0.5f}, z, x);   // top (+y)
    return m;
}

// Rings of a surface of revolution around y: each ring is a radius and a height, with the normal's
// radial and vertical parts. Neighbouring rings are joined by quads.
struct Ring {
    float radius;
    float height;
    // Only the direction of this pair counts, since addRevolution normalizes it; the two must not
    // both be zero.
    float normalRadial;
    float normalUp;
};

// Needs at least two rings, as v divides by their number less one, and they must rise in height,
// or the triangles face inwards.
void addRevolution(MeshGeometry& m, const std::vector<Ring>& rings) {
    const auto base = static_cast<std::uint32_t>(m.vertices.size());
    for (std::size_t r = 0; r < rings.size(); ++r) {
        const Ring& ring = rings[r];
        // One vertex more than there are slices: the last lies on the first, but carries u = 1
        // instead of 0, so a texture does not run backwards across the last slice.
        for (int s = 0; s <= kSlices; ++s) {
            const float a = 2.0f * kPi * static_cast<float>(s) / kSlices;
            const float cx = std::cos(a);
            const float sz = std::sin(a);
            const Vector3 n =
                Vector3{cx * ring.normalRadial, ring.normalUp, sz * ring.normalRadial}.normalized();
            m.vertices.push_back({{cx * ring.radius, ring.height, sz * ring.radius},
                                  n,
                                  static_cast<float>(s) / kSlices,
                                  static_cast<float>(r) / static_cast<float>(rings.size() - 1)});
        }
    }
    const std::uint32_t stride = kSlices + 1;
    for (std::uint32_t r = 0; r + 1 < rings.size(); ++r) {
        for (std::uint32_t s = 0; s < kSlices; ++s) {
            // With 17 vertices a ring, ring 1 and slice 2 give a = base + 19, and b = base + 36
            // straight above it. Next to a pole, where the radius is about 0, one triangle of each
            // pair shrinks to nearly nothing.
            const std::uint32_t a = base + r * stride + s;
            const std::uint32_t b = a + stride;
            // Going up the rings and round the slices: (up) × (round) points out.
            m.indices.insert(m.indices.end(), {a, b, a + 1, a + 1, b, b + 1});
        }
    }
}

// The rim gets its own vertices with vertical normals instead of sharing those of a wall, which
// keeps the edge between them sharp in the shading.
void addDisc(MeshGeometry& m, float radius, float height, bool facingUp) {
    const auto centre = static_cast<std::uint32_t>(m.vertices.size());
    const Vector3 n{0, facingUp ? 1.0f : -1.0f, 0};
    m.vertices.push_back({{0, height, 0}, n, 0.5f, 0.5f});
    for (int s = 0; s <= kSlices; ++s) {
        const float a = 2.0f * kPi * static_cast<float>(s) / kSlices;
        m.vertices.push_back({{std::cos(a) * radius, height, std::sin(a) * radius},
                              n,
                              0.5f + 0.5f * std::cos(a),
                              0.5f + 0.5f * std::sin(a)});
    }
    for (std::uint32_t s = 0; s < kSlices; ++s) {
        const std::uint32_t a = centre + 1 + s;
        // The angle runs from x towards z, so centre, a + 1, a has its normal along +y; the other
        // order turns it to -y.
        if (facingUp) {
            m.indices.insert(m.indices.end(), {centre, a + 1, a});
        } else {
            m.indices.insert(m.indices.end(), {centre, a, a + 1});
        }
    }
}

// Quarter circle from the equator (k = 0) to a pole (k = steps), as rings of a cap of radius r around
// height h; `up` chooses the pole.
void addCapRings(std::vector<Ring>& rings, float r, float h, bool up, int steps) {
    for (int k = 0; k <= steps; ++k) {
        // The lower half counts backwards, so both halves come out rising as addRevolution needs.
        // For r = 0.5, h = -0.5 and 4 steps it starts at the pole (radius 0, height -1) and ends
        // at the equator (radius 0.5, height -0.5).
        const int i = up ? k : steps - k;
        const float a = 0.5f * kPi * static_cast<float>(i) / static_cast<float>(steps);
        const float sign = up ? 1.0f : -1.0f;
        rings.push_back({r * std::cos(a), h + sign * r * std::sin(a), std::cos(a), sign * std::sin(a)});
    }
}

// Each half gives 7 rings; without the doubled equator 13 remain, joined by 12 bands of 16 quads.
MeshGeometry sphere() {
    std::vector<Ring> rings;
    addCapRings(rings, 0.5f, 0.0f, false, 6);
    rings.pop_back();  // the equator comes again with the upper half
    addCapRings(rings, 0.5f, 0.0f, true, 6);
    MeshGeometry m;
    addRevolution(m, rings);
    return m;
}

// Both equators stay here, since they lie at different heights, -0.5 and 0.5; the band that joins
// them is the straight wall.
MeshGeometry capsule() {
    std::vector<Ring> rings;
    addCapRings(rings, 0.5f, -0.5f, false, 4);
    addCapRings(rings, 0.5f, 0.5f, true, 4);
    MeshGeometry m;
    addRevolution(m, rings);
    return m;
}

MeshGeometry cylinder() {
    MeshGeometry m;
    // Both rings have purely radial normals, so the wall is shaded as round but not towards its
    // ends.
    addRevolution(m, {{0.5f, -0.5f, 1.0f, 0.0f}, {0.5f, 0.5f, 1.0f, 0.0f}});
    addDisc(m, 0.5f, 0.5f, true);
    addDisc(m, 0.5f, -0.5f, false);
    return m;
}

MeshGeometry plane() {
    MeshGeometry m;
    // z × x is +y, so the single face looks up; there is no underside.
    addQuad(m, {-0.5f, 0.0f, -0.5f}, {0, 0, 1}, {1, 0, 0});
    return m;
}

MeshGeometry quad() {
    MeshGeometry m;
    // y × x is -z. As `side` is y here, u runs up the quad and v runs across it.
    addQuad(m, {-0.5f, -0.5f, 0.0f}, {0, 1, 0}, {1, 0, 0});
    return m;
}

}  // namespace

MeshGeometry makePrimitive(PrimitiveShape shape) {
    switch (shape) {
        case PrimitiveShape::Box:
            return box();
        case PrimitiveShape::Sphere:
            return sphere();
        case PrimitiveShape::Capsule:
            return capsule();
        case PrimitiveShape::Cylinder:
            return cylinder();
        case PrimitiveShape::Plane:
            return plane();
        case PrimitiveShape::Quad:
            return quad();
    }
    // Reached only by a value outside the enum, such as one made by a cast.
    return {};
}

std::optional<PrimitiveShape> primitiveNamed(std::string_view name) {
    static constexpr std::pair<std::string_view, PrimitiveShape> kNames[] = {
        {"box", PrimitiveShape::Box},         {"sphere", PrimitiveShape::Sphere},
        {"capsule", PrimitiveShape::Capsule}, {"cylinder", PrimitiveShape::Cylinder},
        {"plane", PrimitiveShape::Plane},     {"quad", PrimitiveShape::Quad},
    };
    // The match is exact and case-sensitive: "Box" finds nothing.
    for (const auto& [n, s] : kNames) {
        if (n == name) {
            return s;
        }
    }
    return std::nullopt;
}

}  // namespace fl
