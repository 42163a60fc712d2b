/*
 * Reads the list of scenes from scenes/build.json and answers lookups by index or name. load()
 * reads the text, parses it and passes every entry through parseEntry(), then checks it against
 * the entries before it. The first problem throws a SceneError that says where in the file it
 * lies, so a list exists only when all of its entries passed.
 */
#include "platform/scene/BuildList.h"

#include <cstdint>

#include "platform/scene/SceneError.h"
#include "platform/scene/SceneJson.h"

namespace fl {

namespace {

// Build indices run from 0; far more than any game holds, and far from where an int wraps.
constexpr long long kMaxIndex = 1000000;

// Checks one entry and turns it into a SceneEntry; `at` is its place in the file, put in front of
// every error.
SceneEntry parseEntry(const Json& j, const std::filesystem::path& scenesDir, const std::string& at) {
    // Each key is tested with contains() before it is read, because `j` is const and indexing it
    // cannot add a missing key.
    if (!j.is_object() || !j.contains("index") || !j["index"].is_number_integer() || !j.contains("name") ||
        !j["name"].is_string() || !j.contains("file") || !j["file"].is_string()) {
        throw SceneError(at, "an entry needs an integer \"index\", a \"name\" and a \"file\"");
    }
    const Json& index = j["index"];
    // Large positive numbers are compared unsigned: 18446744073709551615 read as a signed 64-bit
    // value would turn into -1. The conditional binds last, so both signed tests belong to its
    // second branch.
    if (index.is_number_unsigned() ? index.get<std::uint64_t>() > static_cast<std::uint64_t>(kMaxIndex)
                                   : index.get<std::int64_t>() < 0 || index.get<std::int64_t>() > kMaxIndex) {
        throw SceneError(at + ".index",
                         "the index " + index.dump() + " is not within 0 to " + std::to_string(kMaxIndex));
    }
    const std::string& name = j["name"].get_ref<const std::string&>();
    const std::string& fileName = j["file"].get_ref<const std::string&>();
    if (!isCleanName(name)) {
        throw SceneError(at + ".name", "a name is printable characters, at most " +
                                           std::to_string(SceneJsonLimits::kMaxNameBytes) + " bytes");
    }
    // A NUL would cut the name short where the system reads it.
    if (fileName.empty() || !isCleanName(fileName)) {
        throw SceneError(at + ".file", "a file name is printable characters, at most " +
                                           std::to_string(SceneJsonLimits::kMaxNameBytes) + " bytes");
    }
    const std::filesystem::path file(fileName);
    // Scene files live in the scenes folder; nothing outside it is loaded.
    if (file.is_absolute() || file.lexically_normal().string().starts_with("..")) {
        // The path is normalized before the test, so "a/../b.json" passes as "b.json", while
        // "a/../../b.json" becomes "../b.json" and is refused.
        throw SceneError(at + ".file", "a scene file is named relative to the scenes folder");
    }
    // The narrowing to int loses nothing, since the index was held to 0 to kMaxIndex above.
    return {static_cast<int>(index.get<std::int64_t>()), name, scenesDir / file};
}

}  // namespace

BuildList BuildList::load(const std::filesystem::path& assetsDir) {
    const std::filesystem::path scenesDir = assetsDir / "scenes";
    const std::filesystem::path listFile = scenesDir / "build.json";
    const std::string text = readSceneFile(listFile, "build list");
    Json doc;
    try {
        doc = parseSceneJson(text);
    } catch (const SceneError& e) {
        // The parser knows only the place inside the text, which may be empty, so the file's name
        // is put in front here.
        throw SceneError(e.path().empty() ? listFile.string() : listFile.string() + ": " + e.path(),
                         e.message());
    }
    if (!doc.is_object() || !doc.contains("scenes") || !doc["scenes"].is_array()) {
        throw SceneError(listFile.string(), "expected an object with a \"scenes\" list");
    }
    std::vector<SceneEntry> entries;
    for (std::size_t i = 0; i < doc["scenes"].size(); ++i) {
        const std::string at = listFile.string() + ": scenes[" + std::to_string(i) + "]";
        SceneEntry entry = parseEntry(doc["scenes"][i], scenesDir, at);
        // Either value alone must be unique, as byIndex() and byName() stop at their first match.
        // The error names the later of the two entries.
        for (const SceneEntry& other : entries) {
            if (other.index == entry.index || other.name == entry.name) {
                throw SceneError(at, "index and name must be unique");
            }
        }
        entries.push_back(std::move(entry));
    }
    return BuildList(std::move(entries));
}

// Gives null for an unknown index. The pointer leads into the list's own entries, so it must not
// outlive the list.
const SceneEntry* BuildList::byIndex(int index) const {
    for (const SceneEntry& e : entries_) {
        if (e.index == index) {
            return &e;
        }
    }
    return nullptr;
}

// The name must match exactly, including case; null when there is none.
const SceneEntry* BuildList::byName(std::string_view name) const {
    for (const SceneEntry& e : entries_) {
        if (e.name == name) {
            return &e;
        }
    }
    return nullptr;
}

}  // namespace fl
