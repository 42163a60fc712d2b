// Every sound the game names, in its scenes or in its code, is shipped; the names played through the sound
// manager are in its list too, since it plays nothing else.
#include <gtest/gtest.h>

#include <nlohmann/json.hpp>

#include <algorithm>
#include <cctype>
#include <filesystem>
#include <map>
#include <set>
#include <string>
#include <string_view>
#include <vector>

#include "platform/audio/AudioClipLibrary.h"
#include "platform/services/Log.h"
#include "support/FirelineProcess.h"

namespace fl {
namespace {

namespace fs = std::filesystem;

// One sound name found in a scene or in the source. `where` is only for the failure message;
// `throughManager` decides whether the name must also be in the manager's list.
struct ClipUse {
    std::string name;
    std::string where;
    bool throughManager = false;  // played by name through the sound manager
};

// `type` is compared with a scene node's "type", and each of `fields` may hold one name or an
// array of them.
struct ClipField {
    const char* type;
    std::vector<const char*> fields;
    bool throughManager;
};

// The scene fields that hold sound names, by how they are played.
const std::vector<ClipField>& clipFields() {
    // Built once, on the first call. The flag belongs to the component type, not to the field
    // name: `pickupSound` goes through the manager for WeaponPickup but not for HealthPickup.
    static const std::vector<ClipField> fields = {
        {"LocationDamage", {"headShot"}, true},
        {"CharacterDamage", {"dieSound"}, true},
        {"WeaponPickup", {"pickupSound", "fullSound"}, true},
        {"OrvSoundManager", {"_Clip_Btnclick", "audioClips"}, false},
        {"AudioSource", {"clip"}, false},
        {"WeaponBehavior",
         {"fireSnd", "meleeSnd", "reloadSnd", "reloadLastSnd", "noammoSnd", "readySnd", "pullSnd"},
         false},
        {"PlayerWeapons", {"changesnd"}, false},
        {"PickupCoins", {"pickupSound", "fullSound"}, false},
        {"HealthPickup", {"pickupSound", "fullSound"}, false},
        {"AmmoPickup", {"pickupSound", "fullSound"}, false},
        {"BulletsAllpickup", {"pickupSound", "fullSound"}, false},
        {"NPCAttack", {"firesnd"}, false},
        {"AI",
         {"footSteps", "tauntSnds", "alertSnds", "stayFx1", "stayFx2", "followFx1", "followFx2", "moveToFx1",
          "moveToFx2", "jokeFx", "jokeFx2"},
         false},
        {"Footsteps",
         {"dirtSteps", "stoneSteps", "grassSteps", "gravelSteps", "sandSteps", "defaultSteps", "woodSteps",
          "metalSteps", "waterSounds", "climbSounds", "proneSteps", "dirtLand", "metalLand", "woodLand",
          "waterLand", "stoneLand"},
         false},
        {"FPSPlayer",
         {"painLittle", "painBig", "painDrown", "die", "dieDrown", "enterBulletTimeFx", "exitBulletTimeFx",
          "hitMarker", "jumpfx", "gasp", "catchBreath"},
         false},
    };
    return fields;
}

// The calls in the code that play a sound by name, with which of their quoted arguments is the name.
struct ClipCall {
    std::string_view call;
    // How many quoted arguments to step over before the name: 0 takes the first argument, 1 skips
    // one quoted string and takes what follows it.
    int literal;
};
// Matched as plain, case-sensitive text with the opening bracket included, so both spellings of
// PlaySound need their own entry.
constexpr ClipCall kClipCalls[] = {
    {"PlaySound(", 0}, {"playSound(", 0}, {"PlayBGMusic(", 0}, {"enterPickup(", 1}};

// Takes a field's value in either form, calling itself for each item of an array. Empty strings,
// nulls and other kinds of value add nothing, so an unset field is not reported as a missing
// sound.
void addValues(const nlohmann::json& value, const std::string& where, bool manager,
               std::vector<ClipUse>& uses) {
    if (value.is_string() && !value.get<std::string>().empty()) {
        uses.push_back({value.get<std::string>(), where, manager});
    } else if (value.is_array()) {
        for (const auto& item : value) {
            addValues(item, where, manager, uses);
        }
    }
}

// Walks the JSON depth first, adding to `uses` and `managerList` without clearing them, so one
// pair of containers gathers the names of all the scenes.
void walkScene(const nlohmann::json& node, const std::string& where, std::vector<ClipUse>& uses,
               std::set<std::string>& managerList) {
    if (node.is_array()) {
        for (const auto& item : node) {
            walkScene(item, where, uses, managerList);
        }
        return;
    }
    // Strings, numbers and nulls have no children, and this is where the recursion ends.
    if (!node.is_object()) {
        return;
    }
    // Only named objects lengthen the path; a node without a name keeps its parent's. A "Door"
    // inside a "House" in a.json becomes "a.json/House/Door", and the type and field are added to
    // that below.
    const std::string here = node.contains("name") && node["name"].is_string()
                                 ? where + "/" + node["name"].get<std::string>()
                                 : where;
    if (node.contains("type") && node["type"].is_string()) {
        const std::string type = node["type"];
        for (const ClipField& f : clipFields()) {
            if (type != f.type) {
                continue;
            }
            for (const char* field : f.fields) {
                if (node.contains(field)) {
                    addValues(node[field], here + " " + type + "." + field, f.throughManager, uses);
                }
            }
        }
        // The manager's own clips are taken twice: above as uses, so that they too must be
        // shipped, and here as the set that names played through the manager are checked against.
        // An entry that is not a string makes `get` throw, which fails the test.
        if (type == "OrvSoundManager" && node.contains("audioClips")) {
            for (const auto& name : node["audioClips"]) {
                managerList.insert(name.get<std::string>());
            }
        }
    }
    // Goes into every member whatever its key, so components are found at any depth without
    // knowing how a scene is laid out.
    for (const auto& [key, value] : node.items()) {
        walkScene(value, here, uses, managerList);
    }
}

// The quoted text at `at` (just past an opening quote), or the value of the constant named there,
// looked up as `name = "..."` in the same file.
std::string argumentAt(const std::string& text, std::size_t at) {
    // `at` is the argument's first character. When that is a quote, the name lies between it and
    // the next one: with quotes at 10 and 13, the two characters from 11 on.
    if (text[at] == '"') {
        return text.substr(at + 1, text.find('"', at + 1) - at - 1);
    }
    std::size_t end = at;
    // The cast matters because `isalnum` is undefined for negative values, which a plain char can
    // have for bytes outside ASCII.
    while (end < text.size() && (std::isalnum(static_cast<unsigned char>(text[end])) || text[end] == '_')) {
        ++end;
    }
    const std::string constant = text.substr(at, end - at);
    // Only an identifier starting with k is looked up. This also drops declarations:
    // `PlaySound(const std::string& ...)` yields "const", which is no name.
    if (constant.size() < 2 || constant[0] != 'k') {
        return {};  // a variable: its names come from the scenes
    }
    // The spacing must match exactly, and the first definition in the text is the one used.
    const std::size_t defined = text.find(constant + " = \"");
    if (defined == std::string::npos) {
        return {};
    }
    // The 4 covers the space, the equals sign, the space and the opening quote, so `open` is the
    // first character of the value.
    const std::size_t open = defined + constant.size() + 4;
    return text.substr(open, text.find('"', open) - open);
}

// The name given to each call of `call` in `text`: its `literal`-th quoted argument (or a constant).
void scanCalls(const std::string& text, const std::string& file, const ClipCall& call,
               std::vector<ClipUse>& uses) {
    for (std::size_t at = text.find(call.call); at != std::string::npos; at = text.find(call.call, at + 1)) {
        std::size_t arg = at + call.call.size();
        // The first closing bracket after the call bounds the search, which keeps a call without a
        // quoted name from picking up a string further down.
        const std::size_t close = text.find(')', arg);
        // Each round moves `arg` past one complete quoted string. If no quote opens before the
        // bracket, `arg` becomes `close` and the call gives no name.
        for (int skip = 0; skip < call.literal && arg < close; ++skip) {
            const std::size_t open = text.find('"', arg);
            arg = open < close ? text.find('"', open + 1) + 1 : close;
        }
        // Newlines are skipped too, so a call whose arguments wrap onto the next line is still
        // read.
        while (arg < close && (text[arg] == ' ' || text[arg] == ',' || text[arg] == '\n')) {
            ++arg;
        }
        const std::string name = arg < close ? argumentAt(text, arg) : std::string();
        if (!name.empty()) {
            // Line numbers start at 1, hence the newlines before the call plus one.
            const auto line =
                std::count(text.begin(), text.begin() + static_cast<std::ptrdiff_t>(at), '\n') + 1;
            uses.push_back({name, file + ":" + std::to_string(line), true});
        }
    }
}

TEST(ClipNames, EveryNamedSoundIsShippedAndTheManagerHasThoseItPlays) {
    // The assets folder comes from the build, and `src` is expected to lie beside it.
    const fs::path assets = FIRELINE_ASSETS_DIR;
    std::vector<ClipUse> sceneUses;
    std::set<std::string> managerList;
    for (const auto& entry : fs::recursive_directory_iterator(assets / "scenes")) {
        if (entry.path().extension() == ".json") {
            walkScene(nlohmann::json::parse(test::readFile(entry.path())), entry.path().filename().string(),
                      sceneUses, managerList);
        }
    }
    std::vector<ClipUse> codeUses;
    for (const auto& entry : fs::recursive_directory_iterator(assets.parent_path() / "src")) {
        if (entry.path().extension() == ".cpp" || entry.path().extension() == ".h") {
            const std::string text = test::readFile(entry.path());
            for (const ClipCall& call : kClipCalls) {
                scanCalls(text, fs::relative(entry.path(), assets.parent_path()).string(), call, codeUses);
            }
        }
    }
    // Without these three checks an empty scan would pass, since the loops below would have
    // nothing to compare.
    ASSERT_FALSE(managerList.empty()) << "the sound manager's list was found";
    ASSERT_FALSE(sceneUses.empty());
    ASSERT_FALSE(codeUses.empty());

    Log log;
    AudioClipLibrary clips(assets / "sounds", log);
    // The list holds pointers so that neither vector is copied. EXPECT rather than ASSERT is used
    // inside, so one run reports all the missing names.
    for (const std::vector<ClipUse>* uses : {&sceneUses, &codeUses}) {
        for (const ClipUse& use : *uses) {
            EXPECT_NE(clips.find(use.name), nullptr) << "no sound \"" << use.name << "\" for " << use.where;
            if (use.throughManager) {
                EXPECT_TRUE(managerList.contains(use.name))
                    << "the sound manager has no \"" << use.name << "\" for " << use.where;
            }
        }
    }
}

}  // namespace
}  // namespace fl
