// Feeds arbitrary bytes to the scene loader: it must refuse what it cannot build with a SceneError, never
// crash, hang or leave objects behind.
#include <unistd.h>

#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "app/GameTypes.h"
#include "platform/Engine.h"
#include "platform/scene/Event.h"
#include "platform/scene/SceneError.h"
#include "platform/scene/SceneLoader.h"
#include "platform/world/GameObject.h"

namespace {

// One field of every kind the loader knows.
class FuzzFields : public fl::Component {
  public:
    static constexpr const char* kTypeName = "FuzzFields";
    // Ties each member to the name under which it is registered. A member left out here is not
    // offered to the loader, so a new kind of field needs both a member and a line in this list.
    static void describe(fl::TypeBuilder<FuzzFields>& t) {
        t.field("count", &FuzzFields::count)
            .field("speed", &FuzzFields::speed)
            .field("flag", &FuzzFields::flag)
            .field("text", &FuzzFields::text)
            .field("at", &FuzzFields::at)
            .field("turn", &FuzzFields::turn)
            .field("tint", &FuzzFields::tint)
            .field("area", &FuzzFields::area)
            .field("peer", &FuzzFields::peer)
            .field("peerFields", &FuzzFields::peerFields)
            .field("list", &FuzzFields::list)
            .field("onFire", &FuzzFields::onFire)
            .method("Add", &FuzzFields::add);
    }
    int count = 0;
    float speed = 0.0f;
    bool flag = false;
    std::string text;
    fl::Vector3 at;
    fl::Quaternion turn;
    fl::Color tint;
    fl::Rect area;
    // Two kinds of reference: one to an object, one to a component of this same type, which lets
    // components point at each other or at themselves.
    fl::Handle<fl::GameObject> peer;
    fl::Handle<FuzzFields> peerFields;
    std::vector<int> list;
    fl::Event onFire;
    void add(int n) { count += n; }
};

// Built on the first call and kept for the whole process, because making an engine for each input
// would be slow. All inputs therefore share one world, and each must leave it as it found it.
fl::Engine& engine() {
    static const std::unique_ptr<fl::Engine> instance = [] {
        const auto dir =
            std::filesystem::temp_directory_path() / ("fireline-fuzz-scene-" + std::to_string(getpid()));
        // The folder carries the process id so that fuzzers running side by side do not share
        // files. It is filled before the engine is constructed, with a build list that names no
        // scenes.
        std::filesystem::create_directories(dir / "scenes");
        std::ofstream(dir / "scenes" / "build.json") << R"({"scenes": []})";
        fl::EngineOptions options;
        options.assetsDir = dir;
        options.dataDir = dir / "data";
        // The game's own types too, so the shipped scenes are seeds that load.
        return std::make_unique<fl::Engine>(options, [](fl::ComponentRegistry& r) {
            fl::registerGameTypes(r);
            r.add<FuzzFields>();
        });
    }();
    return *instance;
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    fl::Engine& e = engine();
    const std::size_t before = e.world().objects().size();
    // A view over the fuzzer's own bytes: nothing is copied, there is no terminating zero, and it
    // is valid for this call alone.
    const std::string_view text(reinterpret_cast<const char*>(data), size);
    // Just SceneError counts as a proper refusal. Another exception type leaves the function
    // uncaught and ends the run as a crash.
    try {
        const fl::SceneContent content = fl::SceneLoader(e.world()).loadText(text, "fuzz.json");
        for (fl::GameObject* o : content.objects) {
            // Roots alone are destroyed; their children are expected to go with them, which the
            // count below checks.
            if (o->transform().parent() == nullptr) {
                e.world().destroy(*o);
            }
        }
    } catch (const fl::SceneError&) {
    }
    // Destruction is deferred until this flush, so the count has to come after it. It runs on the
    // refused path too, for whatever the loader marked before it threw.
    e.world().flushDestroys();
    if (e.world().objects().size() != before) {
        std::abort();  // a refused or removed scene left objects behind
    }
    return 0;
}
