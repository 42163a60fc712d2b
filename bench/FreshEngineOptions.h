#pragma once

#include <cstdint>
#include <filesystem>
#include <string>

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

// The same over a data folder that keeps its navigation cache and loses only its saved game, as on a later
// play of a fresh install, with the engine's random sequence seeded.
inline EngineOptions freshSaveOptions(const std::string& name, std::uint64_t seed) {
    const auto data = std::filesystem::temp_directory_path() / name;
    for (const char* file : {"preferences.sqlite", "preferences.sqlite-wal", "preferences.sqlite-shm"}) {
        std::filesystem::remove(data / file);
    }
    EngineOptions o;
    o.assetsDir = FIRELINE_ASSETS_DIR;
    o.dataDir = data;
    o.seed = seed;
    return o;
}

}  // namespace fl::bench
