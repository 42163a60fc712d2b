#pragma once

#include <array>
#include <cstdint>

#include "platform/scene/Fields.h"

namespace fl {

class Log;

// Which of the 32 layers collide with which: symmetric, all pairs colliding unless cleared. Also decides
// trigger events between the layers.
class LayerCollisionMatrix {
  public:
    static constexpr int kLayers = 32;

    LayerCollisionMatrix();

    // False for a layer outside 0..31.
    bool collides(int a, int b) const;
    // Returns false, changing nothing, when a layer is outside 0..31.
    bool set(int a, int b, bool collide);
    // The layers that collide with `layer`, as a bit mask.
    std::uint32_t mask(int layer) const;
    bool operator==(const LayerCollisionMatrix&) const = default;

    // Reads "ignoreLayerCollisions": [[a, b], ...] from a scene's physics settings. Pairs that are not two
    // layer numbers 0..31 are left out with a log line.
    static LayerCollisionMatrix fromSettings(const Json& physics, Log& log);

  private:
    std::array<std::uint32_t, kLayers> rows_;
};

}  // namespace fl
