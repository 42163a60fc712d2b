#pragma once

#include <tuple>
#include <vector>

#include "platform/scene/RecordFields.h"
#include "platform/world/GameObject.h"
#include "platform/world/Handle.h"

namespace fl {

// One wave of the wave mode: per spawner, by its place in the wave manager's list, how many soldiers it
// sends, how many of them may be alive at once, the seconds between two of them and the template.
struct MultiDimensionalInt {
    std::vector<int> NpcCounts;
    std::vector<int> NpcLoads;
    std::vector<float> NpcDelay;
    std::vector<Handle<GameObject>> NpcTypes;

    static auto recordFields() {
        using M = MultiDimensionalInt;
        return std::make_tuple(recordField("NpcCounts", &M::NpcCounts), recordField("NpcLoads", &M::NpcLoads),
                               recordField("NpcDelay", &M::NpcDelay), recordField("NpcTypes", &M::NpcTypes));
    }
};

}  // namespace fl
