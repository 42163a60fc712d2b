/*
 * Finds out which mission levels the game's scenes hold and turns a level selection into a
 * checked, ordered list. missionEnvironments() asks the menu for a scene per environment, looks it
 * up in the build list and reads the kill targets out of the scene's JSON. There are two scene
 * layouts: a wave manager with an environment table, or a controller that lists level objects. The
 * position in a target list is the level number, so unreadable entries are kept as 0 instead of
 * being skipped. LevelSelection only parses text; whether the levels exist is decided in
 * resolveLevels(), which needs the environments read beforehand.
 */
#include "app/BalanceLevels.h"

#include <algorithm>
#include <charconv>
#include <fstream>
#include <sstream>
#include <string_view>

#include "menus/MainMenuController.h"
#include "platform/scene/BuildList.h"
#include "platform/scene/SceneError.h"
#include "platform/scene/SceneJson.h"

namespace fl {

namespace {

// Largest index the parser takes. It also bounds the loop in parseRange(), so one range adds at
// most 1000 numbers.
constexpr int kMaxIndex = 999;
constexpr int kMissionsMode = 0;

// Takes the whole text or nothing: "3x" and empty text are refused, and so is a number above the
// limit.
bool parseNumber(std::string_view text, int& out) {
    const char* end = text.data() + text.size();
    const auto [ptr, ec] = std::from_chars(text.data(), end, out);
    return ec == std::errc() && ptr == end && out >= 0 && out <= kMaxIndex;
}

// "3" or "2-5", appended to `out`.
bool parseRange(std::string_view text, std::vector<int>& out) {
    // The first dash splits the text, so "-1" has an empty left side and "1-2-3" leaves "2-3" on
    // the right; both are refused.
    const auto dash = text.find('-');
    int from = 0;
    int to = 0;
    if (dash == std::string_view::npos
            ? !parseNumber(text, from)
            : !parseNumber(text.substr(0, dash), from) || !parseNumber(text.substr(dash + 1), to)) {
        return false;
    }
    to = dash == std::string_view::npos ? from : to;
    // A reversed range such as "5-2" is an error rather than an empty choice. "2-5" appends 2, 3,
    // 4 and 5.
    if (to < from) {
        return false;
    }
    for (int i = from; i <= to; ++i) {
        out.push_back(i);
    }
    return true;
}

// Empty parts are kept so that the number parsers can refuse them: "0,,2" gives "0", "" and "2".
// Empty text gives no parts at all, which both LevelSelection parsers treat as a failure.
std::vector<std::string> commaParts(const std::string& text) {
    std::vector<std::string> parts;
    std::stringstream in(text);
    for (std::string part; std::getline(in, part, ',');) {
        parts.push_back(part);
    }
    // getline() does not produce a last empty item after a trailing comma, so it is added by hand.
    if (!text.empty() && text.back() == ',') {
        parts.emplace_back();  // "1," has an empty last item: refused like any empty one
    }
    return parts;
}

// The first component of `type` among a scene's live objects (templates are not played), searched through
// the children.
const Json* componentOf(const Json& objects, std::string_view type) {
    if (!objects.is_array()) {
        return nullptr;
    }
    // The search goes depth first: an object's own components, then its children, then the next
    // object. With several matches, the scene order decides which one is used.
    for (const Json& object : objects) {
        if (!object.is_object()) {
            continue;
        }
        if (const auto components = object.find("components");
            components != object.end() && components->is_array()) {
            for (const Json& component : *components) {
                if (component.is_object() && component.value("type", std::string()) == type) {
                    return &component;
                }
            }
        }
        if (const auto children = object.find("children"); children != object.end()) {
            if (const Json* found = componentOf(*children, type)) {
                return found;
            }
        }
    }
    return nullptr;
}

// The object at `path` ("Levels/Level1") among `objects`, through the children; none when missing.
const Json* objectAt(const Json& objects, std::string_view path) {
    const Json* list = &objects;
    const Json* found = nullptr;
    while (!path.empty()) {
        const auto slash = path.find('/');
        const std::string_view name = path.substr(0, slash);
        found = nullptr;
        if (list != nullptr && list->is_array()) {
            for (const Json& object : *list) {
                if (object.is_object() && object.value("name", std::string()) == name) {
                    found = &object;
                    break;
                }
            }
        }
        if (found == nullptr) {
            return nullptr;
        }
        const auto children = found->find("children");
        // An object without children leaves no list, so a further segment fails in the next round,
        // while a path that ends here still succeeds.
        list = children != found->end() ? &*children : nullptr;
        path = slash == std::string_view::npos ? std::string_view() : path.substr(slash + 1);
    }
    return found;
}

// Looks at this one object and not its children, unlike componentOf(). It accepts a null object,
// so the result of objectAt() can be passed straight in.
const Json* componentOn(const Json* object, std::string_view type) {
    if (object == nullptr || !object->contains("components") || !(*object)["components"].is_array()) {
        return nullptr;
    }
    for (const Json& component : (*object)["components"]) {
        if (component.is_object() && component.value("type", std::string()) == type) {
            return &component;
        }
    }
    return nullptr;
}

// A single-list level's kill target: its enemies, or in a wave level every soldier of every wave.
int singleListTarget(const Json& objects, const Json& level) {
    // Only level type 1 counts waves; other types, and a missing type, use the length of the enemy
    // list.
    if (level.value("levelType", 0) != 1) {
        const auto enemies = level.find("enemies");
        return enemies != level.end() && enemies->is_array() ? static_cast<int>(enemies->size()) : 0;
    }
    // The wave manager is a separate object that the level names by path, so it is looked up from
    // the scene's root list. If it is missing, the total stays 0.
    const Json* waves =
        componentOn(objectAt(objects, level.value("WaveManagerObj", std::string())), "WaveManager");
    int total = 0;
    if (waves != nullptr && waves->contains("waves") && (*waves)["waves"].is_array()) {
        for (const Json& wave : (*waves)["waves"]) {
            if (wave.is_object() && wave.contains("NpcCounts") && wave["NpcCounts"].is_array()) {
                for (const Json& count : wave["NpcCounts"]) {
                    // Sums over all waves: counts of 2 and 3 in one wave and 4 in the next give 9.
                    // An entry that is not an integer adds nothing.
                    total += count.is_number_integer() ? count.get<int>() : 0;
                }
            }
        }
    }
    return total;
}

// Reads the scenes in which a controller lists its levels as object paths. The caller has already
// made sure that `doc` has an "objects" member.
std::variant<MissionEnvironment, std::string> readSingleList(int environment, const SceneEntry& scene,
                                                             const Json& doc, const Json& controller) {
    MissionEnvironment found{environment, scene.index, doc.value("name", scene.name), {}, true};
    const auto levels = controller.find("Levels");
    if (levels != controller.end() && levels->is_array()) {
        for (const Json& path : *levels) {
            const Json* level =
                path.is_string()
                    ? componentOn(objectAt(doc["objects"], path.get<std::string>()), "LevelController")
                    : nullptr;
            // A path that leads to no level still takes its place with a target of 0. Skipping it
            // would shift the numbers of the levels after it.
            found.killTargets.push_back(level ? singleListTarget(doc["objects"], *level) : 0);
        }
    }
    if (found.killTargets.empty()) {
        return scene.file.string() + ": environment " + std::to_string(environment) + " has no levels";
    }
    return found;
}

// Loads one scene file and picks the reader for its layout. Whatever goes wrong comes back as text
// that names the file.
std::variant<MissionEnvironment, std::string> readEnvironment(int environment, const SceneEntry& scene) {
    std::ifstream in(scene.file, std::ios::binary);
    std::stringstream text;
    text << in.rdbuf();
    // A failed open leaves the stream in a failed state, so the test also works after the read.
    if (!in) {
        return "cannot read " + scene.file.string();
    }
    Json doc;
    try {
        doc = parseSceneJson(text.str());
    } catch (const SceneError& e) {
        return scene.file.string() + ": " + e.what();
    }
    const bool hasObjects = doc.is_object() && doc.contains("objects");
    const Json* manager = hasObjects ? componentOf(doc["objects"], "MyNPCWaveManager") : nullptr;
    // The controller is looked for only if the scene has no wave manager, so a scene with both
    // counts as a wave manager scene.
    if (const Json* levels =
            hasObjects && manager == nullptr ? componentOf(doc["objects"], "GameController") : nullptr) {
        return readSingleList(environment, scene, doc, *levels);
    }
    const Json* tables = manager ? &(*manager)["env_Enem_Player_SP_Array"] : nullptr;
    // The mission plays the first environment table of its scene.
    if (tables == nullptr || !tables->is_array() || tables->empty() || !(*tables)[0].is_object()) {
        return scene.file.string() +
               " holds no mission wave manager with an environment table, nor single-list levels";
    }
    const Json& table = (*tables)[0];
    MissionEnvironment found{environment, scene.index, table.value("level_Name", scene.name), {}};
    const auto targets = table.find("enemies_ToBe_Killed_PerLevel");
    if (targets != table.end() && targets->is_array()) {
        for (const Json& target : *targets) {
            // As in the other layout, a bad entry becomes 0 to keep each target at its level's
            // index.
            found.killTargets.push_back(target.is_number_integer() ? target.get<int>() : 0);
        }
    }
    // Refusing an environment without levels means each one that is returned has at least a level
    // 0, which rangeText() relies on.
    if (found.killTargets.empty()) {
        return scene.file.string() + ": environment " + std::to_string(environment) + " has no levels";
    }
    return found;
}

// Takes a count and shows the valid indexes: 1 gives "0" and 10 gives "0-9". The count must be at
// least 1.
std::string rangeText(int count) {
    return count == 1 ? "0" : "0-" + std::to_string(count - 1);
}

}  // namespace

// The first fault ends the search and is returned alone, even if it lies in an environment that
// the selection leaves out.
std::variant<std::vector<MissionEnvironment>, std::string> missionEnvironments(
    const std::filesystem::path& assetsDir) {
    std::optional<BuildList> build;
    try {
        build = BuildList::load(assetsDir);
    } catch (const SceneError& e) {
        return std::string(e.what());
    }
    std::vector<MissionEnvironment> environments;
    // The number of environments is not stored here: the menu is asked for 0, 1, 2 and so on until
    // it answers with a negative scene.
    for (int env = 0;; ++env) {
        const int scene = MainMenuController::missionSceneFor(env, kMissionsMode);
        if (scene < 0) {
            break;
        }
        const SceneEntry* entry = build->byIndex(scene);
        if (entry == nullptr) {
            return "the build list has no scene " + std::to_string(scene) + " for environment " +
                   std::to_string(env);
        }
        auto read = readEnvironment(env, *entry);
        if (auto* fault = std::get_if<std::string>(&read)) {
            return *fault;
        }
        // Nothing is skipped on the way, so an environment's position in the result equals its
        // number. Later code uses the number as an index.
        environments.push_back(std::get<MissionEnvironment>(std::move(read)));
    }
    if (environments.empty()) {
        return std::string("the menu offers no mission environment");
    }
    return environments;
}

// The numbers are collected apart from the member, so a part that does not parse leaves the
// earlier choice as it was. A later valid list replaces an earlier one.
bool LevelSelection::parseEnvironments(const std::string& text) {
    std::vector<int> chosen;
    for (const std::string& part : commaParts(text)) {
        if (!parseRange(part, chosen)) {
            return false;
        }
    }
    environments = chosen;
    return !chosen.empty();
}

// Sorts the parts into plain levels and ids: "0-2,3:7" gives the plain levels 0, 1 and 2 and the
// single id 3:7. The members are set only once the whole text has parsed.
bool LevelSelection::parseLevels(const std::string& text) {
    std::vector<int> plain;
    std::vector<LevelId> given;
    for (const std::string& part : commaParts(text)) {
        const auto colon = part.find(':');
        if (colon == std::string::npos) {
            if (!parseRange(part, plain)) {
                return false;
            }
            continue;
        }
        int environment = 0;
        std::vector<int> levelsOfIt;
        // The part before the colon must be a single number, while the part after it may be a
        // range: "1:0-4" becomes five ids in environment 1.
        if (!parseNumber(std::string_view(part).substr(0, colon), environment) ||
            !parseRange(std::string_view(part).substr(colon + 1), levelsOfIt)) {
            return false;
        }
        for (const int level : levelsOfIt) {
            given.push_back({environment, level});
        }
    }
    if (plain.empty() && given.empty()) {
        return false;
    }
    // With no plain level the member stays absent rather than empty, because resolveLevels() reads
    // absence as no limit on levels.
    levels = plain.empty() ? std::nullopt : std::optional<std::vector<int>>(plain);
    ids = given;
    return true;
}

std::variant<std::vector<LevelId>, std::string> resolveLevels(const LevelSelection& selection,
                                                              const std::vector<MissionEnvironment>& known) {
    const int environments = static_cast<int>(known.size());
    // Tests upper bounds only, since the parsers do not produce negative numbers. The environment
    // is tested first because it then serves as an index into `known`.
    auto check = [&](LevelId id) -> std::optional<std::string> {
        if (id.environment >= environments) {
            return "there is no environment " + std::to_string(id.environment) + " (environments " +
                   rangeText(environments) + ")";
        }
        const int levels =
            static_cast<int>(known[static_cast<std::size_t>(id.environment)].killTargets.size());
        if (id.level >= levels) {
            return "environment " + std::to_string(id.environment) + " has no level " +
                   std::to_string(id.level) + " (levels " + rangeText(levels) + ")";
        }
        return std::nullopt;
    };
    std::vector<LevelId> chosen;
    // Without this case "3:7" would add one level to a full run of everything. If an environment
    // list is given too, those environments are played in full and the id comes on top.
    const bool idsAlone = !selection.ids.empty() && !selection.levels && !selection.environments;
    if (!idsAlone) {
        std::vector<int> envs = selection.environments.value_or(std::vector<int>{});
        if (!selection.environments) {
            for (int e = 0; e < environments; ++e) {
                envs.push_back(e);
            }
        }
        for (const int e : envs) {
            // Must come before the lookup below, which would otherwise index past the end of
            // `known`. With this `e` check() is certain to return a text, so its result can be
            // dereferenced.
            if (e >= environments) {
                return *check({e, 0});
            }
            const int count = static_cast<int>(known[static_cast<std::size_t>(e)].killTargets.size());
            if (selection.levels) {
                // Plain levels are combined with each chosen environment without a test here; the
                // loop over `chosen` does that. A level that exists in only some of them is
                // therefore an error, not a skipped entry.
                for (const int l : *selection.levels) {
                    chosen.push_back({e, l});
                }
            } else {
                for (int l = 0; l < count; ++l) {
                    chosen.push_back({e, l});
                }
            }
        }
    }
    chosen.insert(chosen.end(), selection.ids.begin(), selection.ids.end());
    for (const LevelId id : chosen) {
        if (const auto fault = check(id)) {
            return *fault;
        }
    }
    // unique() removes only neighbouring duplicates, so the sort has to come first. LevelId
    // compares environment before level, and "0:2,0:1,0:2" ends up as 0:1 and 0:2.
    std::sort(chosen.begin(), chosen.end());
    chosen.erase(std::unique(chosen.begin(), chosen.end()), chosen.end());
    return chosen;
}

}  // namespace fl
