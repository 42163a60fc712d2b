/*
 * Shows the objective panel and, on OK, hides it, sets the time scale to 1 and starts the wave
 * manager's clock. The voice lines run in a routine that goes on after the click handler has
 * returned. A top bar, wave manager or stat object that is absent just skips its own step.
 */
#include "mission/OnObjectives.h"

#include "core/AdvertService.h"
#include "core/SoundService.h"
#include "menus/TopBarGameplay.h"
#include "mission/GameStat.h"
#include "mission/MyNPCWaveManager.h"
#include "platform/Engine.h"
#include "platform/time/Time.h"
#include "platform/world/GameObject.h"

namespace fl {

void OnObjectives::MyFun() {
    if (TopBarGameplay* bar = TopBarGameplay::Instance()) {
        bar->ShowTopBar();
    }
    if (GameObject* panel = ObjectivePanel.get()) {
        panel->setActive(true);
    }
}

void OnObjectives::OkButtonWork() {
    SoundService::get().PlayBtnClickSound();
    startRoutine(startVoice(), "startVoice");
    if (GameObject* panel = ObjectivePanel.get()) {
        panel->setActive(false);
    }
    engine().time().setTimeScale(1.0f);
    if (MyNPCWaveManager* manager = MyNPCWaveManager::instance()) {
        manager->TimeCounterStart();
    }
    AdvertService::get().showBanner();
    if (TopBarGameplay* bar = TopBarGameplay::Instance()) {
        bar->HideTopBar();
    }
    if (GameStat* stat = GameStat::instance()) {
        stat->CheckAutoShoot();
    }
}

Routine OnObjectives::startVoice() {
    // The first line comes half a second after the OK, the second at about 1.5 seconds.
    co_await waitSeconds(0.5);
    SoundService::get().PlaySound("iSR-Good_Luck");
    co_await waitSeconds(1.0);
    SoundService::get().PlaySound("iSR-Go_Go_Go");
}

}  // namespace fl
