// A sound played at a point keeps playing after whatever asked for it is gone, and its holder goes when
// the clip has played out.
#include <gtest/gtest.h>

#include "core/PlayAudioAtPos.h"
#include "platform/audio/AudioClipLibrary.h"
#include "platform/audio/AudioSource.h"
#include "platform/audio/AudioSystem.h"
#include "platform/world/GameObject.h"
#include "platform/world/World.h"
#include "support/GameEngine.h"

namespace fl {
namespace {

constexpr float kFrame = 1.0f / 60.0f;

TEST(PlayAudioAtPos, PlaysAClipWhereAskedAndRemovesItsHolderWhenTheClipEnds) {
    test::GameEngine game;
    AudioSource* source =
        PlayAudioAtPos::PlayClipAt(game->world(), "reload", {3, 1, -2}, 0.75f, 1.0f, 1.0f, 1.0f, 500.0f);
    ASSERT_NE(source, nullptr);
    // A handle can still be asked after its object is destroyed and then gives null. The raw
    // source pointer goes with the holder, so it is not used after the clip has ended.
    const Handle<GameObject> holder(&source->gameObject());
    EXPECT_EQ(holder->transform().position(), (Vector3{3, 1, -2}));
    EXPECT_EQ(source->volume(), 0.75f);
    EXPECT_EQ(source->spatialBlend(), 1.0f);
    EXPECT_EQ(source->maxDistance(), 500.0f);
    EXPECT_EQ(game->system<AudioSystem>()->recorder().count(AudioEventKind::Play, "reload"), 1u);

    const AudioClip* clip = game->system<AudioSystem>()->clips().find("reload");
    ASSERT_NE(clip, nullptr);
    game.runSeconds(clip->length * 0.5, kFrame);
    EXPECT_NE(holder.get(), nullptr) << "half way through the clip";
    // The second half plus 0.1 s, about six frames of 1/60 s, leaves room for the holder to be
    // removed after the clip's last moment.
    game.runSeconds(clip->length * 0.5 + 0.1, kFrame);
    EXPECT_EQ(holder.get(), nullptr);
}

TEST(PlayAudioAtPos, AClipThatIsNotThereLeavesNothingBehind) {
    test::GameEngine game;
    // An empty name and an unknown one differ: the empty name returns null at once, while the
    // unknown one returns a source on a real holder, which must be gone two frames later.
    EXPECT_EQ(PlayAudioAtPos::PlayClipAt(game->world(), "", {}, 1, 1, 1, 1, 500), nullptr);
    AudioSource* source = PlayAudioAtPos::PlayClipAt(game->world(), "no such clip", {}, 1, 1, 1, 1, 500);
    ASSERT_NE(source, nullptr);
    const Handle<GameObject> holder(&source->gameObject());
    game->frame(kFrame);
    game->frame(kFrame);
    EXPECT_EQ(holder.get(), nullptr);
}

}  // namespace
}  // namespace fl
