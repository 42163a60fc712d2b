/*
 * Writes small generated Ogg Vorbis streams to a temporary folder and reads them back with
 * OggReader::readFile. The reader is used in two ways: measuring, which takes the length from the
 * last page and returns no samples, and decoding, which must agree with that length when the
 * stream is whole. A stream cut inside its audio still decodes to a shorter result, while the
 * table of malformed streams must each fail with a particular message.
 */
#include "platform/audio/OggReader.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <fstream>
#include <string>

#include "platform/audio/OggBytes.h"
#include "support/TestEngine.h"

namespace fl {
namespace {

class AudioOggReader : public ::testing::Test {
  protected:
    // Uses one file name, so each call replaces the stream written before it in the same test.
    std::filesystem::path write(const std::string& bytes) {
        const std::filesystem::path file = dir_.path() / "sound.ogg";
        std::ofstream(file, std::ios::binary) << bytes;
        return file;
    }

    test::TempDir dir_;
};

TEST_F(AudioOggReader, TheLastPageGivesTheLengthAndDecodingGivesThoseSamples) {
    test::OggLayout layout;
    layout.channels = 2;
    layout.sampleRate = 8000;
    layout.audioPackets = 33;    // 32 × 128 samples after the first packet
    // 33 packets decode to 32 × 128 = 4096 samples per channel. Ending at 4000 keeps 32 of the
    // last packet's 128, since 31 × 128 = 3968.
    layout.finalGranule = 4000;  // the stream ends part-way into the last packet
    const std::filesystem::path file = write(test::oggBytes(layout));

    const OggReadResult measured = OggReader::readFile(file);
    ASSERT_TRUE(measured.ok()) << measured.error;
    EXPECT_EQ(measured.channels, 2);
    EXPECT_EQ(measured.sampleRate, 8000);
    EXPECT_EQ(measured.frames, 4000u);
    EXPECT_DOUBLE_EQ(measured.seconds(), 0.5);
    EXPECT_TRUE(measured.samples.empty());

    const OggReadResult decoded = OggReader::readFile(file, true);
    ASSERT_TRUE(decoded.ok()) << decoded.error;
    // A decoder that ignored the end position would return 4096 here.
    EXPECT_EQ(decoded.frames, 4000u) << "as long decoded as measured";
    // Interleaved samples: 4000 frames × 2 channels.
    EXPECT_EQ(decoded.samples.size(), 8000u);
    EXPECT_TRUE(
        std::all_of(decoded.samples.begin(), decoded.samples.end(), [](std::int16_t s) { return s == 0; }));
}

TEST_F(AudioOggReader, AStreamCutShortDecodesToWhatIsThere) {
    const std::string whole = test::oggBytes({});
    // Audio packets are one byte each and end the file, so cutting 10 bytes removes ten packets
    // but leaves the last page's header, which still claims 4096.
    const OggReadResult cut = OggReader::readFile(write(whole.substr(0, whole.size() - 10)), true);
    ASSERT_TRUE(cut.ok()) << cut.error;
    EXPECT_GT(cut.frames, 0u);
    EXPECT_LT(cut.frames, 4096u) << "ten packets fewer than the last page claims";
    EXPECT_EQ(cut.samples.size(), cut.frames);
}

struct BadOgg {
    const char* name;
    // A plain function pointer, which the lambdas in the table convert to because they capture
    // nothing. The stream is built when its test runs.
    std::string (*bytes)();
    // A fragment to look for in the message, not the whole text.
    const char* error;
};

// Takes write() from the plain fixture and adds the parameter through WithParamInterface, as that
// fixture is not itself parameterised.
class AudioOggReaderMalformed : public AudioOggReader, public ::testing::WithParamInterface<BadOgg> {};

TEST_P(AudioOggReaderMalformed, GivesAReason) {
    const OggReadResult result = OggReader::readFile(write(GetParam().bytes()), true);
    EXPECT_FALSE(result.ok());
    EXPECT_NE(result.error.find(GetParam().error), std::string::npos) << result.error;
    EXPECT_TRUE(result.samples.empty());
}

// The 58 bytes kept by OnlyTheFirstPage are exactly that page: a 27-byte header, one lacing byte
// and the 30-byte identification packet.
INSTANTIATE_TEST_SUITE_P(
    Files, AudioOggReaderMalformed,
    ::testing::Values(BadOgg{"Empty", [] { return std::string(); }, "not an Ogg Vorbis file"},
                      BadOgg{"Text", [] { return std::string("OggS but not really a stream"); },
                             "not an Ogg Vorbis file"},
                      BadOgg{"OnlyTheFirstPage", [] { return test::oggBytes({}).substr(0, 58); },
                             "header pages are cut off"},
                      BadOgg{"VendorLongerThanItsHeader",
                             [] {
                                 test::OggLayout s;
                                 // Just under 2^31 while the string itself is empty: adding 16 or
                                 // more to it in signed 32-bit arithmetic would overflow, so the
                                 // length has to be checked against the bytes left.
                                 s.vendorLength = 0x7FFFFFF0u;
                                 return test::oggBytes(s);
                             },
                             "comment header is broken"},
                      BadOgg{"CutInTheLastPageHeader",
                             [] {
                                 const std::string whole = test::oggBytes({});
                                 // The last page ends in 33 lacing bytes and 33 body bytes, so
                                 // this cut takes the body and 7 lacing bytes. The granule
                                 // position is still there, but its page header is incomplete.
                                 return whole.substr(0, whole.size() - 40);
                             },
                             "cannot find the length"},
                      BadOgg{"TooManyChannels",
                             [] {
                                 test::OggLayout s;
                                 s.channels = 12;
                                 return test::oggBytes(s);
                             },
                             "bad channel count 12"},
                      BadOgg{"NoLengthOnTheLastPage",
                             [] {
                                 test::OggLayout s;
                                 // All bits set is Ogg's -1, meaning that no packet ends on the
                                 // page, so it gives no position to take a length from.
                                 s.finalGranule = ~0ull;
                                 return test::oggBytes(s);
                             },
                             "cannot find the length"}),
    [](const auto& info) { return std::string(info.param.name); });

}  // namespace
}  // namespace fl
