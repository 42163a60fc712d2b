/*
 * Times a decal through full opacity, a linear fade and its return to the pool. InitializeDecal()
 * stamps the start and sets showing_, and update() works from the decal's age until it clears that
 * flag.
 */
#include "weapons/FadeOutDecals.h"

#include <algorithm>
#include <cmath>

#include "platform/Engine.h"
#include "platform/render/MeshRenderer.h"
#include "platform/time/Time.h"
#include "weapons/ZuboObjectPool.h"

namespace fl {

void FadeOutDecals::describe(TypeBuilder<FadeOutDecals>& t) {
    t.field("visibleTime", &FadeOutDecals::visibleTime).field("fadeTime", &FadeOutDecals::fadeTime);
}

void FadeOutDecals::onCreated() {
    Transform* parent = transform().parent();
    // The parent is what goes back to the pool; without one the decal stands in for itself.
    parentObj_ = Handle<GameObject>(parent != nullptr ? &parent->gameObject() : &gameObject());
    renderer_ = Handle<MeshRenderer>(gameObject().getComponent<MeshRenderer>());
    if (const MeshRenderer* r = renderer_.get()) {
        // Read before any fade, so each reuse starts from the material's own alpha.
        startAlpha_ = r->material.color.a;
    }
}

void FadeOutDecals::InitializeDecal(int poolSlot) {
    poolSlot_ = poolSlot;
    startTime_ = engine().time().gameTime();
    showing_ = true;
    gameObject().setActive(true);
    setAlpha(startAlpha_);
}

void FadeOutDecals::setAlpha(float alpha) {
    if (MeshRenderer* r = renderer_.get()) {
        r->material.color.a = alpha;
    }
}

void FadeOutDecals::update() {
    if (!showing_) {
        return;
    }
    const double age = engine().time().gameTime() - startTime_;
    const double fading = age - std::max(0.0f, visibleTime);
    if (fading <= 0.0) {
        return;
    }
    const float fade = std::isfinite(fadeTime) && fadeTime > 0.0f ? fadeTime : 0.0f;
    if (fade > 0.0f && fading < fade) {
        // With 10 seconds visible and a fade of 1, an age of 10.25 leaves 75% of the starting
        // alpha.
        setAlpha(startAlpha_ * static_cast<float>(1.0 - fading / fade));
        return;
    }
    // Cleared first, so the decal is handed back only once.
    showing_ = false;
    ZuboObjectPool* pool = ZuboObjectPool::instance();
    GameObject* root = parentObj_.get();
    if (pool != nullptr && root != nullptr && poolSlot_ > 0) {
        pool->RecyclePooledObj(poolSlot_, *root);
    } else {
        gameObject().setActive(false);
    }
}

}  // namespace fl
