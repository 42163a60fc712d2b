#pragma once

#include <cstdint>
#include <optional>
#include <string>

namespace fl::test {

// The shape of a WAVE file to write; defaults give a valid 16-bit mono file.
struct WavLayout {
    int encoding = 1;
    int channels = 1;
    int sampleRate = 8000;
    int bits = 16;
    std::optional<int> blockAlign;  // defaults to channels × bits / 8
    bool extensible = false;        // a 40-byte format chunk with the encoding in the sub-format
    std::uint32_t frames = 0;
    std::string data;                                // the sample bytes; empty means `frames` blocks of 0x11
    std::optional<std::uint32_t> declaredDataBytes;  // what the data chunk header claims
    std::string extraChunkBeforeData;                // body of an extra "LIST" chunk, padded if odd
    bool withFormat = true;
    bool withData = true;
};

inline void putLe(std::string& out, std::uint32_t value, int bytes) {
    for (int i = 0; i < bytes; ++i) {
        out.push_back(static_cast<char>((value >> (8 * i)) & 0xFFu));
    }
}

inline void putChunk(std::string& out, const char* id, const std::string& body,
                     std::optional<std::uint32_t> declared = std::nullopt) {
    out.append(id, 4);
    putLe(out, declared.value_or(static_cast<std::uint32_t>(body.size())), 4);
    out += body;
    if (body.size() % 2 == 1) {
        out.push_back('\0');
    }
}

inline std::string wavBytes(const WavLayout& s) {
    const int blockAlign = s.blockAlign.value_or(s.channels * s.bits / 8);
    std::string format;
    putLe(format, static_cast<std::uint32_t>(s.extensible ? 0xFFFE : s.encoding), 2);
    putLe(format, static_cast<std::uint32_t>(s.channels), 2);
    putLe(format, static_cast<std::uint32_t>(s.sampleRate), 4);
    putLe(format, static_cast<std::uint32_t>(s.sampleRate * blockAlign), 4);
    putLe(format, static_cast<std::uint32_t>(blockAlign), 2);
    putLe(format, static_cast<std::uint32_t>(s.bits), 2);
    if (s.extensible) {
        putLe(format, 22, 2);                                      // extension size
        putLe(format, static_cast<std::uint32_t>(s.bits), 2);      // valid bits
        putLe(format, 0, 4);                                       // channel mask
        putLe(format, static_cast<std::uint32_t>(s.encoding), 2);  // sub-format, then the rest of its GUID
        format.append("\x00\x00\x00\x00\x10\x00\x80\x00\x00\xAA\x00\x38\x9B\x71", 14);
    }
    std::string body = "WAVE";
    if (s.withFormat) {
        putChunk(body, "fmt ", format);
    }
    if (!s.extraChunkBeforeData.empty()) {
        putChunk(body, "LIST", s.extraChunkBeforeData);
    }
    if (s.withData) {
        const std::string samples =
            !s.data.empty()
                ? s.data
                : std::string(static_cast<std::size_t>(s.frames) * static_cast<std::size_t>(blockAlign),
                              '\x11');
        putChunk(body, "data", samples, s.declaredDataBytes);
    }
    std::string out = "RIFF";
    putLe(out, static_cast<std::uint32_t>(body.size()), 4);
    return out + body;
}

}  // namespace fl::test
