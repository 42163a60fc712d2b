/*
 * Computes how loud a sound is at a distance and blends that with its unattenuated gain.
 */
#include "platform/audio/AudioAttenuation.h"

#include <algorithm>

namespace fl {

float distanceAttenuation(float distance, float minDistance, float maxDistance, AudioRolloff rolloff) {
    const float lo = std::max(minDistance, 0.0f);
    const float hi = std::max(maxDistance, lo);
    if (!(distance > lo)) {
        return 1.0f;
    }
    if (rolloff == AudioRolloff::Linear) {
        // With lo 2, hi 10 and distance 4 this gives 1 - 2 / 8 = 0.75. When hi equals lo the first
        // branch avoids dividing by zero.
        return distance >= hi ? 0.0f : 1.0f - (distance - lo) / (hi - lo);
    }
    const float at = std::min(distance, hi);
    return at > 0.0f ? lo / at : 0.0f;
}

float spatialMix(float attenuation, float spatialBlend) {
    const float blend = spatialBlend > 0.0f ? std::min(spatialBlend, 1.0f) : 0.0f;
    return (1.0f - blend) + blend * attenuation;
}

}  // namespace fl
