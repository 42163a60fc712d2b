/*
 * Keeps a slider's value within its range and converts it to and from a fraction of the track. A
 * drag becomes a fraction, then a value for setValue, which stores it through
 * setValueWithoutNotify before calling listeners.
 */
#include "platform/ui/Slider.h"

#include <algorithm>
#include <cmath>

namespace fl {

namespace {

float finiteOr(float v, float fallback) {
    return std::isfinite(v) ? v : fallback;
}

}  // namespace

float Slider::fitted(float v) const {
    const float from = finiteOr(minValue, 0.0f);
    const float to = finiteOr(maxValue, 1.0f);
    // The ends may be given in reverse, and std::clamp needs them in rising order.
    float lo = std::min(from, to);
    float hi = std::max(from, to);
    if (wholeNumbers) {
        v = std::round(v);
        // A range of 0.5 to 3.5 narrows to 1 to 3, so a rounded 4 becomes 3. A range holding no
        // whole number, such as 0.2 to 0.8, keeps its ends.
        if (std::ceil(lo) <= std::floor(hi)) {
            lo = std::ceil(lo);
            hi = std::floor(hi);
        }
    }
    return std::clamp(v, lo, hi);
}

void Slider::setValue(float v) {
    if (!std::isfinite(v)) {
        return;
    }
    const float before = value;
    setValueWithoutNotify(v);
    // Compared after fitting, so dragging on past an end does not call listeners again.
    if (value != before) {
        onValueChanged.invoke(value);
    }
}

void Slider::setValueWithoutNotify(float v) {
    if (std::isfinite(v)) {
        value = fitted(v);
    } else if (!std::isfinite(value)) {
        value = fitted(minValue);
    }
}

float Slider::normalizedValue() const {
    const float from = finiteOr(minValue, 0.0f);
    // Negative for a reversed range, which still works: from 10 to 0, the value 7.5 gives -2.5 /
    // -10 = 0.25.
    const float span = finiteOr(maxValue, 1.0f) - from;
    if (span == 0.0f || !std::isfinite(span) || !std::isfinite(value)) {
        return 0.0f;
    }
    return std::clamp((value - from) / span, 0.0f, 1.0f);
}

void Slider::setNormalizedValue(float t) {
    if (!std::isfinite(t)) {
        return;
    }
    const float from = finiteOr(minValue, 0.0f);
    const float to = finiteOr(maxValue, 1.0f);
    setValue(from + (to - from) * std::clamp(t, 0.0f, 1.0f));
}

void Slider::dragTo(const Rect& track, float x) {
    if (!takesInput() || !(track.width > 0.0f)) {
        return;
    }
    setNormalizedValue((x - track.x) / track.width);
}

}  // namespace fl
