/*
 * Checks that a run loop warns exactly once when neither its options nor a player closing the
 * window can end it, by stepping it over a nearly empty scene and counting the engine's log
 * entries.
 */
#include "app/RunLoop.h"

#include <gtest/gtest.h>

#include <cstdio>
#include <string>
#include <vector>

#include "app/CommandLine.h"
#include "app/GameTypes.h"
#include "support/TestEngine.h"

namespace fl {
namespace {

constexpr const char* kEndless = "runs until stopped";

TEST(RunLoop, WarnsOnceWhenARunHasNoBoundAndCannotEndByItself) {
    struct Case {
        const char* name;
        std::vector<std::string> args;
        std::size_t warnings;
    };
    const Case cases[] = {
        {"auto-kill without a mission", {"--headless", "--autokill", "1"}, 1},
        {"auto-kill with a frame bound", {"--headless", "--autokill", "1", "--frames", "100"}, 0},
        {"headless without a bound", {"--headless"}, 1},
        {"headless with seconds", {"--headless", "--seconds", "2"}, 0},
        {"a window is closed by its player", {"--window"}, 0},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        const RunOptions options = std::get<RunOptions>(parseCommandLine(c.args));
        test::TestEngine engine({{0, R"({"objects": [{"name": "Empty"}]})"}}, registerGameTypes);
        std::FILE* err = std::tmpfile();
        RunLoop loop(*engine, options, err);
        ASSERT_TRUE(loop.start());
        // Ninety frames give a warning that repeats every frame the chance to show, and stay under
        // the 100-frame bound of the second case.
        for (int i = 0; i < 90 && loop.frame() == RunLoop::Step::Continue; ++i) {
        }
        // The count is exact, so a missing warning and a repeated one both fail.
        EXPECT_EQ(engine->log().count(kEndless), c.warnings);
        std::fclose(err);
    }
}

}  // namespace
}  // namespace fl
