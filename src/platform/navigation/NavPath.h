#pragma once

#include <vector>

#include "platform/math/Vector3.h"

namespace fl {

// Complete: the path ends at the requested point. Partial: the point cannot be reached and the path ends
// as close to it as the mesh allows. Invalid: no path (an end off the mesh, or no mesh).
enum class NavPathStatus { Complete, Partial, Invalid };

// The corner points of a path from its start to its end.
struct NavPath {
    NavPathStatus status = NavPathStatus::Invalid;
    std::vector<Vector3> corners;

    float length() const {
        float total = 0.0f;
        for (std::size_t i = 1; i < corners.size(); ++i) {
            total += Vector3::distance(corners[i - 1], corners[i]);
        }
        return total;
    }
};

}  // namespace fl
