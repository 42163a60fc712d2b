#pragma once

#include "platform/math/Color.h"
#include "platform/scene/Fields.h"

namespace fl {

class Log;

// A scene's light and air, from the "render" object of its settings: ambient light from above and
// below, exponential fog, and the sky's zenith, horizon and ground colours. Fog takes the horizon's
// colour so distant things melt into the sky.
struct RenderSettings {
    Color ambientSky{0.45f, 0.5f, 0.6f, 1.0f};
    Color ambientGround{0.25f, 0.22f, 0.2f, 1.0f};
    float fogDensity = 0.0f;  // per metre; 0 is clear air
    Color skyTop{0.2f, 0.42f, 0.78f, 1.0f};
    Color skyHorizon{0.72f, 0.8f, 0.88f, 1.0f};
    Color skyGround{0.36f, 0.33f, 0.3f, 1.0f};

    // Values that are missing keep their defaults; values of the wrong kind are logged and ignored.
    static RenderSettings fromScene(const Json& sceneSettings, Log& log);
};

}  // namespace fl
