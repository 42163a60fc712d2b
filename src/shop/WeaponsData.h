#pragma once

#include <filesystem>
#include <string_view>
#include <vector>

#include "shop/Weapons.h"

namespace fl {

class Engine;

// The weapon table shared by the shop and the mission's weapon panel: a data file under the assets'
// "data" folder, checked whole when it is read. Entry i is weapon number i + 1 of the player's inventory
// (number 0 is the bare hands).
class WeaponsData {
  public:
    static constexpr const char* kFolder = "data";
    static constexpr float kStatMax = 100.0f;

    static int weaponNumber(int entry) { return entry + 1; }
    static int entryOf(int weaponNumber) { return weaponNumber - 1; }

    // The table in `file`. Throws SceneError naming the file and the entry at fault: an unreadable file, an
    // unknown field, an empty, unprintable or repeated name, a name the game keeps other state under, a
    // negative price, a stat outside 0 to 100.
    static WeaponsData read(const std::filesystem::path& file);
    // The table `name` of the engine's assets; a fault is logged as an error and gives an empty table.
    static WeaponsData load(Engine& engine, std::string_view name);

    const std::vector<Weapons>& weaponsList() const { return weaponsList_; }
    int size() const { return static_cast<int>(weaponsList_.size()); }
    bool empty() const { return weaponsList_.empty(); }
    // Entry `index`, or none outside the table.
    const Weapons* entry(int index) const;

    // Saved as owned (its name's flag is 1), or owned from the start.
    bool isOwned(int index) const;
    // Whether its name's flag is 1: what the shop wrote.
    bool isSavedOwned(int index) const;
    void saveOwned(int index) const;

  private:
    std::vector<Weapons> weaponsList_;
};

}  // namespace fl
