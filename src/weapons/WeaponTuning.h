#pragma once

#include <cmath>
#include <cstdint>

namespace fl::weapon_tuning {

// Shared by the pieces of the weapon: firing, reloads, the shot and its presentation.
inline constexpr float kNone = -16.0f;  // a time that has not happened
inline constexpr float kEyeHeight = 0.8f;
inline constexpr float kAimFallback = 20.0f;
inline constexpr float kCloseHit = 1.5f;
inline constexpr float kCameraOffset = 0.9f;
inline constexpr float kMeleeRadiusFactor = 0.3f;
inline constexpr int kFleshImpactLimit = 3;
inline constexpr float kFleshPullBack = 0.2f;
inline constexpr float kPushDivisor = 100.0f;
inline constexpr float kSprintMeleeDelay = 0.15f;
inline constexpr float kLevelSettleTime = 2.0f;
inline constexpr float kOldTimeSampleInterval = 2.0f;

inline bool finite(float v) {
    return std::isfinite(v);
}

inline std::uint32_t maskOf(int layers) {
    return static_cast<std::uint32_t>(layers);
}

}  // namespace fl::weapon_tuning
