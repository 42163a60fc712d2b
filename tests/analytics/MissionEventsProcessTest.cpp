// A real headless game from its splash screen through a mission, then `fireline events` reading the
// session back from the game's SQLite file.
#include <gtest/gtest.h>

#include <sstream>
#include <string>
#include <vector>

#include "support/FirelineProcess.h"
#include "support/TestEngine.h"

namespace fl {
namespace {

using test::ProcessRun;
using test::runFireline;

// The event texts of `fireline events` output, without the header and the times.
std::vector<std::string> eventTexts(const std::string& out) {
    // Skips the two-space indent, then cuts after the next double space. In "  T  play-btn-click"
    // the search from index 2 finds the gap at 3, and the text starts at 5.
    std::vector<std::string> texts;
    std::istringstream lines(out);
    std::string line;
    // With empty output this read fails, the loop does not run and the result is empty.
    std::getline(lines, line);  // "Session N, started …"
    while (std::getline(lines, line)) {
        const auto gap = line.find("  ", 2);
        // A line without a gap is kept whole, so an unexpected format shows up in the failed
        // comparison instead of vanishing.
        texts.push_back(gap == std::string::npos ? line : line.substr(gap + 2));
    }
    return texts;
}

TEST(MissionEvents, AMissionPlayedFromTheSplashScreenIsReadBackFromTheEventTable) {
    test::TempDir dir;
    // All runs in this test share the directory, which is what makes the second game Session 2 of
    // the same table.
    const std::string data = (dir.path() / "data").string();
    const std::string levels = "Canvas/LevelSelectionPanel/";
    // Each press is an object path and the second at which it happens. They walk through the menus
    // in order, half a second apart after the first, so a press moved before its panel is open
    // would miss its button.
    const ProcessRun played = runFireline({"--headless",
                                           "--scene",
                                           "0",
                                           "--data-dir",
                                           data,
                                           "--autokill",
                                           "2",
                                           "--seconds",
                                           "60",
                                           "--press",
                                           "Canvas/MainMenuPanel/StartButton@9",
                                           "--press",
                                           "Canvas/ModePanel/Missions@9.5",
                                           "--press",
                                           levels + "MissionMaps/Env0@10",
                                           "--press",
                                           levels + "Levels/Level0@10.5",
                                           "--press",
                                           levels + "NextButton@11",
                                           "--press",
                                           "Canvas/ItemSelectionPanel/Weapon/SelectButton@11.5",
                                           "--press",
                                           "Canvas/GunMedicSelectionPanel/NextButton@12"},
                                          dir.path());
    ASSERT_EQ(played.exitCode, 0) << played.err;
    // Checked before the events are read, since the "complete" event below depends on the mission
    // being won.
    ASSERT_NE(played.out.find("Mission won"), std::string::npos) << played.out;

    const ProcessRun read = runFireline({"events", "--data-dir", data}, dir.path());
    ASSERT_EQ(read.exitCode, 0) << read.err;
    EXPECT_TRUE(read.out.starts_with("Session 1, started ")) << read.out;
    // The full list is compared, so an extra, missing or misplaced event fails. The buttons count
    // from 0 and the events from 1: Env0 and Level0 are reported as Episode-1-level-1.
    EXPECT_EQ(
        eventTexts(read.out),
        (std::vector<std::string>{"GameLaunch-com.fireline.shooter", "VersionNo-1.0",
                                  "DomainName_ALDER_DOT_COM", "play-btn-click", "Episode-1-level-1-play",
                                  "Episode-1-level-1-complete", "OnApplicationQuit"}))
        << read.out;

    // A second game is a session of its own; the first one's events are no longer the last.
    ASSERT_EQ(runFireline({"--headless", "--scene", "0", "--data-dir", data, "--seconds", "2"}, dir.path())
                  .exitCode,
              0);
    const ProcessRun again = runFireline({"events", "--data-dir", data}, dir.path());
    EXPECT_TRUE(again.out.starts_with("Session 2, started ")) << again.out;
    EXPECT_EQ(eventTexts(again.out).back(), "OnApplicationQuit");
    // Two seconds without a press leave the three launch events and the quit event, four in all.
    // Had the first session's events been included, there would be more.
    EXPECT_EQ(eventTexts(again.out).size(), 4u) << again.out;
}

TEST(MissionEvents, TheEventsCommandSaysWhenThereIsNothingToPrint) {
    test::TempDir dir;
    // The directory is never created, so there is no database to open. That failure exits with 1,
    // while a wrong option exits with 2.
    const ProcessRun none =
        runFireline({"events", "--data-dir", (dir.path() / "nothing").string()}, dir.path());
    EXPECT_EQ(none.exitCode, 1);
    EXPECT_NE(none.err.find("cannot open"), std::string::npos) << none.err;
    // The beginning of a valid option is not accepted in its place: "--data" is refused although
    // "--data-dir" exists.
    const ProcessRun wrong = runFireline({"events", "--data"}, dir.path());
    EXPECT_EQ(wrong.exitCode, 2);
    EXPECT_NE(wrong.err.find("unknown option --data"), std::string::npos) << wrong.err;
}

}  // namespace
}  // namespace fl
