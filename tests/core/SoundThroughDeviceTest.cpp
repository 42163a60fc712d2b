// The sound manager heard through SDL's audio device.
#include <gtest/gtest.h>

#include <SDL.h>

#include <cmath>
#include <cstdlib>
#include <functional>
#include <optional>
#include <string>
#include <vector>

#include "core/OrvSoundManager.h"
#include "platform/Engine.h"
#include "platform/audio/AudioSource.h"
#include "platform/audio/AudioSystem.h"
#include "platform/audio/SdlAudioBackend.h"
#include "support/DiskAudio.h"
#include "support/GameEngine.h"
#include "support/TestEngine.h"

namespace fl {
namespace {

constexpr const char* kEveryEffect[] = {
    "click",        "typewriter-key", "InappSuccess",  "pickup_health", "terminal_hacked", "fire in the hole",
    "hurt",         "LevelCOmplete",  "iSR-Well_Done", "Failed",        "iSR-Enemy_Down",  "iSR-Go_Go_Go",
    "iSR-Good_Luck"};

// The game from its first scene, then in the main menu, with the device as its sound output.
class SoundThroughDevice : public ::testing::Test {
  protected:
    void open(const char* driver) {
        audio_.emplace(driver);
        game_.emplace();
        std::string problem;
        device_ = audio_->attachTo(**game_, &problem);
        ASSERT_NE(device_, nullptr) << problem;
        ASSERT_FALSE((*game_)->loadSceneNow(0));
        (*game_)->frame(1.0f / 60.0f);
        ASSERT_NE(OrvSoundManager::Instance(), nullptr);
        // On to the main menu, which stays (the splash would load it, restarting the music, mid-test).
        ASSERT_FALSE((*game_)->loadSceneNow(1));
        (*game_)->frame(1.0f / 60.0f);
    }

    // Plays game frames in step with the device's clock until it has put out `seconds` more, calling
    // `each` every frame. Bounded, so a device that stalls fails the test instead of hanging it.
    void playFor(double seconds, const std::function<void()>& each = {}) {
        Engine& engine = **game_;
        const double start = device_->clock() - engine.time().gameTime();
        const double end = device_->clock() + seconds;
        for (int i = 0; i < 200000 && device_->clock() < end; ++i) {
            if (engine.time().gameTime() + start < device_->clock()) {
                engine.frame(1.0f / 60.0f);
                if (each) {
                    each();
                }
            } else {
                SDL_Delay(1);
            }
        }
        ASSERT_GE(device_->clock(), end) << "the device stalled";
    }

    // Closes the device (and its file) with the game and reads what was put out, left channel only.
    std::vector<float> heard() {
        game_.reset();
        return test::channel(audio_->output(), 0);
    }

    static AudioSource& sfx() { return *OrvSoundManager::Instance()->_audioSourceSFX.get(); }

    std::optional<test::DiskAudio> audio_;
    std::optional<test::GameEngine> game_;
    SdlAudioBackend* device_ = nullptr;
};

TEST_F(SoundThroughDevice, EveryEffectOverTheMusicStaysBelowFullScale) {
    open("disk");
    OrvSoundManager& sound = *OrvSoundManager::Instance();
    sound.PlayBGMusic("Music_MainMenu");
    std::size_t next = 0;
    std::size_t played = 0;
    playFor(14.0, [&] {
        if (!sfx().isPlaying()) {
            sound.PlaySound(kEveryEffect[next]);
            next = (next + 1) % std::size(kEveryEffect);
            ++played;
        }
    });
    EXPECT_GE(played, std::size(kEveryEffect)) << "each effect was heard over the music";
    const std::vector<float> out = heard();
    float loudest = 0.0f;
    for (const float x : out) {
        loudest = std::max(loudest, std::abs(x));
    }
    EXPECT_GT(loudest, 0.5f) << "something was heard";
    EXPECT_LT(loudest, 0.95f) << "the mix never reaches the clamp at full scale";
}

TEST_F(SoundThroughDevice, TheMusicLoopsWithoutAGapOrAJump) {
    open("disk");
    // The menu started its music when it loaded; asking again would restart it mid-measurement.
    ASSERT_TRUE(OrvSoundManager::Instance()->_audioSourceMusic.get()->isPlaying());
    const AudioClip* track = (*game_)->system<AudioSystem>()->clips().find("Music_MainMenu");
    ASSERT_NE(track, nullptr);
    const double loop = track->length;
    const int rate = device_->rate();
    playFor(2.4 * loop + 0.5);
    const std::vector<float> out = heard();
    const auto first = std::find_if(out.begin(), out.end(), [](float x) { return x != 0.0f; });
    ASSERT_NE(first, out.end());
    const std::size_t start = static_cast<std::size_t>(first - out.begin());
    const auto period = static_cast<std::size_t>(std::lround(loop * rate));
    ASSERT_GE(out.size(), start + 2 * period + 1);
    // The second time round is the first again, sample for sample: no gap, no jump at the seam.
    std::size_t differ = 0;
    for (std::size_t k = 0; k < period; ++k) {
        differ += std::abs(out[start + k] - out[start + period + k]) > 0.02f;
    }
    EXPECT_EQ(differ, 0u);
    // And nowhere across two loops is there a millisecond of silence.
    const std::size_t ms = static_cast<std::size_t>(rate / 1000);
    for (std::size_t at = start; at + ms < start + 2 * period; at += ms) {
        float loudest = 0.0f;
        for (std::size_t k = at; k < at + ms; ++k) {
            loudest = std::max(loudest, std::abs(out[k]));
        }
        ASSERT_GT(loudest, 0.002f) << "silent at " << static_cast<double>(at - start) / rate << " s";
    }
}

// Without a sound card the dummy driver still runs the device: the game's voices reach it and its clock
// goes on.
TEST_F(SoundThroughDevice, TheDummyDriverPlaysTheGamesVoices) {
    open("dummy");
    OrvSoundManager::Instance()->PlayBGMusic("Music_MainMenu");
    OrvSoundManager::Instance()->PlaySound("hurt");
    (*game_)->frame(1.0f / 60.0f);
    EXPECT_EQ(device_->voiceCount(), 2u);
    playFor(0.5);
    EXPECT_EQ(device_->voiceCount(), 1u) << "the effect ended; the music goes on";
}

}  // namespace
}  // namespace fl
