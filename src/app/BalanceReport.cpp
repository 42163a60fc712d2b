/*
 * Collects bot runs, folds them into one row per level and skill, and renders those rows as
 * Markdown, CSV and SVG. The raw runs are the only growing state: rows() regroups them on each
 * call, and flag() and the three renderers all start from it, so their figures agree and a run
 * added later shows up in the next rendering. The order of rows() matters, because the Markdown
 * sections depend on a level's rows being adjacent. write() renders everything and saves the three
 * files into one folder.
 */
#include "app/BalanceReport.h"

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <fstream>
#include <set>

namespace fl {

namespace {

// The pattern must take exactly one double. Output beyond 63 characters is cut off by snprintf.
std::string format(const char* pattern, double value) {
    char text[64];
    std::snprintf(text, sizeof text, pattern, value);
    return text;
}

// Takes a copy, so sorting does not disturb the caller's list. An even count averages the middle
// two: 10, 20, 30, 40 gives 25. An empty list gives 0.
double median(std::vector<double> values) {
    if (values.empty()) {
        return 0.0;
    }
    std::sort(values.begin(), values.end());
    const std::size_t n = values.size();
    return n % 2 == 1 ? values[n / 2] : (values[n / 2 - 1] + values[n / 2]) / 2.0;
}

// Skills of a row are compared as the command line gave them, to two decimals.
long skillKey(float skill) {
    // A whole number makes a dependable map key where float equality would not: 0.3f is slightly
    // more than 0.3, but times 100 it rounds to 30. Skills of 0.301 and 0.304 share that key and
    // so share a row.
    return std::lround(static_cast<double>(skill) * 100.0);
}

BalanceRow fold(LevelId level, float skill, const std::vector<const BotRunResult*>& runs) {
    BalanceRow row;
    row.level = level;
    row.skill = skill;
    row.runs = static_cast<int>(runs.size());
    std::vector<double> seconds;
    int shots = 0;
    int kills = 0;
    for (const BotRunResult* r : runs) {
        row.wins += r->won() ? 1 : 0;
        seconds.push_back(r->seconds);
        // The mean fields hold plain sums during this loop and become means only after the
        // division below.
        row.meanCoins += r->coins;
        row.meanDamage += r->damage;
        shots += r->shots;
        kills += r->kills;
        row.killTarget = std::max(row.killTarget, r->killTarget);
        // A lost run is counted under its cause, or under its outcome when it names no cause, so
        // the counts add up to runs minus wins.
        if (!r->won()) {
            ++row.failures[r->cause.empty() ? r->outcome : r->cause];
        }
    }
    if (!runs.empty()) {
        row.meanCoins /= row.runs;
        row.meanDamage /= row.runs;
        // Kills are summed as int, so without the cast 7 kills in 2 runs would give 3 instead of
        // 3.5.
        row.meanKills = static_cast<double>(kills) / row.runs;
        row.medianSeconds = median(seconds);
        row.minSeconds = *std::min_element(seconds.begin(), seconds.end());
        row.maxSeconds = *std::max_element(seconds.begin(), seconds.end());
    }
    // Pooled over the runs, not a mean of their ratios: 100 shots for 10 kills plus 50 shots for
    // none gives 15. Without a kill no ratio is set, and the tables show "-" or an empty field.
    if (kills > 0) {
        row.shotsPerKill = static_cast<double>(shots) / kills;
    }
    return row;
}

// A field with a comma, quote or newline is wrapped in quotes and its inner quotes are doubled.
// Failure lists need this as soon as they hold two causes, since those are joined by a comma.
std::string csvField(const std::string& text) {
    if (text.find_first_of(",\"\n") == std::string::npos) {
        return text;
    }
    std::string quoted = "\"";
    for (const char c : text) {
        quoted += c == '"' ? std::string("\"\"") : std::string(1, c);
    }
    return quoted + "\"";
}

// Escapes what would break element text. Quotes pass through unchanged, so the result is not meant
// for attribute values.
std::string xmlText(const std::string& text) {
    std::string out;
    for (const char c : text) {
        out += c == '<' ? "&lt;" : c == '>' ? "&gt;" : c == '&' ? "&amp;" : std::string(1, c);
    }
    return out;
}

}  // namespace

// Gives a list such as "a ×2, b ×1". The "-" for no failures suits the Markdown table; csv()
// compares against that exact text to leave its field empty.
std::string BalanceRow::failureText() const {
    std::string text;
    for (const auto& [cause, count] : failures) {
        text += (text.empty() ? "" : ", ") + cause + " ×" + std::to_string(count);
    }
    return text.empty() ? "-" : text;
}

namespace {

// "level 3 (index 2)": the player counts levels from 1.
std::string levelText(int level) {
    return "level " + std::to_string(level + 1) + " (index " + std::to_string(level) + ")";
}

}  // namespace

BalanceReport::BalanceReport(std::vector<MissionEnvironment> environments)
    : environments_(std::move(environments)) {}

// Searches by number, not by position. An environment that is unknown or has a blank name becomes,
// for example, "Environment 4".
std::string BalanceReport::environmentName(int environment) const {
    for (const MissionEnvironment& e : environments_) {
        if (e.environment == environment && !e.name.empty()) {
            return e.name;
        }
    }
    return "Environment " + std::to_string(environment);
}

void BalanceReport::add(const BotRunResult& run) {
    runs_.push_back(run);
}

std::vector<BalanceRow> BalanceReport::rows() const {
    // The map's order is the order of the rows: environment, then level, then rising skill. The
    // pointers lead into runs_, so they must not outlive this call, as a later add() may move the
    // runs.
    std::map<std::pair<LevelId, long>, std::vector<const BotRunResult*>> groups;
    for (const BotRunResult& r : runs_) {
        groups[{r.level, skillKey(r.skill)}].push_back(&r);
    }
    std::vector<BalanceRow> rows;
    for (const auto& [key, runs] : groups) {
        // A group exists only because a run was put into it, so front() is valid. Its skill stands
        // for the whole row, even if others differ beyond the second decimal.
        rows.push_back(fold(key.first, runs.front()->skill, runs));
    }
    return rows;
}

// Judges a level over all its skills together, either as never won or as won too quickly
// throughout. It rebuilds the rows on each call.
std::optional<std::string> BalanceReport::flag(LevelId level) const {
    bool any = false;
    bool anyWin = false;
    bool allQuick = true;
    for (const BalanceRow& row : rows()) {
        if (row.level != level) {
            continue;
        }
        any = true;
        anyWin = anyWin || row.wins > 0;
        // The slowest run decides, and a single loss at any skill clears the flag. A slowest run
        // of exactly kTooQuickSeconds is not quick.
        allQuick = allQuick && row.wins == row.runs && row.maxSeconds < kTooQuickSeconds;
    }
    // Without this, a level that was not played would be reported as one no skill wins.
    if (!any) {
        return std::nullopt;
    }
    if (!anyWin) {
        return "no skill wins it";
    }
    if (allQuick) {
        return "every skill wins it in under " + format("%.0f", kTooQuickSeconds) + " s";
    }
    return std::nullopt;
}

// Writes a summary table with one line per level, then a section per level with one line per
// skill.
std::string BalanceReport::markdown() const {
    const std::vector<BalanceRow> all = rows();
    // The sorted sets fix the summary's layout: the skills in the heading and the rates in each
    // line are walked in the same order, so the nth rate belongs to the nth skill.
    std::set<long> skills;
    std::set<LevelId> levels;
    for (const BalanceRow& row : all) {
        skills.insert(skillKey(row.skill));
        levels.insert(row.level);
    }
    std::string skillHeads;
    for (const long skill : skills) {
        skillHeads += (skillHeads.empty() ? "" : " / ") + format("%.2f", skill / 100.0);
    }
    std::string md = "# Balance report\n\n" + std::to_string(runs_.size()) + " bot runs over " +
                     std::to_string(levels.size()) +
                     " levels. Time is from the mission's start to its outcome (or to the run's limit).\n\n"
                     "| environment | level | kill target | win rate at skill " +
                     skillHeads + " | flag |\n|---|---|---|---|---|\n";
    for (const LevelId level : levels) {
        std::string rates;
        int target = 0;
        for (const long skill : skills) {
            const auto row = std::find_if(all.begin(), all.end(), [&](const BalanceRow& r) {
                return r.level == level && skillKey(r.skill) == skill;
            });
            // Not every level need have runs at every skill. The gap is printed as "-" to keep the
            // later rates in place, as in "100% / - / 40%".
            const bool played = row != all.end();
            rates += (rates.empty() ? "" : " / ") +
                     (played ? format("%.0f%%", 100.0 * row->winRate()) : std::string("-"));
            // The skills of a level can report different targets, and the largest is shown. Zero
            // stands for none known and prints as "-".
            target = played ? std::max(target, row->killTarget) : target;
        }
        md += "| " + environmentName(level.environment) + " (" + std::to_string(level.environment) + ") | " +
              std::to_string(level.level + 1) + " | " + (target > 0 ? std::to_string(target) : "-") + " | " +
              rates + " | " + flag(level).value_or("-") + " |\n";
    }
    // Empty until the first row, and an empty optional differs from any level, so the first row
    // always opens a section. Later rows open one only when the level changes, which relies on the
    // order of rows().
    std::optional<LevelId> shown;
    for (const BalanceRow& row : all) {
        if (row.level != shown) {
            shown = row.level;
            md += "\n## " + environmentName(row.level.environment) + " (environment " +
                  std::to_string(row.level.environment) + "), " + levelText(row.level.level) + "\n\n";
            if (row.killTarget > 0) {
                md += "Kill target: " + std::to_string(row.killTarget) + " enemies.\n\n";
            }
            if (const auto why = flag(row.level)) {
                md += "**Flagged: " + *why + ".**\n\n";
            }
            md +=
                "| skill | runs | win rate | median time (s) | time range (s) | coins | damage taken | kills "
                "| "
                "shots per kill | failures |\n|---|---|---|---|---|---|---|---|---|---|\n";
        }
        // The ten cells must stay in the order of the table head above.
        md += "| " + format("%.2f", row.skill) + " | " + std::to_string(row.runs) + " | " +
              format("%.0f%%", 100.0 * row.winRate()) + " | " + format("%.1f", row.medianSeconds) + " | " +
              format("%.1f", row.minSeconds) + "–" + format("%.1f", row.maxSeconds) + " | " +
              format("%.0f", row.meanCoins) + " | " + format("%.0f", row.meanDamage) + " | " +
              format("%.1f", row.meanKills) + " | " +
              (row.shotsPerKill ? format("%.1f", *row.shotsPerKill) : std::string("-")) + " | " +
              row.failureText() + " |\n";
    }
    return md;
}

// Meant for further processing: values that are not known are empty rather than "-", the win rate
// is a fraction, and the level is the index from 0, whereas the Markdown summary counts from 1.
// The fields must stay in the order of the heading line.
std::string BalanceReport::csv() const {
    std::string out =
        "environment,environment_name,level,kill_target,skill,runs,wins,win_rate,median_seconds,min_seconds,"
        "max_seconds,mean_coins,mean_damage,mean_kills,shots_per_kill,failures,flag\n";
    for (const BalanceRow& row : rows()) {
        const std::string failures = row.failureText() == "-" ? "" : row.failureText();
        out += std::to_string(row.level.environment) + "," +
               csvField(environmentName(row.level.environment)) + "," + std::to_string(row.level.level) +
               "," + (row.killTarget > 0 ? std::to_string(row.killTarget) : std::string()) + "," +
               format("%.2f", row.skill) + "," + std::to_string(row.runs) + "," + std::to_string(row.wins) +
               "," + format("%.3f", row.winRate()) + "," + format("%.2f", row.medianSeconds) + "," +
               format("%.2f", row.minSeconds) + "," + format("%.2f", row.maxSeconds) + "," +
               format("%.1f", row.meanCoins) + "," + format("%.1f", row.meanDamage) + "," +
               format("%.2f", row.meanKills) + "," +
               (row.shotsPerKill ? format("%.2f", *row.shotsPerKill) : std::string()) + "," +
               csvField(failures) + "," + csvField(flag(row.level).value_or("")) + "\n";
    }
    return out;
}

// Bars of the win rate per skill, grouped by level and the levels by environment, on the left scale; the
// median time as a dot on the right.
std::string BalanceReport::svg() const {
    // Each level gets a slot this wide: 48 for its bars and a margin of 6 on both sides.
    constexpr double kLevelWidth = 60.0;
    const std::vector<BalanceRow> all = rows();
    std::set<LevelId> levels;
    std::set<long> skills;
    // Top of the time scale. Starting at 1 keeps the division by it below valid when there are no
    // rows or all times are zero. It follows the slowest run, so the median dots stay inside the
    // plot.
    double longest = 1.0;
    for (const BalanceRow& row : all) {
        levels.insert(row.level);
        skills.insert(skillKey(row.skill));
        longest = std::max(longest, row.maxSeconds);
    }
    // At least one slot, so a report without runs still has a plot area.
    const double plotW = kLevelWidth * std::max<std::size_t>(levels.size(), 1);
    const double left = 60.0, top = 30.0, plotH = 200.0;
    // The extra width holds the time labels on the right, the extra height the level names,
    // environment names and legend below.
    const double width = left + plotW + 70.0, height = top + plotH + 76.0;
    // Three skills get 16 each, drawn 15 wide to leave a gap between bars.
    const double bar = 48.0 / std::max<std::size_t>(skills.size(), 1);
    std::string s = "<svg xmlns=\"http://www.w3.org/2000/svg\" width=\"" + format("%.0f", width) +
                    "\" height=\"" + format("%.0f", height) +
                    "\" font-family=\"sans-serif\" font-size=\"11\">\n";
    s += "<text x=\"" + format("%.0f", left) +
         "\" y=\"18\">Win rate (bars, left) and median time (dots, right) "
         "by environment and level</text>\n";
    s += "<line x1=\"" + format("%.0f", left) + "\" y1=\"" + format("%.0f", top + plotH) + "\" x2=\"" +
         format("%.0f", left + plotW) + "\" y2=\"" + format("%.0f", top + plotH) + "\" stroke=\"black\"/>\n";
    // SVG's y grows downwards, so the share is subtracted from 1: 0% lies at 230, 50% at 130 and
    // 100% at 30. The same three heights carry the time labels, which for a longest run of 300 s
    // read 0, 150 and 300.
    for (int pct = 0; pct <= 100; pct += 50) {
        const double y = top + plotH * (1.0 - pct / 100.0);
        s += "<text x=\"" + format("%.0f", left - 35) + "\" y=\"" + format("%.0f", y + 4) + "\">" +
             std::to_string(pct) + "%</text>\n";
        s += "<text x=\"" + format("%.0f", left + plotW + 6) + "\" y=\"" + format("%.0f", y + 4) + "\">" +
             format("%.0f", longest * pct / 100.0) + " s</text>\n";
    }
    // From the sixth skill on the colours repeat. The bars and the legend pick by the same index,
    // so both repeat alike.
    static const char* const kColours[] = {"#d95f02", "#7570b3", "#1b9e77", "#e7298a", "#66a61e"};
    int li = 0;
    std::optional<int> environment;
    for (const LevelId level : levels) {
        const double x0 = left + kLevelWidth * li + 6.0;
        // The levels are sorted by environment, so a change of number means a new group, and the
        // empty start value makes the first level open one.
        if (level.environment != environment) {
            // Each environment's levels under its name, apart from the previous environment's.
            environment = level.environment;
            const double edge = left + kLevelWidth * li;
            s += "<line x1=\"" + format("%.0f", edge) + "\" y1=\"" + format("%.0f", top) + "\" x2=\"" +
                 format("%.0f", edge) + "\" y2=\"" + format("%.0f", top + plotH + 36) +
                 "\" stroke=\"#999\"/>\n";
            s += "<text x=\"" + format("%.0f", edge + 4) + "\" y=\"" + format("%.0f", top + plotH + 32) +
                 "\">" + xmlText(environmentName(level.environment)) + "</text>\n";
        }
        s += "<text x=\"" + format("%.0f", x0 + 14) + "\" y=\"" + format("%.0f", top + plotH + 16) + "\">L" +
             std::to_string(level.level + 1) + (flag(level) ? " !" : "") + "</text>\n";
        int si = 0;
        for (const long skill : skills) {
            const auto row = std::find_if(all.begin(), all.end(), [&](const BalanceRow& r) {
                return r.level == level && skillKey(r.skill) == skill;
            });
            // A skill without runs here leaves its place blank. The index still advances after
            // this block, so the other bars keep their position and the colour given in the
            // legend.
            if (row != all.end()) {
                const std::string colour = kColours[si % 5];
                // A win rate of 0.6 gives a height of 120, and as a rect is placed by its top
                // edge, it starts at y 110 to stand on the axis at 230.
                const double h = plotH * row->winRate();
                const double x = x0 + bar * si;
                s += "<rect x=\"" + format("%.1f", x) + "\" y=\"" + format("%.1f", top + plotH - h) +
                     "\" width=\"" + format("%.1f", bar - 1) + "\" height=\"" + format("%.1f", h) +
                     "\" fill=\"" + colour + "\"/>\n";
                // The dot uses the time scale: a median of 150 s against a longest run of 300 s
                // lands at y 130, level with the 50% label.
                const double ty = top + plotH * (1.0 - row->medianSeconds / longest);
                s += "<circle cx=\"" + format("%.1f", x + bar / 2) + "\" cy=\"" + format("%.1f", ty) +
                     "\" r=\"3\" fill=\"black\" stroke=\"" + colour + "\"/>\n";
            }
            ++si;
        }
        ++li;
    }
    // The legend walks the skills in the same order as the bars, which is what makes its colours
    // match.
    int si = 0;
    for (const long skill : skills) {
        const double x = left + 90.0 * si;
        s += "<rect x=\"" + format("%.0f", x) + "\" y=\"" + format("%.0f", top + plotH + 46) +
             "\" width=\"10\" height=\"10\" fill=\"" + kColours[si % 5] + "\"/>\n";
        s += "<text x=\"" + format("%.0f", x + 14) + "\" y=\"" + format("%.0f", top + plotH + 55) + "\">" +
             xmlText("skill " + format("%.2f", skill / 100.0)) + "</text>\n";
        ++si;
    }
    return s + "</svg>\n";
}

// Returns nothing on success, otherwise a message. A folder that already exists is no error.
std::optional<std::string> BalanceReport::write(const std::filesystem::path& dir) const {
    std::error_code ec;
    std::filesystem::create_directories(dir, ec);
    if (ec) {
        return "cannot make the report folder " + dir.string() + ": " + ec.message();
    }
    // All three texts are built before the first file is opened. If a later file fails, the ones
    // written before it stay in place.
    for (const auto& [name, text] : {std::pair{"report.md", markdown()}, std::pair{"report.csv", csv()},
                                     std::pair{"report.svg", svg()}}) {
        // Binary mode keeps the line ends as "\n" on every platform, and trunc replaces an earlier
        // report in the same folder.
        std::ofstream file(dir / name, std::ios::binary | std::ios::trunc);
        file << text;
        // Closing flushes the buffer, and a full disk may show only then, so the stream is tested
        // after it rather than after the write.
        file.close();
        if (!file) {
            return "cannot write " + (dir / name).string();
        }
    }
    return std::nullopt;
}

}  // namespace fl
