// Runs the game binary as a newcomer would and reads what it prints and stores.
#include <fcntl.h>
#include <gtest/gtest.h>
#include <spawn.h>
#include <sys/wait.h>

#include <fstream>
#include <sstream>
#include <string>
#include <vector>

#include "platform/services/Log.h"
#include "platform/services/PreferenceStore.h"
#include "support/FirelineProcess.h"
#include "support/TestEngine.h"

namespace fl {
namespace {

using test::ProcessRun;
using test::runFireline;

// Starts the game as a separate process with command line options and judges it by its exit code,
// the text on its output and error streams and, in two tests, the preferences it has stored by the
// time it ends. Each test has its own temporary folder, so no stored progress passes from one to
// another. Messages are matched word for word, and two tests also compare their positions to prove
// the order of events, so rewording a message in the game means changing it here too.
TEST(Runner, PlaysFromTheSplashIntoTheMainMenuAndInitialisesTheStore) {
    test::TempDir dir;
    const auto data = dir.path() / "data";
    const ProcessRun run =
        runFireline({"--headless", "--scene", "0", "--seconds", "8", "--data-dir", data}, dir.path());
    ASSERT_EQ(run.exitCode, 0) << run.err;
    const auto splash = run.out.find("Scene 0 \"Splash\" loaded");
    const auto menu = run.out.find("Scene 1 \"MainMenu\" loaded");
    // Both lines must be present before positions are compared, since npos is the largest value of
    // its type and would distort an order check.
    ASSERT_NE(splash, std::string::npos) << run.out;
    ASSERT_NE(menu, std::string::npos) << run.out;
    EXPECT_LT(splash, run.out.find("Splash screen shown"));
    EXPECT_LT(run.out.find("Loading the main menu"), menu);

    // The process has ended, so its store is read in its final state. The fallback of 0 differs
    // from the expected 1, which makes a missing key fail as well.
    Log log;
    const auto store = PreferenceStore::open(data / "preferences.sqlite", log);
    ASSERT_TRUE(store);
    EXPECT_EQ(store->getInt("isPlayedFirstTimeKey", 0), 1);
    EXPECT_EQ(store->getInt("UnlockedEnvironment0", 0), 1);
}

// A maintainer's run: only the chosen category's lines, stamped with their frame, and the frame timing of
// every system at the end.
TEST(Runner, TheLogFilterShowsOneCategoryStampedAndTimingIsPrintedOnRequest) {
    test::TempDir dir;
    const ProcessRun run =
        runFireline({"--headless", "--scene", "2", "--seconds", "5", "--autokill", "1", "--log-filter",
                     "debug:mission", "--timing", "--data-dir", dir.path() / "data"},
                    dir.path());
    ASSERT_EQ(run.exitCode, 0) << run.err;
    EXPECT_NE(run.out.find(" debug mission] Kill of a faction 2 soldier"), std::string::npos) << run.out;
    // The first mission prints this line in an unfiltered run, as the auto-kill test shows, so its
    // absence here is the filter's work. The odd spelling is the game's own and has to be matched
    // as it is.
    EXPECT_EQ(run.out.find("Total Enemy Spwaned"), std::string::npos) << run.out;
    EXPECT_EQ(run.out.find("Frame timing over"), std::string::npos) << "timing is a category of its own";

    // A fixed number of frames makes the heading predictable: 120 frames asked for, 120 reported.
    const ProcessRun timed = runFireline({"--headless", "--scene", "2", "--frames", "120", "--timing",
                                          "--log-filter", "info:timing", "--data-dir", dir.path() / "data"},
                                         dir.path());
    ASSERT_EQ(timed.exitCode, 0) << timed.err;
    EXPECT_NE(timed.out.find("Frame timing over 120 frames:"), std::string::npos) << timed.out;
    // Each part is looked for with the category tag and three spaces before it, so the same word
    // elsewhere in the output does not count.
    for (const char* part : {"physics", "navigation", "updates", "rendering", "bot"}) {
        EXPECT_NE(timed.out.find(std::string("timing]   ") + part), std::string::npos) << part << timed.out;
    }
    // A filter the game does not understand must end in a failing exit code and not be passed
    // over.
    EXPECT_NE(runFireline({"--log-filter", "loud"}, dir.path()).exitCode, 0);
}

TEST(Runner, AutoKillPlaysTheFirstMissionToItsWinAndStoresTheCoins) {
    test::TempDir dir;
    const auto data = dir.path() / "data";
    // Neither seconds nor frames are given, so the run has to come to its end by itself.
    const ProcessRun run =
        runFireline({"--headless", "--scene", "2", "--autokill", "2", "--data-dir", data}, dir.path());
    ASSERT_EQ(run.exitCode, 0) << run.err;
    EXPECT_NE(run.out.find("Total Enemy Spwaned : 1"), std::string::npos) << run.out;
    EXPECT_NE(run.out.find("Auto-kill: EnemySoldier"), std::string::npos) << run.out;
    EXPECT_NE(run.out.find("Mission won: kill target 5 reached"), std::string::npos) << run.out;
    const auto paid = run.out.find("Level 1 coins paid: ");
    ASSERT_NE(paid, std::string::npos) << run.out;
    // Skips the label and reads the number after it; std::stoi stops at the first character that
    // is not a digit, so the rest of the output does no harm. The assertion above is needed
    // because npos plus the label's length would wrap round to a wrong position.
    const int coins = std::stoi(run.out.substr(paid + std::string("Level 1 coins paid: ").size()));
    Log log;
    const auto store = PreferenceStore::open(data / "preferences.sqlite", log);
    ASSERT_TRUE(store);
    // The level coins paid at the win and, with the complete panel, the first level's reward of 500.
    EXPECT_EQ(store->getInt("Cash", 0), coins + 500);
    // Together with the reward of 500 this means that more than 1500 coins are stored.
    EXPECT_GT(coins, 1000);
    EXPECT_EQ(store->getInt("0Level_Num", 0), 1);  // the next level is selected
}

TEST(Runner, ScriptedPressesDriveTheMenusIntoAMissionAndBackHome) {
    test::TempDir dir;
    const std::string levels = "Canvas/LevelSelectionPanel/";
    // The number after each @ is the second of the press, and the order matters because a button
    // can be pressed only once the panel holding it is shown. The home button waits until 32 so
    // that auto-kill can win the mission first, and the end at 36 leaves time for the menu to load
    // again.
    const ProcessRun run = runFireline({"--headless",
                                        "--scene",
                                        "1",
                                        "--data-dir",
                                        dir.path() / "data",
                                        "--autokill",
                                        "2",
                                        "--seconds",
                                        "36",
                                        "--press",
                                        "Canvas/MainMenuPanel/StartButton@1",
                                        "--press",
                                        "Canvas/ModePanel/Missions@1.5",
                                        "--press",
                                        levels + "MissionMaps/Env0@2",
                                        "--press",
                                        levels + "Levels/Level0@2.5",
                                        "--press",
                                        levels + "NextButton@3",
                                        "--press",
                                        "Canvas/ItemSelectionPanel/Weapon/SelectButton@3.5",
                                        "--press",
                                        "Canvas/GunMedicSelectionPanel/NextButton@3.8",
                                        "--press",
                                        "Canvas/CompletePanel/HomeButton@32",
                                        "--press",
                                        "Canvas/Nowhere@33"},
                                       dir.path());
    ASSERT_EQ(run.exitCode, 0) << run.err;
    const auto mission = run.out.find("Scene 2 \"GamePlay\" loaded");
    const auto won = run.out.find("Mission won");
    const auto home = run.out.find("Pressed Canvas/CompletePanel/HomeButton");
    // Searches from the end, because the run starts in scene 1 and prints the same line then. If
    // the menu never came back, rfind would return that first line and the check that home comes
    // before menu would fail.
    const auto menu = run.out.rfind("Scene 1 \"MainMenu\" loaded");
    ASSERT_NE(mission, std::string::npos) << run.out;
    ASSERT_NE(won, std::string::npos) << run.out;
    ASSERT_NE(home, std::string::npos) << run.out;
    EXPECT_LT(mission, won);
    EXPECT_LT(won, home);
    EXPECT_LT(home, menu);
    // The last press aims at a path with no button on purpose: it must be reported, yet the run
    // still ends with exit code 0.
    EXPECT_NE(run.out.find("Press Canvas/Nowhere: no button is shown there"), std::string::npos) << run.out;
}

TEST(Runner, ABadSceneFileStopsTheGameWithAnErrorNamingTheFileAndField) {
    test::TempDir dir;
    // A folder of its own with just two scene files, where the only fault is a component type that
    // does not exist.
    const auto assets = dir.path() / "assets";
    std::filesystem::create_directories(assets / "scenes");
    std::ofstream(assets / "scenes" / "build.json")
        << R"({"scenes": [{"index": 0, "name": "Splash", "file": "broken.json"}]})";
    std::ofstream(assets / "scenes" / "broken.json")
        << R"({"name": "Splash", "objects": [{"name": "A", "components": [{"type": "NoSuchThing"}]}]})";
    // The five frames keep the run short should the broken scene ever be accepted.
    const ProcessRun run = runFireline(
        {"--headless", "--frames", "5", "--assets", assets, "--data-dir", dir.path() / "d"}, dir.path());
    EXPECT_EQ(run.exitCode, 2);
    EXPECT_NE(run.err.find("broken.json"), std::string::npos) << run.err;
    EXPECT_NE(run.err.find("NoSuchThing"), std::string::npos) << run.err;
}

TEST(Runner, AnOutputThatCannotBeWrittenIsRefusedBeforeTheRun) {
    test::TempDir dir;
    std::filesystem::create_directories(dir.path() / "folder");
    // On Linux /dev/full can be opened but every write to it fails, so opening the log is not
    // proof enough that it can be written. The other three are a path whose folder was never made,
    // a folder and a device.
    const struct {
        std::vector<std::string> output;
        const char* says;
    } cases[] = {
        {{"--log", "/dev/full"}, "cannot write the log file /dev/full"},
        {{"--record", (dir.path() / "missing" / "run.rep").string()},
         "the recording cannot be written: there is no folder"},
        {{"--record", (dir.path() / "folder").string()}, "folder is not a plain file"},
        {{"--record", "/dev/null"}, "/dev/null is not a plain file"},
    };
    for (const auto& c : cases) {
        // 600 frames would be played if the output were accepted, so a late refusal would leave
        // scene lines behind.
        std::vector<std::string> args{
            "--headless", "--scene", "1", "--frames", "600", "--data-dir", (dir.path() / "d").string()};
        args.insert(args.end(), c.output.begin(), c.output.end());
        const ProcessRun run = runFireline(args, dir.path());
        EXPECT_EQ(run.exitCode, 2) << c.output.back();
        EXPECT_NE(run.err.find(c.says), std::string::npos) << run.err;
        // Each scene announces itself with this word, so its absence shows that the refusal came
        // before the first scene.
        EXPECT_EQ(run.out.find("loaded"), std::string::npos) << "nothing is played: " << run.out;
    }
}

TEST(Runner, RefusesAnUnknownOptionWithUsage) {
    test::TempDir dir;
    // The option is misspelt on purpose; the error has to repeat it as typed and show the usage,
    // both on the error stream.
    const ProcessRun run = runFireline({"--scnee", "2"}, dir.path());
    EXPECT_NE(run.exitCode, 0);
    EXPECT_NE(run.err.find("unknown option --scnee"), std::string::npos) << run.err;
    EXPECT_NE(run.err.find("usage:"), std::string::npos) << run.err;
}

}  // namespace
}  // namespace fl
