// Opens the preference store on arbitrary file contents: it must read what it can or set the file aside,
// never crash, and always come back with a store that answers.
#include <unistd.h>

#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <string>

#include "platform/services/PreferenceStore.h"

namespace {

const std::filesystem::path& folder() {
    static const std::filesystem::path dir =
        std::filesystem::temp_directory_path() / ("fireline-fuzz-store-" + std::to_string(getpid()));
    return dir;
}

// With FIRELINE_FUZZ_SEEDS set, a store written by the store itself is left there to start from.
void writeSeed() {
    const char* seeds = std::getenv("FIRELINE_FUZZ_SEEDS");
    if (seeds == nullptr) {
        return;
    }
    const std::filesystem::path seed = std::filesystem::path(seeds) / "store.sqlite";
    if (std::filesystem::exists(seed)) {
        return;
    }
    fl::Log log;
    auto store = fl::PreferenceStore::open(seed, log);
    store->setInt("Cash", 1200);
    store->setFloat("Volume", 0.5f);
    store->setString("Name", "Ada");
}

}  // namespace

extern "C" int LLVMFuzzerInitialize(int*, char***) {
    writeSeed();
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    std::filesystem::remove_all(folder());
    std::filesystem::create_directories(folder());
    const std::filesystem::path file = folder() / "store.sqlite";
    std::ofstream(file, std::ios::binary)
        .write(reinterpret_cast<const char*>(data), static_cast<std::streamsize>(size));
    fl::Log log;
    const auto store = fl::PreferenceStore::open(file, log);
    if (!store) {
        std::abort();
    }
    for (const std::string& key : store->keys()) {
        store->getInt(key, 0);
        store->getString(key, "");
    }
    store->setInt("Cash", 5);
    if (store->canSave() && store->getInt("Cash", 0) != 5) {
        std::abort();
    }
    return 0;
}
