#include "platform/services/PreferenceStore.h"

#include <sqlite3.h>

#include <algorithm>
#include <bit>
#include <chrono>
#include <cmath>
#include <limits>
#include <optional>
#include <system_error>

namespace fl {

namespace {

// The same types as the class's private aliases.
using Value = std::variant<int, float, std::string>;
using ValueView = std::variant<int, float, std::string_view>;
using Cache = std::map<std::string, Value, std::less<>>;
using Db = std::unique_ptr<sqlite3, int (*)(sqlite3*)>;
using Statement = std::unique_ptr<sqlite3_stmt, int (*)(sqlite3_stmt*)>;

// Another process holding the file should not stall a frame for long, nor fail on a momentary lock.
constexpr int kBusyTimeoutMs = 100;

// The stored text of this statement is also how a file is recognised as ours. SQLite stores NaN as NULL,
// hence the NULL float.
constexpr const char* kTableSql =
    "CREATE TABLE preferences(name TEXT PRIMARY KEY, type TEXT NOT NULL, value, "
    "CHECK(type = 'int' AND typeof(value) = 'integer' AND value BETWEEN -2147483648 AND 2147483647 "
    "OR type = 'float' AND typeof(value) IN ('real', 'null') "
    "OR type = 'string' AND typeof(value) = 'text')) WITHOUT ROWID";
constexpr const char* kSelectAllSql = "SELECT name, type, value FROM preferences";
constexpr const char* kUpsertSql =
    "INSERT INTO preferences(name, type, value) VALUES(?1, ?2, ?3) "
    "ON CONFLICT(name) DO UPDATE SET type = excluded.type, value = excluded.value";
constexpr const char* kDeleteOneSql = "DELETE FROM preferences WHERE name = ?1";
constexpr const char* kDeleteAllSql = "DELETE FROM preferences";

struct Failure {
    bool transient = false;  // the file may well be fine: locked by someone else, or out of memory
    std::string reason;
};
using Outcome = std::optional<Failure>;  // empty on success

bool isTransient(int result) {
    const int primary = result & 0xff;
    return primary == SQLITE_BUSY || primary == SQLITE_LOCKED || primary == SQLITE_NOMEM;
}

// Only valid right after a call on `db` failed.
Failure lastFailure(sqlite3* db) {
    return {isTransient(sqlite3_errcode(db)), sqlite3_errmsg(db)};
}

Statement prepare(sqlite3* db, const char* sql, unsigned flags = 0) {
    sqlite3_stmt* raw = nullptr;
    sqlite3_prepare_v3(db, sql, -1, flags, &raw, nullptr);
    return Statement(raw, sqlite3_finalize);
}

Outcome execute(sqlite3* db, const char* sql) {
    if (sqlite3_exec(db, sql, nullptr, nullptr, nullptr) != SQLITE_OK) {
        return lastFailure(db);
    }
    return std::nullopt;
}

std::string_view columnText(sqlite3_stmt* row, int column) {
    const auto* text = reinterpret_cast<const char*>(sqlite3_column_text(row, column));
    const auto size = static_cast<std::size_t>(sqlite3_column_bytes(row, column));
    return text == nullptr ? std::string_view() : std::string_view(text, size);
}

int bindText(sqlite3_stmt* statement, int index, std::string_view text) {
    // The text outlives the step; bindings are cleared right after it.
    return sqlite3_bind_text64(statement, index, text.data(), text.size(), SQLITE_STATIC, SQLITE_UTF8);
}

Outcome quickCheck(sqlite3* db) {
    const Statement check = prepare(db, "PRAGMA quick_check(1)");
    if (!check || sqlite3_step(check.get()) != SQLITE_ROW) {
        return lastFailure(db);
    }
    const std::string_view verdict = columnText(check.get(), 0);
    if (verdict != "ok") {
        return Failure{false, "integrity check failed: " + std::string(verdict)};
    }
    return std::nullopt;
}

// Accepts an empty database (sets `empty`) or one holding exactly our table.
Outcome checkSchema(sqlite3* db, bool& empty) {
    const Statement list = prepare(db, "SELECT type, name, sql FROM sqlite_schema");
    if (!list) {
        return lastFailure(db);
    }
    int objects = 0;
    bool ours = false;
    int result = SQLITE_OK;
    while ((result = sqlite3_step(list.get())) == SQLITE_ROW) {
        ++objects;
        ours = columnText(list.get(), 0) == "table" && columnText(list.get(), 1) == "preferences" &&
               columnText(list.get(), 2) == kTableSql;
    }
    if (result != SQLITE_DONE) {
        return lastFailure(db);
    }
    empty = objects == 0;
    if (empty || (objects == 1 && ours)) {
        return std::nullopt;
    }
    return Failure{false, "unexpected schema"};
}

std::optional<Value> rowValue(sqlite3_stmt* row) {
    const std::string_view type = columnText(row, 1);
    const int storage = sqlite3_column_type(row, 2);
    if (type == "int" && storage == SQLITE_INTEGER) {
        const sqlite3_int64 value = sqlite3_column_int64(row, 2);
        if (value >= std::numeric_limits<int>::min() && value <= std::numeric_limits<int>::max()) {
            return static_cast<int>(value);
        }
    } else if (type == "float" && storage == SQLITE_NULL) {
        return std::numeric_limits<float>::quiet_NaN();
    } else if (type == "float" && storage == SQLITE_FLOAT) {
        const double value = sqlite3_column_double(row, 2);
        if (std::isinf(value) || std::fabs(value) <= std::numeric_limits<float>::max()) {
            return static_cast<float>(value);
        }
    } else if (type == "string" && storage == SQLITE_TEXT) {
        return std::string(columnText(row, 2));
    }
    return std::nullopt;
}

Outcome loadRows(sqlite3* db, Cache& cache) {
    const Statement select = prepare(db, kSelectAllSql);
    if (!select) {
        return lastFailure(db);
    }
    int result = SQLITE_OK;
    while ((result = sqlite3_step(select.get())) == SQLITE_ROW) {
        std::optional<Value> value = rowValue(select.get());
        if (!value || sqlite3_column_type(select.get(), 0) != SQLITE_TEXT) {
            return Failure{false, "malformed row"};
        }
        cache.emplace(columnText(select.get(), 0), std::move(*value));
    }
    if (result != SQLITE_DONE) {
        return lastFailure(db);
    }
    return std::nullopt;
}

Outcome configure(sqlite3* db, bool createTable) {
    if (Outcome failed = execute(db, "PRAGMA journal_mode = WAL")) {
        return failed;
    }
    if (Outcome failed = execute(db, "PRAGMA synchronous = NORMAL")) {
        return failed;
    }
    return createTable ? execute(db, kTableSql) : std::nullopt;
}

// A database proven to be a usable store, with its rows and write statements.
struct Connection {
    Db db{nullptr, sqlite3_close_v2};
    Statement upsert{nullptr, sqlite3_finalize};
    Statement deleteOne{nullptr, sqlite3_finalize};
    Statement deleteAll{nullptr, sqlite3_finalize};
    Cache cache;

    void close() {
        upsert.reset();
        deleteOne.reset();
        deleteAll.reset();
        db.reset();
        cache.clear();
    }
};

Outcome prepareWrites(Connection& connection) {
    sqlite3* db = connection.db.get();
    connection.upsert = prepare(db, kUpsertSql, SQLITE_PREPARE_PERSISTENT);
    connection.deleteOne = prepare(db, kDeleteOneSql, SQLITE_PREPARE_PERSISTENT);
    connection.deleteAll = prepare(db, kDeleteAllSql, SQLITE_PREPARE_PERSISTENT);
    if (!connection.upsert || !connection.deleteOne || !connection.deleteAll) {
        return lastFailure(db);
    }
    return std::nullopt;
}

// Everything is read before anything is written, so a rejected file keeps its bytes.
Outcome validateAndSetUp(Connection& connection) {
    sqlite3* db = connection.db.get();
    bool empty = false;
    if (Outcome failed = quickCheck(db)) {
        return failed;
    }
    if (Outcome failed = checkSchema(db, empty)) {
        return failed;
    }
    if (Outcome failed = empty ? std::nullopt : loadRows(db, connection.cache)) {
        return failed;
    }
    if (Outcome failed = configure(db, empty)) {
        return failed;
    }
    return prepareWrites(connection);
}

Outcome connect(const std::filesystem::path& file, Connection& connection) {
    sqlite3* raw = nullptr;
    const int flags =
        SQLITE_OPEN_READWRITE | SQLITE_OPEN_CREATE | SQLITE_OPEN_NOMUTEX | SQLITE_OPEN_EXRESCODE;
    const int result = sqlite3_open_v2(file.string().c_str(), &raw, flags, nullptr);
    connection.db.reset(raw);
    if (raw == nullptr) {
        return Failure{true, sqlite3_errstr(result)};
    }
    if (result != SQLITE_OK) {
        return lastFailure(raw);
    }
    // Until the file is known to be ours, closing must not checkpoint a WAL into it.
    sqlite3_db_config(raw, SQLITE_DBCONFIG_NO_CKPT_ON_CLOSE, 1, nullptr);
    sqlite3_busy_timeout(raw, kBusyTimeoutMs);
    if (Outcome failed = validateAndSetUp(connection)) {
        return failed;
    }
    sqlite3_db_config(raw, SQLITE_DBCONFIG_NO_CKPT_ON_CLOSE, 0, nullptr);
    return std::nullopt;
}

bool pathExists(const std::filesystem::path& path) {
    std::error_code error;
    return std::filesystem::symlink_status(path, error).type() != std::filesystem::file_type::not_found;
}

std::filesystem::path asideName(const std::filesystem::path& file) {
    const auto now = std::chrono::system_clock::now().time_since_epoch();
    const std::string base = file.string() + ".corrupt-" +
                             std::to_string(std::chrono::duration_cast<std::chrono::seconds>(now).count());
    std::filesystem::path name = base;
    for (int n = 2; pathExists(name); ++n) {
        name = base + "-" + std::to_string(n);
    }
    return name;
}

// Moves the file and its WAL companions; a WAL left behind would be replayed into the fresh store.
std::optional<std::filesystem::path> moveAside(const std::filesystem::path& file, std::string& error) {
    const std::filesystem::path aside = asideName(file);
    for (const char* suffix : {"", "-wal", "-shm"}) {
        const std::filesystem::path from = file.string() + suffix;
        std::error_code code;
        if (pathExists(from)) {
            std::filesystem::rename(from, aside.string() + suffix, code);
        }
        if (code) {
            error = "cannot move " + from.string() + " aside: " + code.message();
            return std::nullopt;
        }
    }
    return aside;
}

bool sameValue(const Value& stored, const ValueView& value) {
    if (stored.index() != value.index()) {
        return false;
    }
    if (const auto* text = std::get_if<std::string_view>(&value)) {
        return std::get<std::string>(stored) == *text;
    }
    if (const auto* number = std::get_if<float>(&value)) {
        return std::bit_cast<std::uint32_t>(std::get<float>(stored)) == std::bit_cast<std::uint32_t>(*number);
    }
    return std::get<int>(stored) == std::get<int>(value);
}

Value toValue(const ValueView& value) {
    if (const auto* text = std::get_if<std::string_view>(&value)) {
        return Value(std::in_place_type<std::string>, *text);
    }
    if (const auto* number = std::get_if<float>(&value)) {
        return *number;
    }
    return std::get<int>(value);
}

const char* typeName(const ValueView& value) {
    static constexpr const char* kNames[] = {"int", "float", "string"};
    return kNames[value.index()];
}

int bindValue(sqlite3_stmt* statement, int index, const ValueView& value) {
    if (const auto* text = std::get_if<std::string_view>(&value)) {
        return bindText(statement, index, *text);
    }
    if (const auto* number = std::get_if<float>(&value)) {
        return sqlite3_bind_double(statement, index, static_cast<double>(*number));
    }
    return sqlite3_bind_int(statement, index, std::get<int>(value));
}

template <typename T>
const T* lookup(const Cache& cache, std::string_view key) {
    const auto found = cache.find(key);
    return found == cache.end() ? nullptr : std::get_if<T>(&found->second);
}

}  // namespace

std::unique_ptr<PreferenceStore> PreferenceStore::open(const std::filesystem::path& file, Log& log) {
    std::error_code code;
    if (file.has_parent_path()) {
        std::filesystem::create_directories(file.parent_path(), code);
    }
    if (code) {
        log.error("preferences: cannot create " + file.parent_path().string() + ": " + code.message());
        return nullptr;
    }
    Connection connection;
    Outcome failed = connect(file, connection);
    if (failed && !failed->transient && pathExists(file)) {
        connection.close();  // before its file moves
        std::string error;
        const std::optional<std::filesystem::path> aside = moveAside(file, error);
        if (!aside) {
            log.error("preferences: " + file.string() + " is unusable (" + failed->reason + ") and " + error);
            return nullptr;
        }
        log.warning("preferences: " + file.string() + " is unusable (" + failed->reason +
                    "); moved it aside to " + aside->string() + " and started empty");
        failed = connect(file, connection);
    }
    if (failed) {
        log.error("preferences: cannot open " + file.string() + ": " + failed->reason);
        return nullptr;
    }
    return std::unique_ptr<PreferenceStore>(new PreferenceStore(
        file, log, std::move(connection.db), std::move(connection.cache), std::move(connection.upsert),
        std::move(connection.deleteOne), std::move(connection.deleteAll)));
}

PreferenceStore::PreferenceStore(std::filesystem::path file, Log& log, Db db, Cache cache, Statement upsert,
                                 Statement deleteOne, Statement deleteAll)
    : file_(std::move(file)),
      log_(log),
      db_(std::move(db)),
      upsert_(std::move(upsert)),
      deleteOne_(std::move(deleteOne)),
      deleteAll_(std::move(deleteAll)),
      cache_(std::move(cache)) {}

PreferenceStore::~PreferenceStore() = default;

int PreferenceStore::getInt(std::string_view key, int defaultValue) const {
    const int* value = lookup<int>(cache_, key);
    return value == nullptr ? defaultValue : *value;
}

float PreferenceStore::getFloat(std::string_view key, float defaultValue) const {
    const float* value = lookup<float>(cache_, key);
    return value == nullptr ? defaultValue : *value;
}

std::string PreferenceStore::getString(std::string_view key, std::string_view defaultValue) const {
    const std::string* value = lookup<std::string>(cache_, key);
    return value == nullptr ? std::string(defaultValue) : *value;
}

void PreferenceStore::setInt(std::string_view key, int value) {
    put(key, value);
}

void PreferenceStore::setFloat(std::string_view key, float value) {
    put(key, value);
}

void PreferenceStore::setString(std::string_view key, std::string_view value) {
    put(key, value);
}

bool PreferenceStore::hasKey(std::string_view key) const {
    return cache_.find(key) != cache_.end();
}

bool PreferenceStore::holdsInt(std::string_view key) const {
    return lookup<int>(cache_, key) != nullptr;
}

bool PreferenceStore::holdsFloat(std::string_view key) const {
    return lookup<float>(cache_, key) != nullptr;
}

void PreferenceStore::deleteKey(std::string_view key) {
    const auto found = cache_.find(key);
    if (found == cache_.end()) {
        return;
    }
    runWrite(deleteOne_.get(), bindText(deleteOne_.get(), 1, key));
    cache_.erase(found);
}

void PreferenceStore::deleteAll() {
    if (cache_.empty()) {
        return;
    }
    runWrite(deleteAll_.get(), SQLITE_OK);
    cache_.clear();
}

std::vector<std::string> PreferenceStore::keys() const {
    std::vector<std::string> names;
    names.reserve(cache_.size());
    for (const auto& entry : cache_) {
        names.push_back(entry.first);
    }
    return names;
}

std::uint64_t PreferenceStore::writesExecuted() const {
    return writesExecuted_;
}

const std::filesystem::path& PreferenceStore::file() const {
    return file_;
}

void PreferenceStore::put(std::string_view key, const ValueView& value) {
    const auto slot = cache_.lower_bound(key);
    const bool present = slot != cache_.end() && slot->first == key;
    if (present && sameValue(slot->second, value)) {
        return;
    }
    sqlite3_stmt* statement = upsert_.get();
    int bound = bindText(statement, 1, key);
    if (bound == SQLITE_OK) {
        bound = bindText(statement, 2, typeName(value));
    }
    if (bound == SQLITE_OK) {
        bound = bindValue(statement, 3, value);
    }
    runWrite(statement, bound);
    if (present) {
        slot->second = toValue(value);
    } else {
        cache_.emplace_hint(slot, key, toValue(value));
    }
}

void PreferenceStore::runWrite(sqlite3_stmt* statement, int bindResult) {
    std::string problem;
    if (bindResult != SQLITE_OK) {
        problem = sqlite3_errstr(bindResult);
    } else {
        ++writesExecuted_;
        if (sqlite3_step(statement) != SQLITE_DONE) {
            problem = sqlite3_errmsg(db_.get());
        }
    }
    sqlite3_reset(statement);
    sqlite3_clear_bindings(statement);
    if (problem.empty()) {
        writeFailing_ = false;
    } else if (!writeFailing_) {
        writeFailing_ = true;
        log_.error("preferences: cannot write " + file_.string() + ": " + problem);
    }
}

}  // namespace fl
