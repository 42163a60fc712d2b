#pragma once

#include <string_view>

#include "platform/math/Vector3.h"
#include "platform/scene/TypeInfo.h"
#include "platform/world/Component.h"
#include "platform/world/Handle.h"

namespace fl {

class AudioSource;
class World;

// A one-shot sound at a point in the world: a temporary object with its own 3-D source, removed when the
// clip has played out, so the sound outlives whatever made it (a pickup removed in the same frame).
class PlayAudioAtPos : public Component {
  public:
    static constexpr const char* kTypeName = "PlayAudioAtPos";
    static void describe(TypeBuilder<PlayAudioAtPos>&) {}

    // Starts `clip` at `pos`; the source, or none when no clip is named.
    static AudioSource* PlayClipAt(World& world, std::string_view clip, const Vector3& pos, float vol,
                                   float blend, float pitch, float minDist, float maxDist);

    void update() override;

  private:
    Handle<AudioSource> source_;
};

}  // namespace fl
