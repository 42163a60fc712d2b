#pragma once

#include <span>
#include <string>

namespace fl {

// Checks the framing of an Ogg Vorbis file's first three packets before the decoder sees them. The
// decoder trusts the lengths in the comment header; a broken one could make it allocate and fill
// gigabytes, so they are checked against the packet that holds them.
class OggHeaders {
  public:
    // Empty when the headers are sound, otherwise why not.
    static std::string check(std::span<const unsigned char> file);
};

}  // namespace fl
