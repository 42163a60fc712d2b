#pragma once

#include <condition_variable>
#include <cstdint>
#include <filesystem>
#include <memory>
#include <mutex>
#include <optional>
#include <string>
#include <string_view>
#include <thread>
#include <vector>

namespace fl {

// Named events kept in tables of their own inside the game's SQLite file, beside the preferences and never
// touching them: each event with the session it belongs to (one per opening, numbered upwards), its
// wall-clock time and its text. Appending never waits on the disk: a thread of the journal's own writes
// the events in batches. The tables stay bounded: past `maxEvents` events (or `maxSessions` sessions) the
// oldest go.
class EventJournal {
  public:
    static constexpr const char* kEventsTable = "analytics_events";
    static constexpr const char* kSessionsTable = "analytics_sessions";

    struct Limits {
        std::size_t maxEvents = 10000;
        std::size_t maxSessions = 1000;
        std::size_t maxTextBytes = 512;  // a longer text is cut at a character boundary
        std::size_t maxPending = 4096;   // events waiting for the disk; more are dropped
    };
    struct Event {
        std::int64_t unixMillis = 0;
        std::string text;
    };
    struct Session {
        std::int64_t number = 0;
        std::int64_t startedMillis = 0;
        std::vector<Event> events;
    };

    // Opens the tables in `file` (made if missing, next to whatever else the file holds) and begins a
    // session. Null, with the reason in `error`, when the file cannot be opened or written, or holds a
    // table of the journal's name that the journal did not make.
    static std::unique_ptr<EventJournal> open(const std::filesystem::path& file, std::string& error,
                                              Limits limits);
    static std::unique_ptr<EventJournal> open(const std::filesystem::path& file, std::string& error) {
        return open(file, error, Limits{});
    }
    // Writes what is still waiting, then closes.
    ~EventJournal();
    EventJournal(const EventJournal&) = delete;
    EventJournal& operator=(const EventJournal&) = delete;

    // Stamps the event now and queues it; false when it was dropped (the queue is full).
    bool append(std::string_view text);
    // Waits until every event appended so far has been written or has failed.
    void flush();
    std::int64_t session() const { return session_; }
    // Events dropped for a full queue or a failed write.
    std::uint64_t dropped() const;
    // The first write failure, handed out once, so the caller can report it on its own thread.
    std::optional<std::string> takeFailure();

    // The newest session in `file` with its events in order, read without writing. Nothing (and the
    // reason in `error`) when the file cannot be read or has no session.
    static std::optional<Session> readLastSession(const std::filesystem::path& file, std::string& error);
    // Whether a schema object of this name belongs to the journal.
    static bool ownsTable(std::string_view name);

  private:
    struct Database;
    EventJournal(std::unique_ptr<Database> db, std::int64_t session, Limits limits);
    void writeLoop();
    void write(const std::vector<Event>& batch);

    std::unique_ptr<Database> db_;
    const std::int64_t session_;
    const Limits limits_;

    mutable std::mutex mutex_;
    std::condition_variable wake_;
    std::condition_variable written_;
    std::vector<Event> pending_;
    std::uint64_t appended_ = 0;  // queued since opening
    std::uint64_t settled_ = 0;   // of those, written or failed
    std::uint64_t dropped_ = 0;
    std::optional<std::string> failure_;
    bool failureTaken_ = false;
    bool stopping_ = false;
    std::thread writer_;
};

}  // namespace fl
