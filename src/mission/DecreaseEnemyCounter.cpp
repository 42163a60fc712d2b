/*
 * Passes a call on to the scene's EnemyCounter, as enemyDown under mode "No" and enemyUp under
 * "Yes"; otherwise it does nothing.
 */
#include "mission/DecreaseEnemyCounter.h"

#include "core/GameConfiguration.h"
#include "mission/EnemyCounter.h"

namespace fl {

void DecreaseEnemyCounter::DecreaseCounter() {
    EnemyCounter* counter = EnemyCounter::instance();
    if (counter == nullptr) {
        return;
    }
    const std::string mode = GameConfiguration::GetInfiniteMode();
    if (mode == "No") {
        counter->enemyDown();
    } else if (mode == "Yes") {
        counter->enemyUp();
    }
}

}  // namespace fl
