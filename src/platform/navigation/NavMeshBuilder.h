#pragma once

#include <string>
#include <vector>

#include "platform/navigation/NavigationSettings.h"
#include "platform/physics/StaticGeometry.h"

namespace fl {

// A finished single-tile navigation mesh in Detour's tile format, or why there is none.
struct NavMeshBuildResult {
    std::vector<unsigned char> tile;
    std::string problem;  // set when tile is empty
    int skippedTriangles = 0;

    bool ok() const { return !tile.empty(); }
};

// Voxelises world-space triangles with Recast and turns the walkable surface into Detour tile data.
class NavMeshBuilder {
  public:
    // Keeps the voxel grid of one build within this many cells a side (memory on a phone).
    static constexpr int kMaxGridCells = 2048;

    explicit NavMeshBuilder(const NavigationSettings& settings) : settings_(settings) {}

    NavMeshBuildResult build(const TriangleSoup& soup) const;

  private:
    NavigationSettings settings_;
};

}  // namespace fl
