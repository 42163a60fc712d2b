#pragma once

#include <cstdio>

#include "app/CommandLine.h"

namespace fl {

// Runs the build list from the chosen scene in fixed frames. Returns the process exit code: 0 when the
// run ended as asked, 2 when the game could not start or a scene file is bad.
int runGame(const RunOptions& options, std::FILE* out, std::FILE* err);

// Where the scenes and their files are unless --assets says otherwise: $FIRELINE_ASSETS, else the build's.
std::filesystem::path defaultAssetsDir();

// Where the preference store lives unless --data-dir says otherwise.
std::filesystem::path defaultDataDir();

}  // namespace fl
