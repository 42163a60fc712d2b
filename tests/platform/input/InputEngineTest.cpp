/*
 * Runs input inside a whole engine rather than on a bare input system. The first test records what
 * a component sees in successive frames, the second starts the engine with a bad mapping file, and
 * the third checks that nothing is reported when no input arrives. Input is injected between calls
 * to frame(), and the snapshot is read during or after them.
 */
#include <gtest/gtest.h>

#include <fstream>
#include <vector>

#include "platform/Engine.h"
#include "platform/input/InputSystem.h"
#include "support/TestEngine.h"

namespace fl {
namespace {

// Notes what "Jump" read in each frame update.
class JumpReader : public Component {
  public:
    static constexpr const char* kTypeName = "JumpReader";
    void update() override { seen.push_back(engine().input().snapshot().button("Jump")); }
    std::vector<ButtonState> seen;
};

// The states are held, pressed and released, in that order. The press and the release are each
// injected between two frames, so their edges must appear in exactly one row: the second and the
// fourth.
TEST(InputInTheEngine, APressBetweenFramesIsSeenByTheNextFrameOnly) {
    test::TestEngine engine({}, [](ComponentRegistry& r) { r.add<JumpReader>(); });
    auto* reader = engine->world().createObject("Reader").addComponent<JumpReader>();
    engine->frame(1.0f / 60);
    engine->input().injectKey("Space", true);
    engine->frame(1.0f / 60);
    engine->frame(1.0f / 60);
    engine->input().injectKey("Space", false);
    engine->frame(1.0f / 60);
    engine->frame(1.0f / 60);
    EXPECT_EQ(reader->seen, (std::vector<ButtonState>{
                                {false, false, false},
                                {true, true, false},
                                {true, false, false},
                                {false, false, true},
                                {false, false, false},
                            }));
}

TEST(InputInTheEngine, ABadMappingFileLeavesTheGameWithTheBuiltInControls) {
    test::TestEngine engine;
    // The stream is a temporary, so the file is flushed and closed at the end of this statement,
    // before relaunch() reads it. "Spacebar" is not a key name the mapping accepts, which makes
    // the whole file rejected.
    std::ofstream(engine->options().assetsDir / "input.json") << R"({"buttons": {"Jump": ["key:Spacebar"]}})";
    engine.relaunch();
    EXPECT_TRUE(engine->log().contains("input.json rejected"));
    engine->input().injectKey("Space", true);
    engine->frame(1.0f / 60);
    EXPECT_TRUE(engine->input().snapshot().pressed("Jump"));
}

// Half a second of frames passes first, so the values are those of a running engine and not just
// of a new snapshot.
TEST(InputInTheEngine, HeadlessTheSnapshotIsEmpty) {
    test::TestEngine engine;
    engine.runSeconds(0.5);
    const InputSnapshot& s = engine->input().snapshot();
    EXPECT_FALSE(s.held("Fire"));
    EXPECT_EQ(s.axis("Mouse X"), 0.0f);
    EXPECT_TRUE(s.touches().empty());
    EXPECT_FALSE(s.gamepad().connected);
    EXPECT_FALSE(engine->input().touchControlsEnabled());
}

}  // namespace
}  // namespace fl
