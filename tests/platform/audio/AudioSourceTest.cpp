/*
 * Checks when an audio source is heard, how loud it is, and what it tells the device and the
 * recorder. The fixture swaps in a fake device, so a test can see started and live voices and set
 * the audio clock by hand, while game time moves on through engine frames. Ordinary sounds end by
 * game time and scheduled ones begin by the audio clock; the two clocks are independent. Clips are
 * registered by length alone, so no sound files are needed. Events in the recorder describe what a
 * source was asked to do, and live voices show what is still sounding.
 */
#include "platform/audio/AudioSource.h"

#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "platform/audio/AudioListener.h"
#include "platform/audio/AudioSystem.h"
#include "platform/audio/FakeAudioBackend.h"
#include "support/TestEngine.h"

namespace fl {
namespace {

constexpr float kFrame = 1.0f / 60.0f;

// An engine with a device the test controls and a few clips registered by length.
class AudioSourceFixture : public ::testing::Test {
  protected:
    AudioSourceFixture() : audio_(*engine_->system<AudioSystem>()) {
        auto device = std::make_unique<test::FakeAudioBackend>();
        // The plain pointer is taken before ownership moves to the audio system, and it is good
        // for as long as that system keeps this backend.
        device_ = device.get();
        audio_.setBackend(std::move(device));
        audio_.clips().add("shot", 0.5);
        audio_.clips().add("music", 1.0);
        audio_.clips().add("hum", 0.1);
    }

    // The clip is set after the component is added, so making a source here starts no sound, even
    // though sources play on awake by default.
    AudioSource& source(const std::string& object = "Gun", const std::string& clip = "shot") {
        auto* s = engine_->world().createObject(object).addComponent<AudioSource>();
        s->setClip(clip);
        return *s;
    }
    void frame() { engine_->frame(kFrame); }
    void run(double seconds) { engine_.runSeconds(seconds); }
    double now() { return engine_->time().gameTime(); }
    // Entries sit in a deque, so a reference to one stays valid while later events are appended.
    const std::deque<AudioEvent>& recorded() const { return audio_.recorder().entries(); }
    std::size_t count(AudioEventKind kind) const { return audio_.recorder().count(kind); }

    test::TestEngine engine_;
    AudioSystem& audio_;
    test::FakeAudioBackend* device_ = nullptr;
};

// ---- how long a sound is heard

struct DurationCase {
    const char* name;
    // Seconds of clip at pitch 1. The time heard is this divided by the size of the pitch, which
    // is limited to 3.
    double length;
    float pitch;
    double heard;  // seconds of game time
};

// Lets the test framework print a case by its name instead of its raw bytes.
void PrintTo(const DurationCase& c, std::ostream* os) {
    *os << c.name;
}

// Joins the fixture with the parameter interface, which TEST_P needs from a class that is already
// a test fixture.
class AudioSourceDuration : public AudioSourceFixture, public ::testing::WithParamInterface<DurationCase> {};

TEST_P(AudioSourceDuration, PlaysForItsLengthOverPitch) {
    const DurationCase& c = GetParam();
    audio_.clips().add("clip", c.length);
    AudioSource& s = source("Gun", "clip");
    s.setPitch(c.pitch);
    const double start = now();
    s.play();
    double lastPlaying = start;
    double firstSilent = -1.0;
    // Runs half a second past the expected end, so a sound that lasts too long or starts again is
    // noticed. The loop keeps the last frame that was playing and the first that was silent.
    while (now() < start + c.heard + 0.5) {
        frame();
        if (s.isPlaying()) {
            lastPlaying = now();
            EXPECT_LT(firstSilent, 0.0) << "a sound that stopped started again";
        } else if (firstSilent < 0.0) {
            firstSilent = now();
        }
    }
    EXPECT_LT(lastPlaying - start, c.heard);
    // The small allowance covers rounding in the sum of many frame times.
    EXPECT_GE(firstSilent - start, c.heard - 1e-5);
    EXPECT_NEAR(firstSilent - lastPlaying, kFrame, 1e-5) << "silent from the first frame past the end";
    EXPECT_TRUE(device_->live.empty()) << "the ended voice is released";
}

// Reversed plays for 0.5 / 2 = 0.25 s, since only the size of the pitch counts. ClampedToThree
// asks for pitch 10 but lasts 0.6 / 3 = 0.2 s, not 0.06 s.
INSTANTIATE_TEST_SUITE_P(Pitches, AudioSourceDuration,
                         ::testing::Values(DurationCase{"Normal", 0.5, 1.0f, 0.5},
                                           DurationCase{"Double", 0.5, 2.0f, 0.25},
                                           DurationCase{"Half", 0.5, 0.5f, 1.0},
                                           DurationCase{"Reversed", 0.5, -2.0f, 0.25},
                                           DurationCase{"ClampedToThree", 0.6, 10.0f, 0.2}),
                         [](const auto& info) { return std::string(info.param.name); });

TEST_F(AudioSourceFixture, APitchChangeMidwayPlaysTheRestAtTheNewSpeed) {
    AudioSource& s = source("Gun", "music");
    s.play();
    run(0.5);
    s.setPitch(2.0f);
    // The position reached so far is kept when the pitch changes. Multiplying the whole elapsed
    // time by the new pitch would jump to 1.0, the end of the clip.
    EXPECT_NEAR(s.time(), 0.5, 1e-4);
    run(0.2);
    EXPECT_TRUE(s.isPlaying());
    // 0.2 s at pitch 2 moves 0.4 s through the clip, from 0.5 to 0.9. The last 0.1 s needs 0.05 s,
    // so the next run of 0.1 s passes the end.
    EXPECT_NEAR(s.time(), 0.9, 1e-3);
    run(0.1);
    EXPECT_FALSE(s.isPlaying()) << "0.5 s of clip left at pitch 2 lasts 0.25 s";
}

TEST_F(AudioSourceFixture, GameTimeFrozenAtScaleZeroHoldsTheSound) {
    AudioSource& s = source();
    s.play();
    run(0.25);
    const double at = s.time();
    // Frames go on for three seconds but game time stands still, so the sound stays 0.25 s from
    // its end. The 0.3 s after the scale returns to 1 is enough to finish it.
    engine_->time().setTimeScale(0.0f);
    run(3.0);
    EXPECT_TRUE(s.isPlaying());
    EXPECT_DOUBLE_EQ(s.time(), at);
    engine_->time().setTimeScale(1.0f);
    run(0.3);
    EXPECT_FALSE(s.isPlaying());
}

// ---- one-shots and loops

TEST_F(AudioSourceFixture, OneShotsOverlapAndOutlastAReplacedMainSound) {
    AudioSource& s = source("Gun", "music");
    s.playOneShot("shot");
    run(0.25);
    s.playOneShot("shot", 0.5f);
    s.play();
    s.play();  // replaces the main sound only
    // The second play takes over the main voice of the first, so two plays leave one main voice
    // beside the one-shots.
    EXPECT_EQ(device_->live.size(), 3u) << "two one-shots and one main sound";
    // At 0.65 s the first one-shot of 0.5 s is over. The second began at 0.25 s and lasts until
    // 0.75 s, so it is still live beside the music.
    run(0.4);
    EXPECT_TRUE(s.isPlaying());
    EXPECT_EQ(device_->live.size(), 2u) << "the first one-shot ended on its own";
    s.stop();
    EXPECT_FALSE(s.isPlaying());
    EXPECT_TRUE(device_->live.empty());
    EXPECT_EQ(count(AudioEventKind::OneShot), 2u);
    EXPECT_EQ(count(AudioEventKind::Play), 2u);
    // Stop cuts the main sound and the remaining one-shot but records one event for the source,
    // and the replaced main sound left no Stop of its own.
    EXPECT_EQ(count(AudioEventKind::Stop), 1u);
}

TEST_F(AudioSourceFixture, OneShotsBeyondTheLimitCutTheOldest) {
    AudioSource& s = source();
    // Four more than the limit. The first voice started must be gone and the last one must still
    // be live.
    for (std::size_t i = 0; i < AudioSource::kMaxOneShots + 4; ++i) {
        s.playOneShot("shot");
    }
    EXPECT_EQ(device_->live.size(), AudioSource::kMaxOneShots);
    EXPECT_FALSE(device_->live.contains(device_->started.front().voice));
    EXPECT_TRUE(device_->live.contains(device_->started.back().voice));
}

TEST_F(AudioSourceFixture, ALoopNeverEndsUntilStopped) {
    AudioSource& s = source("Engine", "hum");
    s.setLoop(true);
    s.play();
    // Ten seconds of a 0.1 s clip, about a hundred passes. The reported time has to wrap within a
    // single pass and must not reach the clip's length.
    for (int i = 0; i < 600; ++i) {
        frame();
        ASSERT_TRUE(s.isPlaying()) << "frame " << i;
        ASSERT_GE(s.time(), 0.0);
        ASSERT_LT(s.time(), 0.1);
    }
    s.stop();
    EXPECT_FALSE(s.isPlaying());
    EXPECT_TRUE(device_->live.empty());
}

TEST_F(AudioSourceFixture, TurningLoopOffLetsTheCurrentPassFinish) {
    AudioSource& s = source("Engine", "hum");
    s.setLoop(true);
    s.play();
    // 1.03 s is 0.03 s into the eleventh pass, so 0.07 s of it remains when looping is turned off,
    // and the 0.1 s run below covers that.
    run(1.03);
    s.setLoop(false);
    EXPECT_TRUE(s.isPlaying());
    run(0.1);
    EXPECT_FALSE(s.isPlaying());
}

TEST_F(AudioSourceFixture, ClearingTheClipStopsTheMainSoundButNotOneShots) {
    AudioSource& s = source("Effects", "music");
    s.play();
    s.playOneShot("shot");
    s.setClip("");
    EXPECT_TRUE(s.isPlaying());
    EXPECT_EQ(device_->live.size(), 1u);
    // The event names the clip that was cut, although the source's clip has already changed by
    // then. The one-shot keeps the source playing until its own 0.5 s are over.
    EXPECT_EQ(recorded().back().kind, AudioEventKind::Stop);
    EXPECT_EQ(recorded().back().clip, "music");
    run(0.6);
    EXPECT_FALSE(s.isPlaying());
}

// ---- what silences a source

struct SilenceCase {
    const char* name;
    // A plain function pointer is enough because the lambdas in the table capture nothing.
    void (*silence)(GameObject& parent, GameObject& child, AudioSource& source);
};

void PrintTo(const SilenceCase& c, std::ostream* os) {
    *os << c.name;
}

class AudioSourceSilenced : public AudioSourceFixture, public ::testing::WithParamInterface<SilenceCase> {};

TEST_P(AudioSourceSilenced, StopsEverySound) {
    GameObject& parent = engine_->world().createObject("Squad");
    // The source sits on a child object, so the same test can silence it through its own object or
    // through the parent.
    GameObject& child = engine_->world().createObject("Radio", &parent.transform());
    auto* s = child.addComponent<AudioSource>();
    s->setClip("hum");
    s->setLoop(true);
    s->play();
    s->playOneShot("shot");
    frame();
    ASSERT_EQ(device_->live.size(), 2u);

    GetParam().silence(parent, child, *s);
    // One frame passes before the check, so a way of silencing that takes effect with the next
    // frame is accepted too.
    frame();
    EXPECT_TRUE(device_->live.empty());
    // Two voices were live, a loop and a one-shot, yet the source reports a single Stop.
    EXPECT_EQ(count(AudioEventKind::Stop), 1u);
    run(1.0);
    EXPECT_TRUE(device_->live.empty()) << "nothing comes back on its own";
    EXPECT_EQ(audio_.busySources(), 0u);
}

INSTANTIATE_TEST_SUITE_P(
    Ways, AudioSourceSilenced,
    ::testing::Values(
        SilenceCase{"DeactivateObject", [](GameObject&, GameObject& c, AudioSource&) { c.setActive(false); }},
        SilenceCase{"DeactivateParent", [](GameObject& p, GameObject&, AudioSource&) { p.setActive(false); }},
        SilenceCase{"DisableSource", [](GameObject&, GameObject&, AudioSource& s) { s.setEnabled(false); }},
        SilenceCase{"DestroyObject", [](GameObject&, GameObject& c, AudioSource&) { c.world().destroy(c); }}),
    [](const auto& info) { return std::string(info.param.name); });

TEST_F(AudioSourceFixture, PlayOnAwakeStartsAgainOnReactivationAndNotOnADisabledSource) {
    AudioSource& s = source("Alarm", "hum");
    s.setLoop(true);
    GameObject& alarm = s.gameObject();
    // The source had no clip when it was added, so nothing has played yet. Switching the object
    // off and on is what triggers play on awake.
    alarm.setActive(false);
    alarm.setActive(true);
    EXPECT_TRUE(s.isPlaying()) << "plays on being enabled";
    alarm.setActive(false);
    s.play();
    EXPECT_FALSE(s.isPlaying());
    EXPECT_TRUE(engine_->log().contains("cannot play on the disabled source of Alarm"));
    // The one Play comes from the reactivation; the refused call while inactive is logged but not
    // recorded as a play.
    EXPECT_EQ(count(AudioEventKind::Play), 1u);
}

// ---- loudness by distance

struct AttenuationCase {
    const char* name;
    AudioRolloff rolloff;
    float minDistance;
    float maxDistance;
    float distance;
    // Expected factor from 0 to 1, before the source's own volume is applied.
    float gain;
};

class AudioAttenuationTable : public ::testing::TestWithParam<AttenuationCase> {};

TEST_P(AudioAttenuationTable, GainAtDistance) {
    const AttenuationCase& c = GetParam();
    EXPECT_NEAR(distanceAttenuation(c.distance, c.minDistance, c.maxDistance, c.rolloff), c.gain, 1e-6f);
}

// Inverse gain is the minimum distance over the distance, 1 / 250 = 0.004, and beyond the maximum
// it holds the value reached there, 1 / 500 = 0.002. Linear gain falls from 1 at the minimum to 0
// at the maximum, so 7 between 2 and 12 gives (12 - 7) / 10 = 0.5. The last three rows fix the
// results for swapped limits, a negative minimum and a distance that is not a number.
INSTANTIATE_TEST_SUITE_P(
    Distances, AudioAttenuationTable,
    ::testing::Values(AttenuationCase{"InverseNear", AudioRolloff::Inverse, 1, 500, 0.5f, 1.0f},
                      AttenuationCase{"InverseAtMin", AudioRolloff::Inverse, 1, 500, 1, 1.0f},
                      AttenuationCase{"InverseTwiceMin", AudioRolloff::Inverse, 1, 500, 2, 0.5f},
                      AttenuationCase{"InverseHalf", AudioRolloff::Inverse, 1, 500, 250, 0.004f},
                      AttenuationCase{"InverseFarHeld", AudioRolloff::Inverse, 1, 500, 5000, 0.002f},
                      AttenuationCase{"LinearNear", AudioRolloff::Linear, 2, 12, 1, 1.0f},
                      AttenuationCase{"LinearHalf", AudioRolloff::Linear, 2, 12, 7, 0.5f},
                      AttenuationCase{"LinearFar", AudioRolloff::Linear, 2, 12, 12, 0.0f},
                      AttenuationCase{"LinearBeyond", AudioRolloff::Linear, 2, 12, 40, 0.0f},
                      AttenuationCase{"MaxBelowMin", AudioRolloff::Linear, 5, 1, 6, 0.0f},
                      AttenuationCase{"NegativeMin", AudioRolloff::Inverse, -3, 10, 0, 1.0f},
                      AttenuationCase{"NotANumber", AudioRolloff::Inverse, 1, 10, std::nanf(""), 1.0f}),
    [](const auto& info) { return std::string(info.param.name); });

TEST(AudioAttenuation, SpatialBlendMixesFlatAndDistanceGain) {
    EXPECT_FLOAT_EQ(spatialMix(0.2f, 0.0f), 1.0f);
    // Halfway between the flat gain of 1 and the distance gain of 0.2. Blends outside 0 to 1 act
    // like the nearer end, as the last two lines check.
    EXPECT_FLOAT_EQ(spatialMix(0.2f, 0.5f), 0.6f);
    EXPECT_FLOAT_EQ(spatialMix(0.2f, 1.0f), 0.2f);
    EXPECT_FLOAT_EQ(spatialMix(0.2f, 7.0f), 0.2f);
    EXPECT_FLOAT_EQ(spatialMix(0.2f, -1.0f), 1.0f);
}

TEST_F(AudioSourceFixture, HeardVolumeFollowsTheDistanceToTheListener) {
    GameObject& ears = engine_->world().createObject("Camera");
    ears.addComponent<AudioListener>();
    AudioSource& s = source("Tank", "hum");
    s.setVolume(0.8f);
    s.setSpatialBlend(1.0f);
    s.setRolloff(AudioRolloff::Linear);
    s.setDistances(2.0f, 12.0f);
    s.setLoop(true);

    struct Place {
        float x;
        float gain;
    };
    // Each place starts the sound again because the recorder notes the volume as heard at the
    // moment of play. At 7 the factor is 0.5, so 0.8 becomes 0.4.
    for (const Place p : {Place{1.0f, 1.0f}, Place{7.0f, 0.5f}, Place{12.0f, 0.0f}}) {
        s.transform().setPosition({p.x, 0.0f, 0.0f});
        s.play();
        EXPECT_NEAR(recorded().back().volume, 0.8f * p.gain, 1e-6f) << "at " << p.x;
    }
    // The device follows a source that moves while it plays.
    s.transform().setPosition({7.0f, 0.0f, 0.0f});
    frame();
    // The three plays replaced one another, so a single voice is left to follow the source.
    ASSERT_EQ(device_->live.size(), 1u);
    EXPECT_NEAR(device_->live.begin()->second.gain, 0.4f, 1e-6f);

    s.setSpatialBlend(0.0f);
    s.play();
    EXPECT_NEAR(recorded().back().volume, 0.8f, 1e-6f) << "a 2-D sound ignores distance";
    s.setSpatialBlend(1.0f);
    ears.setActive(false);
    s.play();
    EXPECT_NEAR(recorded().back().volume, 0.8f, 1e-6f) << "without a listener nothing is attenuated";
}

// ---- what the recorder keeps

TEST_F(AudioSourceFixture, TheRecorderKeepsEachPlayWithItsSourceTimeAndVolume) {
    GameObject& gun = engine_->world().createObject("Rifle");
    gun.addComponent<AudioSource>();
    // A second source on the same object, so the recorded index must be 1, counted from 0.
    auto* second = gun.addComponent<AudioSource>();
    second->setClip("music");
    second->setVolume(0.8f);
    run(0.5);
    second->play();
    second->playOneShot("shot", 0.5f);
    // The pitch change adds no event of its own. It shows up only in the Stop that follows, which
    // carries 1.5, while the earlier Play keeps 1.0.
    second->setPitch(1.5f);
    second->stop();

    ASSERT_EQ(recorded().size(), 4u);
    const AudioEvent& volume = recorded()[0];
    EXPECT_EQ(volume.kind, AudioEventKind::Volume);
    EXPECT_EQ(volume.clip, "music");
    EXPECT_FLOAT_EQ(volume.volume, 0.8f);
    const AudioEvent& play = recorded()[1];
    EXPECT_EQ(play.kind, AudioEventKind::Play);
    EXPECT_EQ(play.clip, "music");
    EXPECT_EQ(play.object, "Rifle");
    EXPECT_EQ(play.source.get(), &gun);
    EXPECT_EQ(play.sourceIndex, 1);
    EXPECT_EQ(play.frame, engine_->time().frameCount());
    EXPECT_NEAR(play.gameTime, 0.5, 1e-5);
    EXPECT_FLOAT_EQ(play.volume, 0.8f);
    EXPECT_FLOAT_EQ(play.pitch, 1.0f);
    const AudioEvent& shot = recorded()[2];
    EXPECT_EQ(shot.kind, AudioEventKind::OneShot);
    EXPECT_EQ(shot.clip, "shot");
    // The one-shot's scale multiplies the source's volume: 0.8 * 0.5 = 0.4.
    EXPECT_FLOAT_EQ(shot.volume, 0.4f);
    const AudioEvent& stop = recorded()[3];
    EXPECT_EQ(stop.kind, AudioEventKind::Stop);
    EXPECT_FLOAT_EQ(stop.pitch, 1.5f);

    // The event refers to its object through a handle, which comes back null once the object is
    // destroyed, and holds the name as separate text that outlasts it.
    engine_->world().destroy(gun);
    frame();
    EXPECT_EQ(play.source.get(), nullptr) << "the object is gone";
    EXPECT_EQ(play.object, "Rifle") << "its name stays";
}

TEST_F(AudioSourceFixture, AOneShotScaleOfOneOverASilentVolumePlaysAtFullVolume) {
    AudioSource& s = source();
    s.setVolume(0.0f);
    // Dividing 1 by a volume of 0 gives infinity, and 0 times infinity is not a number. That case
    // has to come out as full volume and must not reach the device as it is.
    s.playOneShot("shot", 1.0f / s.volume());
    EXPECT_FLOAT_EQ(recorded().back().volume, 1.0f);
    s.playOneShot("shot", -2.0f);
    EXPECT_FLOAT_EQ(recorded().back().volume, 0.0f);
}

TEST_F(AudioSourceFixture, SceneFieldsConfigureASourceThatPlaysOnAwake) {
    test::TestEngine engine({{0, R"({ "objects": [
        { "name": "Radio", "components": [ { "type": "AudioSource", "clip": "theme", "volume": 0.5, "loop": true,
                                             "pitch": 1.25, "spatialBlend": 1, "minDistance": 2, "maxDistance": 40,
                                             "rolloffMode": 1 } ] },
        { "name": "Crate", "components": [ { "type": "AudioSource", "clip": "theme", "playOnAwake": false } ] },
        { "name": "Camera", "components": [ { "type": "AudioListener" } ] } ] })"}});
    AudioSystem& audio = *engine->system<AudioSystem>();
    // Registered before the scene loads, because the radio plays on awake and needs the clip's
    // length at that moment.
    audio.clips().add("theme", 2.0);
    ASSERT_EQ(engine->loadSceneNow(0), std::nullopt);
    // The 2 s clip lasts 1.6 s at pitch 1.25, so 5 s covers three full passes. One Play event in
    // that time shows that wrapping round is not recorded as a new play.
    engine.runSeconds(5.0);

    const std::vector<AudioEvent> plays =
        audio.recorder().select([](const AudioEvent& e) { return e.kind == AudioEventKind::Play; });
    ASSERT_EQ(plays.size(), 1u);
    EXPECT_EQ(plays[0].object, "Radio");
    // The radio and the camera have no position in the scene and so share one place, within the
    // minimum distance. The recorded volume is therefore the source's own 0.5, even with a spatial
    // blend of 1.
    EXPECT_FLOAT_EQ(plays[0].volume, 0.5f);
    EXPECT_FLOAT_EQ(plays[0].pitch, 1.25f);
    const AudioSource* radio = plays[0].source->getComponent<AudioSource>();
    EXPECT_TRUE(radio->isPlaying()) << "looping";
    EXPECT_EQ(radio->rolloff(), AudioRolloff::Linear);
    EXPECT_FLOAT_EQ(radio->maxDistance(), 40.0f);
}

// ---- sounds scheduled on the audio clock

TEST_F(AudioSourceFixture, AScheduledSoundGoesToTheDeviceAtOnceAndPlaysFromItsTime) {
    // The audio clock is moved by hand here; the frames below do not advance it.
    device_->now = 10.0;
    AudioSource& s = source();
    s.playScheduled(10.097);
    ASSERT_EQ(device_->started.size(), 1u);
    EXPECT_DOUBLE_EQ(device_->started[0].startClock, 10.097) << "so it starts on that sample";
    EXPECT_TRUE(s.isScheduled());
    EXPECT_FALSE(s.isPlaying());
    device_->now = 10.05;
    frame();
    EXPECT_FALSE(s.isPlaying());
    // Once the clock has passed 10.097 the next frame turns the source from scheduled to playing.
    // The device already has the voice, so only the recorder gets something new: a Play after the
    // earlier Schedule.
    device_->now = 10.1;
    frame();
    EXPECT_TRUE(s.isPlaying());
    EXPECT_FALSE(s.isScheduled());
    EXPECT_EQ(device_->started.size(), 1u) << "not started a second time";
    EXPECT_EQ(count(AudioEventKind::Schedule), 1u);
    EXPECT_EQ(count(AudioEventKind::Play), 1u);
}

TEST_F(AudioSourceFixture, StoppingOrReschedulingDropsThePendingVoice) {
    AudioSource& s = source();
    s.playScheduled(5.0);
    s.playScheduled(6.0);
    // The second schedule replaces the first, so one pending voice remains, and stop removes it
    // before it has sounded.
    EXPECT_EQ(device_->live.size(), 1u);
    s.stop();
    EXPECT_TRUE(device_->live.empty());
    EXPECT_FALSE(s.isScheduled());
}

TEST(AudioSourceHeadless, TheSilentClockPlaysDueSoundsAtOnceAndLaterOnesNever) {
    test::TestEngine engine;
    AudioSystem& audio = *engine->system<AudioSystem>();
    audio.clips().add("shot", 0.5);
    auto* s = engine->world().createObject("Gun").addComponent<AudioSource>();
    s->setClip("shot");
    s->playScheduled(0.0);
    EXPECT_TRUE(s->isPlaying());
    // This engine has no device and its audio clock stays at 0, so a time of 0.0 is due at once
    // and 0.1 is not reached however long the game runs. Scheduling also takes the place of the
    // sound that was playing.
    s->playScheduled(0.1);
    engine.runSeconds(1.0);
    EXPECT_DOUBLE_EQ(audio.audioClock(), 0.0);
    EXPECT_FALSE(s->isPlaying()) << "the audio clock does not run headless";
    EXPECT_TRUE(s->isScheduled());
}

}  // namespace
}  // namespace fl
