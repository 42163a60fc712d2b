/*
 * Runs the sound manager in the game's own scenes and checks what its two audio sources end up
 * doing: the clip each holds, whether it plays and how loud. Tests ask for sounds through the
 * sound service or the manager, step frames where time matters, then read the sources, the log and
 * the recorded play events. The sound and music switches live in the preference store, which tests
 * change between plays. The last two tests use a bare engine, so they can hand the manager bad
 * clips or too few sources.
 */
#include "core/OrvSoundManager.h"

#include <gtest/gtest.h>

#include <fstream>
#include <optional>
#include <string>

#include "core/SoundService.h"
#include "platform/Engine.h"
#include "platform/audio/AudioSource.h"
#include "platform/audio/AudioSystem.h"
#include "platform/world/GameObject.h"
#include "platform/world/World.h"
#include "support/GameEngine.h"
#include "support/TestEngine.h"

namespace fl {
namespace {

constexpr float kFrame = 1.0f / 60.0f;

// The game from its first scene, which holds the sound manager, one frame in.
class OrvSoundManagerTest : public ::testing::Test {
  protected:
    void SetUp() override { boot(); }
    // Kept apart from SetUp because a relaunch needs the first scene loaded again. When an ASSERT
    // fails here during SetUp, gtest skips the test body; when a test calls it directly, only this
    // function returns early.
    void boot() {
        ASSERT_FALSE(game_->loadSceneNow(0));
        game_->frame(kFrame);
        ASSERT_NE(manager(), nullptr);
    }
    // Looked up on each call instead of being stored, so the helpers below still reach the right
    // object after a relaunch.
    static OrvSoundManager* manager() { return OrvSoundManager::Instance(); }
    static AudioSource& sfx() { return *manager()->_audioSourceSFX.get(); }
    static AudioSource& music() { return *manager()->_audioSourceMusic.get(); }
    PreferenceStore& store() { return game_->store(); }
    // The count runs on from earlier plays and is not reset between checks, so a second play of
    // one track reads as 2.
    std::size_t plays(std::string_view clip) {
        return game_->system<AudioSystem>()->recorder().count(AudioEventKind::Play, clip);
    }

    test::GameEngine game_;
};

// The call sites ask the sound service; with the manager present, it is the manager that plays.
TEST_F(OrvSoundManagerTest, EffectsAndMusicFollowTheirOwnSwitch) {
    // An empty optional leaves the key out of the store, which must count as on. The last row uses
    // 2 and -1 to show that a value other than 1 is off, even when it is not zero.
    const struct {
        const char* name;
        std::optional<int> sound, music;
        bool effectPlays, musicPlays;
    } cases[] = {
        {"fresh install", std::nullopt, std::nullopt, true, true},
        {"both on", 1, 1, true, true},
        {"sound off", 0, 1, false, true},
        {"music off", 1, 0, true, false},
        {"only 1 is on", 2, -1, false, false},
    };
    // The checks below look at the manager's own sources, so they mean something only if the
    // service is that same object.
    ASSERT_EQ(&SoundService::get(), manager());
    for (const auto& c : cases) {
        store().deleteAll();
        if (c.sound) {
            store().setInt(OrvSoundManager::KEY_isSoundON, *c.sound);
        }
        if (c.music) {
            store().setInt(OrvSoundManager::KEY_isMusicON, *c.music);
        }
        EXPECT_EQ(OrvSoundManager::isSoundON(), c.effectPlays) << c.name;
        EXPECT_EQ(OrvSoundManager::isMusicON(), c.musicPlays) << c.name;
        // Ends the track left looping by the row before, since a switch turned off does not stop
        // it. It also drops the volume to 0, so the 1 checked below must come from this row's
        // play.
        SoundService::get().StopBgMusic();
        SoundService::get().PlayBGMusic("Music_MainMenu");
        SoundService::get().PlaySound("Failed");
        game_->frame(kFrame);
        // The clip is set even with the switch off; the switch decides only whether it is started.
        EXPECT_EQ(sfx().clip(), "Failed") << c.name;
        EXPECT_EQ(sfx().isPlaying(), c.effectPlays) << c.name;
        EXPECT_EQ(music().clip(), "Music_MainMenu") << c.name;
        EXPECT_EQ(music().isPlaying(), c.musicPlays) << c.name;
        EXPECT_FLOAT_EQ(music().volume(), 1.0f) << c.name << ": set even when the music is off";
        SoundService::get().PlayBtnClickSound();
        EXPECT_EQ(sfx().clip(), "click") << c.name;
        EXPECT_EQ(sfx().isPlaying(), c.effectPlays) << c.name;
    }
}

TEST_F(OrvSoundManagerTest, SwitchesAreReadAtEveryPlayWhileTheTrackGoesOn) {
    manager()->PlayBGMusic("Music_MainMenu");
    OrvSoundManager::setSoundValue(0);
    manager()->PlaySound("hurt");
    EXPECT_FALSE(sfx().isPlaying());
    OrvSoundManager::setSoundValue(1);
    manager()->PlaySound("hurt");
    EXPECT_TRUE(sfx().isPlaying());
    OrvSoundManager::setMusicValue(0);
    game_.runSeconds(5.0);  // past the end of the track: it loops
    EXPECT_TRUE(music().isPlaying()) << "the switch alone does not stop a playing track";
    // Going round the loop is not recorded as another play.
    EXPECT_EQ(plays("Music_MainMenu"), 1u);
    manager()->StopBgMusic();
    manager()->PlayBGMusic("Music_MainMenu");
    EXPECT_FALSE(music().isPlaying()) << "the next play reads it";
}

TEST_F(OrvSoundManagerTest, OneEffectAtATimeAndUnknownNamesAreSilent) {
    manager()->PlaySound("iSR-Well_Done");
    manager()->PlaySound("LevelCOmplete");
    EXPECT_EQ(sfx().clip(), "LevelCOmplete");
    game_->frame(kFrame);
    // The count covers the whole engine, so it would also catch the first effect still sounding on
    // some other source.
    EXPECT_EQ(game_->system<AudioSystem>()->busySources(), 1u) << "the first one was cut off";

    game_->log().clear();
    manager()->PlaySound("no such sound");
    // An unknown effect empties the source, whereas an unknown track leaves the previous clip in
    // the music source.
    EXPECT_EQ(sfx().clip(), "");
    EXPECT_FALSE(sfx().isPlaying()) << "the clip before is not heard again";
    EXPECT_TRUE(game_->log().contains(OrvSoundManager::kSfxMissing));
    EXPECT_TRUE(game_->log().contains("\"no such sound\""));
    // Differs from the known clip "Failed" only in its first letter.
    manager()->PlaySound("failed");  // names are exact
    EXPECT_FALSE(sfx().isPlaying());

    manager()->_Clip_Btnclick.clear();
    game_->log().clear();
    manager()->PlayBtnClickSound();
    EXPECT_FALSE(sfx().isPlaying());
    EXPECT_TRUE(game_->log().contains(OrvSoundManager::kSfxMissing));
}

TEST_F(OrvSoundManagerTest, AnUnknownTrackRestartsThePreviousOneAndStopSilencesIt) {
    game_->log().clear();
    manager()->PlayBGMusic("nothing yet");
    EXPECT_TRUE(game_->log().contains(OrvSoundManager::kMusicMissing));
    EXPECT_FLOAT_EQ(music().volume(), 1.0f);
    EXPECT_FALSE(music().isPlaying());

    manager()->PlayBGMusic("Music_MainMenu");
    // Moves the track on from its start, so that a time under 0.1 together with a second recorded
    // play shows a restart.
    game_.runSeconds(1.0);
    manager()->PlayBGMusic("nope");
    EXPECT_EQ(music().clip(), "Music_MainMenu");
    EXPECT_EQ(plays("Music_MainMenu"), 2u);
    EXPECT_LT(music().time(), 0.1) << "from its beginning";

    manager()->StopBgMusic();
    EXPECT_FALSE(music().isPlaying());
    EXPECT_FLOAT_EQ(music().volume(), 0.0f);
    manager()->PlayBGMusic("Music_MainMenu");
    EXPECT_TRUE(music().isPlaying());
    EXPECT_FLOAT_EQ(music().volume(), 1.0f);
}

TEST_F(OrvSoundManagerTest, TheSwitchesAndTheManagerOutliveSceneLoadsAndARestart) {
    OrvSoundManager* first = manager();
    OrvSoundManager::setSoundValue(0);
    // A copy in a later scene removes its own object.
    GameObject& copy = game_->world().createObject("AnotherSoundManager");
    copy.addComponent<OrvSoundManager>();
    game_->frame(kFrame);
    EXPECT_EQ(game_->world().find("AnotherSoundManager"), nullptr);
    // The copy's removal must not clear or replace the instance the first manager registered.
    EXPECT_EQ(manager(), first);

    game_.runSeconds(8.0);  // the splash hands over to the main menu
    ASSERT_EQ(game_->activeSceneName(), "MainMenu");
    EXPECT_EQ(manager(), first);
    EXPECT_TRUE(music().isPlaying()) << "the menu asks for its music";
    EXPECT_EQ(music().clip(), "Music_MainMenu");
    ASSERT_FALSE(game_->loadSceneNow(2));
    EXPECT_EQ(manager(), first);
    SoundService::get().PlaySound("iSR-Go_Go_Go");
    EXPECT_FALSE(sfx().isPlaying());

    // The pointer in first belongs to the run before this and is not used again. Sound was saved
    // as off and must stay off; music was never saved and still reads as on.
    game_.relaunch();
    boot();
    EXPECT_FALSE(OrvSoundManager::isSoundON());
    EXPECT_TRUE(OrvSoundManager::isMusicON());
    manager()->PlaySound("iSR-Go_Go_Go");
    EXPECT_FALSE(sfx().isPlaying());
}

// Bad clips and bad saved switches: a line naming the clip or key, and silence for that sound only.
TEST(OrvSoundManagerInput, BadClipsAndBadSwitchesAreNamedAndSilent) {
    test::TestEngine game({}, [](ComponentRegistry& r) { r.add<OrvSoundManager>(); });
    const auto sounds = game->options().assetsDir / "sounds";
    std::filesystem::create_directories(sounds);
    // Three ways for a clip to fail: a file with unusable content, a file with nothing after its
    // tag, and "ghost", which has no file. Each temporary stream closes at the end of its
    // statement, so the files are complete before the manager starts.
    std::ofstream(sounds / "broken.wav") << "RIFF, but nothing a sound is made of";
    std::ofstream(sounds / "song.mp3") << "ID3";
    game->system<AudioSystem>()->clips().add("good", 0.5);

    GameObject& o = game->world().createObject("Sound");
    o.setActive(false);  // so the clip list is in place when it is created
    o.addComponent<AudioSource>();
    o.addComponent<AudioSource>();
    auto* sound = o.addComponent<OrvSoundManager>();
    sound->audioClips = {"broken", "song", "ghost", "good"};
    o.setActive(true);
    game->frame(kFrame);
    for (const char* clip : {"broken", "song", "ghost"}) {
        // Checked before the play, because PlaySound also logs a name it cannot find and would
        // hide a missing report at start.
        EXPECT_TRUE(game->log().contains(clip)) << clip << " is named when the manager starts";
        sound->PlaySound(clip);
        EXPECT_FALSE(sound->_audioSourceSFX.get()->isPlaying()) << clip;
    }
    // The counterpart to the loop: the same source does play a good clip, so the silence above
    // came from the clips.
    sound->PlaySound("good");
    EXPECT_TRUE(sound->_audioSourceSFX.get()->isPlaying());

    // Values of the wrong type under both keys. Even the float 1.0 does not count as on, although
    // an absent key would.
    game->store().setString(OrvSoundManager::KEY_isSoundON, "yes");
    game->store().setFloat(OrvSoundManager::KEY_isMusicON, 1.0f);
    game->log().clear();
    sound->PlaySound("good");
    EXPECT_FALSE(sound->_audioSourceSFX.get()->isPlaying());
    EXPECT_TRUE(game->log().contains("isSoundON"));
    EXPECT_FALSE(OrvSoundManager::isMusicON());
    EXPECT_TRUE(game->log().contains("isMusicON"));
}

TEST(OrvSoundManagerInput, AnObjectWithOneSourceIsReportedAndPlaysNoMusic) {
    test::TestEngine game({}, [](ComponentRegistry& r) { r.add<OrvSoundManager>(); });
    game->system<AudioSystem>()->clips().add("good", 0.5);
    GameObject& o = game->world().createObject("Sound");
    o.addComponent<AudioSource>();
    auto* sound = o.addComponent<OrvSoundManager>();
    sound->audioClips = {"good"};
    game->frame(kFrame);
    EXPECT_TRUE(game->log().contains("needs two audio sources"));
    sound->PlayBGMusic("good");
    sound->StopBgMusic();
    // Zero busy sources shows that the music request did not fall back on the one source that
    // effects use.
    EXPECT_EQ(game->system<AudioSystem>()->busySources(), 0u);
    sound->PlaySound("good");
    EXPECT_TRUE(o.getComponent<AudioSource>()->isPlaying()) << "effects still have their source";
}

}  // namespace
}  // namespace fl
