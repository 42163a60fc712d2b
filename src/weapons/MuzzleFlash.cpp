/*
 * Shows a flash mesh with random opacity and roll, then fades it out. flash() sets the alpha and
 * enables the renderer, and update() lowers the alpha until it disables the renderer again. The
 * renderer's enabled state is the only record of a flash in progress.
 */
#include "weapons/MuzzleFlash.h"

#include <algorithm>
#include <cmath>

#include "platform/Engine.h"
#include "platform/render/MeshRenderer.h"
#include "platform/time/Time.h"
#include "platform/world/GameObject.h"

namespace fl {

void MuzzleFlash::describe(TypeBuilder<MuzzleFlash>& t) {
    t.field("muzzleFlashReduction", &MuzzleFlash::muzzleFlashReduction)
        .field("minimumAlpha", &MuzzleFlash::minimumAlpha)
        .field("maximumAlpha", &MuzzleFlash::maximumAlpha);
}

void MuzzleFlash::onCreated() {
    link();
}

// A weapon not in hand may be flashed before its first frame: the links are made at the first need.
void MuzzleFlash::link() {
    if (linked_) {
        return;
    }
    linked_ = true;
    renderer_ = Handle<MeshRenderer>(gameObject().getComponent<MeshRenderer>());
    // Each flash turns from this stored rotation, so random rolls do not add up.
    restRotation_ = transform().localRotation();
    if (MeshRenderer* r = renderer_.get()) {
        r->setEnabled(false);
    }
}

void MuzzleFlash::flash() {
    link();
    MeshRenderer* r = renderer_.get();
    if (r == nullptr) {
        return;
    }
    const float low = std::clamp(std::isfinite(minimumAlpha) ? minimumAlpha : 0.4f, 0.0f, 1.0f);
    // Never below low, so the random range stays in order even if the two fields are swapped.
    const float high = std::clamp(std::isfinite(maximumAlpha) ? maximumAlpha : low, low, 1.0f);
    r->material.color.a = random_.range(low, high);
    r->setEnabled(true);
    transform().setLocalRotation(restRotation_ * Quaternion::angleAxis(random_.range(0.0f, 360.0f), Vector3::forward()));
}

bool MuzzleFlash::shown() const {
    const MeshRenderer* r = renderer_.get();
    return r != nullptr && r->enabled();
}

void MuzzleFlash::update() {
    MeshRenderer* r = renderer_.get();
    if (r == nullptr || !r->enabled()) {
        return;
    }
    const float fade = std::isfinite(muzzleFlashReduction) ? std::max(0.0f, muzzleFlashReduction) : 0.0f;
    // At the default 6.5 a second, a flash starting at 0.5 is gone after about 0.08 seconds.
    r->material.color.a -= fade * static_cast<float>(engine().time().deltaTime());
    if (r->material.color.a <= 0.0f) {
        r->material.color.a = 0.0f;
        r->setEnabled(false);
    }
}

}  // namespace fl
