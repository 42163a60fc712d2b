/*
 * Reads the weapon table from a JSON file and answers which weapons are owned. read() accepts a
 * table only when every entry passes checkEntry, and load() turns a refusal into a logged error
 * and an empty table. Ownership bought later is not kept in the table but in the saved settings,
 * under the weapon's name.
 */
#include "shop/WeaponsData.h"

#include <set>
#include <string>

#include "core/GameConfiguration.h"
#include "platform/Engine.h"
#include "platform/scene/SceneError.h"
#include "platform/scene/SceneJson.h"

namespace fl {

namespace {

// A table holds no references: one that asks for any is refused.
class NoReferences final : public FieldLoadContext {
  public:
    void deferRef(const std::string&, const std::string& path, std::function<void(GameObject&)>) override {
        throw SceneError(path, "a weapon table refers to no scene object");
    }
};

void checkStat(float value, const std::string& path) {
    // Written as a negated range so that NaN, which fails both comparisons, is refused too; 0 and
    // 100 themselves pass.
    if (!(value >= 0.0f && value <= WeaponsData::kStatMax)) {
        throw SceneError(path, "a stat runs from 0 to 100, found " + std::to_string(value));
    }
}

// `names` gathers the names across the whole table. Two weapons of one name would share a saved
// flag, so that buying one would make both owned.
void checkEntry(const Weapons& w, const std::string& path, std::set<std::string, std::less<>>& names) {
    if (w.weaponName.empty() || !isCleanName(w.weaponName)) {
        throw SceneError(path + ".weaponName", "a weapon needs a name of printable characters");
    }
    if (GameConfiguration::IsGameKey(w.weaponName)) {
        throw SceneError(path + ".weaponName",
                         "\"" + w.weaponName + "\" is a key the game saves other state under");
    }
    if (!names.insert(w.weaponName).second) {
        throw SceneError(path + ".weaponName", "\"" + w.weaponName + "\" names an earlier weapon too");
    }
    if (w.priceCoins < 0) {
        throw SceneError(path + ".priceCoins",
                         "a price cannot be negative, found " + std::to_string(w.priceCoins));
    }
    checkStat(w.damageValue, path + ".damageValue");
    checkStat(w.accuracyValue, path + ".accuracyValue");
    checkStat(w.aimValue, path + ".aimValue");
    checkStat(w.scopeValue, path + ".scopeValue");
    checkStat(w.rangeValue, path + ".rangeValue");
}

}  // namespace

WeaponsData WeaponsData::read(const std::filesystem::path& file) {
    const std::string where = file.filename().string();
    try {
        const Json document = parseSceneJson(readSceneFile(file, "weapon table"));
        if (!document.is_object() || document.size() != 1 || !document.contains("weaponsList")) {
            throw SceneError("", "expected an object holding only \"weaponsList\"");
        }
        WeaponsData data;
        NoReferences none;
        FieldTraits<std::vector<Weapons>>::load(data.weaponsList_, document["weaponsList"], none,
                                                "weaponsList");
        std::set<std::string, std::less<>> names;
        for (std::size_t i = 0; i < data.weaponsList_.size(); ++i) {
            checkEntry(data.weaponsList_[i], "weaponsList[" + std::to_string(i) + "]", names);
        }
        return data;
    } catch (const SceneError& e) {
        // Faults found above know only their place in the table, so the file name is put in front,
        // as in "guns.json: weaponsList[2].priceCoins".
        throw SceneError(e.path().empty() ? where : where + ": " + e.path(), e.message());
    }
}

WeaponsData WeaponsData::load(Engine& engine, std::string_view name) {
    try {
        // Only the last part of `name` is used, so "other/guns.json" still looks for "guns.json"
        // directly in the data folder.
        return read(engine.options().assetsDir / kFolder / std::filesystem::path(name).filename());
    } catch (const SceneError& e) {
        engine.log().error(std::string("The weapon table is refused; no weapon is offered: ") + e.what());
        // In an empty table entry() gives null for every index, so nothing is owned and saveOwned
        // does nothing.
        return {};
    }
}

// The pointer refers into the table's own vector, so it must not outlive the table.
const Weapons* WeaponsData::entry(int index) const {
    return index >= 0 && index < size() ? &weaponsList_[static_cast<std::size_t>(index)] : nullptr;
}

bool WeaponsData::isSavedOwned(int index) const {
    const Weapons* w = entry(index);
    return w != nullptr && GameConfiguration::GetIntegerKeyValue(w->weaponName, 0) == 1;
}

bool WeaponsData::isOwned(int index) const {
    const Weapons* w = entry(index);
    return w != nullptr && (w->isBought || isSavedOwned(index));
}

// Leaves `isBought` untouched; isOwned finds the purchase through the saved flag.
void WeaponsData::saveOwned(int index) const {
    if (const Weapons* w = entry(index)) {
        GameConfiguration::SetIntegerKeyValue(w->weaponName, 1);
    }
}

}  // namespace fl
