#pragma once

#include <sys/types.h>

#include <filesystem>
#include <optional>
#include <string>
#include <vector>

namespace fl::test {

struct ProcessRun {
    int exitCode = -1;
    std::string out;
    std::string err;
};

std::string readFile(const std::filesystem::path& file);

// Starts the game binary directly (no shell), its stdout and stderr sent to files in `dir`. With `env`, the
// child gets this process's environment without any display or SDL driver setting, plus the entries given.
ProcessRun runFireline(const std::vector<std::string>& args, const std::filesystem::path& dir,
                       const std::optional<std::vector<std::string>>& env = std::nullopt);
// The same without waiting: the game's process id, or -1 when it cannot be started.
pid_t startFireline(const std::vector<std::string>& args, const std::filesystem::path& dir,
                    const std::optional<std::vector<std::string>>& env = std::nullopt);
// Waits for a started game to end; its exit code, or 128 + the signal that ended it.
int waitForFireline(pid_t pid);

}  // namespace fl::test
