#pragma once

#include <cstdint>
#include <filesystem>
#include <istream>
#include <optional>
#include <string>
#include <vector>

namespace fl {

// The format of a RIFF/WAVE file: enough to know how long it plays.
struct WavInfo {
    int encoding = 0;  // 1 integer PCM, 3 floating point
    int channels = 0;
    int sampleRate = 0;
    int bitsPerSample = 0;
    std::uint64_t frames = 0;  // samples per channel

    double seconds() const { return sampleRate > 0 ? static_cast<double>(frames) / sampleRate : 0.0; }
};

struct WavReadResult {
    std::optional<WavInfo> info;
    std::vector<std::int16_t> samples;  // interleaved, only when asked for
    std::string error;                  // why there is no info
};

// Reads a WAVE file's format and, when asked, its samples converted to 16 bits. Only uncompressed PCM and
// float data is accepted, since only their length follows from the data size. A data chunk that claims
// more bytes than the file holds (a writer that never patched the size) counts only the whole frames
// that are there.
class WavReader {
  public:
    static constexpr int kMaxChunks = 256;
    // Longer sounds are refused rather than held in memory: about six minutes of 48 kHz stereo.
    static constexpr std::uint64_t kMaxSamples = 32u * 1024u * 1024u;

    static WavReadResult read(std::istream& in, bool withSamples = false);
    static WavReadResult readFile(const std::filesystem::path& file, bool withSamples = false);
};

}  // namespace fl
