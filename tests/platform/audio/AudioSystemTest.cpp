/*
 * Builds a headless engine, borrows its options for a windowed one, and plays a freshly written
 * clip through that second engine until the audio clock moves. The order matters: the driver
 * variable and the sound file are set before the windowed engine exists, and the variable is put
 * back after it is gone.
 */
#include "platform/audio/AudioSystem.h"

#include <gtest/gtest.h>

#include <SDL.h>

#include <cstdlib>
#include <fstream>

#include "platform/audio/AudioSource.h"
#include "platform/audio/WavBytes.h"
#include "support/TestEngine.h"

namespace fl {
namespace {

// The same game in a window: the engine opens the sound device (SDL's dummy driver here), clips carry
// their samples and the audio clock runs.
TEST(AudioSystemWindowed, AWindowedEnginePlaysThroughTheDevice) {
    const char* before = std::getenv("SDL_AUDIODRIVER");
    // Copied because setenv may invalidate the pointer getenv returned; afterwards before only
    // tells whether the variable was set at all.
    const std::string saved = before != nullptr ? before : "";
    ::setenv("SDL_AUDIODRIVER", "dummy", 1);

    test::TestEngine headless;
    EXPECT_FALSE(headless->system<AudioSystem>()->backend().playsSamples());
    test::TempDir data;
    EngineOptions options = headless->options();
    options.headless = false;
    options.dataDir = data.path();
    std::filesystem::create_directories(options.assetsDir / "sounds");
    test::WavLayout layout;
    layout.frames = 800;
    std::ofstream(options.assetsDir / "sounds" / "shot.wav", std::ios::binary) << test::wavBytes(layout);
    {
        Engine windowed(options);
        AudioSystem& audio = *windowed.system<AudioSystem>();
        ASSERT_TRUE(audio.backend().playsSamples()) << windowed.log().lines().back().text;
        const AudioClip* shot = audio.clips().find("shot");
        ASSERT_NE(shot, nullptr);
        ASSERT_TRUE(shot->samples);
        EXPECT_EQ(shot->samples->size(), 800u);

        auto* source = windowed.world().createObject("Gun").addComponent<AudioSource>();
        source->playOneShot("shot");
        EXPECT_TRUE(source->isPlaying());
        // Polls for at most 500 × 10 ms, about 5 s, and stops as soon as the clock moves.
        for (int i = 0; i < 500 && audio.audioClock() <= 0.0; ++i) {
            SDL_Delay(10);
        }
        EXPECT_GT(audio.audioClock(), 0.0);
    }
    if (before != nullptr) {
        ::setenv("SDL_AUDIODRIVER", saved.c_str(), 1);
    } else {
        ::unsetenv("SDL_AUDIODRIVER");
    }
}

}  // namespace
}  // namespace fl
