/*
 * Gives fuzz targets a way to write starting inputs into a folder named by the environment, and to
 * load shipped assets from which such inputs can be made.
 */
#pragma once

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

namespace fuzz {

// With FIRELINE_FUZZ_SEEDS set, a target leaves seeds it makes itself there (once) to start from.
inline void writeSeed(const std::string& name, const std::vector<unsigned char>& bytes) {
    const char* seeds = std::getenv("FIRELINE_FUZZ_SEEDS");
    if (seeds == nullptr) {
        return;
    }
    std::filesystem::create_directories(seeds);
    const std::filesystem::path file = std::filesystem::path(seeds) / name;
    // An existing seed is kept, so a changed generator needs the old file removed first.
    if (std::filesystem::exists(file)) {
        return;
    }
    std::ofstream(file, std::ios::binary)
        .write(reinterpret_cast<const char*>(bytes.data()), static_cast<std::streamsize>(bytes.size()));
}

inline std::vector<unsigned char> readAsset(const std::filesystem::path& relative) {
    // A file that cannot be opened yields an empty vector, not an error.
    std::ifstream in(std::filesystem::path(FIRELINE_ASSETS_DIR) / relative, std::ios::binary);
    return std::vector<unsigned char>(std::istreambuf_iterator<char>(in), {});
}

}  // namespace fuzz
