#pragma once

#include <filesystem>
#include <map>
#include <optional>
#include <string>
#include <vector>

#include "app/BotRunResult.h"

namespace fl {

// The figures of one level at one skill over its seeds.
struct BalanceRow {
    LevelId level;
    float skill = 0.0f;
    int killTarget = 0;  // as the mission reported it; 0 when no run got that far
    int runs = 0;
    int wins = 0;
    double medianSeconds = 0.0;
    double minSeconds = 0.0;
    double maxSeconds = 0.0;
    double meanCoins = 0.0;
    double meanDamage = 0.0;
    double meanKills = 0.0;               // beside the kill target: how far into the level the runs got
    std::optional<double> shotsPerKill;   // none without a kill
    std::map<std::string, int> failures;  // cause -> runs

    double winRate() const { return runs > 0 ? static_cast<double>(wins) / runs : 0.0; }
    std::string failureText() const;  // "health ×3, Time ×1" or "-"
};

// Bot runs over levels, skills and seeds folded into a table per level and skill, with the levels that
// are out of balance named, and written as Markdown, CSV and an SVG chart.
class BalanceReport {
  public:
    // A level every skill wins faster than this is flagged as too easy.
    static constexpr double kTooQuickSeconds = 30.0;

    // The environments name the tables; without them an environment is shown by its number.
    explicit BalanceReport(std::vector<MissionEnvironment> environments = {});

    void add(const BotRunResult& run);
    const std::vector<BotRunResult>& runs() const { return runs_; }
    // Ordered by environment, level, then skill.
    std::vector<BalanceRow> rows() const;
    // Why a level is out of balance, or nullopt.
    std::optional<std::string> flag(LevelId level) const;
    // The environment table's name, or "Environment N" when it is not known.
    std::string environmentName(int environment) const;

    std::string markdown() const;
    std::string csv() const;
    std::string svg() const;
    // report.md, report.csv and report.svg in `dir` (made if missing); the error when one cannot be written.
    std::optional<std::string> write(const std::filesystem::path& dir) const;

  private:
    std::vector<MissionEnvironment> environments_;
    std::vector<BotRunResult> runs_;
};

}  // namespace fl
