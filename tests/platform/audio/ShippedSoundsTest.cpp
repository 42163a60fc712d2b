#include <gtest/gtest.h>

#include <algorithm>
#include <cstdlib>
#include <filesystem>
#include <string>
#include <vector>

#include "platform/audio/AudioClipLibrary.h"
#include "platform/services/Log.h"

namespace fl {
namespace {

constexpr const char* kEffects[] = {"gunshot",       "reload",          "footstep",
                                    "explosion",     "click",           "victory",
                                    "fail",          "typewriter-key",  "InappSuccess",
                                    "pickup_health", "terminal_hacked", "fire in the hole",
                                    "hurt",          "LevelCOmplete",   "iSR-Well_Done",
                                    "Failed",        "iSR-Enemy_Down",  "iSR-Go_Go_Go",
                                    "iSR-Good_Luck", "pain_little",     "pain_big",
                                    "die",           "hitmarker",       "headshot"};

int peak(const AudioClip& clip) {
    int loudest = 0;
    for (const std::int16_t s : *clip.samples) {
        loudest = std::max(loudest, std::abs(static_cast<int>(s)));
    }
    return loudest;
}

// The generated placeholder sounds the game ships: each must read whole, be short, be heard, and leave
// room for the music under it: an effect peaks at 0.6 of full scale, the music at 0.3.
TEST(ShippedSounds, EveryEffectReadsAsAShortAudibleClipBelowTheMusicsHeadroom) {
    Log log;
    AudioClipLibrary clips(std::filesystem::path(FIRELINE_ASSETS_DIR) / "sounds", log);
    clips.setKeepSamples(true);
    for (const char* name : kEffects) {
        const AudioClip* clip = clips.find(name);
        ASSERT_NE(clip, nullptr) << name;
        EXPECT_GT(clip->length, 0.02) << name;
        EXPECT_LE(clip->length, 2.0) << name;
        ASSERT_TRUE(clip->samples) << name;
        EXPECT_GT(peak(*clip), 8000) << name;
        EXPECT_LE(peak(*clip), 0.6 * 32767 + 1) << name;
    }
    const AudioClip* music = clips.find("Music_MainMenu");
    ASSERT_NE(music, nullptr);
    EXPECT_GE(music->length, 2.0) << "a track, not an effect";
    EXPECT_LE(peak(*music), 0.3 * 32767 + 1);
    EXPECT_TRUE(log.lines().empty()) << log.lines().front().text;
}

// A player must tell a shot from a footstep: no two clips are the same sound, nor the same sound at
// another length.
TEST(ShippedSounds, EveryClipIsItsOwnSound) {
    Log log;
    AudioClipLibrary clips(std::filesystem::path(FIRELINE_ASSETS_DIR) / "sounds", log);
    clips.setKeepSamples(true);
    std::vector<const AudioClip*> all;
    for (const char* name : kEffects) {
        all.push_back(clips.find(name));
        ASSERT_NE(all.back(), nullptr) << name;
    }
    for (std::size_t a = 0; a < all.size(); ++a) {
        for (std::size_t b = a + 1; b < all.size(); ++b) {
            const auto& x = *all[a]->samples;
            const auto& y = *all[b]->samples;
            const std::size_t n = std::min(x.size(), y.size());
            const bool samePrefix =
                std::equal(x.begin(), x.begin() + static_cast<std::ptrdiff_t>(n), y.begin());
            EXPECT_FALSE(samePrefix) << all[a]->name << " and " << all[b]->name;
        }
    }
    EXPECT_EQ(clips.find("hurt"), clips.find("hurt")) << "read once and shared";
}

}  // namespace
}  // namespace fl
