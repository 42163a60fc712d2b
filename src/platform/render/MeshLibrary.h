#pragma once

#include <cstdint>
#include <map>
#include <memory>
#include <optional>
#include <vector>

#include "platform/render/GpuMesh.h"
#include "platform/render/PrimitiveMesh.h"

namespace fl {

class Log;
class MeshRenderer;

// The meshes renderers draw, uploaded once: the built-in shapes, and meshes from scene data shared by
// every renderer with the same triangles (copies of one template, say).
class MeshLibrary {
  public:
    MeshLibrary(GLuint instanceBuffer, Log& log);

    // The mesh a renderer draws; none (after one log line per fault) for an unknown shape name or
    // broken triangles.
    std::optional<std::uint32_t> meshFor(const MeshRenderer& renderer);
    // A built-in shape by itself.
    std::uint32_t shape(PrimitiveShape shape);
    const GpuMesh& mesh(std::uint32_t id) const { return *meshes_[id]; }

  private:
    std::optional<std::uint32_t> staticMesh(const MeshRenderer& renderer);

    GLuint instanceBuffer_;
    Log& log_;
    std::vector<std::unique_ptr<GpuMesh>> meshes_;
    std::map<std::string, std::optional<std::uint32_t>, std::less<>> byName_;
    std::map<PrimitiveShape, std::uint32_t> byShape_;
    std::map<std::uint64_t, std::optional<std::uint32_t>> byContent_;
};

}  // namespace fl
