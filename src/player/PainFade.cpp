/*
 * Flashes a colour over the screen and lets it fade: FadeIn replaces the running routine, and the
 * routine writes alphaAt's result to the image each frame.
 */
#include "player/PainFade.h"

#include <algorithm>

#include "platform/Engine.h"
#include "platform/time/Time.h"
#include "platform/ui/Image.h"
#include "platform/world/GameObject.h"

namespace fl {

float PainFade::alphaAt(float alpha, float timer, float fadeLength) {
    if (fadeLength <= 0.0f) {
        return 0.0f;
    }
    // Falls linearly with the timer: alpha 0.8 at timer 0.5 of length 2 gives 0.75 × 0.8 = 0.6.
    return std::clamp(1.0f - timer / fadeLength, 0.0f, 1.0f) * alpha;
}

void PainFade::FadeIn(Color color, float fadeLength) {
    // Stopping the old routine first keeps two fades from writing the same alpha.
    stopRoutines("fade");
    startRoutine(fade(color, fadeLength), "fade");
}

Routine PainFade::fade(Color color, float fadeLength) {
    Image* image = gameObject().getComponent<Image>();
    const float alpha = std::clamp(color.a, 0.0f, 1.0f);
    if (image != nullptr) {
        image->color = Color{color.r, color.g, color.b, 0.0f};
    }
    float timer = 0.0f;
    // The timer runs 1.15 times as fast as frame time, so a length of 2 reaches zero alpha after
    // about 1.74 seconds; the remaining passes hold it there. A length of 0 skips the loop and
    // leaves the image transparent.
    while (timer < 3.0f * fadeLength) {
        timer += kTimerRate * engine().time().deltaTime();
        if (image != nullptr) {
            image->color.a = alphaAt(alpha, timer, fadeLength);
        }
        co_await nextFrame();
    }
}

}  // namespace fl
