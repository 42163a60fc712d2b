#pragma once

#include <array>
#include <cstdint>
#include <vector>

#include "platform/math/Color.h"
#include "platform/render/Matrix4.h"

namespace fl {

// What the mesh shader reads per instance: the model matrix, the colour and (u tiling, v tiling, unlit,
// tile size in metres).
struct InstanceData {
    std::array<float, 16> model;
    Color color;
    std::array<float, 4> params;
};
static_assert(sizeof(InstanceData) == 24 * sizeof(float));

// Things drawn with the same mesh and texture go out in one instanced draw call.
struct BatchKey {
    std::uint32_t mesh = 0;
    std::uint32_t texture = 0;
    auto operator<=>(const BatchKey&) const = default;
};

struct Batch {
    BatchKey key;
    std::size_t first = 0;  // into instances()
    std::size_t count = 0;
};

// Collects a frame's visible meshes and groups them into draw calls. Within a batch, instances keep the
// order they were added in; a batch larger than the per-draw limit is split.
class DrawBatcher {
  public:
    explicit DrawBatcher(std::size_t maxPerDraw = 4096) : maxPerDraw_(maxPerDraw == 0 ? 1 : maxPerDraw) {}

    void clear();
    void add(const BatchKey& key, const InstanceData& instance);
    // Sorts what was added into batches; instances() is then in batch order.
    void finish();

    const std::vector<Batch>& batches() const { return batches_; }
    const std::vector<InstanceData>& instances() const { return sorted_; }

  private:
    struct Entry {
        BatchKey key;
        std::size_t order;
    };
    std::size_t maxPerDraw_;
    std::vector<Entry> entries_;
    std::vector<InstanceData> added_;
    std::vector<InstanceData> sorted_;
    std::vector<Batch> batches_;
};

}  // namespace fl
