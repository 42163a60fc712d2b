/*
 * Turns the command line into options and then runs a batch of bot games as child processes of the
 * game binary. The run first resolves which levels exist, then makes one job per level, skill and
 * seed, each with its own folder under a temporary directory. One loop prepares and spawns jobs up
 * to the parallel limit, waits for a child to end, reads that child's output file and adds the
 * result to the report. The children share a navigation cache folder and hand their results back
 * through the files in their job folder. That folder tree is deleted only after the loop has
 * collected the last job.
 */
#include "app/BalanceCommand.h"

#include <spawn.h>
#include <sys/wait.h>
#include <unistd.h>

#include <fcntl.h>
#include <charconv>
#include <chrono>
#include <cmath>
#include <cstdlib>
#include <fstream>
#include <map>
#include <sstream>
#include <thread>

#include "app/BalanceReport.h"
#include "app/DecimalText.h"
#include "app/GameRunner.h"
#include "app/WritableTarget.h"
#include "core/GameConfiguration.h"
#include "core/GameMode.h"
#include "platform/services/Log.h"
#include "platform/services/PreferenceStore.h"

// POSIX leaves it to the program to declare this variable. It is passed to posix_spawn so that the
// child inherits the parent's environment.
extern char** environ;

namespace fl {

namespace {

// The pointer check makes the whole text count: "12" is taken, but "12x" stops at the x and is
// refused. Empty text and a number too large for N come back as an error code.
template <class N>
bool parseNumber(std::string_view text, N& out) {
    const char* end = text.data() + text.size();
    const auto [ptr, ec] = std::from_chars(text.data(), end, out);
    return ec == std::errc() && ptr == end;
}

// One bad part refuses the whole list, and `out` may then hold the parts read before it, so a
// caller must drop it on false. "0.3,1.5" returns false with 0.3 already stored.
bool parseSkills(const std::string& text, std::vector<float>& out) {
    out.clear();
    for (const std::string_view part : commaParts(text)) {
        const std::optional<float> v = floatNumber(part);
        if (!v || *v < 0.0f || *v > 1.0f) {
            return false;
        }
        out.push_back(*v);
    }
    return true;
}

// Scene path of the button the child is told to press; start() appends "@0.5" to it.
constexpr const char* kObjectiveOk = "Canvas/ObjectivePanel/OkButton";

// One child run. `dir` is the child's data folder and also takes its two log files, so no two jobs
// may share it.
struct Job {
    LevelId level;
    int scene = 0;
    bool singleList = false;
    float skill = 0.0f;
    std::uint64_t seed = 0;
    std::filesystem::path dir;
};

// Two decimals keep the argument short: 0.3f has no exact binary form, yet it is passed as "0.30".
std::string skillText(float skill) {
    char text[16];
    std::snprintf(text, sizeof text, "%.2f", skill);
    return text;
}

// The level is chosen as the mode and level screens leave the player's store: a mission, not the endless
// run, in the chosen environment at the chosen level. A fresh data folder per run.
std::optional<std::string> prepare(const Job& job, const std::filesystem::path& sharedNavCache) {
    std::error_code ec;
    std::filesystem::create_directories(job.dir, ec);
    if (ec) {
        return "cannot make " + job.dir.string() + ": " + ec.message();
    }
    // Every run of an environment walks the same mesh: the first to build it leaves it for the rest. A
    // run whose link cannot be made builds its own.
    std::filesystem::create_directories(sharedNavCache, ec);
    std::filesystem::create_directory_symlink(sharedNavCache, job.dir / "navcache", ec);
    // The preferences have to be on disk before the child is spawned, because the level reaches it
    // through this store and not through an argument.
    Log quiet;
    const auto store = PreferenceStore::open(job.dir / "preferences.sqlite", quiet);
    // The chain stops at the first write that fails. For a single-list level with index 4, the
    // per-environment key gets 4 and the bare key gets 5, since the bare key counts from 1.
    const bool written =
        store->setString(GameConfiguration::InfiniteModeKey, "No") &&
        store->setInt(GameConfiguration::KEY_MODE, static_cast<int>(GameMode::Missions)) &&
        store->setInt(GameConfiguration::SelectedEnvironmentKey, job.level.environment) &&
        store->setInt(GameConfiguration::selectedLevelKey(job.level.environment), job.level.level) &&
        (!job.singleList || store->setInt(GameConfiguration::SelectedLevelKey, job.level.level + 1));
    if (!written) {
        return "cannot write the level into " + job.dir.string();
    }
    return std::nullopt;
}

// Spawns the game with its output sent to files in the job's folder and returns without waiting;
// runBalance reaps the child later. An empty result means that no child exists.
std::optional<pid_t> start(const Job& job, const BalanceOptions& o, const std::filesystem::path& game) {
    char limit[32];
    // "%g" drops trailing zeros, so the default limit of 900.0 is passed as "900".
    std::snprintf(limit, sizeof limit, "%g", o.limit);
    std::vector<std::string> words{
        game.string(), "--headless",         "--scene",       std::to_string(job.scene), "--bot",
        "--skill",     skillText(job.skill), "--seed",        std::to_string(job.seed),  "--seconds",
        limit,         "--data-dir",         job.dir.string()};
    if (o.assets) {
        words.insert(words.end(), {"--assets", o.assets->string()});
    }
    // A single-list level waits for its objective's OK, as a player reads it first.
    if (job.singleList) {
        words.insert(words.end(), {"--press", std::string(kObjectiveOk) + "@0.5"});
    }
    // The pointers refer to the strings inside `words`, so nothing may be added to `words` from
    // here on: a reallocation would leave them dangling. Any further argument belongs above this
    // line.
    std::vector<char*> argv;
    for (std::string& w : words) {
        argv.push_back(w.data());
    }
    // posix_spawn finds the end of the argument list by this null pointer.
    argv.push_back(nullptr);
    posix_spawn_file_actions_t files;
    posix_spawn_file_actions_init(&files);
    const std::string outFile = (job.dir / "out.log").string();
    const std::string errFile = (job.dir / "err.log").string();
    // Both streams go to files rather than pipes, so a child that prints a lot cannot block on a
    // full pipe while the parent waits for some other child.
    posix_spawn_file_actions_addopen(&files, STDOUT_FILENO, outFile.c_str(), O_WRONLY | O_CREAT | O_TRUNC,
                                     0644);
    posix_spawn_file_actions_addopen(&files, STDERR_FILENO, errFile.c_str(), O_WRONLY | O_CREAT | O_TRUNC,
                                     0644);
    // With parallel runs, none of the children should read from the terminal of the parent.
    posix_spawn_file_actions_addopen(&files, STDIN_FILENO, "/dev/null", O_RDONLY, 0);
    pid_t pid = 0;
    const int failed = posix_spawn(&pid, game.c_str(), &files, nullptr, argv.data(), environ);
    posix_spawn_file_actions_destroy(&files);
    // posix_spawn returns an error number instead of -1, and on failure the value of `pid` means
    // nothing.
    return failed == 0 ? std::optional<pid_t>(pid) : std::nullopt;
}

// A file that cannot be opened reads as empty text, which lets collect() handle a run that left no
// log.
std::string readAll(const std::filesystem::path& file) {
    std::ifstream in(file, std::ios::binary);
    std::stringstream text;
    text << in.rdbuf();
    return text.str();
}

// Trailing newlines are dropped first, otherwise the last line of "a\nfault\n\n" would be empty
// instead of "fault". Text of newlines alone gives an empty string.
std::string lastLine(const std::string& text) {
    std::string trimmed = text;
    while (!trimmed.empty() && trimmed.back() == '\n') {
        trimmed.pop_back();
    }
    const auto at = trimmed.rfind('\n');
    return at == std::string::npos ? trimmed : trimmed.substr(at + 1);
}

std::string levelIdText(LevelId id) {
    return std::to_string(id.environment) + ":" + std::to_string(id.level);
}

BotRunResult collect(const Job& job, int status) {
    auto parsed = parseBotRunOutput(readAll(job.dir / "out.log"));
    BotRunResult r = parsed.value_or(BotRunResult{});
    if (!parsed) {
        const std::string why = lastLine(readAll(job.dir / "err.log"));
        // The exit code is meaningful only if no signal ended the child, so the signal is tested
        // first. The cause reads like "signal 11", or "exit 1: " followed by the last error line.
        r.cause = WIFSIGNALED(status)
                      ? "signal " + std::to_string(WTERMSIG(status))
                      : "exit " + std::to_string(WEXITSTATUS(status)) + (why.empty() ? "" : ": " + why);
    } else if (r.played != job.level) {
        // A run of some other level would put its figures under the wrong row.
        r.outcome = "no result";
        r.killTarget = 0;
        r.cause = "played " + (r.played ? levelIdText(*r.played) : std::string("no mission")) + ", not " +
                  levelIdText(job.level);
    }
    // The identity comes from the job, not from the output, so a failed or mismatched run still
    // lands in the row that was asked for.
    r.level = job.level;
    r.skill = job.skill;
    r.seed = job.seed;
    return r;
}

// The carriage return redraws the same terminal line. With no newline to end it, the text has to
// be flushed, and other messages begin with a newline to leave that line.
void progress(std::FILE* err, std::size_t done, std::size_t total, int won,
              std::chrono::steady_clock::time_point began) {
    const double elapsed = std::chrono::duration<double>(std::chrono::steady_clock::now() - began).count();
    std::fprintf(err, "\rbalance: %zu/%zu runs, %d won, %.0f s", done, total, won, elapsed);
    std::fflush(err);
}

}  // namespace

std::string balanceUsage() {
    return "usage: fireline balance [--environments LIST] [--levels LIST] [--seeds N] [--skills "
           "0.3,0.6,0.9]\n"
           "                        [--jobs N] [--out DIR] [--limit SECONDS] [--assets DIR]\n"
           "  --environments  environments to play, numbered from 0 as the level screen lists them: 0-3, 1\n"
           "                  or 0,2 (default: every environment)\n"
           "  --levels        levels to play, numbered from 0: 0-9 or 3 in every chosen environment, 2:5 or\n"
           "                  1:0-4 in that environment only; with only E:L items and no --environments\n"
           "                  just those levels are played (default: every level)\n";
}

// Reads options in pairs of name and value and stops at the first fault, returning its text. An
// option given twice keeps the later value. --help does not end the parsing, so a bad option after
// it is still reported.
std::variant<BalanceOptions, std::string> parseBalanceCommandLine(const std::vector<std::string>& args) {
    BalanceOptions o;
    for (std::size_t i = 0; i < args.size(); ++i) {
        const std::string& a = args[i];
        if (a == "--help" || a == "-h") {
            o.help = true;
            continue;
        }
        // Names are checked before values, so an unknown last word is called unknown and not short
        // of a value. A new option must be added here and also get its own branch below, because
        // the final else treats whatever is left as --limit.
        if (a != "--levels" && a != "--environments" && a != "--seeds" && a != "--skills" && a != "--jobs" &&
            a != "--out" && a != "--limit" && a != "--assets") {
            return "unknown option " + a;
        }
        if (i + 1 >= args.size()) {
            return a + " needs a value";
        }
        // Advancing `i` consumes the value, so the next word is taken even if it looks like an
        // option.
        const std::string& value = args[++i];
        bool ok = true;
        if (a == "--levels") {
            ok = o.levels.parseLevels(value);
        } else if (a == "--environments") {
            ok = o.levels.parseEnvironments(value);
        } else if (a == "--assets") {
            ok = !value.empty();
            o.assets = value;
        } else if (a == "--seeds") {
            ok = parseNumber(value, o.seeds) && o.seeds >= 1 && o.seeds <= 10000;
        } else if (a == "--skills") {
            ok = parseSkills(value, o.skills);
        } else if (a == "--jobs") {
            ok = parseNumber(value, o.jobs) && o.jobs >= 1 && o.jobs <= 1024;
        } else if (a == "--out") {
            ok = !value.empty();
            o.out = value;
        } else {
            const std::optional<double> limit = decimalNumber(value);
            o.limit = limit.value_or(0.0);
            ok = limit && o.limit > 0.0 && o.limit <= 86400.0;
        }
        if (!ok) {
            return "bad value for " + a + ": " + (value.empty() ? std::string("(empty)") : value);
        }
    }
    return o;
}

int runBalance(const BalanceOptions& o, const std::filesystem::path& game, std::FILE* out, std::FILE* err) {
    auto environments = missionEnvironments(o.assets.value_or(defaultAssetsDir()));
    if (const auto* fault = std::get_if<std::string>(&environments)) {
        std::fprintf(err, "fireline balance: %s\n", fault->c_str());
        return 2;
    }
    // `known` and `levels` are references into the two variants, which must stay alive and
    // unchanged for the rest of the function.
    const std::vector<MissionEnvironment>& known = std::get<std::vector<MissionEnvironment>>(environments);
    const auto resolved = resolveLevels(o.levels, known);
    if (const auto* fault = std::get_if<std::string>(&resolved)) {
        std::fprintf(err, "fireline balance: %s\n", fault->c_str());
        return 2;
    }
    const std::vector<LevelId>& levels = std::get<std::vector<LevelId>>(resolved);
    // Checked before any game starts, so that a long batch does not end with nowhere to put its
    // report.
    if (const auto fault = cannotWriteInto(o.out)) {
        std::fprintf(err, "fireline balance: the report cannot be written: %s\n", fault->c_str());
        return 2;
    }
    std::error_code tempError;
    const std::filesystem::path tmp = std::filesystem::temp_directory_path(tempError);
    std::string name =
        ((tempError ? std::filesystem::path("/tmp") : tmp) / "fireline-balance-XXXXXX").string();
    // mkdtemp replaces the X characters inside `name` itself, which is why the string is mutable
    // and the path is taken from it afterwards.
    if (mkdtemp(name.data()) == nullptr) {
        std::fprintf(err, "fireline balance: cannot make a temporary folder %s\n", name.c_str());
        return 2;
    }
    const std::filesystem::path scratch = name;
    std::vector<Job> jobs;
    for (const LevelId level : levels) {
        // The environment number doubles as the index: missionEnvironments() adds them in order
        // from 0, and resolveLevels() has refused numbers beyond the end.
        const MissionEnvironment& environment = known[static_cast<std::size_t>(level.environment)];
        for (const float skill : o.skills) {
            for (int seed = 1; seed <= o.seeds; ++seed) {
                // The size before the push names the folder: run0, run1 and so on. Two levels with
                // three skills and five seeds make 30 jobs, ending at run29.
                jobs.push_back({level, environment.scene, environment.singleList, skill,
                                static_cast<std::uint64_t>(seed),
                                scratch / ("run" + std::to_string(jobs.size()))});
            }
        }
    }
    // hardware_concurrency() may return 0 when the count is unknown, and a limit of 0 would never
    // start a job.
    const unsigned cores = std::max(1u, std::thread::hardware_concurrency());
    const std::size_t parallel = static_cast<std::size_t>(o.jobs > 0 ? o.jobs : static_cast<int>(cores));
    std::fprintf(err, "balance: %zu runs (%zu levels × %zu skills × %d seeds), %zu at a time\n", jobs.size(),
                 levels.size(), o.skills.size(), o.seeds, parallel);
    BalanceReport report(known);
    // Maps each live child to its index in `jobs`, since waitpid() reports only a process id.
    // `next` counts the jobs attempted and `done` those reported; the difference is what is still
    // running.
    std::map<pid_t, std::size_t> running;
    std::size_t next = 0;
    std::size_t done = 0;
    int won = 0;
    const auto began = std::chrono::steady_clock::now();
    while (done < jobs.size()) {
        while (running.size() < parallel && next < jobs.size()) {
            const Job& job = jobs[next];
            std::optional<pid_t> pid;
            if (const auto fault = prepare(job, scratch / "navcache")) {
                std::fprintf(err, "\nfireline balance: %s\n", fault->c_str());
            } else {
                pid = start(job, o, game);
            }
            // A job that could not start is reported and counted here, because no child will ever
            // be reaped for it and the outer loop would otherwise not end.
            if (!pid) {
                BotRunResult broken = collect(job, 0);
                broken.cause = "could not start " + game.string();
                report.add(broken);
                ++done;
            } else {
                running[*pid] = next;
            }
            ++next;
        }
        // If none of the starts succeeded there is no child to wait for, so control returns to the
        // loop condition.
        if (running.empty()) {
            continue;
        }
        int status = 0;
        // Waits for whichever child ends first, so a long run does not hold up the slots of
        // shorter ones.
        const pid_t pid = waitpid(-1, &status, 0);
        const auto found = pid > 0 ? running.find(pid) : running.end();
        if (found == running.end()) {
            continue;  // a child this loop did not start
        }
        const BotRunResult result = collect(jobs[found->second], status);
        won += result.won() ? 1 : 0;
        report.add(result);
        running.erase(found);
        ++done;
        progress(err, done, jobs.size(), won, began);
    }
    std::fprintf(err, "\n");
    std::error_code ec;
    // Symbolic links are removed without being followed, so each run's navcache link goes as a
    // link. A failure here is ignored and does not affect the exit code.
    std::filesystem::remove_all(scratch, ec);
    if (const auto fault = report.write(o.out)) {
        std::fprintf(err, "fireline balance: %s\n", fault->c_str());
        return 2;
    }
    const double wall = std::chrono::duration<double>(std::chrono::steady_clock::now() - began).count();
    std::fprintf(out, "balance: %zu runs in %.1f s wall, %d won; report in %s\n", jobs.size(), wall, won,
                 o.out.string().c_str());
    // Flags are printed but leave the exit code at 0. The level is shown counting from 1 and the
    // id from 0, so the fifth level of environment 0 reads "level 5 (0:4)".
    for (const LevelId level : levels) {
        if (const auto why = report.flag(level)) {
            std::fprintf(out, "balance: %s level %d (%s) flagged: %s\n",
                         report.environmentName(level.environment).c_str(), level.level + 1,
                         levelIdText(level).c_str(), why->c_str());
        }
    }
    return 0;
}

}  // namespace fl
