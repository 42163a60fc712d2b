#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>

#include "platform/audio/AudioClipLibrary.h"
#include "platform/services/Log.h"

namespace fl {
namespace {

// The generated placeholder sounds the game ships: each must read whole, be short and not be silent.
TEST(ShippedSounds, EveryPlaceholderReadsAsAShortAudibleClip) {
    Log log;
    AudioClipLibrary clips(std::filesystem::path(FIRELINE_ASSETS_DIR) / "sounds", log);
    clips.setKeepSamples(true);
    for (const char* name : {"gunshot", "reload", "footstep", "explosion", "click", "victory", "fail"}) {
        const AudioClip* clip = clips.find(name);
        ASSERT_NE(clip, nullptr) << name;
        EXPECT_GT(clip->length, 0.02) << name;
        EXPECT_LE(clip->length, 2.0) << name;
        ASSERT_TRUE(clip->samples) << name;
        const auto loudest =
            std::max_element(clip->samples->begin(), clip->samples->end(),
                             [](std::int16_t a, std::int16_t b) { return std::abs(a) < std::abs(b); });
        EXPECT_GT(std::abs(*loudest), 8000) << name;
    }
    EXPECT_TRUE(log.lines().empty()) << log.lines().front().text;
}

}  // namespace
}  // namespace fl
