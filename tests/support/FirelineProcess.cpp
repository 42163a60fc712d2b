/*
 * Launches the game binary with posix_spawn, collects how it ended and reads back what it printed.
 * runFireline() chains startFireline() and waitForFireline(), and reads the two output files only
 * after the wait, when the child has finished writing. A failed launch passes through as process
 * id -1 and comes out as exit code -1.
 */
#include "support/FirelineProcess.h"

#include <fcntl.h>
#include <spawn.h>
#include <sys/wait.h>

#include <algorithm>
#include <fstream>
#include <sstream>

extern char** environ;

namespace fl::test {

namespace {

// "PATH=/bin" gives "PATH"; without a '=', find returns npos and the whole entry counts as the
// name.
std::string variableOf(const std::string& entry) {
    return entry.substr(0, entry.find('='));
}

// This process's environment less any display or SDL driver setting and less what `extra` sets, then
// `extra`; sound goes to SDL's dummy driver unless `extra` names one.
std::vector<std::string> childEnvironment(const std::vector<std::string>& extra) {
    const auto setByExtra = [&extra](const std::string& name) {
        return std::any_of(extra.begin(), extra.end(),
                           [&name](const std::string& e) { return variableOf(e) == name; });
    };
    std::vector<std::string> environment;
    for (char** e = environ; *e != nullptr; ++e) {
        const std::string entry(*e);
        const std::string name = variableOf(entry);
        if (name != "DISPLAY" && name != "WAYLAND_DISPLAY" && name != "SDL_VIDEODRIVER" &&
            name != "SDL_AUDIODRIVER" && !setByExtra(name)) {
            environment.push_back(entry);
        }
    }
    if (!setByExtra("SDL_AUDIODRIVER")) {
        environment.push_back("SDL_AUDIODRIVER=dummy");
    }
    // These go in unfiltered, so a test can give the child a DISPLAY of its own although the
    // inherited one was dropped.
    environment.insert(environment.end(), extra.begin(), extra.end());
    return environment;
}

// The pointers lead into the strings' own buffers, so `strings` must outlive the result and stay
// unchanged. The closing null marks the end of the array for posix_spawn.
std::vector<char*> pointers(std::vector<std::string>& strings) {
    std::vector<char*> out;
    for (std::string& s : strings) {
        out.push_back(s.data());
    }
    out.push_back(nullptr);
    return out;
}

}  // namespace

// A file that cannot be opened gives an empty string, not an error.
std::string readFile(const std::filesystem::path& file) {
    std::ifstream in(file, std::ios::binary);
    std::stringstream text;
    text << in.rdbuf();
    return text.str();
}

pid_t startFireline(const std::vector<std::string>& args, const std::filesystem::path& dir,
                    const std::optional<std::vector<std::string>>& env) {
    std::vector<std::string> all{FIRELINE_BINARY};
    all.insert(all.end(), args.begin(), args.end());
    std::vector<char*> argv = pointers(all);
    std::vector<std::string> environment = env ? childEnvironment(*env) : std::vector<std::string>{};
    std::vector<char*> envp = pointers(environment);

    const auto outFile = dir / "stdout.txt";
    const auto errFile = dir / "stderr.txt";
    posix_spawn_file_actions_t actions;
    posix_spawn_file_actions_init(&actions);
    // O_TRUNC makes a second run in the same folder replace the first one's output.
    posix_spawn_file_actions_addopen(&actions, 1, outFile.c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0644);
    posix_spawn_file_actions_addopen(&actions, 2, errFile.c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0644);
    pid_t pid = 0;
    const int spawned =
        posix_spawn(&pid, FIRELINE_BINARY, &actions, nullptr, argv.data(), env ? envp.data() : environ);
    posix_spawn_file_actions_destroy(&actions);
    // posix_spawn returns an error number, with 0 for success.
    return spawned == 0 ? pid : -1;
}

int waitForFireline(pid_t pid) {
    int status = 0;
    // The guard matters because waitpid takes -1 to mean any child, and would collect some other
    // process.
    if (pid <= 0 || waitpid(pid, &status, 0) != pid) {
        return -1;
    }
    // A game ended by signal 9 gives 137.
    return WIFEXITED(status) ? WEXITSTATUS(status) : 128 + WTERMSIG(status);
}

ProcessRun runFireline(const std::vector<std::string>& args, const std::filesystem::path& dir,
                       const std::optional<std::vector<std::string>>& env) {
    ProcessRun run;
    run.exitCode = waitForFireline(startFireline(args, dir, env));
    run.out = readFile(dir / "stdout.txt");
    run.err = readFile(dir / "stderr.txt");
    return run;
}

}  // namespace fl::test
