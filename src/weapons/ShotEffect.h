#pragma once

#include "platform/math/Vector3.h"

namespace fl {

class Collider;

// One thing a shot shows: the flash at the muzzle, a tracer, the impact on what it struck and the
// mark it leaves there. Weapons hand every one of them to a single call; the effects themselves are
// drawn by the impact and pooling side of the weapons.
struct ShotEffect {
    enum class Kind { MuzzleFlash, Tracer, Impact, BulletMark };
    Kind kind = Kind::Impact;
    Vector3 point;
    Vector3 normal;  // of the surface struck; the tracer's direction for a tracer
    const Collider* collider = nullptr;
    bool melee = false;
    bool flesh = false;
};

}  // namespace fl
