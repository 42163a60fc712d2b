/*
 * Records short event texts in an SQLite file, grouped by session, without making the caller wait
 * for the disk. open() checks or creates the two tables, adds a row for the new session and
 * prepares the statements; the constructor then starts the writer thread. append() only queues
 * under mutex_, and the writer takes the whole queue at once and stores it in one transaction. The
 * counters appended_ and settled_ let flush() know when the writer has caught up.
 * readLastSession() works on a connection of its own and needs no open journal.
 */
#include "platform/services/EventJournal.h"

#include <sqlite3.h>

#include <chrono>

namespace fl {

namespace {

using Db = std::unique_ptr<sqlite3, int (*)(sqlite3*)>;
using Statement = std::unique_ptr<sqlite3_stmt, int (*)(sqlite3_stmt*)>;

// The writer waits for the preference store's short writes rather than failing on them.
constexpr int kBusyTimeoutMs = 2000;

// The stored texts of these statements are also how the tables are recognised as the journal's.
constexpr const char* kSessionsSql =
    "CREATE TABLE analytics_sessions(session INTEGER PRIMARY KEY, started_ms INTEGER NOT NULL)";
// SQLite keeps the CREATE text as written and findTables compares it exactly, so even a changed
// space here would make existing journals count as foreign.
constexpr const char* kEventsSql =
    "CREATE TABLE analytics_events(id INTEGER PRIMARY KEY, session INTEGER NOT NULL, "
    "time_ms INTEGER NOT NULL, name TEXT NOT NULL)";
constexpr const char* kInsertEventSql =
    "INSERT INTO analytics_events(session, time_ms, name) VALUES(?1, ?2, ?3)";
// With a highest id of 1000 and 100 to keep, ids up to 900 go and 901 to 1000 stay. On an empty
// table max(id) is NULL, the comparison is never true and nothing is deleted.
constexpr const char* kTrimEventsSql =
    "DELETE FROM analytics_events WHERE id <= (SELECT max(id) FROM analytics_events) - ?1";
constexpr const char* kTrimSessionsSql =
    "DELETE FROM analytics_sessions WHERE session <= (SELECT max(session) FROM analytics_sessions) - ?1";

// Wall-clock time since the Unix epoch; it can step backwards when the system clock is set.
std::int64_t nowMillis() {
    return std::chrono::duration_cast<std::chrono::milliseconds>(
               std::chrono::system_clock::now().time_since_epoch())
        .count();
}

Statement prepare(sqlite3* db, const char* sql) {
    sqlite3_stmt* raw = nullptr;
    // On failure raw stays null and the caller gets an empty Statement, with the reason left in
    // the connection for failure() to read. The persistent flag tells SQLite that the statement
    // may be kept for long.
    sqlite3_prepare_v3(db, sql, -1, SQLITE_PREPARE_PERSISTENT, &raw, nullptr);
    return Statement(raw, sqlite3_finalize);
}

bool execute(sqlite3* db, const char* sql) {
    return sqlite3_exec(db, sql, nullptr, nullptr, nullptr) == SQLITE_OK;
}

std::string columnText(sqlite3_stmt* row, int column) {
    // The text is fetched before its length, since fetching may convert the value. SQLite's
    // pointer lasts only until the next step, hence the copy.
    const auto* text = reinterpret_cast<const char*>(sqlite3_column_text(row, column));
    return text == nullptr ? std::string()
                           : std::string(text, static_cast<std::size_t>(sqlite3_column_bytes(row, column)));
}

// A cut inside a character would leave half of it behind.
std::string_view cutAtCharacter(std::string_view text, std::size_t maxBytes) {
    if (text.size() <= maxBytes) {
        return text;
    }
    std::size_t end = maxBytes;
    // Bytes of the form 10xxxxxx continue a UTF-8 character. Cutting the bytes 61 C3 A9 at 2 finds
    // A9 just behind the cut, so end moves back to 1 and only the first letter stays. Reading
    // text[end] is in range because the text is longer than maxBytes.
    while (end > 0 && (static_cast<unsigned char>(text[end]) & 0xC0) == 0x80) {
        --end;
    }
    return text.substr(0, end);
}

// Which of the journal's tables the file holds, and whether each is the journal's own.
struct TablesFound {
    bool sessions = false;
    bool events = false;
    bool foreign = false;
};

// An empty optional means that the file could not be read; a result with no flag set means that
// neither table exists yet.
std::optional<TablesFound> findTables(sqlite3* db) {
    const Statement list = prepare(db,
                                   "SELECT name, sql FROM sqlite_schema WHERE name IN "
                                   "('analytics_sessions', 'analytics_events')");
    if (!list) {
        return std::nullopt;
    }
    TablesFound found;
    int result = SQLITE_OK;
    while ((result = sqlite3_step(list.get())) == SQLITE_ROW) {
        const std::string name = columnText(list.get(), 0);
        const std::string sql = columnText(list.get(), 1);
        const bool sessions = name == EventJournal::kSessionsTable;
        (sessions ? found.sessions : found.events) = true;
        found.foreign = found.foreign || sql != (sessions ? kSessionsSql : kEventsSql);
    }
    return result == SQLITE_DONE ? std::optional<TablesFound>(found) : std::nullopt;
}

// Has to be called before anything else is done with the connection, as the next call may replace
// its message. A null handle means that SQLite could not even allocate one.
std::string failure(sqlite3* db, const std::filesystem::path& file, const char* doing) {
    return std::string("cannot ") + doing + " " + file.string() + ": " +
           (db != nullptr ? sqlite3_errmsg(db) : "out of memory");
}

}  // namespace

struct EventJournal::Database {
    Db db{nullptr, sqlite3_close_v2};
    Statement insert{nullptr, sqlite3_finalize};
    Statement trimEvents{nullptr, sqlite3_finalize};
    Statement trimSessions{nullptr, sqlite3_finalize};

    ~Database() {
        // The statements are finalized before the connection they were prepared on is closed.
        insert.reset();
        trimEvents.reset();
        trimSessions.reset();
        db.reset();
    }
};

bool EventJournal::ownsTable(std::string_view name) {
    return name == kEventsTable || name == kSessionsTable;
}

std::unique_ptr<EventJournal> EventJournal::open(const std::filesystem::path& file, std::string& error,
                                                 Limits limits) {
    auto database = std::make_unique<Database>();
    sqlite3* raw = nullptr;
    // NOMUTEX leaves out SQLite's own locking, so only one thread at a time may use the
    // connection: the caller of open() until the writer starts, then the writer.
    const int opened = sqlite3_open_v2(
        file.c_str(), &raw, SQLITE_OPEN_READWRITE | SQLITE_OPEN_CREATE | SQLITE_OPEN_NOMUTEX, nullptr);
    // Taken over before the result is checked: a failed open usually still yields a handle, which
    // carries the error message and has to be closed.
    database->db.reset(raw);
    sqlite3* db = raw;
    if (opened != SQLITE_OK) {
        error = failure(db, file, "open");
        return nullptr;
    }
    sqlite3_busy_timeout(db, kBusyTimeoutMs);
    const std::optional<TablesFound> found = findTables(db);
    if (!found) {
        error = failure(db, file, "read");
        return nullptr;
    }
    // Checked before the first write, so a file with someone else's tables is left as it was.
    if (found->foreign) {
        error = file.string() + " holds tables named like the event journal's that it did not make";
        return nullptr;
    }
    // Each table is created only if it is missing, so a journal left with just one of them by an
    // interrupted start is completed here.
    if (!execute(db, "PRAGMA synchronous = NORMAL") || (!found->sessions && !execute(db, kSessionsSql)) ||
        (!found->events && !execute(db, kEventsSql))) {
        error = failure(db, file, "write");
        return nullptr;
    }
    const Statement begin = prepare(db, "INSERT INTO analytics_sessions(started_ms) VALUES(?1)");
    if (!begin || sqlite3_bind_int64(begin.get(), 1, nowMillis()) != SQLITE_OK ||
        sqlite3_step(begin.get()) != SQLITE_DONE) {
        error = failure(db, file, "write");
        return nullptr;
    }
    // session is the INTEGER PRIMARY KEY and therefore the rowid, so this is the number SQLite has
    // just given to the session.
    const std::int64_t session = sqlite3_last_insert_rowid(db);
    database->insert = prepare(db, kInsertEventSql);
    database->trimEvents = prepare(db, kTrimEventsSql);
    database->trimSessions = prepare(db, kTrimSessionsSql);
    if (!database->insert || !database->trimEvents || !database->trimSessions) {
        error = failure(db, file, "prepare the journal in");
        return nullptr;
    }
    return std::unique_ptr<EventJournal>(new EventJournal(std::move(database), session, limits));
}

EventJournal::EventJournal(std::unique_ptr<Database> db, std::int64_t session, Limits limits)
    : db_(std::move(db)), session_(session), limits_(limits) {
    // Only the writer uses the connection from here on.
    writer_ = std::thread([this] { writeLoop(); });
}

// The writer leaves its loop only once the queue is empty, so events still pending get their write
// attempt before join returns.
EventJournal::~EventJournal() {
    {
        const std::lock_guard lock(mutex_);
        stopping_ = true;
    }
    wake_.notify_one();
    writer_.join();
}

bool EventJournal::append(std::string_view text) {
    // Stamped and copied before the lock is taken: the time is that of the call, not of the later
    // write, and the writer is not held up by the copying.
    Event event{nowMillis(), std::string(cutAtCharacter(text, limits_.maxTextBytes))};
    {
        const std::lock_guard lock(mutex_);
        // A full queue refuses the new event rather than blocking the caller. It counts as dropped
        // and not as appended, so flush() does not wait for it.
        if (pending_.size() >= limits_.maxPending) {
            ++dropped_;
            return false;
        }
        pending_.push_back(std::move(event));
        ++appended_;
    }
    wake_.notify_one();
    return true;
}

void EventJournal::flush() {
    std::unique_lock lock(mutex_);
    // Fixed at the moment of the call, so events appended by other threads meanwhile do not
    // prolong the wait. Settled means attempted: a batch that failed counts too, and dropped()
    // tells the difference.
    const std::uint64_t target = appended_;
    written_.wait(lock, [&] { return settled_ >= target; });
}

std::uint64_t EventJournal::dropped() const {
    const std::lock_guard lock(mutex_);
    return dropped_;
}

std::optional<std::string> EventJournal::takeFailure() {
    const std::lock_guard lock(mutex_);
    // Only the first failure is kept, and it is handed out once. failure_ stays set afterwards, so
    // later failures show only in the dropped count.
    if (!failure_ || failureTaken_) {
        return std::nullopt;
    }
    failureTaken_ = true;
    return failure_;
}

void EventJournal::writeLoop() {
    std::unique_lock lock(mutex_);
    for (;;) {
        wake_.wait(lock, [&] { return stopping_ || !pending_.empty(); });
        if (pending_.empty()) {
            return;  // stopping, with nothing left
        }
        std::vector<Event> batch;
        // The swap leaves pending_ empty, so callers can go on appending while the batch is
        // written.
        batch.swap(pending_);
        // The lock must be released here: write() takes mutex_ itself when it fails, and append()
        // would otherwise wait for the disk.
        lock.unlock();
        write(batch);
        lock.lock();
        settled_ += batch.size();
        written_.notify_all();
    }
}

// One transaction per batch: the events and the trimming land together or not at all.
void EventJournal::write(const std::vector<Event>& batch) {
    sqlite3* db = db_->db.get();
    // IMMEDIATE takes the write lock at once, so waiting for another writer happens here and not
    // halfway through the batch.
    bool ok = execute(db, "BEGIN IMMEDIATE");
    for (std::size_t i = 0; ok && i < batch.size(); ++i) {
        sqlite3_stmt* insert = db_->insert.get();
        // SQLITE_STATIC makes SQLite use the text in place; batch outlives the step, and the
        // bindings are cleared before the next round.
        ok = sqlite3_bind_int64(insert, 1, session_) == SQLITE_OK &&
             sqlite3_bind_int64(insert, 2, batch[i].unixMillis) == SQLITE_OK &&
             sqlite3_bind_text64(insert, 3, batch[i].text.data(), batch[i].text.size(), SQLITE_STATIC,
                                 SQLITE_UTF8) == SQLITE_OK &&
             sqlite3_step(insert) == SQLITE_DONE;
        // Done after a failure as well, because a statement has to be reset before it can be bound
        // and run again.
        sqlite3_reset(insert);
        sqlite3_clear_bindings(insert);
    }
    for (const auto& [statement, keep] : {std::pair{db_->trimEvents.get(), limits_.maxEvents},
                                          std::pair{db_->trimSessions.get(), limits_.maxSessions}}) {
        ok = ok && sqlite3_bind_int64(statement, 1, static_cast<sqlite3_int64>(keep)) == SQLITE_OK &&
             sqlite3_step(statement) == SQLITE_DONE;
        sqlite3_reset(statement);
        sqlite3_clear_bindings(statement);
    }
    ok = ok && execute(db, "COMMIT");
    if (ok) {
        return;
    }
    // Copied before the rollback, which would replace the message.
    const std::string reason = sqlite3_errmsg(db);
    // Autocommit is off only while a transaction is open. If BEGIN failed or SQLite has already
    // rolled back by itself, there is nothing to undo.
    if (!sqlite3_get_autocommit(db)) {
        execute(db, "ROLLBACK");
    }
    const std::lock_guard lock(mutex_);
    // The transaction is all or nothing, so the whole batch is lost, whichever event failed.
    dropped_ += batch.size();
    if (!failure_) {
        failure_ = "events not saved: " + reason;
    }
}

std::optional<EventJournal::Session> EventJournal::readLastSession(const std::filesystem::path& file,
                                                                   std::string& error) {
    sqlite3* raw = nullptr;
    // Read-write without create: a missing file stays missing, and a file with a write-ahead log can be read.
    const int opened =
        sqlite3_open_v2(file.c_str(), &raw, SQLITE_OPEN_READWRITE | SQLITE_OPEN_NOMUTEX, nullptr);
    const Db db(raw, sqlite3_close_v2);
    if (opened != SQLITE_OK) {
        error = failure(raw, file, "open");
        return std::nullopt;
    }
    sqlite3_busy_timeout(raw, kBusyTimeoutMs);
    const std::optional<TablesFound> found = findTables(raw);
    if (!found) {
        error = failure(raw, file, "read");
        return std::nullopt;
    }
    if (!found->sessions || !found->events || found->foreign) {
        error = "no events have been recorded in " + file.string();
        return std::nullopt;
    }
    const Statement last =
        prepare(raw, "SELECT session, started_ms FROM analytics_sessions ORDER BY session DESC LIMIT 1");
    // The statement is left standing on its row, which keeps its read transaction open, so the
    // events query below sees the same state of the file.
    if (!last || sqlite3_step(last.get()) != SQLITE_ROW) {
        error = "no session has been recorded in " + file.string();
        return std::nullopt;
    }
    Session session{sqlite3_column_int64(last.get(), 0), sqlite3_column_int64(last.get(), 1), {}};
    // Ordered by id, the order of writing, because time_ms may run backwards.
    const Statement events =
        prepare(raw, "SELECT time_ms, name FROM analytics_events WHERE session = ?1 ORDER BY id");
    if (!events || sqlite3_bind_int64(events.get(), 1, session.number) != SQLITE_OK) {
        error = failure(raw, file, "read");
        return std::nullopt;
    }
    int result = SQLITE_OK;
    while ((result = sqlite3_step(events.get())) == SQLITE_ROW) {
        session.events.push_back({sqlite3_column_int64(events.get(), 0), columnText(events.get(), 1)});
    }
    // Anything but DONE means that reading broke off, and a partial list is not returned. A
    // session without events ends in DONE at once and is returned with an empty list.
    if (result != SQLITE_DONE) {
        error = failure(raw, file, "read");
        return std::nullopt;
    }
    return session;
}

}  // namespace fl
