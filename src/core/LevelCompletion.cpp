/*
 * Hands out whichever level controller the service slot currently holds.
 */
#include "core/LevelCompletion.h"

#include "core/ServiceSlot.h"

namespace fl {

LevelCompletion* LevelCompletion::get() {
    return ServiceSlot<LevelCompletion>::get();
}

}  // namespace fl
