#pragma once

#include <cstdint>
#include <filesystem>
#include <string>
#include <vector>

namespace fl {

struct OggReadResult {
    int channels = 0;
    int sampleRate = 0;
    std::uint64_t frames = 0;           // samples per channel
    std::vector<std::int16_t> samples;  // interleaved, only when asked for
    std::string error;                  // empty when the file was read

    bool ok() const { return error.empty(); }
    double seconds() const { return sampleRate > 0 ? static_cast<double>(frames) / sampleRate : 0.0; }
};

// Reads an Ogg Vorbis file's length and, when asked, decodes it to 16 bits. The decoder is not hardened
// against crafted files, so only the game's own sound files should be given to it; their headers are
// checked first, so a cut-off or damaged file is reported rather than trusted.
class OggReader {
  public:
    static constexpr int kMaxChannels = 8;
    static constexpr std::uint64_t kMaxSamples = 32u * 1024u * 1024u;  // as for WAVE files
    // The file is read whole before decoding.
    static constexpr std::uintmax_t kMaxFileBytes = 64u * 1024u * 1024u;
    // What the decoder may hold for its tables and buffers while it reads a stream.
    static constexpr std::size_t kDecoderBytes = 4u << 20;

    // Only a regular file is read (a FIFO would block).
    static OggReadResult readFile(const std::filesystem::path& file, bool withSamples = false);
    static OggReadResult read(const std::vector<unsigned char>& bytes, bool withSamples = false);
};

}  // namespace fl
