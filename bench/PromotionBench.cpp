// The memory the promotion's pictures take: a headless game from its splash scene against a local server
// promoting `range(0)` games (each a 150 x 150 icon and a 1280 x 720 full-screen picture), beside the same
// game promoting none.
#include <benchmark/benchmark.h>
#include <stb/stb_image_write.h>
#include <unistd.h>

#include <chrono>
#include <filesystem>
#include <fstream>
#include <nlohmann/json.hpp>
#include <string>
#include <thread>
#include <vector>

#include "app/GameTypes.h"
#include "crosspromo/CrossPromotionServerController.h"
#include "platform/Engine.h"
#include "platform/services/TextResource.h"
#include "support/TestHttpServer.h"

namespace {

namespace fs = std::filesystem;

// The second field of statm is the resident set in pages, so with 4096-byte pages 25,000 of them
// give 100,000 kB. If the file can't be opened, the result is 0.
long residentKilobytes() {
    std::ifstream statm("/proc/self/statm");
    long pages = 0;
    long resident = 0;
    statm >> pages >> resident;
    return resident * (::sysconf(_SC_PAGESIZE) / 1024);
}

// A picture with some detail, so the files are of a realistic size.
std::string picture(bool png, int width, int height, int seed) {
    std::vector<unsigned char> pixels(static_cast<std::size_t>(width) * static_cast<std::size_t>(height) * 3);
    for (std::size_t i = 0; i < pixels.size(); ++i) {
        // Here i counts bytes, so i / 3 is the pixel and its three channels get the same grey. The
        // sum wraps at 256: with width 150 and seed 1, pixel 1001 gives 101 * 7 + 1 + 40 = 748,
        // stored as 236.
        pixels[i] =
            static_cast<unsigned char>((i / 3 % static_cast<std::size_t>(width)) * 7 + i / 3000 + seed * 40);
    }
    std::string out;
    // stb may hand over the encoded file in several pieces, so each call appends. The lambda
    // captures nothing because stb takes a plain function pointer; the string travels through the
    // context argument.
    const auto append = [](void* context, void* data, int size) {
        static_cast<std::string*>(context)->append(static_cast<const char*>(data),
                                                   static_cast<std::size_t>(size));
    };
    if (png) {
        stbi_write_png_to_func(append, &out, width, height, 3, pixels.data(), width * 3);
    } else {
        stbi_write_jpg_to_func(append, &out, width, height, 3, pixels.data(), 85);
    }
    return out;
}

void BM_PromotionPicturesMemory(benchmark::State& state) {
    const int games = static_cast<int>(state.range(0));
    fl::test::TestHttpServer server;
    nlohmann::json list = nlohmann::json::array();
    for (int i = 0; i < games; ++i) {
        // The id ties the list entry to its two pictures: it is both the name in the JSON and the
        // stem of the served paths.
        const std::string id = "com.maker.game" + std::to_string(i);
        list.push_back(id);
        server.serve("/CrossPromotion/Icons/" + id + ".png",
                     fl::test::HttpReply::ok(picture(true, 150, 150, i)));
        server.serve("/CrossPromotion/Interstitials/" + id + ".jpg",
                     fl::test::HttpReply::ok(picture(false, 1280, 720, i)));
    }
    server.serve("/CrossPromotion/GroupsController.php", fl::test::HttpReply::ok("Group1"));
    server.serve("/CrossPromotion/EnableController.php", fl::test::HttpReply::ok(games > 0 ? "1" : "0"));
    // The list's key has to match the group name served above.
    server.serve("/CrossPromotion/MoreApps.json",
                 fl::test::HttpReply::ok(nlohmann::json{{"Group1", list}}.dump()));

    const fs::path root =
        fs::temp_directory_path() / ("fireline-bench-promotion-" + std::to_string(::getpid()));
    fs::remove_all(root);
    fs::create_directories(root / "assets");
    const fs::path game = FIRELINE_ASSETS_DIR;
    for (const auto& entry : fs::directory_iterator(game)) {
        // settings.json is left out of the links because writing the changed copy through a link
        // would overwrite the game's own file.
        if (entry.path().filename() != "settings.json") {
            fs::create_symlink(entry.path(), root / "assets" / entry.path().filename());
        }
    }
    nlohmann::json settings = nlohmann::json::parse(*fl::readTextResource(game / "settings.json"));
    settings["configurationServers"]["KEY_ALDER_DOT_COM"] = server.url("/");
    // The temporary stream closes at the end of this statement, so the settings are on disk before
    // an engine starts.
    std::ofstream(root / "assets" / "settings.json") << settings.dump();

    for (auto _ : state) {
        fl::EngineOptions options;
        options.assetsDir = root / "assets";
        options.dataDir = root / "data";
        fl::Engine engine(options, fl::registerGameTypes);
        engine.loadSceneNow(0);
        engine.frame(1.0f / 60.0f);
        // Taken after the scene has loaded and run one frame, so the growth leaves out the cost of
        // starting the engine.
        const long before = residentKilobytes();
        const auto end = std::chrono::steady_clock::now() + std::chrono::seconds(30);
        const fl::CrossPromotionServerController* download = fl::CrossPromotionServerController::Instance();
        // Without a controller the loop is skipped; otherwise it ends when downloading stops or
        // after 30 seconds, so a stalled download can't hang the run.
        while (download != nullptr && download->downloading() && std::chrono::steady_clock::now() < end) {
            engine.frame(1.0f / 60.0f);
            std::this_thread::sleep_for(std::chrono::milliseconds(1));
        }
        state.counters["rss_before_kB"] = static_cast<double>(before);
        state.counters["rss_after_kB"] = static_cast<double>(residentKilobytes());
        state.counters["rss_growth_kB"] = static_cast<double>(residentKilobytes() - before);
        state.counters["pictures_kB"] = static_cast<double>(engine.runtimePictures().bytes() / 1024);
        state.counters["pictures"] = static_cast<double>(engine.runtimePictures().count());
    }
    // This deletes the links themselves, not the assets they point to.
    fs::remove_all(root);
}
// One iteration, because the data directory isn't emptied between iterations and a second would
// start with what the first left there.
BENCHMARK(BM_PromotionPicturesMemory)->Arg(0)->Arg(8)->Unit(benchmark::kMillisecond)->Iterations(1);

}  // namespace
