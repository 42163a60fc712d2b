#pragma once

namespace fl {

// How a 3-D sound fades with distance from the listener.
//  Inverse: full volume up to minDistance, then minDistance / distance, held at its maxDistance value
//           beyond that (a far sound stays faintly audible).
//  Linear:  full volume up to minDistance, falling in a straight line to silence at maxDistance.
enum class AudioRolloff { Inverse = 0, Linear = 1 };

// The gain in [0, 1] at `distance`. A negative minDistance counts as 0 and a maxDistance below
// minDistance as minDistance; a distance that is not a number gives full volume.
float distanceAttenuation(float distance, float minDistance, float maxDistance, AudioRolloff rolloff);

// Mixes 2-D (blend 0, distance ignored) and 3-D (blend 1) gain.
float spatialMix(float attenuation, float spatialBlend);

}  // namespace fl
