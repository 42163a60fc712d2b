#pragma once

#include <chrono>
#include <cstdint>
#include <filesystem>
#include <functional>
#include <map>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <variant>
#include <vector>

#include "platform/services/Log.h"

namespace fl {

// The player's settings: typed key/value pairs in one SQLite file. Reads come from a cache loaded at open;
// every change is written through at once, so a killed process keeps every write that returned true.
// Not thread-safe. The Log must outlive the store.
//
// Only a file that fails its integrity check or holds a foreign schema is ever moved aside. A full disk, an
// I/O error, a read-only file or folder, a lock held by another process, or something else than a regular
// file in its place (a FIFO, a folder) leave the file as it is: the store runs on from the values it could
// read, says once in the log that progress cannot be saved, and keeps the changes pending. While anything is
// pending, a set() only records its change: the retries are paced by retryIfDue() and made at scene loads
// (retryPendingWrites()), so a fault never costs the caller a wait. A file deleted or replaced while the
// game runs is written anew with every value the game holds. At exit, finalFlush() tries once more and
// says plainly what was not saved.
class PreferenceStore {
  public:
    // Opens (creating if needed) the store file and its parent directories; never null. A corrupt file or one
    // of a foreign schema is moved aside to "<file>.corrupt-<unix seconds>" (with its -wal/-shm; "-2",
    // "-3"... appended if that name is taken), one warning names both paths, and a fresh store is used. A
    // row that cannot be read is left out, with a warning naming its key.
    static std::unique_ptr<PreferenceStore> open(const std::filesystem::path& file, Log& log);
    ~PreferenceStore();
    PreferenceStore(const PreferenceStore&) = delete;
    PreferenceStore& operator=(const PreferenceStore&) = delete;

    // A missing key, or a key last written with another type, reads as the default.
    int getInt(std::string_view key, int defaultValue) const;
    float getFloat(std::string_view key, float defaultValue) const;
    std::string getString(std::string_view key, std::string_view defaultValue) const;

    // Each change holds for this session at once and returns true only once it is in the file. Writing the
    // value already stored (same type; same bits for floats) runs no SQL. With changes pending from a fault,
    // a change joins them and returns false without trying the file. NaN is stored as SQL NULL and reads
    // back as a quiet NaN after reopening.
    bool setInt(std::string_view key, int value);
    bool setFloat(std::string_view key, float value);
    bool setString(std::string_view key, std::string_view value);
    bool hasKey(std::string_view key) const;
    // Whether the key holds a value of that type (false when it is missing).
    bool holdsInt(std::string_view key) const;
    bool holdsFloat(std::string_view key) const;
    bool deleteKey(std::string_view key);
    bool deleteAll();
    std::vector<std::string> keys() const;  // sorted

    // Whether the last attempt to reach the file could write to it.
    bool canSave() const { return canSave_; }
    bool hasPendingWrites() const { return clearPending_ || !pending_.empty(); }
    // Tries again to write what is pending (reopening the file if needed, waiting for a lock as a write
    // does); true when nothing is left.
    bool retryPendingWrites();
    // Cheap enough for every frame: at most once each kRetryPace it checks that the file is still the one it
    // opened and retries what is pending, without waiting for another process's lock.
    void retryIfDue(std::chrono::steady_clock::time_point now);
    // At exit: one last try; then the plain message of what could not be saved, if anything.
    std::optional<std::string> finalFlush();

    static constexpr std::chrono::milliseconds kRetryPace{1000};

    std::uint64_t writesExecuted() const;  // statements actually sent to SQLite by set/delete/retry
    std::uint64_t setCalls() const { return setCalls_; }         // every set, changed or not
    std::uint64_t attemptsToWrite() const { return attempts_; }  // reconnections and flushes tried
    const std::filesystem::path& file() const;

  private:
    using Value = std::variant<int, float, std::string>;
    using ValueView = std::variant<int, float, std::string_view>;
    using Cache = std::map<std::string, Value, std::less<>>;
    // A pending change of one key: its new value, or nothing for a deletion.
    using Pending = std::map<std::string, std::optional<Value>, std::less<>>;
    struct Connection;

    PreferenceStore(std::filesystem::path file, Log& log, std::unique_ptr<Connection> connection,
                    Cache cache);
    bool put(std::string_view key, const ValueView& value);
    bool flush();
    bool flushOne(const std::string& key, const std::optional<Value>& value);
    bool flushAll();
    bool reconnect();
    void cannotSave(const std::string& reason);
    bool fileIsStillOurs() const;
    void rewriteLostFile();
    std::string unsavedKeys() const;

    std::filesystem::path file_;
    Log& log_;
    std::unique_ptr<Connection> connection_;  // null while the file cannot be opened for writing
    Cache cache_;
    Pending pending_;
    bool clearPending_ = false;  // every row is to go before the pending changes are written
    bool canSave_ = true;
    bool waitForLocks_ = true;  // false during a paced retry
    std::string lastProblem_;
    std::chrono::steady_clock::time_point lastRetry_{};
    std::uint64_t writesExecuted_ = 0;
    std::uint64_t setCalls_ = 0;
    std::uint64_t attempts_ = 0;
};

}  // namespace fl
