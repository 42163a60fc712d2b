// A mission heard through SDL's audio device: won, then lost, with what plays when time stops under the
// panels. Whatever holds still must be silent, not a held sample.
#include <gtest/gtest.h>

#include <SDL.h>

#include <algorithm>
#include <chrono>
#include <cmath>
#include <functional>
#include <optional>
#include <string>
#include <vector>

#include "app/AutoKill.h"
#include "mission/GameStat.h"
#include "platform/Engine.h"
#include "platform/audio/SdlAudioBackend.h"
#include "platform/world/GameObject.h"
#include "platform/world/World.h"
#include "player/FPSPlayer.h"
#include "support/DiskAudio.h"
#include "support/GameEngine.h"

namespace fl {
namespace {

constexpr float kFrame = 1.0f / 60.0f;

// The longest run of one repeated sample other than 0, in frames.
std::size_t longestHeldSample(const std::vector<float>& samples) {
    std::size_t longest = 0;
    std::size_t run = 0;
    for (std::size_t i = 0; i < samples.size(); ++i) {
        run = (i > 0 && samples[i] == samples[i - 1] && samples[i] != 0.0f) ? run + 1 : 1;
        if (samples[i] != 0.0f) {
            longest = std::max(longest, run);
        }
    }
    return longest;
}

class MissionSound : public ::testing::Test {
  protected:
    void SetUp() override {
        game_.emplace();
        std::string problem;
        device_ = audio_.attachTo(engine(), &problem);
        ASSERT_NE(device_, nullptr) << problem;
        // The sound manager comes with the first scene and stays.
        ASSERT_FALSE(engine().loadSceneNow(0));
        engine().frame(kFrame);
        engine().store().setInt("0Complete_Level", 1);
    }

    // Plays frames in step with the device's clock until `done` holds or the device has put out `seconds`
    // more; `each` runs after every frame. A wall-clock bound keeps a stalled device from hanging it.
    bool playUntil(const std::function<bool()>& done, double seconds,
                   const std::function<void()>& each = {}) {
        Engine& engine = this->engine();
        const double offset = device_->clock() - engine.time().realTime();
        const double end = device_->clock() + seconds;
        const auto giveUp =
            std::chrono::steady_clock::now() + std::chrono::duration<double>(seconds * 4 + 30);
        while (device_->clock() < end && std::chrono::steady_clock::now() < giveUp) {
            if (done && done()) {
                return true;
            }
            if (engine.time().realTime() + offset < device_->clock()) {
                engine.frame(kFrame);
                if (each) {
                    each();
                }
            } else {
                SDL_Delay(1);
            }
        }
        return done ? done() : device_->clock() >= end;
    }
    bool playFor(double seconds) { return playUntil({}, seconds); }

    Engine& engine() { return **game_; }
    bool shown(const char* path) {
        const GameObject* panel = engine().world().find(path);
        return panel != nullptr && panel->activeInHierarchy();
    }
    FPSPlayer& player() { return *engine().world().findWithTag("Player")->getComponent<FPSPlayer>(); }
    // Closes the device and its file with the game, and reads what it put out.
    std::vector<float> heard() {
        game_.reset();
        return audio_.output();
    }

    test::DiskAudio audio_;
    std::optional<test::GameEngine> game_;
    SdlAudioBackend* device_ = nullptr;
};

TEST_F(MissionSound, AWinAPauseAndALossPutOutNoHeldSample) {
    ASSERT_FALSE(engine().loadSceneNow(2));
    engine().frame(kFrame);
    AutoKill autoKill(1.0);
    ASSERT_TRUE(
        playUntil([&] { return shown("Canvas/CompletePanel"); }, 90, [&] { autoKill.frame(engine()); }))
        << "the mission is won";
    ASSERT_TRUE(playFor(2.0)) << "the device stalled";

    ASSERT_FALSE(engine().loadSceneNow(2));  // played again, and lost
    ASSERT_TRUE(playFor(4.0));
    player().ApplyDamage(10.0f, nullptr, false);  // a cry of pain, cut off by the pause
    engine().frame(kFrame);
    GameStat::instance()->PauseFun();
    ASSERT_TRUE(playFor(1.0));
    GameStat::instance()->ResumeFun();
    ASSERT_TRUE(playFor(1.0));
    player().ApplyDamage(1000.0f, nullptr, false);  // the last cry still sounds as the fail panel stops time
    ASSERT_TRUE(playUntil([&] { return shown("Canvas/FailPanel"); }, 5)) << "the mission is lost";
    ASSERT_TRUE(playFor(2.0));
    const int rate = device_->rate();

    const std::vector<float> out = heard();
    ASSERT_GT(out.size(), static_cast<std::size_t>(rate) * 20) << "the device put out the whole run";
    float loudest = 0.0f;
    for (const float x : out) {
        loudest = std::max(loudest, std::fabs(x));
    }
    EXPECT_GT(loudest, 0.05f) << "the run was heard";
    const std::size_t limit = static_cast<std::size_t>(rate / 20);  // 50 ms
    for (const int side : {0, 1}) {
        const std::size_t held = longestHeldSample(test::channel(out, side));
        EXPECT_LE(held, limit) << "channel " << side << " holds one sample for "
                               << static_cast<double>(held) / rate << " s";
    }
}

}  // namespace
}  // namespace fl
