/*
 * Runs the waves as a chain of named routines. StartWave() starts waveCycle(), which arms the
 * spawners for the next wave, counts the warm-up down, releases the spawners and hands the warm-up
 * text to fadeWarmup(). The cycle then ends, and nothing waits for the fighting: the spawners'
 * reports through spawnedNpcDied() start the next cycle once the deaths reach the armed number.
 * Both routines share the text colours and offsets held in the members, so StartWave() stops both
 * before it starts anew.
 */
#include "npc/WaveManager.h"

#include <algorithm>

#include "core/DamageReceivers.h"
#include "core/LevelCompletion.h"
#include "core/PlayerSlot.h"
#include "npc/NPCSpawner.h"
#include "npc/WarmupText.h"
#include "npc/WaveText.h"
#include "platform/Engine.h"
#include "platform/audio/AudioSource.h"
#include "platform/ui/RectLayout.h"
#include "platform/world/GameObject.h"

namespace fl {

namespace {

// The names under which the routines are started, so that stopRoutines() can end one without
// touching the other.
const char* const kWaveRoutine = "StartWave";
const char* const kFadeRoutine = "FadeWarmupText";

// Null when the handle, its text element or the element's layout is missing, so callers need a
// single test.
RectLayout* placeOf(const Handle<WarmupText>& text) {
    const WarmupText* t = text.get();
    const Text* element = t ? t->element() : nullptr;
    return element ? element->gameObject().getComponent<RectLayout>() : nullptr;
}

Vector2 restOf(const Handle<WarmupText>& text) {
    const RectLayout* place = placeOf(text);
    return place ? place->offset : Vector2{};
}

void showText(const Handle<WarmupText>& text, bool on) {
    if (WarmupText* t = text.get()) {
        if (Text* element = t->element()) {
            element->setEnabled(on);
        }
    }
}

// Each text has a shadow copy drawn from the same values. Either handle may be empty without
// holding back the other.
template <class T, class F>
void both(const Handle<T>& first, const Handle<T>& second, F&& apply) {
    if (T* t = first.get()) {
        apply(*t);
    }
    if (T* t = second.get()) {
        apply(*t);
    }
}

// A wave's lists may be shorter than the spawner list; an index past the end gives the fallback
// instead of reading outside the vector.
template <class V>
V entry(const std::vector<V>& list, std::size_t i, V fallback) {
    return i < list.size() ? list[i] : fallback;
}

}  // namespace

void WaveManager::describe(TypeBuilder<WaveManager>& t) {
    t.field("NpcSpawners", &WaveManager::NpcSpawners)
        .field("waves", &WaveManager::waves)
        .field("warmupTime", &WaveManager::warmupTime)
        .field("waveStartFx", &WaveManager::waveStartFx)
        .field("waveEndFx", &WaveManager::waveEndFx)
        .field("lastWave", &WaveManager::lastWave)
        .field("WaveText", &WaveManager::WaveText)
        .field("WaveTextShadow", &WaveManager::WaveTextShadow)
        .field("WarmupText", &WaveManager::WarmupText)
        .field("WarmupTextShadow", &WaveManager::WarmupTextShadow)
        .method("StartWave", &WaveManager::StartWave)
        .method("FadeWarmupText", &WaveManager::FadeWarmupText);
}

double WaveManager::now() const {
    return engine().time().gameTime();
}

void WaveManager::onStarted() {
    AudioSource* source = gameObject().addComponent<AudioSource>();
    source->setPlayOnAwake(false);
    source->setSpatialBlend(0.0f);
    asource = Handle<AudioSource>(source);
    for (const Handle<NPCSpawner>& spawner : NpcSpawners) {
        if (NPCSpawner* s = spawner.get()) {
            s->setWaveManager(this);
        }
    }
    both(WaveText, WaveTextShadow, [&](fl::WaveText& t) {
        if (Text* element = t.element()) {
            element->setEnabled(true);
        }
        t.showWave(waveNumber);
        t.showRemaining(NpcsToSpawn - killedNpcs);
    });
    // The colours set in the scene are kept as the base for each warm-up; from here on the
    // routines change only their alpha.
    if (const fl::WarmupText* t = WarmupText.get()) {
        tempColor = t->color();
    }
    if (const fl::WarmupText* t = WarmupTextShadow.get()) {
        tempColor2 = t->color();
    }
    // The offsets are read before any fade has moved the texts, as restWarmupTexts() returns to
    // them for every warm-up.
    warmupTextPos1Orig = warmupTextPos1 = restOf(WarmupText);
    warmupTextPos2Orig = warmupTextPos2 = restOf(WarmupTextShadow);
    showWarmup(countDown);
    StartWave();
}

void WaveManager::StartWave() {
    stopRoutines(kWaveRoutine);
    stopRoutines(kFadeRoutine);
    startRoutine(waveCycle(), kWaveRoutine);
}

void WaveManager::FadeWarmupText() {
    stopRoutines(kFadeRoutine);
    startRoutine(fadeWarmup(), kFadeRoutine);
}

void WaveManager::showWarmup(float seconds) {
    both(WarmupText, WarmupTextShadow, [seconds](fl::WarmupText& t) { t.show(seconds); });
}

void WaveManager::play(const std::string& clip) {
    if (AudioSource* source = asource.get(); source != nullptr && !clip.empty()) {
        source->playOneShot(clip, 1.0f);
    }
}

// The next wave number and its spawners armed; false once the last wave is done. A wave that can send no
// one is passed over, so a broken record cannot leave the level waiting for deaths that never come.
bool WaveManager::advanceWave() {
    const int count = static_cast<int>(waves.size());
    // With three waves, successive calls go from 0 to 1, 2 and 3, then return false. An empty list
    // returns false at once, since 0 is neither above nor below its size.
    while (true) {
        if (waveNumber > count) {
            waveNumber = 1;
        } else if (waveNumber < count) {
            ++waveNumber;
        } else {
            return false;
        }
        // Waves are numbered from 1 but stored from 0.
        NpcsToSpawn = armSpawners(waves[static_cast<std::size_t>(waveNumber - 1)]);
        if (NpcsToSpawn > 0) {
            return true;
        }
        engine().log().warning("WaveManager: wave " + std::to_string(waveNumber) +
                               " sends no soldiers; the next one follows");
    }
}

// Spawner i takes entry i of each list in the record. With counts {4, 2} and three spawners, the
// third is armed with a count of 0. The total adds up what the spawners promise, not what the
// record asks for, because the wave ends only when that many have died.
int WaveManager::armSpawners(const MultiDimensionalInt& w) {
    int total = 0;
    for (std::size_t i = 0; i < NpcSpawners.size(); ++i) {
        if (NPCSpawner* spawner = NpcSpawners[i].get()) {
            total += spawner->armForWave(entry(w.NpcTypes, i, Handle<GameObject>{}), entry(w.NpcCounts, i, 0),
                                         entry(w.NpcLoads, i, 1), entry(w.NpcDelay, i, 0.0f));
        }
    }
    return total;
}

void WaveManager::waveEnded() {
    // waveCycle() holds the countdown for kCompleteSeconds from this moment, which keeps the
    // complete message up.
    startTime = now();
    both(WarmupText, WarmupTextShadow, [](fl::WarmupText& t) { t.setWaveComplete(true); });
    // The slow motion goes with the end sound: without a clip there is neither. fxPlayed2 bars a
    // repeat until waveBegins() clears it.
    if (!waveEndFx.empty() && !fxPlayed2) {
        play(waveEndFx);
        const PlayerSlot* slot = PlayerSlot::get();
        GameObject* player = slot ? slot->playerObject() : nullptr;
        if (auto* receiver = player ? player->getComponent<PlayerDamageReceiver>() : nullptr) {
            receiver->ActivateBulletTime(kEndSlowMotion);
        }
        fxPlayed2 = true;
    }
    lastWave = false;
}

// The spawners run even when the scene gave no start sound: a wave that never began could not end.
void WaveManager::waveBegins() {
    for (const Handle<NPCSpawner>& spawner : NpcSpawners) {
        if (NPCSpawner* s = spawner.get()) {
            s->setPaused(false);
        }
    }
    both(WarmupText, WarmupTextShadow, [](fl::WarmupText& t) { t.setWaveBegins(true); });
    fxPlayed = true;
    fxPlayed2 = false;
    play(waveStartFx);
}

// Undoes the sinking of the last fade, in the running offsets as well as on screen; otherwise the
// next fade would start from where that one stopped.
void WaveManager::restWarmupTexts() {
    warmupTextPos1 = warmupTextPos1Orig;
    warmupTextPos2 = warmupTextPos2Orig;
    if (RectLayout* place = placeOf(WarmupText)) {
        place->offset = warmupTextPos1;
    }
    if (RectLayout* place = placeOf(WarmupTextShadow)) {
        place->offset = warmupTextPos2;
    }
}

// A cycle cut short by the last death of its wave has not let go of its start sound yet.
Routine WaveManager::waveCycle() {
    fxPlayed = false;
    countDown = warmupTime;
    showWarmup(countDown);
    NpcsToSpawn = 0;
    killedNpcs = 0;
    if (!advanceWave()) {
        // From here on spawnedNpcDied() ignores deaths, so a late one cannot start another cycle
        // and complete the level twice.
        done_ = true;
        engine().log().info(waves.empty() ? "WaveManager: no waves to run" : "All Waves COmpleted");
        if (LevelCompletion* level = LevelCompletion::get()) {
            level->SetLevelComplete();
        }
        co_return;
    }
    both(WaveText, WaveTextShadow, [this](fl::WaveText& t) {
        t.showWave(waveNumber);
        t.showRemaining(NpcsToSpawn - killedNpcs);
    });
    // The last fade left the alphas at zero or below; the texts would stay invisible without this.
    tempColor.a = 1.0f;
    tempColor2.a = 1.0f;
    both(WarmupText, WarmupTextShadow, [](fl::WarmupText& t) { t.setWaveBegins(false); });
    // The end of a wave is announced at the start of the cycle after it, so wave 1 has nothing to
    // announce unless lastWave is set.
    if (waveNumber > 1 || lastWave) {
        waveEnded();
    }
    while (true) {
        restWarmupTexts();
        // After a wave the countdown stands still for 3 seconds, so a 30 second warm-up takes
        // about 33. Until waveEnded() first runs, startTime is -512 and the countdown moves from
        // the first pass.
        if (now() > startTime + kCompleteSeconds) {
            both(WarmupText, WarmupTextShadow, [](fl::WarmupText& t) { t.setWaveComplete(false); });
            countDown -= engine().time().deltaTime();
            showWarmup(countDown);
        }
        showText(WarmupText, true);
        showText(WarmupTextShadow, true);
        if (fl::WarmupText* t = WarmupText.get()) {
            t->setColor(tempColor);
        }
        if (fl::WarmupText* t = WarmupTextShadow.get()) {
            t->setColor(tempColor2);
        }
        // The loop goes on below zero, so fxPlayed keeps the wave from being begun again on each
        // pass.
        if (countDown <= 0.0f && !fxPlayed) {
            waveBegins();
        }
        // Running on to -2.75 leaves the incoming message up for that many seconds while the
        // spawners already work.
        if (countDown <= kFadeFrom) {
            break;
        }
        co_await nextFrame();
    }
    FadeWarmupText();
    fxPlayed = false;
}

Routine WaveManager::fadeWarmup() {
    while (true) {
        const float dt = engine().time().deltaTime();
        // Alpha falls by 1 a second, so the fade lasts about a second and the text sinks about 9
        // units in that time.
        tempColor.a -= dt;
        tempColor2.a -= dt;
        warmupTextPos1.y += kFadeSink * dt;  // down the screen
        warmupTextPos2.y += kFadeSink * dt;
        if (fl::WarmupText* t = WarmupText.get()) {
            t->setColor(tempColor);
        }
        if (fl::WarmupText* t = WarmupTextShadow.get()) {
            t->setColor(tempColor2);
        }
        if (RectLayout* place = placeOf(WarmupText)) {
            place->offset = warmupTextPos1;
        }
        if (RectLayout* place = placeOf(WarmupTextShadow)) {
            place->offset = warmupTextPos2;
        }
        // Waits for both alphas, then switches the elements off; waveCycle() switches them on
        // again.
        if (tempColor.a <= 0.0f && tempColor2.a <= 0.0f) {
            showText(WarmupText, false);
            showText(WarmupTextShadow, false);
            co_return;
        }
        co_await nextFrame();
    }
}

void WaveManager::spawnedNpcDied() {
    if (done_) {
        return;
    }
    ++killedNpcs;
    ++killedInAllWaves_;
    if (killedNpcs >= NpcsToSpawn) {
        StartWave();
    }
}

// Reads the records without arming anything, so it also counts soldiers asked of a missing spawner
// or template. Negative counts add nothing.
int WaveManager::soldiersInAllWaves() const {
    int total = 0;
    for (const MultiDimensionalInt& w : waves) {
        for (const int count : w.NpcCounts) {
            total += std::max(0, count);
        }
    }
    return total;
}

void WaveManager::fixedUpdate() {
    const int remaining = NpcsToSpawn - killedNpcs;
    // Only the main text is compared, and the shadow follows it. Without a main text the shadow is
    // set on every step.
    if (const fl::WaveText* t = WaveText.get(); t != nullptr && t->remainingShown() == remaining) {
        return;
    }
    both(WaveText, WaveTextShadow, [remaining](fl::WaveText& t) { t.showRemaining(remaining); });
}

}  // namespace fl
