#include "platform/scene/BuildList.h"

#include <fstream>
#include <nlohmann/json.hpp>

#include "platform/scene/SceneError.h"

namespace fl {

namespace {

SceneEntry parseEntry(const nlohmann::json& j, const std::filesystem::path& scenesDir,
                      const std::string& at) {
    if (!j.is_object() || !j.contains("index") || !j["index"].is_number_integer() || !j.contains("name") ||
        !j["name"].is_string() || !j.contains("file") || !j["file"].is_string()) {
        throw SceneError(at, "an entry needs an integer \"index\", a \"name\" and a \"file\"");
    }
    const std::filesystem::path file(j["file"].get<std::string>());
    // Scene files live in the scenes folder; nothing outside it is loaded.
    if (file.is_absolute() || file.lexically_normal().string().starts_with("..")) {
        throw SceneError(at + ".file", "a scene file is named relative to the scenes folder");
    }
    return {j["index"].get<int>(), j["name"].get<std::string>(), scenesDir / file};
}

}  // namespace

BuildList BuildList::load(const std::filesystem::path& assetsDir) {
    const std::filesystem::path scenesDir = assetsDir / "scenes";
    const std::filesystem::path listFile = scenesDir / "build.json";
    std::ifstream in(listFile);
    if (!in) {
        throw SceneError(listFile.string(), "cannot read the build list");
    }
    const nlohmann::json doc = nlohmann::json::parse(in, nullptr, false);
    if (doc.is_discarded() || !doc.is_object() || !doc.contains("scenes") || !doc["scenes"].is_array()) {
        throw SceneError(listFile.string(), "expected an object with a \"scenes\" list");
    }
    std::vector<SceneEntry> entries;
    for (std::size_t i = 0; i < doc["scenes"].size(); ++i) {
        const std::string at = listFile.string() + ": scenes[" + std::to_string(i) + "]";
        SceneEntry entry = parseEntry(doc["scenes"][i], scenesDir, at);
        for (const SceneEntry& other : entries) {
            if (other.index == entry.index || other.name == entry.name) {
                throw SceneError(at, "index and name must be unique");
            }
        }
        entries.push_back(std::move(entry));
    }
    return BuildList(std::move(entries));
}

const SceneEntry* BuildList::byIndex(int index) const {
    for (const SceneEntry& e : entries_) {
        if (e.index == index) {
            return &e;
        }
    }
    return nullptr;
}

const SceneEntry* BuildList::byName(std::string_view name) const {
    for (const SceneEntry& e : entries_) {
        if (e.name == name) {
            return &e;
        }
    }
    return nullptr;
}

}  // namespace fl
