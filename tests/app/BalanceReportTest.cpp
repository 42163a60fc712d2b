// The balance report: a bot run's output read back, runs folded per environment, level and skill, the
// levels that exist read from the scenes, and real runs.
#include <gtest/gtest.h>

#include <fstream>
#include <string>
#include <vector>

#include "app/BalanceCommand.h"
#include "app/BalanceLevels.h"
#include "app/BalanceReport.h"
#include "app/BotRunResult.h"
#include "platform/scene/Fields.h"
#include "support/FirelineProcess.h"
#include "support/TestEngine.h"

namespace fl {
namespace {

TEST(BalanceReport, ReadsTheSummaryTheFailureEventAndTheDigestFromARunsOutput) {
    const std::string out =
        "Scene 2 \"GamePlay\" loaded\n"
        "Analytics event: Episode-1-level-3-Failed-health\n"
        "Bot run: outcome=lost seconds=41.50 coins=0 damage=130.5 shots=77 kills=2 environment=1 level=3 "
        "target=8 cause=health\n"
        "State digest: 0123456789abcdef (9 characters)\n";
    const auto r = parseBotRunOutput(out);
    ASSERT_TRUE(r.has_value());
    EXPECT_EQ(r->outcome, "lost");
    EXPECT_DOUBLE_EQ(r->seconds, 41.5);
    EXPECT_EQ(r->coins, 0);
    EXPECT_DOUBLE_EQ(r->damage, 130.5);
    EXPECT_EQ(r->shots, 77);
    EXPECT_EQ(r->kills, 2);
    EXPECT_EQ(r->cause, "health");
    EXPECT_EQ(r->digest, "0123456789abcdef");
    EXPECT_EQ(r->played, (LevelId{1, 3}));
    EXPECT_EQ(r->killTarget, 8);

    const auto won = parseBotRunOutput(
        "Bot run: outcome=won seconds=90.00 coins=350 damage=20.0 shots=30 kills=10 cause=-\n");
    ASSERT_TRUE(won.has_value());
    EXPECT_TRUE(won->won());
    EXPECT_EQ(won->cause, "");
    EXPECT_EQ(won->coins, 350);
    EXPECT_FALSE(won->played.has_value());  // no mission named in the line
    // A run whose mission never started says so with environment -1.
    const auto none = parseBotRunOutput(
        "Bot run: outcome=undecided seconds=5.00 coins=0 damage=0.0 shots=0 kills=0 environment=-1 level=-1 "
        "target=0 cause=-\n");
    ASSERT_TRUE(none.has_value());
    EXPECT_FALSE(none->played.has_value());
    EXPECT_FALSE(parseBotRunOutput("fireline: bad scene\n").has_value());
}

BotRunResult run(LevelId level, float skill, const char* outcome, double seconds, int shots, int kills,
                 const char* cause = "") {
    BotRunResult r;
    r.level = level;
    r.played = level;
    r.killTarget = 5 + level.level;
    r.skill = skill;
    r.outcome = outcome;
    r.seconds = seconds;
    r.coins = std::string(outcome) == "won" ? 100 : 0;
    r.damage = 10.0 * kills;
    r.shots = shots;
    r.kills = kills;
    r.cause = cause;
    return r;
}

TEST(BalanceReport, FoldsRunsPerLevelAndSkillAndFlagsTheLevelsOutOfBalance) {
    BalanceReport report({{0, 2, "Desert Outpost", {5, 6, 7}}, {1, 4, "Harbour, District", {5, 6}}});
    for (const BotRunResult& r : {
             // The desert's first level: the good skill wins two of three, the poor one none.
             run({0, 0}, 0.9f, "won", 60.0, 40, 10),
             run({0, 0}, 0.9f, "won", 80.0, 50, 10),
             run({0, 0}, 0.9f, "lost", 30.0, 30, 4, "health"),
             run({0, 0}, 0.1f, "lost", 20.0, 20, 1, "health"),
             run({0, 0}, 0.1f, "lost", 50.0, 0, 0, "Time"),
             // Its second: nobody wins.
             run({0, 1}, 0.9f, "lost", 10.0, 5, 1, "health"),
             run({0, 1}, 0.1f, "undecided", 900.0, 0, 0, "undecided"),
             // The harbour's second: every skill wins at once; its first level, as the desert's, is fair.
             run({1, 1}, 0.9f, "won", 5.0, 3, 3),
             run({1, 1}, 0.1f, "won", 12.0, 9, 3),
             run({1, 0}, 0.9f, "won", 50.0, 9, 3),
         }) {
        report.add(r);
    }
    const std::vector<BalanceRow> rows = report.rows();
    ASSERT_EQ(rows.size(), 7u);
    // Ordered by environment, level, then skill.
    const BalanceRow& poor = rows[0];
    const BalanceRow& good = rows[1];
    EXPECT_EQ(poor.level, (LevelId{0, 0}));
    EXPECT_FLOAT_EQ(poor.skill, 0.1f);
    EXPECT_EQ(good.runs, 3);
    EXPECT_EQ(good.wins, 2);
    EXPECT_NEAR(good.winRate(), 2.0 / 3.0, 1e-9);
    EXPECT_DOUBLE_EQ(good.medianSeconds, 60.0);
    EXPECT_DOUBLE_EQ(good.minSeconds, 30.0);
    EXPECT_DOUBLE_EQ(good.maxSeconds, 80.0);
    EXPECT_NEAR(good.meanCoins, 200.0 / 3.0, 1e-9);
    ASSERT_TRUE(good.shotsPerKill.has_value());
    EXPECT_DOUBLE_EQ(*good.shotsPerKill, 120.0 / 24.0);
    EXPECT_EQ(good.failureText(), "health ×1");
    EXPECT_DOUBLE_EQ(poor.medianSeconds, 35.0);  // an even count takes the middle two
    EXPECT_EQ(poor.failureText(), "Time ×1, health ×1");
    EXPECT_DOUBLE_EQ(*poor.shotsPerKill, 20.0);
    EXPECT_FALSE(rows[2].shotsPerKill.has_value());  // the second level at 0.1: no kill, no ratio
    EXPECT_EQ(rows[4].level, (LevelId{1, 0}));       // the harbour after every desert level
    EXPECT_EQ(rows[5].killTarget, 6);

    EXPECT_FALSE(report.flag({0, 0}).has_value());
    EXPECT_EQ(report.flag({0, 1}).value_or(""), "no skill wins it");
    EXPECT_NE(report.flag({1, 1}).value_or("").find("every skill wins it"), std::string::npos);
    EXPECT_FALSE(report.flag({1, 0}).has_value());  // the same level number elsewhere is its own row
    EXPECT_FALSE(report.flag({0, 7}).has_value());  // not played

    const std::string md = report.markdown();
    EXPECT_NE(md.find("## Desert Outpost (environment 0), level 1 (index 0)\n\nKill target: 5 enemies."),
              std::string::npos)
        << md;
    EXPECT_NE(md.find("| 0.90 | 3 | 67% | 60.0 | 30.0–80.0 | 67 | 80 | 8.0 | 5.0 | health ×1 |"),
              std::string::npos)
        << md;
    EXPECT_NE(md.find("## Harbour, District (environment 1), level 2 (index 1)\n\nKill target: 6 enemies.\n\n"
                      "**Flagged: every skill wins it"),
              std::string::npos)
        << md;
    // The overview: one line per level with its win rate at each skill.
    EXPECT_NE(md.find("| Desert Outpost (0) | 2 | 6 | 0% / 0% | no skill wins it |"), std::string::npos)
        << md;
    const std::string csv = report.csv();
    EXPECT_NE(
        csv.find("\n0,Desert Outpost,0,5,0.90,3,2,0.667,60.00,30.00,80.00,66.7,80.0,8.00,5.00,health ×1,\n"),
        std::string::npos)
        << csv;
    EXPECT_NE(csv.find("\"Time ×1, health ×1\""), std::string::npos);
    EXPECT_NE(csv.find("\n0,Desert Outpost,1,6,0.10,1,0,0.000,900.00"), std::string::npos);
    EXPECT_NE(csv.find("\n1,\"Harbour, District\",1,6,0.90,1,1,"), std::string::npos) << csv;
    const std::string svg = report.svg();
    EXPECT_EQ(svg.rfind("<svg", 0), 0u);
    EXPECT_NE(svg.find("L2 !"), std::string::npos);  // the second level as the player counts it, flagged
    EXPECT_NE(svg.find(">Harbour, District</text>"), std::string::npos);
    // Without the scenes' names an environment is shown by its number.
    EXPECT_EQ(BalanceReport().environmentName(3), "Environment 3");
}

TEST(BalanceLevels, TheEnvironmentsAreTheMenusScenesWithTheirOwnLevels) {
    const auto found = missionEnvironments(FIRELINE_ASSETS_DIR);
    ASSERT_TRUE(std::holds_alternative<std::vector<MissionEnvironment>>(found))
        << std::get<std::string>(found);
    const auto& envs = std::get<std::vector<MissionEnvironment>>(found);
    ASSERT_EQ(envs.size(), 5u);
    // The menu's choice, not the build list's order: the second environment is the harbour.
    const std::vector<std::pair<int, std::string>> expected{{2, "Desert Outpost"},
                                                            {4, "Harbour District"},
                                                            {3, "Mountain Pass"},
                                                            {5, "Frozen Base"},
                                                            {6, "Training Ground"}};
    for (std::size_t e = 0; e < envs.size(); ++e) {
        EXPECT_EQ(envs[e].environment, static_cast<int>(e));
        EXPECT_EQ(envs[e].scene, expected[e].first) << e;
        EXPECT_EQ(envs[e].name, expected[e].second) << e;
        EXPECT_EQ(envs[e].singleList, e == 4) << e;
        EXPECT_EQ(envs[e].killTargets.size(), e == 4 ? 3u : 10u) << e;
    }
    // The training ground's levels: its enemies to kill, and every soldier of the wave level's waves.
    EXPECT_EQ(envs[4].killTargets, (std::vector<int>{3, 4, 18}));

    // Scene data that cannot be read is named, not a crash.
    test::TempDir dir;
    std::filesystem::create_directories(dir.path() / "scenes");
    std::ofstream(dir.path() / "scenes" / "build.json")
        << R"({"scenes": [{"index": 2, "name": "GamePlay", "file": "gameplay.json"}]})";
    std::ofstream(dir.path() / "scenes" / "gameplay.json") << R"({"name": "GamePlay", "objects": [)";
    const auto broken = missionEnvironments(dir.path());
    ASSERT_TRUE(std::holds_alternative<std::string>(broken));
    EXPECT_NE(std::get<std::string>(broken).find("gameplay.json"), std::string::npos)
        << std::get<std::string>(broken);
    std::ofstream(dir.path() / "scenes" / "gameplay.json", std::ios::trunc)
        << R"({"name": "GamePlay", "objects": [{"name": "Empty"}]})";
    const auto empty = missionEnvironments(dir.path());
    ASSERT_TRUE(std::holds_alternative<std::string>(empty));
    EXPECT_NE(std::get<std::string>(empty).find("no mission wave manager"), std::string::npos);
}

TEST(BalanceLevels, TheCommandLineChoosesEnvironmentsAndLevels) {
    // Two environments: three levels and two.
    const std::vector<MissionEnvironment> known{{0, 2, "A", {5, 6, 7}}, {1, 4, "B", {5, 6}}};
    struct Case {
        std::vector<std::string> args;  // --environments and --levels values
        std::vector<LevelId> levels;    // what is played
        std::string fault;              // or why not
    };
    const std::vector<Case> cases{
        {{}, {{0, 0}, {0, 1}, {0, 2}, {1, 0}, {1, 1}}, ""},
        {{"--environments", "1"}, {{1, 0}, {1, 1}}, ""},
        {{"--levels", "1"}, {{0, 1}, {1, 1}}, ""},
        {{"--environments", "0", "--levels", "1-2"}, {{0, 1}, {0, 2}}, ""},
        {{"--levels", "1:1,0:0-1"}, {{0, 0}, {0, 1}, {1, 1}}, ""},
        {{"--environments", "1", "--levels", "0:2"}, {{0, 2}, {1, 0}, {1, 1}}, ""},
        {{"--levels", "0,0:0,1:0"}, {{0, 0}, {1, 0}}, ""},  // each level once
        {{"--environments", "2"}, {}, "there is no environment 2 (environments 0-1)"},
        {{"--levels", "2"}, {}, "environment 1 has no level 2 (levels 0-1)"},
        {{"--levels", "3:0"}, {}, "there is no environment 3"},
    };
    for (const Case& c : cases) {
        std::vector<std::string> args = c.args;
        const auto parsed = parseBalanceCommandLine(args);
        ASSERT_TRUE(std::holds_alternative<BalanceOptions>(parsed)) << testing::PrintToString(args);
        const auto resolved = resolveLevels(std::get<BalanceOptions>(parsed).levels, known);
        if (c.fault.empty()) {
            ASSERT_TRUE(std::holds_alternative<std::vector<LevelId>>(resolved))
                << testing::PrintToString(args) << ": " << std::get<std::string>(resolved);
            const auto& got = std::get<std::vector<LevelId>>(resolved);
            EXPECT_EQ(got.size(), c.levels.size()) << testing::PrintToString(args);
            EXPECT_TRUE(got == c.levels) << testing::PrintToString(args);
        } else {
            ASSERT_TRUE(std::holds_alternative<std::string>(resolved)) << testing::PrintToString(args);
            EXPECT_NE(std::get<std::string>(resolved).find(c.fault), std::string::npos)
                << std::get<std::string>(resolved);
        }
    }
}

// Two levels of two environments in one report: each row holds what its mission played, so the levels
// differ where a level differs (its kill target) and the environments where they differ (the map).
TEST(BalanceReport, ARealRunOfTwoEnvironmentsWritesARowForEachLevelPlayed) {
    test::TempDir dir;
    const auto out = dir.path() / "report";
    const test::ProcessRun run =
        test::runFireline({"balance", "--levels", "0:0,1:9", "--seeds", "1", "--skills", "0.9", "--jobs", "2",
                           "--limit", "8", "--out", out.string()},
                          dir.path());
    ASSERT_EQ(run.exitCode, 0) << run.err;
    EXPECT_NE(run.err.find("2/2 runs"), std::string::npos) << run.err;
    const std::string md = test::readFile(out / "report.md");
    EXPECT_NE(md.find("## Desert Outpost (environment 0), level 1 (index 0)\n\nKill target: 5 enemies."),
              std::string::npos)
        << md;
    EXPECT_NE(md.find("## Harbour District (environment 1), level 10 (index 9)\n\nKill target: 15 enemies."),
              std::string::npos)
        << md;
    const std::string csv = test::readFile(out / "report.csv");
    EXPECT_NE(csv.find("\n0,Desert Outpost,0,5,0.90,1,"), std::string::npos) << csv;
    EXPECT_NE(csv.find("\n1,Harbour District,9,15,0.90,1,"), std::string::npos) << csv;
    // Both were played and read back, each the level it was asked for, not lost as a broken child.
    EXPECT_EQ(csv.find("exit "), std::string::npos) << csv;
    EXPECT_EQ(csv.find("played "), std::string::npos) << csv;
    EXPECT_EQ(csv.find("no result"), std::string::npos) << csv;
    const std::string svg = test::readFile(out / "report.svg");
    EXPECT_EQ(svg.rfind("<svg", 0), 0u);
    EXPECT_NE(svg.find(">Harbour District</text>"), std::string::npos);
}

// A mission that plays another level than the one written into its store (here the scene's test switch
// fixes the level) has its run refused rather than counted under the level asked for.
TEST(BalanceReport, ARunThatPlayedAnotherLevelIsNotCountedAsTheLevelAskedFor) {
    test::TempDir dir;
    const auto assets = dir.path() / "assets";
    std::filesystem::copy(FIRELINE_ASSETS_DIR, assets, std::filesystem::copy_options::recursive);
    const auto scene = assets / "scenes" / "gameplay.json";
    Json doc = Json::parse(test::readFile(scene));
    int fixed = 0;
    for (Json& object : doc["objects"]) {
        if (!object.contains("components")) {
            continue;
        }
        for (Json& component : object["components"]) {
            if (component["type"] == "MyNPCWaveManager") {
                component["_testlvl"] = true;
                component["_levlno"] = 3;
                ++fixed;
            }
        }
    }
    ASSERT_EQ(fixed, 1);
    std::ofstream(scene, std::ios::trunc) << doc.dump();
    const auto out = dir.path() / "report";
    const test::ProcessRun run =
        test::runFireline({"balance", "--assets", assets.string(), "--levels", "0:0", "--seeds", "1",
                           "--skills", "0.5", "--jobs", "1", "--limit", "4", "--out", out.string()},
                          dir.path());
    ASSERT_EQ(run.exitCode, 0) << run.err;
    const std::string csv = test::readFile(out / "report.csv");
    EXPECT_NE(csv.find("\n0,Desert Outpost,0,,0.50,1,0,0.000,"), std::string::npos) << csv;
    EXPECT_NE(csv.find("played 0:3, not 0:0 ×1"), std::string::npos) << csv;
}

TEST(BalanceReport, RefusesBadOptions) {
    test::TempDir dir;
    std::ofstream(dir.path() / "file") << "a file, not a folder";
    struct Case {
        std::vector<std::string> args;
        std::string says;
    };
    for (const Case& c : std::vector<Case>{
             {{"balance", "--levels", "5-2"}, "usage: fireline balance"},
             {{"balance", "--levels", "2:"}, "usage: fireline balance"},
             {{"balance", "--levels", "1:4-3"}, "usage: fireline balance"},
             {{"balance", "--levels", "0,"}, "usage: fireline balance"},
             {{"balance", "--environments", "a"}, "usage: fireline balance"},
             {{"balance", "--environments", ""}, "usage: fireline balance"},
             {{"balance", "--skills", "0.3,1.5"}, "usage: fireline balance"},
             {{"balance", "--seeds", "0"}, "usage: fireline balance"},
             {{"balance", "--jobs"}, "usage: fireline balance"},
             {{"balance", "--frobnicate"}, "usage: fireline balance"},
             {{"balance", "--skills", "0.5,"}, "bad value for --skills: 0.5,"},
             {{"balance", "--skills", ",0.5"}, "bad value for --skills"},
             {{"balance", "--skills", "0x1"}, "bad value for --skills"},
             {{"balance", "--skills", "0.5, 0.7"}, "bad value for --skills"},
             {{"balance", "--limit", " 60"}, "bad value for --limit"},
             {{"balance", "--limit", "0x3c"}, "bad value for --limit"},
             // An output folder that cannot be made is refused before any run.
             {{"balance", "--levels", "0:0", "--seeds", "1", "--out", (dir.path() / "file" / "out").string()},
              "the report cannot be written: cannot make the folder"},
             // Well formed, but no such level or environment in the game's scenes.
             {{"balance", "--environments", "5"}, "there is no environment 5 (environments 0-4)"},
             {{"balance", "--levels", "2:10"}, "environment 2 has no level 10 (levels 0-9)"},
             {{"balance", "--levels", "4:3"}, "environment 4 has no level 3 (levels 0-2)"},
         }) {
        const test::ProcessRun run = test::runFireline(c.args, dir.path());
        EXPECT_EQ(run.exitCode, 2) << testing::PrintToString(c.args);
        EXPECT_NE(run.err.find(c.says), std::string::npos) << run.err;
    }
}

}  // namespace
}  // namespace fl
