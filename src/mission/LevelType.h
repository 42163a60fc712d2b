#pragma once

namespace fl {

// What wins a single-list level: every enemy killed, the waves of the wave manager survived, or every
// enemy killed and then the destination reached.
enum class LevelType { SimpleMode = 0, WaveMode = 1, DestinationMode = 2 };

}  // namespace fl
