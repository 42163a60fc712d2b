#pragma once

#include <cstdint>
#include <filesystem>
#include <optional>
#include <string>
#include <vector>

#include "platform/navigation/NavigationSettings.h"
#include "platform/physics/StaticGeometry.h"

namespace fl {

class Log;

// Built navigation meshes on disk, one file per distinct input. A file is named only by the hash of the
// geometry, the build settings and the format version, and carries a checksum of its payload, so a stale,
// truncated or damaged file is detected, removed and reported instead of being used.
class NavMeshCache {
  public:
    // Bumped whenever the builder's output for the same input changes.
    static constexpr std::uint32_t kFormatVersion = 1;
    static constexpr std::uint64_t kMaxPayloadBytes = 64ull << 20;

    NavMeshCache(std::filesystem::path dir, Log& log) : dir_(std::move(dir)), log_(log) {}

    // The same for the same triangles and settings, whatever order the triangles come in.
    static std::uint64_t keyFor(const TriangleSoup& soup, const NavigationSettings& settings);
    std::filesystem::path fileFor(std::uint64_t key) const;

    // The cached tile for `key`; nothing when absent or damaged (a damaged file is removed).
    std::optional<std::vector<unsigned char>> load(std::uint64_t key) const;
    // Writes through a temporary file, so a crash mid-write never leaves a half file under the real name.
    bool store(std::uint64_t key, const std::vector<unsigned char>& tile) const;
    // Throws away a file whose payload passed the checks but was not a usable mesh.
    void discard(std::uint64_t key, const std::string& why) const;

  private:
    std::optional<std::vector<unsigned char>> reject(const std::filesystem::path& file,
                                                     const std::string& why) const;

    std::filesystem::path dir_;
    Log& log_;
};

}  // namespace fl
