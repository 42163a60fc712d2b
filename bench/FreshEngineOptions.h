#pragma once

#include <filesystem>

#include "platform/Engine.h"

namespace fl::bench {

// Engine options over the game's assets and an emptied data folder of this name in the temporary folder.
inline EngineOptions freshEngineOptions(const char* name) {
    const auto data = std::filesystem::temp_directory_path() / name;
    std::filesystem::remove_all(data);
    EngineOptions o;
    o.assetsDir = FIRELINE_ASSETS_DIR;
    o.dataDir = data;
    return o;
}

}  // namespace fl::bench
