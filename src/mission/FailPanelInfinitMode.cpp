/*
 * Fills the endless run's result panel once, when the panel starts: it takes this run's counts,
 * reads the stored bests, shows both side by side and then updates the store. The texts are set
 * from the values read before anything is written, so a new record still appears next to the one
 * it beat. A stored key separates the first run, whose counts are written whatever they are, from
 * later runs, which replace a best only by exceeding it.
 */
#include "mission/FailPanelInfinitMode.h"

#include <string>

#include "core/AnalyticsService.h"
#include "core/GameConfiguration.h"
#include "mission/EnemyCounter.h"

namespace fl {

namespace {

using Config = GameConfiguration;

// An empty handle leaves that number unshown; the other labels are still filled.
void setText(const Handle<Text>& text, int value) {
    if (Text* label = text.get()) {
        label->text = std::to_string(value);
    }
}

}  // namespace

void FailPanelInfinitMode::describe(TypeBuilder<FailPanelInfinitMode>& t) {
    using F = FailPanelInfinitMode;
    t.field("previousEnemyKillsText", &F::previousEnemyKillsText)
        .field("currentEnemyKillsText", &F::currentEnemyKillsText)
        .field("previousFlagsCapturedText", &F::previousFlagsCapturedText)
        .field("currentFlagsCapturedText", &F::currentFlagsCapturedText)
        .field("previousEnemyKills", &F::previousEnemyKills)
        .field("currentEnemyKills", &F::currentEnemyKills)
        .field("previousFlagCaptured", &F::previousFlagCaptured)
        .field("currentFlagCaptured", &F::currentFlagCaptured);
}

// The endless counter counts kills upwards. No flag objective exists in these scenes yet, so no flag is
// ever captured.
void FailPanelInfinitMode::readCurrent() {
    const EnemyCounter* counter = EnemyCounter::instance();
    // Without a counter in the scene the run counts as 0 kills, and on a first run that 0 is also
    // what gets stored.
    currentEnemyKills = counter != nullptr ? counter->remainingEnemies() : 0;
    currentFlagCaptured = 0;
}

void FailPanelInfinitMode::showTexts(int storedKills, int storedFlags) {
    setText(previousEnemyKillsText, storedKills);
    setText(currentEnemyKillsText, currentEnemyKills);
    setText(previousFlagsCapturedText, storedFlags);
    setText(currentFlagsCapturedText, currentFlagCaptured);
}

void FailPanelInfinitMode::onStarted() {
    readCurrent();
    const int storedKills = Config::GetIntegerKeyValue(Config::PreviousEnemyKillsKey, 0);
    const int storedFlags = Config::GetIntegerKeyValue(Config::PreviousFlagCapturedKey, 0);
    // The panel always shows the best before this run beside this run's counts: a run below the best
    // must not leave the panel's numbers blank.
    showTexts(storedKills, storedFlags);
    // The key reads 0 until a first result has been stored. That run becomes the best even with no
    // kills, and the key is set last, after both counts are written.
    if (Config::GetIntegerKeyValue(Config::EndlessOnceKey, 0) == 0) {
        previousEnemyKills = currentEnemyKills;
        previousFlagCaptured = currentFlagCaptured;
        Config::SetIntegerKeyValue(Config::PreviousEnemyKillsKey, currentEnemyKills);
        Config::SetIntegerKeyValue(Config::PreviousFlagCapturedKey, currentFlagCaptured);
        Config::SetIntegerKeyValue(Config::EndlessOnceKey, 1);
    } else {
        previousEnemyKills = storedKills;
        previousFlagCaptured = storedFlags;
        // Strictly greater: with 12 stored, a run of 12 writes nothing and a run of 15 writes 15,
        // while previousEnemyKills stays at 12.
        if (currentEnemyKills > previousEnemyKills) {
            Config::SetIntegerKeyValue(Config::PreviousEnemyKillsKey, currentEnemyKills);
        }
        if (currentFlagCaptured > previousFlagCaptured) {
            Config::SetIntegerKeyValue(Config::PreviousFlagCapturedKey, currentFlagCaptured);
        }
    }
    AnalyticsService::get().LogEvent("Infinite Mode Level Total Flags Captured: " +
                                     std::to_string(currentFlagCaptured));
    AnalyticsService::get().LogEvent("Infinite Mode Level Total Enemies Killed: " +
                                     std::to_string(currentEnemyKills));
}

}  // namespace fl
