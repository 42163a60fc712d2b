/*
 * Hands out ids for uploaded meshes, where an id is an index into one growing list. A renderer
 * with a mesh name goes through the name cache and then the shape cache; one without goes through
 * a cache keyed by a hash of its triangles. Meshes are built and uploaded on the first request
 * only. Nothing here removes a mesh, so an id stays valid as long as the library.
 */
#include "platform/render/MeshLibrary.h"

#include <cstring>

#include "platform/render/MeshRenderer.h"
#include "platform/render/PrimitiveMesh.h"
#include "platform/services/Log.h"
#include "platform/world/GameObject.h"

namespace fl {

namespace {

// The two counts go in first, so the split between points and triangles is part of the key. Raw
// bytes are hashed, so 0.0 and -0.0 give different keys although they compare equal.
std::uint64_t contentHash(const std::vector<Vector3>& points, const std::vector<int>& triangles) {
    std::uint64_t h = 1469598103934665603ull;
    const auto mix = [&h](const void* data, std::size_t size) {
        const auto* bytes = static_cast<const unsigned char*>(data);
        for (std::size_t i = 0; i < size; ++i) {
            h = (h ^ bytes[i]) * 1099511628211ull;
        }
    };
    const std::size_t counts[2] = {points.size(), triangles.size()};
    mix(counts, sizeof(counts));
    mix(points.data(), points.size() * sizeof(Vector3));
    mix(triangles.data(), triangles.size() * sizeof(int));
    return h;
}

}  // namespace

MeshLibrary::MeshLibrary(GLuint instanceBuffer, Log& log) : instanceBuffer_(instanceBuffer), log_(log) {}

std::optional<std::uint32_t> MeshLibrary::meshFor(const MeshRenderer& renderer) {
    if (renderer.mesh.empty()) {
        return staticMesh(renderer);
    }
    if (const auto it = byName_.find(renderer.mesh); it != byName_.end()) {
        return it->second;
    }
    std::optional<std::uint32_t> id;
    if (const auto named = primitiveNamed(renderer.mesh)) {
        id = shape(*named);
    } else {
        log_.warning("Render: " + renderer.gameObject().name() + " asks for an unknown mesh \"" +
                     renderer.mesh + "\"; it is not drawn");
    }
    // A failed lookup is stored as well, which is what keeps the warning to one per name.
    byName_.emplace(renderer.mesh, id);
    return id;
}

std::uint32_t MeshLibrary::shape(PrimitiveShape shape) {
    if (const auto it = byShape_.find(shape); it != byShape_.end()) {
        return it->second;
    }
    const auto id = static_cast<std::uint32_t>(meshes_.size());
    meshes_.push_back(std::make_unique<GpuMesh>(makePrimitive(shape), instanceBuffer_));
    byShape_.emplace(shape, id);
    return id;
}

std::optional<std::uint32_t> MeshLibrary::staticMesh(const MeshRenderer& renderer) {
    const std::uint64_t key = contentHash(renderer.vertices, renderer.triangles);
    if (const auto it = byContent_.find(key); it != byContent_.end()) {
        return it->second;
    }
    MeshGeometry data;
    std::optional<std::uint32_t> id;
    if (const std::string error = meshFromTriangles(renderer.vertices, renderer.triangles, data);
        !error.empty()) {
        // Valid input without triangles falls through both branches: no id and no log line.
        log_.warning("Render: the mesh of " + renderer.gameObject().name() + " is not drawn: " + error);
    } else if (!data.indices.empty()) {
        id = static_cast<std::uint32_t>(meshes_.size());
        meshes_.push_back(std::make_unique<GpuMesh>(data, instanceBuffer_));
    }
    byContent_.emplace(key, id);
    return id;
}

}  // namespace fl
