// Start-up with the ads framework against a real local server (serving, refusing, stalling) beside start-up
// without the framework, and the memory of a process after many downloads.
#include <benchmark/benchmark.h>

#include <unistd.h>

#include <filesystem>
#include <fstream>
#include <nlohmann/json.hpp>
#include <optional>
#include <string>

#include "app/GameTypes.h"
#include "platform/Engine.h"
#include "platform/net/HttpClient.h"
#include "platform/services/TextResource.h"
#include "support/TestHttpServer.h"

namespace {

namespace fs = std::filesystem;

// The game's splash scene (with or without its framework object) over the game's assets, with a settings
// file pointing the configuration server at `baseUrl`.
class StartupAssets {
  public:
    // Builds a private assets tree under a folder no other instance uses. Whatever stays unchanged
    // is linked to the game's assets, while the splash scene, the build list and the settings are
    // written as new files, so the edits never reach the originals.
    StartupAssets(const std::string& baseUrl, bool framework) : root_(fs::temp_directory_path() / name()) {
        fs::remove_all(root_);
        const fs::path game = FIRELINE_ASSETS_DIR;
        fs::create_directories(root_ / "assets" / "scenes");
        // The scenes folder is left out because it must be a real folder: the files written into
        // it below would otherwise land in the game's own. A link's target is resolved from the
        // link's folder, so the assets path has to be absolute.
        for (const char* shared : {"sounds", "pictures", "fonts", "documents", "input.json"}) {
            fs::create_symlink(game / shared, root_ / "assets" / shared);
        }
        nlohmann::json splash = nlohmann::json::parse(*fl::readTextResource(game / "scenes" / "splash.json"));
        if (!framework) {
            auto& objects = splash["objects"];
            for (auto it = objects.begin(); it != objects.end();) {
                const std::string n = (*it)["name"];
                const bool frameworks = n == "Framework" || n == "HouseAdverts" || n == "MessageBox" ||
                                        n == "CrossPromotion" || n == "CrossPromoInterstitial";
                // Erasing returns the iterator to the following element, so the loop steps forward
                // only when it keeps one. With objects A, Framework, B, erasing at position 1
                // leaves the iterator on B, and B is still examined.
                it = frameworks ? objects.erase(it) : it + 1;
            }
        }
        // The temporary stream closes at the end of the statement, so the file is complete on disk
        // before a start reads it.
        std::ofstream(root_ / "assets" / "scenes" / "splash.json") << splash.dump();
        // The one entry has index 0, the index that start() loads.
        std::ofstream(root_ / "assets" / "scenes" / "build.json")
            << R"({"scenes": [{"index": 0, "name": "Splash", "file": "splash.json"}]})";
        nlohmann::json settings = nlohmann::json::parse(*fl::readTextResource(game / "settings.json"));
        settings["configurationServers"]["KEY_ALDER_DOT_COM"] = baseUrl;
        std::ofstream(root_ / "assets" / "settings.json") << settings.dump();
    }
    // Removes the links themselves, not what they point to, so the game's assets survive. The data
    // folder lies under the same root and goes too.
    ~StartupAssets() { fs::remove_all(root_); }

    // One start: the engine, the splash scene and its first frame, in which the ads manager downloads.
    void start() const {
        fl::EngineOptions options;
        options.assetsDir = root_ / "assets";
        // Shared by all starts of one instance and not emptied between them, so a later start
        // finds whatever an earlier one stored.
        options.dataDir = root_ / "data";
        // The engine is local to the call, so its construction and its teardown both fall inside
        // the measured iteration.
        fl::Engine engine(options, fl::registerGameTypes);
        engine.loadSceneNow(0);
        engine.frame(1.0f / 60.0f);
        benchmark::DoNotOptimize(engine.activeSceneIndex());
    }

  private:
    // The process id separates concurrent runs and the counter separates instances within one:
    // process 4321 gets names ending in 4321-0, then 4321-1. The benchmark library may call a
    // function several times while settling its iteration count, and each call makes a new
    // instance.
    static std::string name() {
        static int counter = 0;
        return "fireline-ads-bench-" + std::to_string(::getpid()) + "-" + std::to_string(counter++);
    }
    fs::path root_;
};

// The caller builds the assets as an argument, before the timed loop begins, and they are removed
// only after it returns, so neither is measured.
void runStartups(benchmark::State& state, const StartupAssets& assets) {
    for (auto _ : state) {
        assets.start();
    }
}

void BM_StartupWithoutFramework(benchmark::State& state) {
    // The .invalid domain is reserved and never resolves, so no real host can answer.
    runStartups(state, StartupAssets("https://config.none.invalid/", false));
}
BENCHMARK(BM_StartupWithoutFramework)->Unit(benchmark::kMillisecond);

void BM_StartupServerUp(benchmark::State& state) {
    // Declared ahead of the assets and alive until the function returns, so it outlasts every
    // start.
    fl::test::TestHttpServer server;
    server.serve("/AdsMediation/com.fireline.shooter.json",
                 fl::test::HttpReply::ok(
                     *fl::readTextResource(fs::path(FIRELINE_ASSETS_DIR) / "documents" / "AdsData.json")));
    runStartups(state, StartupAssets(server.url("/"), true));
}
BENCHMARK(BM_StartupServerUp)->Unit(benchmark::kMillisecond);

void BM_StartupServerRefused(benchmark::State& state) {
    const int port = fl::test::TestHttpServer::refusedPort();
    runStartups(state, StartupAssets("http://127.0.0.1:" + std::to_string(port) + "/", true));
}
BENCHMARK(BM_StartupServerRefused)->Unit(benchmark::kMillisecond);

void BM_StartupNoServerAddress(benchmark::State& state) {
    // Same address as the run without the framework, so the two differ only in the scene's
    // objects.
    runStartups(state, StartupAssets("https://config.none.invalid/", true));
}
BENCHMARK(BM_StartupNoServerAddress)->Unit(benchmark::kMillisecond);

// Waits out the whole 10-second bound, so once is enough.
void BM_StartupServerStalled(benchmark::State& state) {
    fl::test::TestHttpServer server;
    // The 15 seconds outlast the 10-second bound, so it is the bound that ends the wait, not the
    // server.
    server.serve("/AdsMediation/com.fireline.shooter.json",
                 fl::test::HttpReply::faulty(fl::test::HttpReply::Fault::Stall, 15.0));
    runStartups(state, StartupAssets(server.url("/"), true));
}
BENCHMARK(BM_StartupServerStalled)->Unit(benchmark::kMillisecond)->Iterations(1);

// The first two fields of statm are total and resident size, in pages. With 4096-byte pages the
// factor is 4, so 2,500 resident pages give 10,000 kB. If the file can't be read, the result is 0.
long residentKilobytes() {
    std::ifstream statm("/proc/self/statm");
    long pages = 0;
    long resident = 0;
    statm >> pages >> resident;
    return resident * (::sysconf(_SC_PAGESIZE) / 1024);
}

// Memory stays flat over downloads: the resident size after the first 100 and after 1,000.
void BM_ThousandDownloads(benchmark::State& state) {
    fl::test::TestHttpServer server;
    // At 16 kB a body, keeping every one would add about 14,400 kB over the 900 downloads between
    // the two readings.
    server.serve("/doc.json", fl::test::HttpReply::ok(std::string(16 * 1024, 'x')));
    fl::HttpRequest request;
    request.url = server.url("/doc.json");
    for (auto _ : state) {
        long after100 = 0;
        for (int i = 0; i < 1000; ++i) {
            benchmark::DoNotOptimize(fl::HttpClient::get(request).body.size());
            // Index 99 is the hundredth download, already finished here. Reading only then keeps
            // one-time allocations of the first requests out of the comparison.
            if (i == 99) {
                after100 = residentKilobytes();
            }
        }
        state.counters["rss_after_100_kB"] = static_cast<double>(after100);
        state.counters["rss_after_1000_kB"] = static_cast<double>(residentKilobytes());
    }
}
// One iteration, because the counters are overwritten each time and a second pass would start in a
// process already warmed by 1,000 downloads.
BENCHMARK(BM_ThousandDownloads)->Unit(benchmark::kMillisecond)->Iterations(1);

}  // namespace
