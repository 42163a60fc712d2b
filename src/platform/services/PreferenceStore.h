#pragma once

#include <cstdint>
#include <filesystem>
#include <functional>
#include <map>
#include <memory>
#include <string>
#include <string_view>
#include <variant>
#include <vector>

#include "platform/services/Log.h"

struct sqlite3;
struct sqlite3_stmt;

namespace fl {

// The player's settings: typed key/value pairs in one SQLite file. Reads come from a cache loaded at open;
// every change is written through at once, so a killed process keeps every write that returned.
// Not thread-safe. The Log must outlive the store.
class PreferenceStore {
  public:
    // Opens (creating if needed) the store file and its parent directories. An unreadable or corrupt file
    // is moved aside to "<file>.corrupt-<unix seconds>" (with its -wal/-shm; "-2", "-3"... appended if that
    // name is taken), one warning names both paths, and a fresh store is used. Returns nullptr, with an error
    // logged, if no store can be created, or if another process keeps the file locked (it is left alone).
    static std::unique_ptr<PreferenceStore> open(const std::filesystem::path& file, Log& log);
    ~PreferenceStore();
    PreferenceStore(const PreferenceStore&) = delete;
    PreferenceStore& operator=(const PreferenceStore&) = delete;

    // A missing key, or a key last written with another type, reads as the default.
    int getInt(std::string_view key, int defaultValue) const;
    float getFloat(std::string_view key, float defaultValue) const;
    std::string getString(std::string_view key, std::string_view defaultValue) const;

    // Writing the value already stored (same type; same bits for floats) runs no SQL. If a write fails the
    // new value still holds for this session and one error is logged (again only after a write succeeded).
    // NaN is stored as SQL NULL and reads back as a quiet NaN after reopening.
    void setInt(std::string_view key, int value);
    void setFloat(std::string_view key, float value);
    void setString(std::string_view key, std::string_view value);
    bool hasKey(std::string_view key) const;
    // Whether the key holds a value of that type (false when it is missing).
    bool holdsInt(std::string_view key) const;
    bool holdsFloat(std::string_view key) const;
    void deleteKey(std::string_view key);
    void deleteAll();
    std::vector<std::string> keys() const;  // sorted
    std::uint64_t writesExecuted() const;   // statements actually sent to SQLite by set/delete
    const std::filesystem::path& file() const;

  private:
    using Value = std::variant<int, float, std::string>;
    using ValueView = std::variant<int, float, std::string_view>;
    using Cache = std::map<std::string, Value, std::less<>>;
    using Db = std::unique_ptr<sqlite3, int (*)(sqlite3*)>;
    using Statement = std::unique_ptr<sqlite3_stmt, int (*)(sqlite3_stmt*)>;

    PreferenceStore(std::filesystem::path file, Log& log, Db db, Cache cache, Statement upsert,
                    Statement deleteOne, Statement deleteAll);
    void put(std::string_view key, const ValueView& value);
    // Steps a bound write statement (unless binding failed) and reports a failure.
    void runWrite(sqlite3_stmt* statement, int bindResult);

    std::filesystem::path file_;
    Log& log_;
    Db db_;  // declared before the statements so they are finalized first
    Statement upsert_;
    Statement deleteOne_;
    Statement deleteAll_;
    Cache cache_;
    std::uint64_t writesExecuted_ = 0;
    bool writeFailing_ = false;
};

}  // namespace fl
