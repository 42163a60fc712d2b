/*
 * Keeps one 32-bit row for each layer, where bit b of row a says that the two collide. set()
 * writes both rows of a pair, so the matrix stays symmetric and collides() needs to read only one.
 * fromSettings() starts with every pair colliding and clears the listed ones.
 */
#include "platform/physics/LayerCollisionMatrix.h"

#include "platform/services/Log.h"

namespace fl {

namespace {

bool validLayer(int layer) {
    return layer >= 0 && layer < LayerCollisionMatrix::kLayers;
}

// A layer number from scene data, or -1.
int layerOf(const Json& j) {
    if (!j.is_number_integer()) {
        return -1;
    }
    // The range is tested before narrowing: 4294967296 cut down to 32 bits would pass as layer 0.
    const auto value = j.get<long long>();
    return value >= 0 && value < LayerCollisionMatrix::kLayers ? static_cast<int>(value) : -1;
}

}  // namespace

LayerCollisionMatrix::LayerCollisionMatrix() {
    rows_.fill(0xFFFFFFFFu);
}

bool LayerCollisionMatrix::collides(int a, int b) const {
    return validLayer(a) && validLayer(b) && (rows_[a] >> b & 1u) != 0;
}

bool LayerCollisionMatrix::set(int a, int b, bool collide) {
    // Checked before the shifts below, which are undefined for a negative count or one of 32 and
    // more.
    if (!validLayer(a) || !validLayer(b)) {
        return false;
    }
    if (collide) {
        rows_[a] |= 1u << b;
        rows_[b] |= 1u << a;
    } else {
        rows_[a] &= ~(1u << b);
        rows_[b] &= ~(1u << a);
    }
    return true;
}

std::uint32_t LayerCollisionMatrix::mask(int layer) const {
    return validLayer(layer) ? rows_[layer] : 0u;
}

LayerCollisionMatrix LayerCollisionMatrix::fromSettings(const Json& physics, Log& log) {
    LayerCollisionMatrix matrix;
    const auto it = physics.find("ignoreLayerCollisions");
    if (it == physics.end()) {
        return matrix;
    }
    if (!it->is_array()) {
        log.warning(
            "physics settings: ignoreLayerCollisions is not a list of layer pairs; every layer collides");
        return matrix;
    }
    for (std::size_t i = 0; i < it->size(); ++i) {
        const Json& pair = (*it)[i];
        // The size is tested before the elements are read. A bad element becomes -1, which set()
        // refuses, so it ends in the same warning.
        const bool wellFormed =
            pair.is_array() && pair.size() == 2 && matrix.set(layerOf(pair[0]), layerOf(pair[1]), false);
        if (!wellFormed) {
            log.warning("physics settings: ignoreLayerCollisions[" + std::to_string(i) +
                        "] = " + pair.dump() + " is not two layer numbers 0 to 31; left out");
        }
    }
    return matrix;
}

}  // namespace fl
