/*
 * Measures what one integer setting costs to write with a new value, to write with the value it
 * already has, and to read. Each benchmark opens a temporary store seeded with a hundred settings
 * and works on one from the middle, so the seeding is not timed. The two writing benchmarks also
 * report the store's own count of executed writes beside the time.
 */
#include <benchmark/benchmark.h>
#include <unistd.h>

#include <filesystem>
#include <string>

#include "platform/services/PreferenceStore.h"

namespace {

// A store in a temp directory of its own, removed afterwards.
class TempStore {
  public:
    explicit TempStore(const std::string& name)
        : dir_(std::filesystem::temp_directory_path() /
               ("fireline-prefs-bench-" + std::to_string(getpid()) + "-" + name)) {
        std::filesystem::remove_all(dir_);
        store_ = fl::PreferenceStore::open(dir_ / "settings.db", log_);
        // Setting i starts with the value i, which the unchanged-write benchmark relies on; a
        // store that failed to open is left null for the callers to check.
        for (int i = 0; store_ && i < 100; ++i) {
            store_->setInt("setting" + std::to_string(i), i);
        }
    }
    ~TempStore() {
        // The store is closed before its directory is deleted.
        store_.reset();
        std::filesystem::remove_all(dir_);
    }
    fl::PreferenceStore* get() { return store_.get(); }

  private:
    std::filesystem::path dir_;
    fl::Log log_;
    std::unique_ptr<fl::PreferenceStore> store_;
};

void BM_PreferenceStoreSetChangedInt(benchmark::State& state) {
    TempStore temp("changed");
    fl::PreferenceStore* store = temp.get();
    if (store == nullptr) {
        state.SkipWithError("cannot open the store");
        return;
    }
    int value = 0;
    for (auto _ : state) {
        // The value alternates 1, 0, 1, and the seed was 50, so every write differs from the one
        // before.
        value ^= 1;
        store->setInt("setting50", value);
    }
    state.SetItemsProcessed(state.iterations());
    state.counters["sql"] = static_cast<double>(store->writesExecuted());
}
BENCHMARK(BM_PreferenceStoreSetChangedInt);

void BM_PreferenceStoreSetUnchangedInt(benchmark::State& state) {
    TempStore temp("unchanged");
    fl::PreferenceStore* store = temp.get();
    if (store == nullptr) {
        state.SkipWithError("cannot open the store");
        return;
    }
    // The seeding has already executed writes, so they are subtracted from the count below.
    const std::uint64_t before = store->writesExecuted();
    for (auto _ : state) {
        store->setInt("setting50", 50);
    }
    state.SetItemsProcessed(state.iterations());
    state.counters["sql"] = static_cast<double>(store->writesExecuted() - before);
}
BENCHMARK(BM_PreferenceStoreSetUnchangedInt);

void BM_PreferenceStoreGetInt(benchmark::State& state) {
    TempStore temp("get");
    const fl::PreferenceStore* store = temp.get();
    if (store == nullptr) {
        state.SkipWithError("cannot open the store");
        return;
    }
    for (auto _ : state) {
        benchmark::DoNotOptimize(store->getInt("setting50", -1));
    }
    state.SetItemsProcessed(state.iterations());
}
BENCHMARK(BM_PreferenceStoreGetInt);

}  // namespace
