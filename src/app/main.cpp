/*
 * Chooses a mode from the first argument: `balance`, `events` or, for anything else, the game
 * itself, whose result becomes the exit status; for balance and the game, a command line that
 * fails to parse exits with 2 and a help request with 0, before any run starts.
 */
#include <cstdio>
#include <string>
#include <vector>

#include "app/BalanceCommand.h"
#include "app/CommandLine.h"
#include "app/EventsCommand.h"
#include "app/GameRunner.h"

namespace {

int balance(const std::vector<std::string>& args, const char* argv0) {
    const auto parsed = fl::parseBalanceCommandLine(args);
    if (const auto* error = std::get_if<std::string>(&parsed)) {
        std::fprintf(stderr, "fireline balance: %s\n%s", error->c_str(), fl::balanceUsage().c_str());
        return 2;
    }
    // The error case has to return first: `std::get` throws when the variant holds the message
    // instead.
    const auto& options = std::get<fl::BalanceOptions>(parsed);
    if (options.help) {
        std::printf("%s", fl::balanceUsage().c_str());
        return 0;
    }
    // The runs are this very binary; /proc names it even when started through a relative path.
    std::error_code ec;
    std::filesystem::path self = std::filesystem::read_symlink("/proc/self/exe", ec);
    if (ec) {
        // Only a fallback, resolved against the current directory; with `ec` passed, failure does
        // not throw.
        self = std::filesystem::absolute(argv0, ec);
    }
    return fl::runBalance(options, self, stdout, stderr);
}

}  // namespace

int main(int argc, char** argv) {
    const std::vector<std::string> args(argv + 1, argv + argc);
    // The word counts only in first place and is dropped before passing on: `balance x` gives the
    // subcommand just `x`.
    if (!args.empty() && args.front() == "balance") {
        return balance(std::vector<std::string>(args.begin() + 1, args.end()), argv[0]);
    }
    if (!args.empty() && args.front() == "events") {
        // Arguments go on unparsed, so this command's exit status is wholly its own.
        return fl::runEventsCommand(std::vector<std::string>(args.begin() + 1, args.end()), stdout, stderr);
    }
    const auto parsed = fl::parseCommandLine(args);
    if (const auto* error = std::get_if<std::string>(&parsed)) {
        std::fprintf(stderr, "fireline: %s\n%s", error->c_str(), fl::usage().c_str());
        return 2;
    }
    const auto& options = std::get<fl::RunOptions>(parsed);
    if (options.help) {
        std::printf("%s", fl::usage().c_str());
        return 0;
    }
    return fl::runGame(options, stdout, stderr);
}
