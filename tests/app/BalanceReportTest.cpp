// The balance report: a bot run's output read back, runs folded per level and skill, and one real run.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "app/BalanceReport.h"
#include "app/BotRunResult.h"
#include "support/FirelineProcess.h"
#include "support/TestEngine.h"

namespace fl {
namespace {

TEST(BalanceReport, ReadsTheSummaryTheFailureEventAndTheDigestFromARunsOutput) {
    const std::string out =
        "Scene 2 \"GamePlay\" loaded\n"
        "Analytics event: Episode-1-level-3-Failed-health\n"
        "Bot run: outcome=lost seconds=41.50 coins=0 damage=130.5 shots=77 kills=2 cause=health\n"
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

    const auto won = parseBotRunOutput(
        "Bot run: outcome=won seconds=90.00 coins=350 damage=20.0 shots=30 kills=10 cause=-\n");
    ASSERT_TRUE(won.has_value());
    EXPECT_TRUE(won->won());
    EXPECT_EQ(won->cause, "");
    EXPECT_EQ(won->coins, 350);
    EXPECT_FALSE(parseBotRunOutput("fireline: bad scene\n").has_value());
}

BotRunResult run(int level, float skill, const char* outcome, double seconds, int shots, int kills,
                 const char* cause = "") {
    BotRunResult r;
    r.level = level;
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
    BalanceReport report;
    for (const BotRunResult& r : {
             // Level 0: the good skill wins two of three, the poor one none.
             run(0, 0.9f, "won", 60.0, 40, 10),
             run(0, 0.9f, "won", 80.0, 50, 10),
             run(0, 0.9f, "lost", 30.0, 30, 4, "health"),
             run(0, 0.1f, "lost", 20.0, 20, 1, "health"),
             run(0, 0.1f, "lost", 50.0, 0, 0, "Time"),
             // Level 1: nobody wins.
             run(1, 0.9f, "lost", 10.0, 5, 1, "health"),
             run(1, 0.1f, "undecided", 900.0, 0, 0, "undecided"),
             // Level 2: every skill wins at once.
             run(2, 0.9f, "won", 5.0, 3, 3),
             run(2, 0.1f, "won", 12.0, 9, 3),
         }) {
        report.add(r);
    }
    const std::vector<BalanceRow> rows = report.rows();
    ASSERT_EQ(rows.size(), 6u);
    // Ordered by level, then skill.
    const BalanceRow& poor = rows[0];
    const BalanceRow& good = rows[1];
    EXPECT_EQ(poor.level, 0);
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
    EXPECT_FALSE(rows[2].shotsPerKill.has_value());  // level 1 at 0.1: no kill, no ratio

    EXPECT_FALSE(report.flag(0).has_value());
    EXPECT_EQ(report.flag(1).value_or(""), "no skill wins it");
    EXPECT_NE(report.flag(2).value_or("").find("every skill wins it"), std::string::npos);
    EXPECT_FALSE(report.flag(7).has_value());  // not played

    const std::string md = report.markdown();
    EXPECT_NE(md.find("| 0.90 | 3 | 67% | 60.0 | 30.0–80.0 | 67 | 80 | 5.0 | health ×1 |"), std::string::npos)
        << md;
    EXPECT_NE(md.find("**Flagged: no skill wins it.**"), std::string::npos);
    const std::string csv = report.csv();
    EXPECT_NE(csv.find("0,0.90,3,2,0.667,60.00,30.00,80.00,66.7,80.0,5.00,health ×1,\n"), std::string::npos)
        << csv;
    EXPECT_NE(csv.find("\"Time ×1, health ×1\""), std::string::npos);
    EXPECT_NE(csv.find("1,0.10,1,0,0.000,900.00"), std::string::npos);
    const std::string svg = report.svg();
    EXPECT_EQ(svg.rfind("<svg", 0), 0u);
    EXPECT_NE(svg.find("L2 !"), std::string::npos);  // level 1 as the player counts it, flagged
}

TEST(BalanceReport, ARealRunOfOneLevelSkillAndSeedWritesTheThreeFiles) {
    test::TempDir dir;
    const auto out = dir.path() / "report";
    const test::ProcessRun run =
        test::runFireline({"balance", "--levels", "0", "--seeds", "1", "--skills", "0.9", "--jobs", "1",
                           "--limit", "15", "--out", out.string()},
                          dir.path());
    ASSERT_EQ(run.exitCode, 0) << run.err;
    EXPECT_NE(run.err.find("1/1 runs"), std::string::npos) << run.err;
    const std::string md = test::readFile(out / "report.md");
    EXPECT_NE(md.find("## Level 1 (index 0)"), std::string::npos) << md;
    EXPECT_NE(md.find("| 0.90 | 1 |"), std::string::npos) << md;
    const std::string csv = test::readFile(out / "report.csv");
    EXPECT_NE(csv.find("\n0,0.90,1,"), std::string::npos) << csv;
    // The run was played and read back, not lost as a broken child.
    EXPECT_EQ(csv.find("exit "), std::string::npos) << csv;
    EXPECT_EQ(csv.find("no result"), std::string::npos) << csv;
    EXPECT_EQ(test::readFile(out / "report.svg").rfind("<svg", 0), 0u);
}

TEST(BalanceReport, RefusesBadOptions) {
    test::TempDir dir;
    for (const std::vector<std::string>& args : std::vector<std::vector<std::string>>{
             {"balance", "--levels", "5-2"},
             {"balance", "--skills", "0.3,1.5"},
             {"balance", "--seeds", "0"},
             {"balance", "--jobs"},
             {"balance", "--frobnicate"},
         }) {
        const test::ProcessRun run = test::runFireline(args, dir.path());
        EXPECT_EQ(run.exitCode, 2) << args[1];
        EXPECT_NE(run.err.find("usage: fireline balance"), std::string::npos) << run.err;
    }
}

}  // namespace
}  // namespace fl
