/*
 * Gives the sound readers damaged input and checks that they refuse it or return a result that
 * fits the file. The fixture corrupts copies of small valid WAVE and Ogg files at random but from
 * a fixed seed, so a failing copy comes up again on the next run. The last test puts a FIFO and a
 * folder where a sound file is expected.
 */
#include <gtest/gtest.h>

#include <random>
#include <span>
#include <sstream>
#include <string>

#include "platform/audio/OggBytes.h"
#include "platform/audio/OggHeaders.h"
#include "platform/audio/OggReader.h"
#include "platform/audio/WavBytes.h"
#include "platform/audio/WavReader.h"
#include "support/Fifo.h"
#include "support/TestEngine.h"

namespace fl {
namespace {

// Good files with a few bytes overwritten and often cut short, as a damaged copy would be.
class DamagedSounds : public ::testing::Test {
  protected:
    // Takes a copy, so the good file stays whole for the next round. It must not be empty, because
    // positions are drawn modulo its size.
    std::string damage(std::string bytes) {
        // One to six overwrites. They may hit the same byte or write the value already there, so
        // some copies can come out unchanged.
        const int hits = 1 + static_cast<int>(rng_() % 6);
        for (int k = 0; k < hits; ++k) {
            bytes[rng_() % bytes.size()] = static_cast<char>(rng_());
        }
        if (rng_() % 3 == 0) {
            // Leaves 0 to size - 1 bytes, so a copy can even be empty.
            bytes.resize(rng_() % bytes.size());
        }
        return bytes;
    }

    // Each test gets a new fixture and so starts this sequence from the beginning, whatever ran
    // before it.
    std::mt19937 rng_{20240611};
    static constexpr int kCopies = 3000;
};

TEST_F(DamagedSounds, WaveFilesGiveAnErrorOrSamplesThatFitTheFile) {
    test::WavLayout layout;
    layout.channels = 2;
    layout.frames = 64;
    // Five bytes is an odd length, so the chunk is followed by a pad byte the reader has to step
    // over to find the data.
    layout.extraChunkBeforeData = "notes";
    const std::string good = test::wavBytes(layout);
    for (int i = 0; i < kCopies; ++i) {
        const std::string bytes = damage(good);
        std::istringstream in(bytes);
        const WavReadResult r = WavReader::read(in, true);
        if (!r.info) {
            ASSERT_FALSE(r.error.empty());
            continue;
        }
        ASSERT_EQ(r.samples.size(), r.info->frames * static_cast<std::uint64_t>(r.info->channels));
        // A damaged header may claim more than is there. Undamaged, 64 frames × 2 channels × 2
        // bytes make 256 bytes in a 314-byte file.
        ASSERT_LE(r.info->frames * static_cast<std::uint64_t>(r.info->channels * r.info->bitsPerSample / 8),
                  bytes.size());
    }
}

std::span<const unsigned char> bytesOf(const std::string& s) {
    // Only borrows the string. Passing a temporary works as long as the span is used within the
    // same expression, as in the loop below.
    return {reinterpret_cast<const unsigned char*>(s.data()), s.size()};
}

TEST_F(DamagedSounds, OggHeaderChecksNeverReadPastTheFile) {
    const std::string good = test::oggBytes({});
    ASSERT_EQ(OggHeaders::check(bytesOf(good)), "");
    int refused = 0;
    for (int i = 0; i < kCopies; ++i) {
        refused += !OggHeaders::check(bytesOf(damage(good))).empty();
    }
    // Not all copies can be refused, since damage may land outside the headers; more than 750 of
    // the 3000 is enough.
    EXPECT_GT(refused, kCopies / 4) << "damage to the headers is noticed";
}

TEST(SoundFiles, AFifoOrAFolderInPlaceOfASoundIsRefusedAtOnce) {
    const test::TempDir dir;
    std::filesystem::create_directories(dir.path() / "folder.wav");
    // Opening a FIFO for reading normally waits for a writer, so the readers have to check the
    // file type before they open it.
    const test::Fifo wav(dir.path() / "fifo.wav");
    const test::Fifo ogg(dir.path() / "fifo.ogg");
    for (const char* name : {"fifo.wav", "folder.wav"}) {
        const WavReadResult read = WavReader::readFile(dir.path() / name, true);
        EXPECT_FALSE(read.info) << name;
        EXPECT_NE(read.error.find(std::string(name) == "fifo.wav" ? "a FIFO" : "a folder"), std::string::npos)
            << read.error;
    }
    const OggReadResult read = OggReader::readFile(dir.path() / "fifo.ogg", true);
    EXPECT_NE(read.error.find("fifo.ogg is a FIFO"), std::string::npos) << read.error;
    EXPECT_FALSE(wav.readerWasBlocked());
    EXPECT_FALSE(ogg.readerWasBlocked());
}

}  // namespace
}  // namespace fl
