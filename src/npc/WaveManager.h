#pragma once

#include <string>
#include <vector>

#include "npc/MultiDimensionalInt.h"
#include "platform/math/Color.h"
#include "platform/math/Vector2.h"
#include "platform/scene/TypeInfo.h"
#include "platform/time/Routine.h"
#include "platform/world/Component.h"
#include "platform/world/Handle.h"

namespace fl {

class AudioSource;
class NPCSpawner;
class RectLayout;
class WarmupText;
class WaveText;

// Survival waves over a list of spawners: a warm-up countdown, then a wave of the soldiers its record
// gives each spawner, then the next warm-up once every soldier of the wave is dead. After the last wave
// the single-list level is completed.
class WaveManager : public Component {
  public:
    static constexpr const char* kTypeName = "WaveManager";
    static void describe(TypeBuilder<WaveManager>& t);

    static constexpr float kCompleteSeconds = 3.0f;
    static constexpr float kFadeFrom = -2.75f;
    static constexpr float kFadeSink = 9.0f;
    static constexpr float kEndSlowMotion = 1.0f;

    void onStarted() override;
    void fixedUpdate() override;

    // Starts the next warm-up and wave, ending a warm-up or fade still running.
    void StartWave();
    void FadeWarmupText();
    // A soldier sent by one of the spawners died.
    void spawnedNpcDied();

    int wave() const { return waveNumber; }
    int waveSize() const { return NpcsToSpawn; }
    int killed() const { return killedNpcs; }
    // Soldiers of every wave until now.
    int killedInAllWaves() const { return killedInAllWaves_; }
    float warmupLeft() const { return countDown; }
    bool allWavesDone() const { return done_; }
    // Every soldier the waves' records ask for.
    int soldiersInAllWaves() const;

  private:
    Routine waveCycle();
    Routine fadeWarmup();
    bool advanceWave();
    int armSpawners(const MultiDimensionalInt& w);
    void waveBegins();
    void waveEnded();
    void showWarmup(float seconds);
    void restWarmupTexts();
    void play(const std::string& clip);
    double now() const;

    std::vector<Handle<NPCSpawner>> NpcSpawners;
    std::vector<MultiDimensionalInt> waves;
    float warmupTime = 30.0f;
    double startTime = -512.0;
    float countDown = 0.0f;
    int NpcsToSpawn = 0;
    int killedNpcs = 0;
    int waveNumber = 0;
    std::string waveStartFx, waveEndFx;
    Handle<AudioSource> asource;
    bool fxPlayed = false;
    bool fxPlayed2 = false;
    bool lastWave = false;
    Handle<fl::WaveText> WaveText, WaveTextShadow;
    Handle<fl::WarmupText> WarmupText, WarmupTextShadow;
    Color tempColor, tempColor2;
    Vector2 warmupTextPos1Orig, warmupTextPos2Orig, warmupTextPos1, warmupTextPos2;
    bool done_ = false;
    int killedInAllWaves_ = 0;
};

}  // namespace fl
