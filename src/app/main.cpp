#include <cstdio>
#include <string>
#include <vector>

#include "app/CommandLine.h"
#include "app/GameRunner.h"

int main(int argc, char** argv) {
    const std::vector<std::string> args(argv + 1, argv + argc);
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
