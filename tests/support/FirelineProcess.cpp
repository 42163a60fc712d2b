/*
 * Runs the game binary as a child process and returns its exit code and output. runFireline builds
 * the argument and environment arrays, sends stdout and stderr to files, waits for the child to
 * end and only then reads them, so the text is complete. With files instead of pipes, a child that
 * prints a lot cannot block on a full pipe.
 */
#include "support/FirelineProcess.h"

#include <fcntl.h>
#include <spawn.h>
#include <sys/wait.h>

#include <fstream>
#include <sstream>

extern char** environ;

namespace fl::test {

namespace {

std::vector<std::string> childEnvironment(const std::vector<std::string>& extra) {
    std::vector<std::string> environment;
    for (char** e = environ; *e != nullptr; ++e) {
        const std::string entry(*e);
        // rfind from position 0 tests for a prefix; the "=" keeps variables whose names are merely
        // longer.
        if (entry.rfind("DISPLAY=", 0) != 0 && entry.rfind("WAYLAND_DISPLAY=", 0) != 0 &&
            entry.rfind("SDL_VIDEODRIVER=", 0) != 0 && entry.rfind("SDL_AUDIODRIVER=", 0) != 0) {
            environment.push_back(entry);
        }
    }
    environment.push_back("SDL_AUDIODRIVER=dummy");
    environment.insert(environment.end(), extra.begin(), extra.end());
    return environment;
}

// The result points into the strings' own buffers, so they must stay alive and unchanged until the
// spawn. The closing null marks the end of the array for posix_spawn.
std::vector<char*> pointers(std::vector<std::string>& strings) {
    std::vector<char*> out;
    for (std::string& s : strings) {
        out.push_back(s.data());
    }
    out.push_back(nullptr);
    return out;
}

}  // namespace

// A file that cannot be opened reads as an empty string.
std::string readFile(const std::filesystem::path& file) {
    std::ifstream in(file, std::ios::binary);
    std::stringstream text;
    text << in.rdbuf();
    return text.str();
}

ProcessRun runFireline(const std::vector<std::string>& args, const std::filesystem::path& dir,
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
    posix_spawn_file_actions_addopen(&actions, 1, outFile.c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0644);
    posix_spawn_file_actions_addopen(&actions, 2, errFile.c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0644);
    ProcessRun run;
    pid_t pid = 0;
    if (posix_spawn(&pid, FIRELINE_BINARY, &actions, nullptr, argv.data(), env ? envp.data() : environ) ==
        0) {
        int status = 0;
        waitpid(pid, &status, 0);
        // A child ended by a signal reports 128 plus its number, as shells do: signal 11 gives
        // 139. If the spawn fails, exitCode stays -1.
        run.exitCode = WIFEXITED(status) ? WEXITSTATUS(status) : 128 + WTERMSIG(status);
    }
    posix_spawn_file_actions_destroy(&actions);
    run.out = readFile(outFile);
    run.err = readFile(errFile);
    return run;
}

}  // namespace fl::test
