#pragma once

#include <filesystem>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace fl {

struct SceneEntry {
    int index = 0;
    std::string name;
    std::filesystem::path file;  // absolute
};

// The scenes of the game by build index, read from scenes/build.json under the assets folder.
class BuildList {
  public:
    // Throws SceneError naming the file and entry when the list is malformed.
    static BuildList load(const std::filesystem::path& assetsDir);
    static BuildList fromEntries(std::vector<SceneEntry> entries) { return BuildList(std::move(entries)); }

    const SceneEntry* byIndex(int index) const;
    const SceneEntry* byName(std::string_view name) const;
    const std::vector<SceneEntry>& entries() const { return entries_; }

  private:
    explicit BuildList(std::vector<SceneEntry> entries) : entries_(std::move(entries)) {}
    std::vector<SceneEntry> entries_;
};

}  // namespace fl
