#pragma once

#include <string>
#include <string_view>
#include <vector>

#include "platform/scene/TypeInfo.h"
#include "platform/world/Component.h"
#include "platform/world/Handle.h"

namespace fl {

class AudioSource;

// Step sounds by the surface under the player, played on a sound source of its own (not placed in the
// world), and the landing clips the body picks by the ground's tag.
class Footsteps : public Component {
  public:
    static constexpr const char* kTypeName = "Footsteps";
    static void describe(TypeBuilder<Footsteps>& t);

    void onStarted() override;

    // One step's sound, called at each step of the walking bob.
    void FootstepSfx();
    // The landing clip for a ground tag; `current` when that clip is missing.
    std::string landingClip(std::string_view tag, const std::string& current) const;
    void playClip(std::string_view clip, float volume);
    const std::string& groundTag() const { return materialType; }
    // The body stands on ground of this surface tag.
    void standOn(const std::string& tag) {
        materialType = tag;
        onTerrain = false;
    }

  private:
    std::vector<std::string> dirtSteps, stoneSteps, grassSteps, gravelSteps, sandSteps, defaultSteps,
        woodSteps, metalSteps, waterSounds, climbSounds, proneSteps;
    float dirtStepVol = 1.0f, waterSoundVol = 1.0f, climbSoundVol = 1.0f, proneStepVol = 1.0f;
    std::string dirtLand, metalLand, woodLand, waterLand, stoneLand;
    std::string materialType;
    bool onTerrain = false;

    const std::vector<std::string>& stepsFor(std::string_view tag) const;
    void playRandom(const std::vector<std::string>& clips, float volume);

    Handle<AudioSource> source_;
};

}  // namespace fl
