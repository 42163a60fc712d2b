/*
 * Looks the slot up on each call, giving nullptr once its owner is gone.
 */
#include "core/PlayerSlot.h"

#include "core/ServiceSlot.h"

namespace fl {

PlayerSlot* PlayerSlot::get() {
    return ServiceSlot<PlayerSlot>::get();
}

}  // namespace fl
