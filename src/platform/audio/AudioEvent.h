#pragma once

#include <cstdint>
#include <string>

#include "platform/world/Handle.h"

namespace fl {

class GameObject;

enum class AudioEventKind { Play, OneShot, Schedule, Stop, Pause, Unpause, Volume };

const char* toString(AudioEventKind kind);

// One thing an audio source did, as the recorder keeps it.
struct AudioEvent {
    std::uint64_t frame = 0;
    double gameTime = 0.0;
    std::string object;         // name of the source's object, kept after it is gone
    Handle<GameObject> source;  // the object itself while it lives
    int sourceIndex = 0;        // which audio source of that object, in component order
    std::string clip;
    float volume = 0.0f;  // what the listener hears: source volume, one-shot scale and distance together
    float pitch = 1.0f;
    AudioEventKind kind = AudioEventKind::Play;
    double scheduledTime = 0.0;  // audio-clock time of a Schedule
};

}  // namespace fl
