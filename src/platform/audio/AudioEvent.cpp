/*
 * Turns audio event kinds into short fixed names; the returned strings are literals, so callers
 * need not free or copy them.
 */
#include "platform/audio/AudioEvent.h"

namespace fl {

const char* toString(AudioEventKind kind) {
    switch (kind) {
        case AudioEventKind::Play:
            return "play";
        case AudioEventKind::OneShot:
            return "one-shot";
        case AudioEventKind::Schedule:
            return "schedule";
        case AudioEventKind::Stop:
            return "stop";
        case AudioEventKind::Pause:
            return "pause";
        case AudioEventKind::Unpause:
            return "unpause";
        case AudioEventKind::Volume:
            return "volume";
    }
    // Reached only by a value outside the enumerators, such as a cast integer.
    return "?";
}

}  // namespace fl
