/*
 * Checks the meshes built in code and those built from scene data. One table of shapes, with their
 * names and half sizes, feeds three tests: triangle winding against normals, bounds, and lookup by
 * name. The last test gives meshFromTriangles good and bad input and checks both the error text
 * and the mesh it leaves behind.
 */
#include "platform/render/PrimitiveMesh.h"

#include <gtest/gtest.h>

#include <cmath>

namespace fl {
namespace {

struct Shape {
    PrimitiveShape shape;
    const char* name;
    // Half sizes, to match BoundingBox::extents. The capsule is the tall one, 2 units high and 1
    // across; the plane lies flat in y and the quad in z.
    Vector3 extents;
};

const Shape kShapes[] = {
    {PrimitiveShape::Box, "box", {0.5f, 0.5f, 0.5f}},
    {PrimitiveShape::Sphere, "sphere", {0.5f, 0.5f, 0.5f}},
    {PrimitiveShape::Capsule, "capsule", {0.5f, 1.0f, 0.5f}},
    {PrimitiveShape::Cylinder, "cylinder", {0.5f, 0.5f, 0.5f}},
    {PrimitiveShape::Plane, "plane", {0.5f, 0.0f, 0.5f}},
    {PrimitiveShape::Quad, "quad", {0.5f, 0.5f, 0.0f}},
};

// Back faces are culled, so a triangle wound the wrong way is a hole in the shape.
TEST(PrimitiveMesh, EveryTriangleFacesOutAlongItsNormals) {
    for (const Shape& s : kShapes) {
        const MeshGeometry m = makePrimitive(s.shape);
        ASSERT_FALSE(m.indices.empty()) << s.name;
        ASSERT_EQ(m.indices.size() % 3, 0u) << s.name;
        int faces = 0;
        for (std::size_t t = 0; t < m.indices.size(); t += 3) {
            // at() throws on an index past the end, so a bad mesh fails the test instead of
            // reading stray memory.
            const MeshVertex& a = m.vertices.at(m.indices[t]);
            const MeshVertex& b = m.vertices.at(m.indices[t + 1]);
            const MeshVertex& c = m.vertices.at(m.indices[t + 2]);
            const Vector3 face = (b.position - a.position).cross(c.position - a.position);
            if (face.length() < 1e-7f) {
                continue;  // the rings at a pole close in degenerate slivers
            }
            ++faces;
            // Only the sign of the dot product counts, so the sum of the corner normals need not
            // be averaged or normalised.
            const Vector3 normal = a.normal + b.normal + c.normal;
            EXPECT_GT(face.dot(normal), 0.0f) << s.name << " triangle " << t / 3;
        }
        // Guards against a mesh made up of slivers, which would skip each check above.
        EXPECT_GT(faces, 0) << s.name;
        for (const MeshVertex& v : m.vertices) {
            EXPECT_NEAR(v.normal.length(), 1.0f, 1e-4f) << s.name;
        }
    }
}

TEST(PrimitiveMesh, ShapesAreAUnitAcrossAndCentred) {
    for (const Shape& s : kShapes) {
        const BoundingBox b = makePrimitive(s.shape).bounds();
        EXPECT_NEAR(b.center.length(), 0.0f, 1e-5f) << s.name;
        EXPECT_NEAR(b.extents.x, s.extents.x, 1e-4f) << s.name;
        EXPECT_NEAR(b.extents.y, s.extents.y, 1e-4f) << s.name;
        EXPECT_NEAR(b.extents.z, s.extents.z, 1e-4f) << s.name;
    }
}

TEST(PrimitiveMesh, NamesFromSceneData) {
    for (const Shape& s : kShapes) {
        EXPECT_EQ(primitiveNamed(s.name), s.shape);
    }
    // Names match by exact case.
    EXPECT_FALSE(primitiveNamed("Box"));
    EXPECT_FALSE(primitiveNamed(""));
}

TEST(MeshGeometry, TrianglesFromSceneDataAreCheckedBeforeUse) {
    const std::vector<Vector3> square{{0, 0, 0}, {1, 0, 0}, {1, 0, 1}, {0, 0, 1}};
    struct Case {
        const char* what;
        std::vector<Vector3> points;
        std::vector<int> triangles;
        bool ok;
    };
    // The square has four points, so 4 is the first index out of range, and four indices leave one
    // over after a whole triangle.
    const Case cases[] = {
        {"two triangles", square, {0, 3, 2, 0, 2, 1}, true},
        {"an index past the end", square, {0, 3, 4}, false},
        {"a negative index", square, {0, -1, 2}, false},
        {"a count that is not whole triangles", square, {0, 1, 2, 3}, false},
        {"a point that is not finite", {{0, 0, 0}, {1, 0, 0}, {0, std::nanf(""), 1}}, {0, 2, 1}, false},
    };
    for (const Case& c : cases) {
        MeshGeometry m;
        const std::string error = meshFromTriangles(c.points, c.triangles, m);
        EXPECT_EQ(error.empty(), c.ok) << c.what << ": " << error;
        // On an error the mesh must stay empty, so a caller cannot draw half of a rejected one.
        EXPECT_EQ(m.indices.size(), c.ok ? c.triangles.size() : 0u) << c.what;
    }
    MeshGeometry m;
    // Corners 0, 3, 2 give edges (0, 0, 1) and (1, 0, 1), whose cross product is (0, 1, 0),
    // straight up. The order 0, 2, 3 would point down.
    ASSERT_EQ(meshFromTriangles(square, {0, 3, 2}, m), "");
    // Shaded flat: the face normal, up for corners wound this way.
    EXPECT_NEAR(m.vertices[0].normal.y, 1.0f, 1e-5f);
}

}  // namespace
}  // namespace fl
