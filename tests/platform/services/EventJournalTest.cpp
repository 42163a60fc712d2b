// The event journal beside the preferences in one SQLite file: sessions, order, bounds, and a file it did
// not make left as it is.
#include "platform/services/EventJournal.h"

#include <gtest/gtest.h>
#include <sqlite3.h>

#include <chrono>
#include <fstream>
#include <iterator>
#include <string>
#include <vector>

#include "platform/services/Log.h"
#include "platform/services/PreferenceStore.h"
#include "support/TestEngine.h"

namespace fl {
namespace {

namespace fs = std::filesystem;

std::string readBytes(const fs::path& path) {
    std::ifstream in(path, std::ios::binary);
    return {std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
}

long long countRows(const fs::path& file, const char* table) {
    sqlite3* db = nullptr;
    EXPECT_EQ(sqlite3_open(file.c_str(), &db), SQLITE_OK);
    sqlite3_stmt* statement = nullptr;
    const std::string sql = std::string("SELECT count(*) FROM ") + table;
    EXPECT_EQ(sqlite3_prepare_v2(db, sql.c_str(), -1, &statement, nullptr), SQLITE_OK);
    EXPECT_EQ(sqlite3_step(statement), SQLITE_ROW);
    const long long count = sqlite3_column_int64(statement, 0);
    sqlite3_finalize(statement);
    sqlite3_close(db);
    return count;
}

std::vector<std::string> texts(const EventJournal::Session& session) {
    std::vector<std::string> out;
    for (const EventJournal::Event& e : session.events) {
        out.push_back(e.text);
    }
    return out;
}

std::unique_ptr<EventJournal> openJournal(const fs::path& file, EventJournal::Limits limits = {}) {
    std::string error;
    auto journal = EventJournal::open(file, error, limits);
    EXPECT_NE(journal, nullptr) << error;
    return journal;
}

// Two launches of the game: each is a session of its own, read back in order with its times, and the
// preferences in the same file keep every value and are never moved aside.
TEST(EventJournal, SessionsBesideThePreferencesReadBackInOrder) {
    test::TempDir dir;
    const fs::path file = dir.path() / "preferences.sqlite";
    Log log;
    for (int launch = 1; launch <= 2; ++launch) {
        auto store = PreferenceStore::open(file, log);
        EXPECT_EQ(store->getInt("launches", 0), launch - 1);
        store->setInt("launches", launch);
        const auto before = std::chrono::system_clock::now();
        auto journal = openJournal(file);
        ASSERT_NE(journal, nullptr);
        EXPECT_EQ(journal->session(), launch);
        for (const char* text : {"GameLaunch-p", "play-btn-click", "OnApplicationQuit"}) {
            EXPECT_TRUE(journal->append(std::string(text) + (launch == 2 ? "!" : "")));
        }
        journal.reset();
        std::string error;
        const std::optional<EventJournal::Session> last = EventJournal::readLastSession(file, error);
        ASSERT_TRUE(last) << error;
        EXPECT_EQ(last->number, launch);
        const std::string mark = launch == 2 ? "!" : "";
        EXPECT_EQ(texts(*last), (std::vector<std::string>{"GameLaunch-p" + mark, "play-btn-click" + mark,
                                                          "OnApplicationQuit" + mark}));
        const auto millis = [](auto t) {
            return std::chrono::duration_cast<std::chrono::milliseconds>(t.time_since_epoch()).count();
        };
        EXPECT_GE(last->startedMillis, millis(before) - 1);
        EXPECT_GE(last->events.front().unixMillis, last->startedMillis);
        EXPECT_LE(last->events.back().unixMillis, millis(std::chrono::system_clock::now()));
    }
    EXPECT_EQ(PreferenceStore::open(file, log)->keys(), std::vector<std::string>{"launches"});
    for (const LogLine& line : log.lines()) {
        EXPECT_EQ(line.text.find("moved it aside"), std::string::npos) << line.text;
    }
}

// A journal made first, in a file with no preferences yet, does not make the store take the file for
// someone else's.
TEST(EventJournal, TheStoreOpensAFileTheJournalMadeFirst) {
    test::TempDir dir;
    const fs::path file = dir.path() / "preferences.sqlite";
    openJournal(file)->append("first");
    Log log;
    auto store = PreferenceStore::open(file, log);
    EXPECT_TRUE(store->canSave());
    EXPECT_TRUE(store->setString("name", "x"));
    EXPECT_TRUE(log.lines().empty()) << log.lines().front().text;
    EXPECT_EQ(countRows(file, "analytics_events"), 1);
}

// The oldest events and sessions go once the bounds are passed; a long text is cut where a character
// ends.
TEST(EventJournal, StaysWithinItsBounds) {
    test::TempDir dir;
    const fs::path file = dir.path() / "preferences.sqlite";
    EventJournal::Limits limits;
    limits.maxEvents = 5;
    limits.maxSessions = 3;
    limits.maxTextBytes = 6;
    for (int session = 1; session <= 4; ++session) {
        auto journal = openJournal(file, limits);
        for (int i = 0; i < 3; ++i) {
            journal->append("s" + std::to_string(session) + "e" + std::to_string(i));
        }
        journal->flush();
        EXPECT_LE(countRows(file, "analytics_events"), 5);
    }
    EXPECT_EQ(countRows(file, "analytics_events"), 5);
    EXPECT_EQ(countRows(file, "analytics_sessions"), 3);
    std::string error;
    EXPECT_EQ(texts(*EventJournal::readLastSession(file, error)),
              (std::vector<std::string>{"s4e0", "s4e1", "s4e2"}));

    auto journal = openJournal(file, limits);
    journal->append("abcd\xC3\xA9!");  // "é" takes bytes 5 and 6; the cut at 6 keeps it whole
    journal->append("abcde\xC3\xA9");  // here it would be split, so it goes
    journal.reset();
    EXPECT_EQ(texts(*EventJournal::readLastSession(file, error)),
              (std::vector<std::string>{"abcd\xC3\xA9", "abcde"}));
}

TEST(EventJournal, AFullQueueDropsAndCounts) {
    test::TempDir dir;
    EventJournal::Limits limits;
    limits.maxPending = 0;
    auto journal = openJournal(dir.path() / "preferences.sqlite", limits);
    EXPECT_FALSE(journal->append("lost"));
    EXPECT_EQ(journal->dropped(), 1u);
}

// A file the journal cannot use is refused with a reason and left byte for byte as it was.
TEST(EventJournal, RefusesAFileItCannotUseAndLeavesItAlone) {
    struct Case {
        const char* name;
        const char* sql;  // run on a fresh file first; null: the path is a folder
    };
    const Case cases[] = {
        {"a table of the journal's name made by someone else",
         "CREATE TABLE analytics_events(x); INSERT INTO analytics_events VALUES(1);"},
        {"a sessions table of another shape", "CREATE TABLE analytics_sessions(id, started)"},
        {"a folder where the file should be", nullptr},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        test::TempDir dir;
        const fs::path file = dir.path() / "preferences.sqlite";
        if (c.sql == nullptr) {
            fs::create_directories(file);
        } else {
            sqlite3* db = nullptr;
            ASSERT_EQ(sqlite3_open(file.c_str(), &db), SQLITE_OK);
            ASSERT_EQ(sqlite3_exec(db, c.sql, nullptr, nullptr, nullptr), SQLITE_OK);
            sqlite3_close(db);
        }
        const std::string before = c.sql != nullptr ? readBytes(file) : "";
        std::string error;
        EXPECT_EQ(EventJournal::open(file, error), nullptr);
        EXPECT_FALSE(error.empty());
        if (c.sql != nullptr) {
            EXPECT_EQ(readBytes(file), before);
        }
        std::string readError;
        EXPECT_FALSE(EventJournal::readLastSession(file, readError));
        EXPECT_FALSE(readError.empty());
    }
}

TEST(EventJournal, ReadingAFileWithoutEventsSaysSo) {
    test::TempDir dir;
    const fs::path file = dir.path() / "preferences.sqlite";
    std::string error;
    EXPECT_FALSE(EventJournal::readLastSession(file, error));
    EXPECT_NE(error.find("cannot open"), std::string::npos) << error;
    EXPECT_FALSE(fs::exists(file)) << "reading made the file";
    Log log;
    PreferenceStore::open(file, log)->setInt("a", 1);
    EXPECT_FALSE(EventJournal::readLastSession(file, error));
    EXPECT_NE(error.find("no events have been recorded"), std::string::npos) << error;
}

}  // namespace
}  // namespace fl
