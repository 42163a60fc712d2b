/*
 * Feeds short hand-made clips to the mixer and compares its interleaved stereo output frame by
 * frame. Sample values are simple fractions of 32768, such as 8192 for 0.25, so the floats can be
 * compared exactly. Voices are started, changed, paused and stopped by id between calls to mix,
 * and those calls are also what moves the mixer's clock forward. A voice start holds only a
 * pointer to its clip, so each test declares the clip before the mixer and keeps it to the end.
 */
#include "platform/audio/AudioMixer.h"

#include <gtest/gtest.h>

#include <vector>

#include "platform/audio/AudioClip.h"

namespace fl {
namespace {

// Mixer and clips share this rate by default, so at pitch 1 one clip frame becomes one output
// frame.
constexpr int kRate = 8000;

AudioClip clipOf(std::vector<std::int16_t> samples, int channels = 1, int rate = kRate) {
    AudioClip clip;
    clip.name = "test";
    clip.sampleRate = rate;
    clip.channels = channels;
    // The integer division comes first and gives whole frames: 4 samples in 2 channels are 2
    // frames, or 2/8000 s. It must run before the next line moves the samples away.
    clip.length = static_cast<double>(samples.size() / static_cast<std::size_t>(channels)) / rate;
    clip.samples = std::make_shared<const std::vector<std::int16_t>>(std::move(samples));
    return clip;
}

AudioVoiceStart voice(std::uint64_t id, const AudioClip& clip, float gain = 1.0f, float pan = 0.0f) {
    AudioVoiceStart v;
    v.voice = id;
    // Keeps the address, so a temporary clip passed here would leave the pointer dangling.
    v.clip = &clip;
    v.gain = gain;
    v.pan = pan;
    return v;
}

// `frames` stereo frames of the mixer's output.
std::vector<float> mix(AudioMixer& mixer, std::size_t frames) {
    std::vector<float> out(frames * 2, 99.0f);  // the mixer must overwrite, not add to, what is there
    mixer.mix(out);
    return out;
}

std::vector<float> left(const std::vector<float>& out) {
    std::vector<float> l;
    // Left samples sit at the even indices and right ones at the odd.
    for (std::size_t i = 0; i < out.size(); i += 2) {
        l.push_back(out[i]);
    }
    return l;
}

TEST(AudioMixer, TwoVoicesAddWithTheirGainsAndPanUntilEachEnds) {
    const AudioClip quarter = clipOf({8192, 8192, 8192, 8192});         // mono 0.25, four frames
    const AudioClip split = clipOf({16384, -16384, 16384, -16384}, 2);  // stereo +0.5 / -0.5, two frames
    AudioMixer mixer(kRate);
    mixer.start(voice(1, quarter, 0.5f));
    mixer.start(voice(2, split, 1.0f, 0.5f));  // panned right: the left side at half

    const std::vector<float> out = mix(mixer, 6);
    // Mono: 0.25 × gain 0.5 = 0.125 on both sides. Stereo, panned by 0.5: the left is 0.5 × 0.5 =
    // 0.25 and the right stays at -0.5.
    const std::vector<float> expected = {
        0.125f + 0.25f, 0.125f - 0.5f,  // both voices
        0.125f + 0.25f, 0.125f - 0.5f,  //
        0.125f,         0.125f,         // the stereo clip has ended
        0.125f,         0.125f,         //
        0.0f,           0.0f,           // so has the mono one
        0.0f,           0.0f,
    };
    EXPECT_EQ(out, expected);
    EXPECT_EQ(mixer.voiceCount(), 0u);
    // Frames count as mixed even when no voice sounds in them.
    EXPECT_EQ(mixer.framesMixed(), 6u);
}

struct RateCase {
    const char* name;
    int clipRate;
    float pitch;
    // The expected left side; its size also sets how many frames are mixed.
    std::vector<float> left;
};

class AudioMixerRate : public ::testing::TestWithParam<RateCase> {};

// The step through the clip is |pitch| × clip rate / mixer rate. At half rate it is 0.5, so
// position 0.5 falls between 0 and 0.125 and gives 0.0625.
TEST_P(AudioMixerRate, ReadsTheClipAtPitchTimesItsRate) {
    const RateCase& c = GetParam();
    const AudioClip ramp = clipOf({0, 4096, 8192, 12288}, 1, c.clipRate);  // 0, 1/8, 2/8, 3/8
    AudioMixer mixer(kRate);
    AudioVoiceStart v = voice(1, ramp);
    v.pitch = c.pitch;
    mixer.start(v);
    EXPECT_EQ(left(mix(mixer, c.left.size())), c.left);
}

INSTANTIATE_TEST_SUITE_P(
    Steps, AudioMixerRate,
    ::testing::Values(RateCase{"SameRate", kRate, 1.0f, {0.0f, 0.125f, 0.25f, 0.375f, 0.0f}},
                      RateCase{"DoublePitch", kRate, 2.0f, {0.0f, 0.25f, 0.0f}},
                      RateCase{"NegativePitchPlaysForward", kRate, -2.0f, {0.0f, 0.25f, 0.0f}},
                      RateCase{"HalfRateInterpolates",
                               kRate / 2,
                               1.0f,
                               {0.0f, 0.0625f, 0.125f, 0.1875f, 0.25f, 0.3125f, 0.375f, 0.375f, 0.0f}}),
    [](const auto& info) { return std::string(info.param.name); });

TEST(AudioMixer, ALoopWrapsUntilStopped) {
    const AudioClip steps = clipOf({4096, 8192, 12288});
    AudioMixer mixer(kRate);
    AudioVoiceStart v = voice(7, steps);
    v.loop = true;
    mixer.start(v);
    // Seven frames of a three-frame clip cross the seam twice, and the first sample must follow
    // the last with no gap.
    EXPECT_EQ(left(mix(mixer, 7)),
              (std::vector<float>{0.125f, 0.25f, 0.375f, 0.125f, 0.25f, 0.375f, 0.125f}));
    mixer.stop(7);
    EXPECT_EQ(left(mix(mixer, 2)), (std::vector<float>{0.0f, 0.0f}));
}

TEST(AudioMixer, AScheduledVoiceStartsOnItsFrame) {
    const AudioClip one = clipOf({16384, 16384});
    AudioMixer mixer(kRate);
    // Moves the clock to frame 4, so that one start time below lies ahead of it and the other
    // behind.
    mix(mixer, 4);
    AudioVoiceStart v = voice(1, one);
    v.startClock = 7.0 / kRate;  // three frames into the next buffer
    mixer.start(v);
    AudioVoiceStart late = voice(2, one, 0.5f);
    // Played from its first sample: if the three missed frames were skipped, this two-frame clip
    // would already be over.
    late.startClock = 1.0 / kRate;  // already past: at once
    mixer.start(late);
    EXPECT_EQ(left(mix(mixer, 6)), (std::vector<float>{0.25f, 0.25f, 0.0f, 0.5f, 0.5f, 0.0f}));
}

TEST(AudioMixer, APausedVoiceHoldsItsPlaceAndTheSumIsClamped) {
    const AudioClip loud = clipOf({24576, 24576, 24576, 24576});  // 0.75
    AudioMixer mixer(kRate);
    mixer.start(voice(1, loud));
    mixer.start(voice(2, loud));
    mixer.setPaused(2, true);
    EXPECT_EQ(left(mix(mixer, 2)), (std::vector<float>{0.75f, 0.75f}));
    mixer.setPaused(2, false);
    // The arguments after the id are gain, pitch and pan. Voice 1 drops to 0.375 for its last two
    // frames, while voice 2 begins at its first, making 1.125 before the clamp.
    mixer.update(1, 0.5f, 1.0f, 0.0f);
    const std::vector<float> out = mix(mixer, 2);
    EXPECT_EQ(left(out), (std::vector<float>{1.0f, 1.0f})) << "0.375 + 0.75, clamped";
    EXPECT_EQ(mixer.voiceCount(), 1u) << "the first voice has ended, the paused one has two frames left";
}

TEST(AudioMixer, AVoiceAtPitchZeroIsSilentAndGoesOnFromItsPlace) {
    const AudioClip steps = clipOf({8192, 16384, 24576, 8192});  // 0.25, 0.5, 0.75, 0.25
    AudioMixer mixer(kRate);
    mixer.start(voice(1, steps));
    EXPECT_EQ(left(mix(mixer, 1)), (std::vector<float>{0.25f}));
    // The position is now at the second sample. A step of 0 alone would repeat 0.5 in every frame,
    // a constant offset instead of silence.
    mixer.update(1, 1.0f, 0.0f, 0.0f);  // as when game time stops
    EXPECT_EQ(mix(mixer, 3), (std::vector<float>(6, 0.0f))) << "silence, not its held sample";
    mixer.update(1, 1.0f, 1.0f, 0.0f);
    // Goes on at 0.5, so the three silent frames used up none of the clip.
    EXPECT_EQ(left(mix(mixer, 4)), (std::vector<float>{0.5f, 0.75f, 0.25f, 0.0f}));
}

TEST(AudioMixer, ClipsWithoutSamplesAreNotStarted) {
    // Has a length but no samples, like the clips the library gives when it is not keeping
    // samples.
    AudioClip measured;
    measured.length = 1.0;
    measured.sampleRate = kRate;
    measured.channels = 1;
    AudioMixer mixer(kRate);
    mixer.start(voice(1, measured));
    AudioVoiceStart none;
    none.voice = 2;
    mixer.start(none);
    EXPECT_EQ(mixer.voiceCount(), 0u);
}

}  // namespace
}  // namespace fl
