/*
 * Drives the alpha of the object's image over real time, either clearing the screen after a scene
 * starts or covering it and then reloading the active scene. FadeAndLoadLevel prepares and
 * activates the object and starts one of two routines; each clears fading_ and deactivates the
 * object when it finishes.
 */
#include "player/LevelLoadFade.h"

#include <algorithm>

#include "platform/Engine.h"
#include "platform/time/Time.h"
#include "platform/ui/Image.h"
#include "platform/world/GameObject.h"

namespace fl {

void LevelLoadFade::onCreated() {
    sceneStartReal_ = engine().time().realTime();
}

void LevelLoadFade::setAlpha(float alpha) const {
    // An object without an Image skips the drawing, but the routines still keep their timing and
    // the reload.
    if (Image* image = gameObject().getComponent<Image>()) {
        image->color.a = std::clamp(alpha, 0.0f, 1.0f);
    }
}

void LevelLoadFade::FadeAndLoadLevel(Color color, float fadeLength, bool fadeIn) {
    gameObject().setLayer(kOverlayLayer);
    if (Image* image = gameObject().getComponent<Image>()) {
        image->color = color;
    }
    gameObject().setActive(true);
    fading_ = true;
    startRoutine(fadeIn ? fadeInRoutine(fadeLength) : fadeOutRoutine(fadeLength), "fade");
}

Routine LevelLoadFade::fadeInRoutine(float fadeLength) {
    const Time& time = engine().time();
    // The wait counts from creation, not from the call: a fade requested after 0.3 seconds waits
    // another 0.5, and one requested after 0.8 or later starts at once. Meanwhile the image keeps
    // the alpha it was given.
    const double wait = kFadeInWait - (time.realTime() - sceneStartReal_);
    if (wait > 0.0) {
        co_await waitRealSeconds(wait);
    }
    const double start = time.realTime();
    for (double elapsed = 0.0; fadeLength > 0.0f && elapsed < fadeLength; elapsed = time.realTime() - start) {
        setAlpha(1.0f - static_cast<float>(elapsed / fadeLength));
        co_await nextFrame();
    }
    // The loop ends on the first frame past the length, so its last alpha is usually above 0. This
    // line finishes the fade, and does all of it when fadeLength is 0 or less.
    setAlpha(0.0f);
    fading_ = false;
    gameObject().setActive(false);
}

Routine LevelLoadFade::fadeOutRoutine(float fadeLength) {
    const Time& time = engine().time();
    const double start = time.realTime();
    for (double elapsed = 0.0; fadeLength > 0.0f && elapsed < fadeLength; elapsed = time.realTime() - start) {
        setAlpha(static_cast<float>(elapsed / fadeLength));
        co_await nextFrame();
    }
    // Full cover is set before the reload is requested, since the last step of the loop stops
    // short of 1.
    setAlpha(1.0f);
    engine().loadScene(engine().activeSceneIndex());
    co_await waitRealSeconds(kHideAfterLoad);
    fading_ = false;
    gameObject().setActive(false);
}

}  // namespace fl
