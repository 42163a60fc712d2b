/*
 * Turns the bytes of an Ogg Vorbis file into a length and, on request, 16-bit samples, using
 * stb_vorbis. A path goes through readFile, which loads the file and hands the bytes to read;
 * there the header check, the decoder's opening and the limits on channels, rate and length must
 * pass before decode runs. Each failure comes back as a fresh result holding only an error text,
 * so no half-filled result reaches the caller.
 */
#include "platform/audio/OggReader.h"

#include <algorithm>
#include <memory>
#include <optional>
#include <vector>

#include "platform/audio/OggHeaders.h"
#include "platform/services/RegularFile.h"

#define STB_VORBIS_HEADER_ONLY
#include <stb/stb_vorbis.h>

namespace fl {

namespace {

struct VorbisCloser {
    void operator()(stb_vorbis* v) const { stb_vorbis_close(v); }
};
using VorbisFile = std::unique_ptr<stb_vorbis, VorbisCloser>;

OggReadResult failure(std::string error) {
    OggReadResult result;
    result.error = std::move(error);
    return result;
}

// Needs out.channels and out.frames already checked and set: they size the buffer, and the channel
// count divides at the end. The decoder takes room in single samples but returns frames, hence the
// multiplication when filled grows. With 100000 stereo frames the buffer has 200000 samples, and a
// call given room for 65536 adds at most 32768 frames.
std::string decode(stb_vorbis* v, OggReadResult& out) {
    out.samples.resize(static_cast<std::size_t>(out.frames) * static_cast<std::size_t>(out.channels));
    std::size_t filled = 0;
    while (filled < out.samples.size()) {
        const int room = static_cast<int>(std::min<std::size_t>(out.samples.size() - filled, 1 << 16));
        const int frames =
            stb_vorbis_get_samples_short_interleaved(v, out.channels, out.samples.data() + filled, room);
        if (frames <= 0) {
            break;
        }
        filled += static_cast<std::size_t>(frames) * static_cast<std::size_t>(out.channels);
    }
    // An error after some samples were decoded is not reported; the samples so far are kept.
    if (stb_vorbis_get_error(v) > VORBIS__no_error && filled == 0 && out.frames > 0) {
        return "cannot decode the samples (error " + std::to_string(stb_vorbis_get_error(v)) + ")";
    }
    // A stream shorter than its last page claims plays what was decoded.
    out.samples.resize(filled);
    out.frames = filled / static_cast<std::size_t>(out.channels);
    return {};
}

}  // namespace

OggReadResult OggReader::readFile(const std::filesystem::path& file, bool withSamples) {
    std::vector<unsigned char> bytes;
    if (const auto error = readRegularFile(file, kMaxFileBytes, bytes)) {
        return failure(*error);
    }
    return read(bytes, withSamples);
}

OggReadResult OggReader::read(const std::vector<unsigned char>& bytes, bool withSamples) {
    // Repeated here for callers that pass bytes directly. It also keeps the size within an int for
    // the cast below.
    if (bytes.size() > kMaxFileBytes) {
        return failure("over " + std::to_string(kMaxFileBytes >> 20) + " MB");
    }
    if (std::string why = OggHeaders::check(bytes); !why.empty()) {
        return failure(std::move(why));
    }
    int error = 0;
    // Every allocation of the decoder comes from this arena: a crafted stream cannot ask for more, and
    // nothing the decoder forgets to free outlives the read.
    const std::unique_ptr<char[]> arena(new char[kDecoderBytes]);
    stb_vorbis_alloc alloc{arena.get(), static_cast<int>(kDecoderBytes)};
    // Declared after the arena, so it is closed before the arena is released. The decoder reads
    // from bytes in place, so they must outlive it.
    const VorbisFile v(stb_vorbis_open_memory(bytes.data(), static_cast<int>(bytes.size()), &error, &alloc));
    if (!v) {
        return failure("not an Ogg Vorbis file (error " + std::to_string(error) + ")");
    }
    const stb_vorbis_info info = stb_vorbis_get_info(v.get());
    if (info.channels < 1 || info.channels > kMaxChannels) {
        return failure("bad channel count " + std::to_string(info.channels));
    }
    if (info.sample_rate < 1) {
        return failure("bad sample rate");
    }
    OggReadResult result;
    result.channels = info.channels;
    result.sampleRate = static_cast<int>(info.sample_rate);
    result.frames = stb_vorbis_stream_length_in_samples(v.get());
    if (result.frames == 0) {
        return failure("cannot find the length of the stream");
    }
    // At most 8 channels times a 32-bit frame count cannot overflow 64 bits. Stereo may reach
    // 16777216 frames.
    if (result.frames * static_cast<std::uint64_t>(result.channels) > kMaxSamples) {
        return failure("too long to play (" + std::to_string(result.frames) + " frames)");
    }
    if (withSamples) {
        if (std::string why = decode(v.get(), result); !why.empty()) {
            return failure(std::move(why));
        }
    }
    return result;
}

}  // namespace fl
