/*
 * Builds WAVE files in memory and checks what WavReader makes of them. Three parameterised suites
 * share the work: valid files must give the right format and length, malformed ones a reason and
 * no info, and the decode cases the expected 16-bit samples. Case tables start from layout(), pass
 * the result through small helpers that each change one thing, and turn it into bytes with
 * wavBytes. A last test takes the path through readFile with a file that cannot be opened.
 */
#include "platform/audio/WavReader.h"

#include <gtest/gtest.h>

#include <limits>
#include <sstream>
#include <string>
#include <vector>

#include "platform/audio/WavBytes.h"

namespace fl {
namespace {

using test::wavBytes;
using test::WavLayout;

// Calls read with the stream alone, for tests that look at the header and the error. The decode
// test passes true as a second argument to get samples as well.
WavReadResult readBytes(const std::string& bytes) {
    std::istringstream in(bytes);
    return WavReader::read(in);
}

struct ValidCase {
    const char* name;
    WavLayout layout;
    int encoding;
    int channels;
    int sampleRate;
    int bits;
    // Frames divided by sample rate: 4000 frames at 8000 Hz are 0.5.
    double seconds;
};

class AudioWavReaderValid : public ::testing::TestWithParam<ValidCase> {};

TEST_P(AudioWavReaderValid, ReadsFormatAndLength) {
    const ValidCase& c = GetParam();
    const WavReadResult result = readBytes(wavBytes(c.layout));
    // An ASSERT, because the lines below dereference the optional. On failure the reader's own
    // error is printed.
    ASSERT_TRUE(result.info.has_value()) << result.error;
    EXPECT_EQ(result.info->encoding, c.encoding);
    EXPECT_EQ(result.info->channels, c.channels);
    EXPECT_EQ(result.info->sampleRate, c.sampleRate);
    EXPECT_EQ(result.info->bitsPerSample, c.bits);
    EXPECT_DOUBLE_EQ(result.info->seconds(), c.seconds);
}

// Leaves data empty, so wavBytes fills the data chunk with `frames` blocks of 0x11. The header
// tests depend on the number of those bytes, not on their value.
WavLayout layout(int encoding, int channels, int rate, int bits, std::uint32_t frames) {
    WavLayout s;
    s.encoding = encoding;
    s.channels = channels;
    s.sampleRate = rate;
    s.bits = bits;
    s.frames = frames;
    return s;
}

// With an odd body such as "abc" the chunk header says 3, but putChunk writes a fourth, padding
// byte. A reader that skips just the declared size would look for the data chunk one byte too
// early.
WavLayout withListChunk(WavLayout s, std::string body) {
    s.extraChunkBeforeData = std::move(body);
    return s;
}

WavLayout extensible(WavLayout s) {
    s.extensible = true;
    return s;
}

// The data header claims 4294967295 bytes while far fewer follow. The case built on it has 800
// one-byte frames at 8000 Hz and expects 0.1 seconds, so the length has to come from the bytes
// that are there.
WavLayout claimingMore(WavLayout s) {
    s.declaredDataBytes = 0xFFFFFFFFu;
    return s;
}

// The trailing numbers of a case repeat its layout by hand, so the expectation does not pass
// through wavBytes. ExtensibleFloat writes 0xFFFE as the format tag and still expects encoding 3,
// which must therefore be read from the sub-format. An empty data chunk is a valid file of 0
// seconds. GoogleTest puts the case name into the test name, so names must be unique and made of
// letters, digits or underscores.
INSTANTIATE_TEST_SUITE_P(
    Formats, AudioWavReaderValid,
    ::testing::Values(
        ValidCase{"Mono16", layout(1, 1, 8000, 16, 4000), 1, 1, 8000, 16, 0.5},
        ValidCase{"Stereo24AfterOddChunk", withListChunk(layout(1, 2, 22050, 24, 22050), "abc"), 1, 2, 22050,
                  24, 1.0},
        ValidCase{"ExtensibleFloat", extensible(layout(3, 1, 48000, 32, 12000)), 3, 1, 48000, 32, 0.25},
        ValidCase{"Float64Stereo", layout(3, 2, 1000, 64, 1500), 3, 2, 1000, 64, 1.5},
        ValidCase{"DataSizeNeverPatched", claimingMore(layout(1, 1, 8000, 8, 800)), 1, 1, 8000, 8, 0.1},
        ValidCase{"Empty", layout(1, 1, 44100, 16, 0), 1, 1, 44100, 16, 0.0}),
    [](const auto& info) { return std::string(info.param.name); });

// The bytes are a std::string because they may contain zeros. The error is a fragment that the
// reader's message has to contain, so wording around it may change.
struct BadCase {
    const char* name;
    std::string bytes;
    const char* error;
};

class AudioWavReaderMalformed : public ::testing::TestWithParam<BadCase> {};

TEST_P(AudioWavReaderMalformed, GivesAReasonAndNoInfo) {
    const BadCase& c = GetParam();
    const WavReadResult result = readBytes(c.bytes);
    EXPECT_FALSE(result.info.has_value());
    EXPECT_NE(result.error.find(c.error), std::string::npos) << "error was: " << result.error;
}

// The change is made to a copy of the layout before the bytes are built. As the parameter is a
// plain function pointer, a lambda passed here cannot capture anything.
std::string mutate(WavLayout s, void (*change)(WavLayout&)) {
    change(s);
    return wavBytes(s);
}

// RIFF, its size and WAVE take 12 bytes and the chunk's id and size 8 more, so the cut at 30 bytes
// falls inside the format fields.
std::string truncatedFormat() {
    std::string bytes = wavBytes(layout(1, 1, 8000, 16, 10));
    return bytes.substr(0, 12 + 8 + 10);  // the format chunk's header claims 16 bytes, 10 are there
}

// Unlike truncatedFormat, nothing is cut off here: the header honestly declares 10 bytes, and a
// data chunk follows. The reader has to reject the declared size itself, since it will not run out
// of input while reading the chunk.
std::string shortFormatChunk() {
    std::string body = "WAVE";
    test::putChunk(body, "fmt ", std::string(10, '\x01'));
    test::putChunk(body, "data", std::string(8, '\0'));
    std::string out = "RIFF";
    test::putLe(out, static_cast<std::uint32_t>(body.size()), 4);
    return out + body;
}

// The length of 12 is given because the RIFF size contains zero bytes, at which a plain C string
// would end.
std::string garbageChunks() {
    std::string out(
        "RIFF\x10\x00\x00\x00"
        "WAVE",
        12);
    // Read as chunk headers, these eight bytes are a meaningless id and the little-endian size
    // 0x7FFFFFFF. That is far more than the 512 bytes written here, and it is odd, so adding the
    // padding byte in a signed 32-bit integer would overflow. The reader has to stop cleanly and
    // report that it found no format chunk.
    for (int i = 0; i < 64; ++i) {
        out += "\xFF\xFE\xFD\xFC\xFF\xFF\xFF\x7F";
    }
    return out;
}

// Several cases break more than one rule, so they also fix which error wins. Compressed has 1 × 4
// / 8 = 0 bytes per block, yet the encoding must be named; TwelveBit has 12 / 8 = 1, yet the
// sample size must be. BlockSizeMismatch writes 3 where 2 channels of 16 bits need 4. In
// OtherRiffForm the literal is split because a hex escape takes in all hex digits after it, and
// the A of AVI is one.
INSTANTIATE_TEST_SUITE_P(
    Files, AudioWavReaderMalformed,
    ::testing::Values(
        BadCase{"EmptyFile", "", "not a RIFF/WAVE file"},
        BadCase{"OnlyTheTag", "RIFF", "not a RIFF/WAVE file"},
        BadCase{"OtherRiffForm",
                std::string("RIFF\x04\x00\x00\x00"
                            "AVI ",
                            12),
                "not a RIFF/WAVE file"},
        BadCase{"TextFile", "this is not a sound at all", "not a RIFF/WAVE file"},
        BadCase{"FormatCutOff", truncatedFormat(), "format chunk too short"},
        BadCase{"FormatTooShort", shortFormatChunk(), "format chunk too short"},
        BadCase{"NoFormat", mutate(layout(1, 1, 8000, 16, 4), [](WavLayout& s) { s.withFormat = false; }),
                "no format chunk"},
        BadCase{"NoData", mutate(layout(1, 1, 8000, 16, 4), [](WavLayout& s) { s.withData = false; }),
                "no data chunk"},
        BadCase{"Compressed", wavBytes(layout(2, 1, 8000, 4, 4)), "unsupported encoding 2"},
        BadCase{"NoChannels", wavBytes(layout(1, 0, 8000, 16, 4)), "bad channel count 0"},
        BadCase{"NoSampleRate", wavBytes(layout(1, 1, 0, 16, 4)), "bad sample rate"},
        BadCase{"TwelveBit", wavBytes(layout(1, 1, 8000, 12, 4)), "unsupported sample size of 12 bits"},
        BadCase{"BlockSizeMismatch",
                mutate(layout(1, 2, 8000, 16, 4), [](WavLayout& s) { s.blockAlign = 3; }),
                "block size 3 does not match 2 channels of 16 bits"},
        BadCase{"GarbageChunks", garbageChunks(), "no format chunk"}),
    [](const auto& info) { return std::string(info.param.name); });

// Copies the floats as they lie in memory. This matches the file's little-endian order on a
// little-endian host.
std::string floats(std::initializer_list<float> values) {
    std::string out;
    for (float v : values) {
        out.append(reinterpret_cast<const char*>(&v), sizeof v);
    }
    return out;
}

std::string doubles(std::initializer_list<double> values) {
    std::string out;
    for (double v : values) {
        out.append(reinterpret_cast<const char*>(&v), sizeof v);
    }
    return out;
}

struct DecodeCase {
    const char* name;
    WavLayout layout;
    // Interleaved by channel, so a stereo frame takes two entries.
    std::vector<std::int16_t> samples;
};

class AudioWavReaderDecode : public ::testing::TestWithParam<DecodeCase> {};

TEST_P(AudioWavReaderDecode, ConvertsSamplesTo16Bits) {
    const DecodeCase& c = GetParam();
    std::istringstream in(wavBytes(c.layout));
    const WavReadResult result = WavReader::read(in, true);
    ASSERT_TRUE(result.info.has_value()) << result.error;
    EXPECT_EQ(result.samples, c.samples);
    // Frames count sample groups, not single values: the stereo case has 1 frame and 2 samples.
    EXPECT_EQ(result.info->frames * static_cast<std::uint64_t>(result.info->channels), c.samples.size());
}

// Non-empty data takes precedence over the frame count in wavBytes, which is why these layouts
// pass 0 frames.
WavLayout withData(WavLayout s, std::string data) {
    s.data = std::move(data);
    return s;
}

WavLayout cutShort(WavLayout s, std::uint32_t declared) {
    s.declaredDataBytes = declared;
    return s;
}

// The string lengths are explicit because the data contains zero bytes. Unsigned 8-bit is centred
// on 128 and scaled by 256: 0xFF gives 127 × 256 = 32512. Wider integers keep their top 16 bits,
// so the bytes 12 34 56, which are 0x563412, become 0x5634. Floats are clamped to ±1, multiplied
// by 32767 and rounded: 0.5 gives 16383.5 and then 16384, while -1.5 gives -32767, not -32768.
INSTANTIATE_TEST_SUITE_P(
    Encodings, AudioWavReaderDecode,
    ::testing::Values(
        DecodeCase{"Unsigned8",
                   withData(layout(1, 1, 8000, 8, 0), std::string("\x00\x80\xFF", 3)),
                   {-32768, 0, 32512}},
        DecodeCase{"Signed16",
                   withData(layout(1, 1, 8000, 16, 0), std::string("\x00\x80\xFF\x7F\x01\x00", 6)),
                   {-32768, 32767, 1}},
        DecodeCase{"Stereo16KeepsItsOrder",
                   withData(layout(1, 2, 8000, 16, 0), std::string("\x01\x00\x02\x00", 4)),
                   {1, 2}},
        DecodeCase{
            "Signed24DropsTheLowByte",
            withData(layout(1, 1, 8000, 24, 0), std::string("\x00\x00\x80\xFF\xFF\x7F\x12\x34\x56", 9)),
            {-32768, 32767, 0x5634}},
        DecodeCase{"Signed32",
                   withData(layout(1, 1, 8000, 32, 0), std::string("\x00\x00\x00\x80\xFF\xFF\xFF\x7F", 8)),
                   {-32768, 32767}},
        DecodeCase{"Float32ClampedAndNanSilent",
                   withData(layout(3, 1, 8000, 32, 0),
                            floats({0.5f, -1.5f, std::numeric_limits<float>::quiet_NaN()})),
                   {16384, -32767, 0}},
        DecodeCase{"Float64", withData(layout(3, 1, 8000, 64, 0), doubles({0.25, -1.0})), {8192, -32767}},
        // Six bytes claimed as eight: the half frame at the end is not read.
        DecodeCase{
            "CutOffInAFrame",
            withData(cutShort(layout(1, 2, 8000, 16, 0), 8), std::string("\x01\x00\x02\x00\x03\x00", 6)),
            {1, 2}}),
    [](const auto& info) { return std::string(info.param.name); });

// Pins that a reason is given but not its text, which could depend on the system.
TEST(AudioWavReader, MissingFileIsAnError) {
    const WavReadResult result = WavReader::readFile("/nonexistent/fireline/none.wav");
    EXPECT_FALSE(result.info.has_value());
    EXPECT_FALSE(result.error.empty());
}

}  // namespace
}  // namespace fl
