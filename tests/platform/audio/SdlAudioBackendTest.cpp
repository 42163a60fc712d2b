/*
 * Runs the SDL backend against SDL's disk audio driver, so the sound the device callback mixes
 * ends up in a file that can be checked sample by sample. One voice is scheduled, played out and
 * counted in that output. The second test makes opening fail and expects a warning and no backend.
 */
#include "platform/audio/SdlAudioBackend.h"

#include <gtest/gtest.h>

#include <SDL.h>

#include <cstdlib>
#include <optional>
#include <string>
#include <vector>

#include "platform/audio/AudioClip.h"
#include "platform/services/Log.h"
#include "support/DiskAudio.h"
#include "support/ScopedEnv.h"
#include "support/TestEngine.h"

namespace fl {
namespace {

using test::ScopedEnv;

TEST(SdlAudioBackend, TheDeviceCallbackMixesStartedVoicesIntoTheOutput) {
    // Has to exist before the backend is opened, because SDL picks its driver when audio starts.
    const test::DiskAudio disk;
    Log log;
    std::unique_ptr<SdlAudioBackend> device = SdlAudioBackend::open(log);
    ASSERT_NE(device, nullptr) << (log.lines().empty() ? "" : log.lines().back().text);
    EXPECT_TRUE(log.contains("audio: disk device"));

    AudioClip clip;
    clip.sampleRate = device->rate();
    clip.channels = 1;
    const std::size_t frames = static_cast<std::size_t>(device->rate() / 20);  // 50 ms of 0.25
    // 8192 / 32768 × gain 0.5 is exactly 0.125, so the output can be compared with ==.
    clip.samples = std::make_shared<const std::vector<std::int16_t>>(frames, std::int16_t{8192});
    AudioVoiceStart voice;
    voice.voice = 1;
    voice.clip = &clip;
    voice.gain = 0.5f;
    // Starting 0.1 s ahead leaves silence at the front of the file for the last check.
    voice.startClock = device->clock() + 0.1;
    device->start(voice);

    // Wait on the device, not on a time: until the voice has played out, with a bound against a hang.
    for (int i = 0; i < 500 && (device->voiceCount() > 0 || device->clock() < voice.startClock + 0.1); ++i) {
        // At most 500 waits of 10 ms, about 5 s. The clock must also pass the clip's 50 ms end by
        // another 50 ms.
        SDL_Delay(10);
    }
    EXPECT_EQ(device->voiceCount(), 0u) << "the voice played to its end";
    EXPECT_GT(device->clock(), voice.startClock);
    // Must come before the output is read, so that the file is complete.
    device.reset();  // closes the device and its file

    const std::vector<float> out = disk.output();
    std::size_t loud = 0;
    std::size_t other = 0;
    for (const float x : out) {
        loud += x == 0.125f;
        // Catches samples at a wrong level, such as a voice mixed twice.
        other += x != 0.125f && x != 0.0f;
    }
    EXPECT_EQ(loud, frames * 2) << "every frame of the clip on both sides, at its gain";
    EXPECT_EQ(other, 0u);
    ASSERT_GE(out.size(), 2 * frames);
    EXPECT_EQ(out[0], 0.0f) << "silent until its start time";
}

TEST(SdlAudioBackend, NoUsableDriverGivesAWarningAndNoBackend) {
    const ScopedEnv driver("SDL_AUDIODRIVER", "no-such-driver");
    Log log;
    EXPECT_EQ(SdlAudioBackend::open(log), nullptr);
    ASSERT_FALSE(log.lines().empty());
    EXPECT_EQ(log.lines().back().level, LogLevel::Warning);
    EXPECT_NE(log.lines().back().text.find("playing silently"), std::string::npos) << log.lines().back().text;
}

}  // namespace
}  // namespace fl
