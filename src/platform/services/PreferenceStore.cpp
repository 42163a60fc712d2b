#include "platform/services/PreferenceStore.h"

#include <sqlite3.h>
#include <sys/stat.h>

#include <algorithm>
#include <bit>
#include <cctype>
#include <chrono>
#include <cmath>
#include <limits>
#include <optional>
#include <system_error>

#include "platform/services/EventJournal.h"
#include "platform/services/RegularFile.h"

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
// rowValue and loadRows read these columns by position: name is 0, type is 1, value is 2.
constexpr const char* kSelectAllSql = "SELECT name, type, value FROM preferences";
// The type is replaced along with the value, so a key can change from int to string and still meet
// the table's CHECK.
constexpr const char* kUpsertSql =
    "INSERT INTO preferences(name, type, value) VALUES(?1, ?2, ?3) "
    "ON CONFLICT(name) DO UPDATE SET type = excluded.type, value = excluded.value";
constexpr const char* kDeleteOneSql = "DELETE FROM preferences WHERE name = ?1";
constexpr const char* kDeleteAllSql = "DELETE FROM preferences";

// Decides what open() does next: a corrupt file is moved aside, any other failure leaves it in
// place.
struct Failure {
    bool corrupt = false;  // the file itself is bad; anything else (full, locked, read-only, I/O) may pass
    std::string reason;
};
using Outcome = std::optional<Failure>;  // empty on success

// Connections report extended codes, which carry the primary code in their low byte.
// SQLITE_CORRUPT_VTAB is 267, and 267 & 0xff gives 11, SQLITE_CORRUPT.
bool isCorrupt(int result) {
    const int primary = result & 0xff;
    return primary == SQLITE_CORRUPT || primary == SQLITE_NOTADB;
}

// Only valid right after a call on `db` failed.
Failure lastFailure(sqlite3* db) {
    return {isCorrupt(sqlite3_extended_errcode(db)), sqlite3_errmsg(db)};
}

// Returns a null statement when the SQL does not compile; the reason stays on the connection,
// where the caller fetches it with lastFailure.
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

// The view points into memory owned by the statement and is valid only until the row is stepped
// past, reset or finalized, so callers copy what they keep. The text is fetched before its size
// because fetching may convert the value and change its length.
std::string_view columnText(sqlite3_stmt* row, int column) {
    const auto* text = reinterpret_cast<const char*>(sqlite3_column_text(row, column));
    const auto size = static_cast<std::size_t>(sqlite3_column_bytes(row, column));
    return text == nullptr ? std::string_view() : std::string_view(text, size);
}

// The length is passed explicitly, so the text needs no terminator. The data pointer must not be
// null even for empty text: SQLite would bind NULL, which the table refuses for a string.
int bindText(sqlite3_stmt* statement, int index, std::string_view text) {
    // The text outlives the step; bindings are cleared right after it.
    return sqlite3_bind_text64(statement, index, text.data(), text.size(), SQLITE_STATIC, SQLITE_UTF8);
}

// Structure only: a row that breaks the CHECK rules is dropped on its own when the rows are read.
Outcome quickCheck(sqlite3* db) {
    // With CHECK rules on, quick_check would also report rows that break them, and one bad value
    // would condemn the whole file.
    if (Outcome failed = execute(db, "PRAGMA ignore_check_constraints = ON")) {
        return failed;
    }
    const Statement check = prepare(db, "PRAGMA quick_check(1)");
    const bool stepped = check && sqlite3_step(check.get()) == SQLITE_ROW;
    // Copied because the view belongs to the statement. When the step failed no column is read, so
    // the error on the connection is still the step's own when lastFailure runs.
    const std::string verdict = stepped ? std::string(columnText(check.get(), 0)) : std::string();
    if (!stepped) {
        return lastFailure(db);
    }
    if (Outcome failed = execute(db, "PRAGMA ignore_check_constraints = OFF")) {
        return failed;
    }
    if (verdict != "ok") {
        return Failure{true, "integrity check failed: " + escapeForLog(verdict)};
    }
    return std::nullopt;
}

// Accepts a database without a preferences table (sets `empty`) or one holding exactly our table, beside
// the event journal's tables.
Outcome checkSchema(sqlite3* db, bool& empty) {
    const Statement list = prepare(db, "SELECT type, name, sql FROM sqlite_schema");
    if (!list) {
        return lastFailure(db);
    }
    int objects = 0;
    bool ours = false;
    int result = SQLITE_OK;
    while ((result = sqlite3_step(list.get())) == SQLITE_ROW) {
        // The event journal keeps its tables in the same file; they are not the store's to judge.
        if (EventJournal::ownsTable(columnText(list.get(), 1))) {
            continue;
        }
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
    return Failure{true, "unexpected schema"};
}

// Accepts a row only when the type name and SQLite's storage class agree and the number fits. An
// int row holding 3000000000 is above 2147483647 and yields nothing, rather than a wrapped number.
std::optional<Value> rowValue(sqlite3_stmt* row) {
    if (sqlite3_column_type(row, 0) != SQLITE_TEXT) {
        return std::nullopt;
    }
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
        // Infinities convert to float as they are. A finite double beyond float's range, such as
        // 1e300, is refused, because that conversion has no defined result.
        if (std::isinf(value) || std::fabs(value) <= std::numeric_limits<float>::max()) {
            return static_cast<float>(value);
        }
    } else if (type == "string" && storage == SQLITE_TEXT) {
        return std::string(columnText(row, 2));
    }
    return std::nullopt;
}

// A row that breaks the type rules (possible with checks off) is left out on its own.
Outcome loadRows(sqlite3* db, Cache& cache, const std::filesystem::path& file, Log& log) {
    const Statement select = prepare(db, kSelectAllSql);
    if (!select) {
        return lastFailure(db);
    }
    int result = SQLITE_OK;
    // The loop ends on any result other than a row, so the check after it must tell a finished
    // read from a failed one. After a failure the cache may hold part of the rows, and callers
    // must discard it.
    while ((result = sqlite3_step(select.get())) == SQLITE_ROW) {
        std::optional<Value> value = rowValue(select.get());
        if (!value) {
            log.warning("preferences: left out the unreadable value of \"" +
                        escapeForLog(columnText(select.get(), 0)) + "\" in " + file.string());
            continue;
        }
        cache.emplace(columnText(select.get(), 0), std::move(*value));
    }
    if (result != SQLITE_DONE) {
        return lastFailure(db);
    }
    return std::nullopt;
}

// A new file holds nothing yet, so it is laid out (WAL mode and the table) without waiting for the disk:
// a file torn by a crash at that moment fails its check on the next start and is begun afresh, with
// nothing lost. From then on a commit is as safe as WAL's normal syncing makes it.
Outcome configure(sqlite3* db, bool createTable) {
    if (Outcome failed = createTable ? execute(db, "PRAGMA synchronous = OFF") : std::nullopt) {
        return failed;
    }
    if (Outcome failed = execute(db, "PRAGMA journal_mode = WAL")) {
        return failed;
    }
    if (Outcome failed = createTable ? execute(db, kTableSql) : std::nullopt) {
        return failed;
    }
    return execute(db, "PRAGMA synchronous = NORMAL");
}

Outcome openDatabase(const std::string& name, int flags, Db& db, int busyTimeoutMs = kBusyTimeoutMs) {
    sqlite3* raw = nullptr;
    const int result =
        sqlite3_open_v2(name.c_str(), &raw, flags | SQLITE_OPEN_NOMUTEX | SQLITE_OPEN_EXRESCODE, nullptr);
    db.reset(raw);
    if (raw == nullptr) {
        return Failure{false, sqlite3_errstr(result)};
    }
    if (result != SQLITE_OK) {
        return lastFailure(raw);
    }
    // Until the file is known to be ours, closing must not checkpoint a WAL into it.
    sqlite3_db_config(raw, SQLITE_DBCONFIG_NO_CKPT_ON_CLOSE, 1, nullptr);
    sqlite3_busy_timeout(raw, busyTimeoutMs);
    return std::nullopt;
}

// SQLite would open a FIFO in the store's place and then wait on it for ever; a folder or a device is no
// store either. Its journal files are checked too.
std::optional<std::string> notAStoreFile(const std::filesystem::path& file) {
    for (const char* suffix : {"", "-wal", "-shm"}) {
        const std::filesystem::path path = file.string() + suffix;
        if (const auto kind = notARegularFile(path)) {
            return path.string() + " is " + *kind + ", not a file the store can use";
        }
    }
    return std::nullopt;
}

struct Identity {
    dev_t device = 0;
    ino_t inode = 0;
    bool operator==(const Identity&) const = default;
};

std::optional<Identity> identityOf(const std::filesystem::path& file) {
    struct stat info {};
    if (stat(file.c_str(), &info) != 0 || !S_ISREG(info.st_mode)) {
        return std::nullopt;
    }
    return Identity{info.st_dev, info.st_ino};
}

// A URI naming the file, for the read-only fallbacks.
std::string fileUri(const std::filesystem::path& file, const char* query) {
    constexpr std::string_view kHex = "0123456789ABCDEF";
    std::string uri = "file:";
    for (const char c : std::filesystem::absolute(file).string()) {
        const auto byte = static_cast<unsigned char>(c);
        // Everything else is percent-encoded byte by byte: a space, 0x20, becomes %20. A raw '?'
        // or '#' in a folder name would otherwise end the path part of the URI.
        if (std::isalnum(byte) || c == '/' || c == '.' || c == '-' || c == '_') {
            uri += c;
        } else {
            uri += '%';
            uri += kHex[byte >> 4];
            uri += kHex[byte & 0xf];
        }
    }
    return uri + "?" + query;
}

// Reads the rows of a file that cannot be opened for writing. An exclusive read-only connection keeps its
// WAL index in memory, so a folder without space or write permission can still be read with its WAL; a
// file locked by another process is read as its main file stands.
void readWithoutWriting(const std::filesystem::path& file, Cache& cache, Log& log) {
    // The plain read-only open comes first because it can take the WAL into account; immutable=1
    // ignores the WAL and all locks, so it may show older values and is the last resort.
    for (const char* query : {"mode=ro", "immutable=1"}) {
        cache.clear();
        Db db{nullptr, sqlite3_close_v2};
        if (openDatabase(fileUri(file, query), SQLITE_OPEN_READONLY | SQLITE_OPEN_URI, db)) {
            continue;
        }
        bool empty = false;
        // An Outcome is true on failure, so the chain stops at the first step that fails and the
        // next query is tried. Locking mode has to be set before the first read, since that is
        // when the WAL index is set up.
        if (execute(db.get(), "PRAGMA locking_mode = EXCLUSIVE") || quickCheck(db.get()) ||
            checkSchema(db.get(), empty) || (!empty && loadRows(db.get(), cache, file, log))) {
            continue;
        }
        return;
    }
    cache.clear();
}

// Looks at the link itself, so a dangling symlink counts as present. An error other than "not
// found" counts as present too.
bool pathExists(const std::filesystem::path& path) {
    std::error_code error;
    return std::filesystem::symlink_status(path, error).type() != std::filesystem::file_type::not_found;
}

std::filesystem::path asideName(const std::filesystem::path& file) {
    const auto now = std::chrono::system_clock::now().time_since_epoch();
    const std::string base = file.string() + ".corrupt-" +
                             std::to_string(std::chrono::duration_cast<std::chrono::seconds>(now).count());
    std::filesystem::path name = base;
    // If "p.db.corrupt-100" is taken the next tries are "p.db.corrupt-100-2" and then "-3", so an
    // earlier file set aside is not overwritten.
    for (int n = 2; pathExists(name); ++n) {
        name = base + "-" + std::to_string(n);
    }
    return name;
}

// Moves the file and its WAL companions; a WAL left behind would be replayed into the fresh store.
std::optional<std::filesystem::path> moveAside(const std::filesystem::path& file, std::string& error) {
    const std::filesystem::path aside = asideName(file);
    // The main file goes first, so if it cannot be moved its companions stay beside it. The suffix
    // is added after the aside name because SQLite finds a WAL by the database's name plus "-wal";
    // the moved set still opens as one database.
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
    // Comparing indexes works because Value and ValueView list their alternatives in the same
    // order: int, float, text. Keep the two in step, and kNames in typeName as well.
    if (stored.index() != value.index()) {
        return false;
    }
    if (const auto* text = std::get_if<std::string_view>(&value)) {
        return std::get<std::string>(stored) == *text;
    }
    if (const auto* number = std::get_if<float>(&value)) {
        // Comparing bits lets a NaN match the same NaN, which == would not, so storing it again
        // runs no SQL. It also tells 0.0 from -0.0, which == would treat as equal.
        return std::bit_cast<std::uint32_t>(std::get<float>(stored)) == std::bit_cast<std::uint32_t>(*number);
    }
    return std::get<int>(stored) == std::get<int>(value);
}

Value toValue(const ValueView& value) {
    if (const auto* text = std::get_if<std::string_view>(&value)) {
        // The alternative is named because a string_view does not turn into a std::string
        // implicitly.
        return Value(std::in_place_type<std::string>, *text);
    }
    if (const auto* number = std::get_if<float>(&value)) {
        return *number;
    }
    return std::get<int>(value);
}

const char* typeName(const ValueView& value) {
    // Indexed by the variant's position. The words must match those in the table's CHECK and in
    // rowValue, or writes fail and stored rows are left out.
    static constexpr const char* kNames[] = {"int", "float", "string"};
    return kNames[value.index()];
}

int bindValue(sqlite3_stmt* statement, int index, const ValueView& value) {
    if (const auto* text = std::get_if<std::string_view>(&value)) {
        return bindText(statement, index, *text);
    }
    if (const auto* number = std::get_if<float>(&value)) {
        // Every float fits a double exactly, so the cast back in rowValue restores the same
        // number.
        return sqlite3_bind_double(statement, index, static_cast<double>(*number));
    }
    return sqlite3_bind_int(statement, index, std::get<int>(value));
}

template <typename T>
const T* lookup(const Cache& cache, std::string_view key) {
    const auto found = cache.find(key);
    // A missing key and a key of another type both give null, which is how the getters come to
    // return their default for either. The pointer is good only until the cache entry changes.
    return found == cache.end() ? nullptr : std::get_if<T>(&found->second);
}

}  // namespace

// A database proven to be a usable store, with its write statements.
struct PreferenceStore::Connection {
    Db db{nullptr, sqlite3_close_v2};
    Identity identity;  // of the file it opened, to tell when that file is deleted or replaced
    Statement upsert{nullptr, sqlite3_finalize};
    Statement deleteOne{nullptr, sqlite3_finalize};
    Statement deleteAll{nullptr, sqlite3_finalize};

    ~Connection() {
        // Statements go before the database: sqlite3_close_v2 puts off the real close while one is
        // still open, and open() moves the file right after dropping its connection.
        upsert.reset();
        deleteOne.reset();
        deleteAll.reset();
        db.reset();
    }

    Outcome prepareWrites() {
        upsert = prepare(db.get(), kUpsertSql, SQLITE_PREPARE_PERSISTENT);
        deleteOne = prepare(db.get(), kDeleteOneSql, SQLITE_PREPARE_PERSISTENT);
        deleteAll = prepare(db.get(), kDeleteAllSql, SQLITE_PREPARE_PERSISTENT);
        if (!upsert || !deleteOne || !deleteAll) {
            return lastFailure(db.get());
        }
        return std::nullopt;
    }

    // Opens the file for writing after checking it; its rows go to `rows` when given. Everything is read
    // before anything is written, so a rejected file keeps its bytes.
    Outcome connect(const std::filesystem::path& file, Cache* rows, Log& log, int busyTimeoutMs) {
        if (const auto why = notAStoreFile(file)) {
            return Failure{false, *why};
        }
        if (Outcome failed =
                openDatabase(file.string(), SQLITE_OPEN_READWRITE | SQLITE_OPEN_CREATE, db, busyTimeoutMs)) {
            return failed;
        }
        bool empty = false;
        if (Outcome failed = quickCheck(db.get())) {
            return failed;
        }
        if (Outcome failed = checkSchema(db.get(), empty)) {
            return failed;
        }
        if (Outcome failed = rows && !empty ? loadRows(db.get(), *rows, file, log) : std::nullopt) {
            return failed;
        }
        // A file without write permission opens read-only; its rows can still be read.
        if (sqlite3_db_readonly(db.get(), "main") == 1) {
            return Failure{false, "the file is read-only"};
        }
        if (Outcome failed = configure(db.get(), empty)) {
            return failed;
        }
        if (Outcome failed = prepareWrites()) {
            return failed;
        }
        sqlite3_db_config(db.get(), SQLITE_DBCONFIG_NO_CKPT_ON_CLOSE, 0, nullptr);
        identity = identityOf(file).value_or(Identity{});
        return std::nullopt;
    }

    // Steps a bound write statement (unless binding failed); the reason when it did not land.
    std::optional<std::string> run(sqlite3_stmt* statement, int bindResult, std::uint64_t& executed) {
        std::optional<std::string> problem;
        if (bindResult != SQLITE_OK) {
            problem = sqlite3_errstr(bindResult);
        } else {
            // Counted before the step, so a statement that SQLite then refuses is included.
            ++executed;
            if (sqlite3_step(statement) != SQLITE_DONE) {
                problem = sqlite3_errmsg(db.get());
            }
        }
        // Runs on failure too, leaving the statement ready for the next write. Clearing the
        // bindings drops pointers into the caller's text, which SQLite did not copy.
        sqlite3_reset(statement);
        sqlite3_clear_bindings(statement);
        return problem;
    }

    std::optional<std::string> write(const std::string& key, const std::optional<Value>& value,
                                     std::uint64_t& executed) {
        if (!value) {
            return run(deleteOne.get(), bindText(deleteOne.get(), 1, key), executed);
        }
        // The view refers to the string inside the pending entry, which stays in place until flush
        // clears pending_, after the step.
        const ValueView view = std::visit([](const auto& v) -> ValueView { return v; }, *value);
        int bound = bindText(upsert.get(), 1, key);
        if (bound == SQLITE_OK) {
            bound = bindText(upsert.get(), 2, typeName(view));
        }
        if (bound == SQLITE_OK) {
            bound = bindValue(upsert.get(), 3, view);
        }
        // The first binding that failed skips the later ones, and its code makes run() report the
        // problem without stepping.
        return run(upsert.get(), bound, executed);
    }
};

std::unique_ptr<PreferenceStore> PreferenceStore::open(const std::filesystem::path& file, Log& log) {
    std::error_code code;
    if (file.has_parent_path()) {
        std::filesystem::create_directories(file.parent_path(), code);
    }
    auto connection = std::make_unique<Connection>();
    Cache cache;
    Outcome failed = Failure{false, "cannot create " + file.parent_path().string() + ": " + code.message()};
    if (!code) {
        failed = connection->connect(file, &cache, log, kBusyTimeoutMs);
    }
    if (failed && failed->corrupt) {
        connection.reset();  // before its file moves
        cache.clear();
        std::string error;
        if (const std::optional<std::filesystem::path> aside = moveAside(file, error)) {
            log.warning("preferences: " + file.string() + " is unusable (" + failed->reason +
                        "); moved it aside to " + aside->string() + " and started empty");
            connection = std::make_unique<Connection>();
            failed = connection->connect(file, &cache, log, kBusyTimeoutMs);
        } else {
            failed->reason += " and " + error;
        }
    }
    if (failed && !failed->corrupt && pathExists(file) && !notAStoreFile(file)) {
        connection.reset();
        readWithoutWriting(file, cache, log);
    }
    if (failed) {
        connection.reset();
    }
    auto store = std::unique_ptr<PreferenceStore>(
        new PreferenceStore(file, log, std::move(connection), std::move(cache)));
    if (failed) {
        store->cannotSave(failed->reason);
    }
    return store;
}

PreferenceStore::PreferenceStore(std::filesystem::path file, Log& log, std::unique_ptr<Connection> connection,
                                 Cache cache)
    : file_(std::move(file)), log_(log), connection_(std::move(connection)), cache_(std::move(cache)) {}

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

bool PreferenceStore::setInt(std::string_view key, int value) {
    return put(key, value);
}

bool PreferenceStore::setFloat(std::string_view key, float value) {
    return put(key, value);
}

bool PreferenceStore::setString(std::string_view key, std::string_view value) {
    return put(key, value);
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

bool PreferenceStore::deleteKey(std::string_view key) {
    const auto found = cache_.find(key);
    if (found == cache_.end()) {
        return !hasPendingWrites();
    }
    const bool waiting = hasPendingWrites();
    cache_.erase(found);
    pending_.insert_or_assign(std::string(key), std::nullopt);
    return !waiting && flush();
}

bool PreferenceStore::deleteAll() {
    if (cache_.empty()) {
        return !hasPendingWrites();
    }
    const bool waiting = hasPendingWrites();
    cache_.clear();
    pending_.clear();
    clearPending_ = true;
    return !waiting && flush();
}

std::vector<std::string> PreferenceStore::keys() const {
    std::vector<std::string> names;
    names.reserve(cache_.size());
    for (const auto& entry : cache_) {
        names.push_back(entry.first);
    }
    return names;
}

bool PreferenceStore::retryPendingWrites() {
    if (connection_ && !fileIsStillOurs()) {
        rewriteLostFile();
    }
    if (!connection_) {
        ++attempts_;
        if (!reconnect()) {
            return false;
        }
    }
    return flush();
}

void PreferenceStore::retryIfDue(std::chrono::steady_clock::time_point now) {
    if (now - lastRetry_ < kRetryPace) {
        return;
    }
    lastRetry_ = now;
    waitForLocks_ = false;
    retryPendingWrites();
    waitForLocks_ = true;
}

std::optional<std::string> PreferenceStore::finalFlush() {
    if (retryPendingWrites()) {
        return std::nullopt;
    }
    return "preferences: progress is not saved: " + unsavedKeys() + " could not be written to " +
           file_.string() + " (" + lastProblem_ + ")";
}

std::string PreferenceStore::unsavedKeys() const {
    if (clearPending_ && pending_.size() >= cache_.size()) {
        return "every value";
    }
    std::string names;
    std::size_t shown = 0;
    for (const auto& entry : pending_) {
        if (shown == 4) {
            names += " and " + std::to_string(pending_.size() - shown) + " more";
            break;
        }
        names += (shown == 0 ? "" : ", ") + ("\"" + escapeForLog(entry.first, 40) + "\"");
        ++shown;
    }
    return names.empty() ? std::string("the deletion of every value") : names;
}

// The file may be deleted, or a folder or another file put in its place, while the game runs; SQLite would
// go on writing to the deleted one. Only the name says which file is the player's.
bool PreferenceStore::fileIsStillOurs() const {
    return identityOf(file_) == std::optional<Identity>(connection_->identity);
}

void PreferenceStore::rewriteLostFile() {
    connection_.reset();
    pending_.clear();
    for (const auto& [key, value] : cache_) {
        pending_.emplace(key, value);
    }
    clearPending_ = true;
    log_.warning(
        "preferences: " + file_.string() +
        " was deleted or replaced while the game ran; it is written again with every value the game holds");
}

std::uint64_t PreferenceStore::writesExecuted() const {
    return writesExecuted_;
}

const std::filesystem::path& PreferenceStore::file() const {
    return file_;
}

bool PreferenceStore::put(std::string_view key, const ValueView& value) {
    ++setCalls_;
    const auto slot = cache_.lower_bound(key);
    const bool present = slot != cache_.end() && slot->first == key;
    if (present && sameValue(slot->second, value)) {
        return !hasPendingWrites();
    }
    // With a fault pending, the change waits for the next paced retry rather than trying the file now.
    const bool waiting = hasPendingWrites();
    if (present) {
        slot->second = toValue(value);
    } else {
        cache_.emplace_hint(slot, key, toValue(value));
    }
    pending_.insert_or_assign(std::string(key), toValue(value));
    return !waiting && flush();
}

bool PreferenceStore::flush() {
    if (!hasPendingWrites()) {
        return true;
    }
    if (connection_ && !fileIsStillOurs()) {
        rewriteLostFile();
    }
    ++attempts_;
    if (!connection_ && !reconnect()) {
        return false;
    }
    sqlite3_busy_timeout(connection_->db.get(), waitForLocks_ ? kBusyTimeoutMs : 0);
    const bool landed = !clearPending_ && pending_.size() == 1
                            ? flushOne(pending_.begin()->first, pending_.begin()->second)
                            : flushAll();
    if (!landed) {
        return false;
    }
    pending_.clear();
    clearPending_ = false;
    if (!canSave_) {
        canSave_ = true;
        log_.info("preferences: saving to " + file_.string() + " again");
    }
    return true;
}

bool PreferenceStore::flushOne(const std::string& key, const std::optional<Value>& value) {
    if (const auto problem = connection_->write(key, value, writesExecuted_)) {
        cannotSave(*problem);
        return false;
    }
    return true;
}

// Everything pending lands in one transaction or not at all.
bool PreferenceStore::flushAll() {
    sqlite3* db = connection_->db.get();
    std::optional<std::string> problem;
    // IMMEDIATE takes the write lock at the start, so a lock held by another process shows up here
    // and not halfway through the changes.
    if (Outcome failed = execute(db, "BEGIN IMMEDIATE")) {
        problem = failed->reason;
    }
    // Clearing has to come before the pending entries, or it would delete the values just written.
    // A clearing with two pending keys adds 3 to writesExecuted_; BEGIN and COMMIT are not
    // counted.
    if (!problem && clearPending_) {
        problem = connection_->run(connection_->deleteAll.get(), SQLITE_OK, writesExecuted_);
    }
    for (auto entry = pending_.begin(); !problem && entry != pending_.end(); ++entry) {
        problem = connection_->write(entry->first, entry->second, writesExecuted_);
    }
    if (!problem) {
        if (Outcome failed = execute(db, "COMMIT")) {
            problem = failed->reason;
        }
    }
    if (problem) {
        // Some errors make SQLite roll back by itself, and then there is no transaction left to
        // end. A COMMIT that failed on a lock leaves one open, and the next BEGIN would fail. The
        // reason is already copied, as ROLLBACK replaces the connection's message.
        if (!sqlite3_get_autocommit(db)) {
            execute(db, "ROLLBACK");
        }
        cannotSave(*problem);
        return false;
    }
    return true;
}

// The rows are not read again: what the game holds now is what counts.
bool PreferenceStore::reconnect() {
    std::error_code code;
    if (file_.has_parent_path()) {
        std::filesystem::create_directories(file_.parent_path(), code);
    }
    if (code) {
        cannotSave("cannot create " + file_.parent_path().string() + ": " + code.message());
        return false;
    }
    auto connection = std::make_unique<Connection>();
    if (Outcome failed = connection->connect(file_, nullptr, log_, waitForLocks_ ? kBusyTimeoutMs : 0)) {
        cannotSave(failed->reason);
        return false;
    }
    connection_ = std::move(connection);
    if (!hasPendingWrites() && !canSave_) {
        canSave_ = true;
        log_.info("preferences: saving to " + file_.string() + " again");
    }
    return true;
}

void PreferenceStore::cannotSave(const std::string& reason) {
    lastProblem_ = reason;
    if (canSave_) {
        canSave_ = false;
        log_.error("preferences: cannot write " + file_.string() + ": " + reason +
                   "; progress cannot be saved until this is fixed (the file is kept as it is)");
    }
}

}  // namespace fl
