#pragma once

#include "platform/scene/Fields.h"

namespace fl {

class Log;

// How the navigation mesh of a scene is built and how many agents its crowd holds. Read from the scene's
// settings.navigation object; anything absent or unusable keeps its default.
struct NavigationSettings {
    float agentRadius = 0.5f;
    float agentHeight = 2.0f;
    float agentMaxClimb = 0.4f;
    float agentMaxSlope = 45.0f;  // degrees
    float cellSize = 0.2f;
    float cellHeight = 0.1f;
    float regionMinSize = 8.0f;         // cells along a side
    float regionMergeSize = 20.0f;      // cells along a side
    float edgeMaxLength = 12.0f;        // metres
    float edgeMaxError = 1.3f;          // cells
    float detailSampleDistance = 6.0f;  // cells
    float detailSampleMaxError = 1.0f;  // cells
    int maxAgents = 256;

    // `navigation` is the scene's settings.navigation value (null when the scene has none).
    static NavigationSettings fromJson(const Json& navigation, Log& log);
};

}  // namespace fl
