/*
 * Drives the engine's clip library through real files and through clips added in code, checking
 * what a name resolves to and which warnings are logged. Each test builds its own engine, writes
 * files into the sounds folder under that engine's assets directory, and only then looks names up.
 * Lookups are remembered, failures included, so the tests count warnings as well as results. The
 * last two tests cover what changes a remembered clip: switching on sample keeping, and adding a
 * name again.
 */
#include "platform/audio/AudioClipLibrary.h"

#include <gtest/gtest.h>

#include <fstream>
#include <string>

#include "platform/audio/AudioSource.h"
#include "platform/audio/AudioSystem.h"
#include "platform/audio/OggBytes.h"
#include "platform/audio/WavBytes.h"
#include "support/TestEngine.h"

namespace fl {
namespace {

namespace fs = std::filesystem;

class AudioClips : public ::testing::Test {
  protected:
    // The folder has to exist before a test writes into it: std::ofstream creates no directories,
    // and writeFile does not check that the open worked.
    AudioClips() : audio_(*engine_->system<AudioSystem>()) { fs::create_directories(sounds()); }

    fs::path sounds() { return engine_->options().assetsDir / "sounds"; }
    void writeFile(const fs::path& file, const std::string& bytes) {
        // The temporary stream closes at the end of the statement, so the whole file is on disk
        // before the next lookup. Binary mode keeps newline bytes inside samples from being
        // translated.
        std::ofstream(file, std::ios::binary) << bytes;
    }
    std::size_t warningsAbout(std::string_view fragment) {
        std::size_t n = 0;
        for (const LogLine& line : engine_->log().lines()) {
            // The bool adds 0 or 1, so this counts matching warning lines, not occurrences within
            // a line.
            n += line.level == LogLevel::Warning && line.text.find(fragment) != std::string::npos;
        }
        return n;
    }

    // Must stay declared above audio_, which is bound from it during construction.
    test::TestEngine engine_;
    AudioSystem& audio_;
};

TEST_F(AudioClips, ReadsAGeneratedFileForItsLength) {
    test::WavLayout layout;
    layout.channels = 2;
    layout.sampleRate = 11025;
    // 16538 / 11025 is about 1.500045 s, so a length rounded to milliseconds would miss the 1e-12
    // tolerance below.
    layout.frames = 16538;  // 1.5 s and a bit
    writeFile(sounds() / "explosion.wav", test::wavBytes(layout));

    const AudioClip* clip = audio_.clips().find("explosion");
    ASSERT_NE(clip, nullptr);
    EXPECT_EQ(clip->name, "explosion");
    EXPECT_NEAR(clip->length, 16538.0 / 11025.0, 1e-12);
    EXPECT_EQ(clip->sampleRate, 11025);
    EXPECT_EQ(clip->channels, 2);
    EXPECT_EQ(audio_.clips().find("explosion"), clip) << "a clip is read once and kept";
}

TEST_F(AudioClips, MalformedAndMissingFilesAreWarnedOnceAndGiveNoClip) {
    // The explicit 22 keeps the zero bytes, where a plain literal would end after \x14. The RIFF
    // frame is sound, but the format chunk holds 2 bytes instead of the 16 that PCM needs.
    writeFile(sounds() / "broken.wav",
              std::string("RIFF\x14\x00\x00\x00WAVEfmt \x02\x00\x00\x00\x01\x00", 22));
    // Three rounds show that a failure is remembered: asking again must not log again.
    for (int i = 0; i < 3; ++i) {
        EXPECT_EQ(audio_.clips().find("broken"), nullptr);
        EXPECT_EQ(audio_.clips().find("nothere"), nullptr);
    }
    EXPECT_EQ(warningsAbout("broken.wav"), 1u);
    EXPECT_EQ(warningsAbout("no sound \"nothere\""), 1u);
}

TEST_F(AudioClips, PlayingAMissingOrBrokenClipLeavesTheSourceSilent) {
    writeFile(sounds() / "broken.wav", std::string(64, '\xAB'));
    auto* source = engine_->world().createObject("Crate").addComponent<AudioSource>();
    source->setClip("nothere");
    source->play();
    // This names the same missing clip as play() above, yet a single warning is expected for the
    // two calls.
    source->playScheduled(0.0);
    source->playOneShot("broken");
    source->playOneShot("");
    // A frame runs before the checks, so a start put off until the frame would show up too.
    engine_->frame(1.0f / 60);
    EXPECT_FALSE(source->isPlaying());
    EXPECT_TRUE(audio_.recorder().entries().empty());
    EXPECT_EQ(warningsAbout("nothere"), 1u);
    EXPECT_EQ(warningsAbout("broken.wav: not a RIFF/WAVE file"), 1u);
    EXPECT_EQ(warningsAbout("has no clip"), 1u);
}

TEST_F(AudioClips, NamesCannotReachOutsideTheSoundsFolder) {
    test::WavLayout layout;
    layout.frames = 8000;
    // Valid files stand behind "../secret" and "sub/inner", so a null result for them means the
    // name was refused, not that nothing was found.
    writeFile(engine_->options().assetsDir / "secret.wav", test::wavBytes(layout));
    fs::create_directories(sounds() / "sub");
    writeFile(sounds() / "sub" / "inner.wav", test::wavBytes(layout));

    for (const char* name : {"../secret", "..", "sub/inner", "sub\\inner", "/tmp/x", ".hidden", "", "a\nb"}) {
        EXPECT_FALSE(AudioClipLibrary::isValidName(name)) << name;
        EXPECT_EQ(audio_.clips().find(name), nullptr) << name;
    }
    // One character past the limit. It is not passed to find, so the eight warnings counted below
    // come from the eight names in the loop.
    EXPECT_FALSE(AudioClipLibrary::isValidName(std::string(AudioClipLibrary::kMaxNameLength + 1, 'a')));
    for (const char* name : {"shot", "fire_01", "Reload-2", "sights up", "v1.2"}) {
        EXPECT_TRUE(AudioClipLibrary::isValidName(name)) << name;
    }
    EXPECT_EQ(warningsAbout("not a valid sound name"), 8u);
}

TEST_F(AudioClips, AnOggFileIsUsedWhenThereIsNoWave) {
    test::OggLayout ogg;
    ogg.finalGranule = 2000;  // 0.25 s at 8 kHz
    writeFile(sounds() / "theme.ogg", test::oggBytes(ogg));
    writeFile(sounds() / "broken.ogg", "OggS and nothing else");
    test::WavLayout wav;
    // 8000 frames at the default 8000 Hz last 1 s against 0.25 s for the Ogg file, so the length
    // tells which of the two was read.
    wav.frames = 8000;
    writeFile(sounds() / "both.wav", test::wavBytes(wav));
    writeFile(sounds() / "both.ogg", test::oggBytes(ogg));

    const AudioClip* theme = audio_.clips().find("theme");
    ASSERT_NE(theme, nullptr);
    EXPECT_DOUBLE_EQ(theme->length, 0.25);
    ASSERT_NE(audio_.clips().find("both"), nullptr);
    EXPECT_DOUBLE_EQ(audio_.clips().find("both")->length, 1.0) << "the WAVE file comes first";
    EXPECT_EQ(audio_.clips().find("broken"), nullptr);
    EXPECT_EQ(warningsAbout("broken.ogg: not an Ogg Vorbis file"), 1u);
}

TEST_F(AudioClips, KeepingSamplesRereadsFilesWholeAndLeavesCodeClips) {
    test::WavLayout layout;
    // Three little-endian 16-bit samples: the bytes 01 00 are 1, 02 00 are 2, 03 00 are 3. The
    // length 6 is needed because of the zero bytes.
    layout.data = std::string("\x01\x00\x02\x00\x03\x00", 6);
    writeFile(sounds() / "tick.wav", test::wavBytes(layout));
    audio_.clips().add("beep", 2.0);
    ASSERT_NE(audio_.clips().find("tick"), nullptr);
    EXPECT_FALSE(audio_.clips().find("tick")->samples) << "headless needs only the length";

    // Clips that came from files are read again with their samples, so "tick" is looked up afresh.
    // "beep" has no file to be read from and would be lost if the switch dropped it.
    audio_.clips().setKeepSamples(true);
    const AudioClip* tick = audio_.clips().find("tick");
    ASSERT_NE(tick, nullptr);
    ASSERT_TRUE(tick->samples);
    EXPECT_EQ(*tick->samples, (std::vector<std::int16_t>{1, 2, 3}));
    ASSERT_NE(audio_.clips().find("beep"), nullptr);
    EXPECT_DOUBLE_EQ(audio_.clips().find("beep")->length, 2.0);
}

TEST_F(AudioClips, ClipsRegisteredInCodeReplaceAndClampTheirLength) {
    audio_.clips().add("beep", 2.0);
    ASSERT_NE(audio_.clips().find("beep"), nullptr);
    EXPECT_DOUBLE_EQ(audio_.clips().find("beep")->length, 2.0);
    // Adding a name a second time replaces the first entry, and the negative length becomes 0.
    audio_.clips().add("beep", -1.0, 22050, 2);
    const AudioClip* clip = audio_.clips().find("beep");
    ASSERT_NE(clip, nullptr);
    EXPECT_DOUBLE_EQ(clip->length, 0.0);
    EXPECT_EQ(clip->sampleRate, 22050);
    EXPECT_EQ(clip->channels, 2);
}

}  // namespace
}  // namespace fl
