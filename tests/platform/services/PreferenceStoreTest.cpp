#include "platform/services/PreferenceStore.h"

#include <gtest/gtest.h>
#include <sqlite3.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <bit>
#include <cmath>
#include <csignal>
#include <cstdint>
#include <fstream>
#include <functional>
#include <iterator>
#include <limits>
#include <random>
#include <string>
#include <thread>
#include <variant>
#include <vector>

namespace fl {
namespace {

namespace fs = std::filesystem;
using namespace std::string_literals;

std::string readBytes(const fs::path& path) {
    std::ifstream in(path, std::ios::binary);
    return {std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
}

void writeBytes(const fs::path& path, const std::string& bytes) {
    std::ofstream(path, std::ios::binary) << bytes;
}

std::string randomBytes(std::size_t size, std::uint32_t seed) {
    std::mt19937 rng(seed);
    std::string bytes(size, '\0');
    for (char& byte : bytes) {
        byte = static_cast<char>(rng());
    }
    return bytes;
}

// Runs SQL on a file through a connection of its own, bypassing the store.
void runSql(const fs::path& file, const char* sql) {
    sqlite3* db = nullptr;
    ASSERT_EQ(sqlite3_open(file.string().c_str(), &db), SQLITE_OK);
    char* error = nullptr;
    EXPECT_EQ(sqlite3_exec(db, sql, nullptr, nullptr, &error), SQLITE_OK) << (error ? error : "");
    sqlite3_free(error);
    sqlite3_close(db);
}

bool sameBits(float a, float b) {
    return std::bit_cast<std::uint32_t>(a) == std::bit_cast<std::uint32_t>(b);
}

class PreferenceStoreTest : public ::testing::Test {
  protected:
    void SetUp() override {
        const std::string name = ::testing::UnitTest::GetInstance()->current_test_info()->name();
        dir_ = fs::temp_directory_path() / ("fireline-prefs-" + std::to_string(getpid()) + "-" + name);
        fs::remove_all(dir_);
    }
    void TearDown() override { fs::remove_all(dir_); }

    // Nested, so opening has to create the directories.
    fs::path file() const { return dir_ / "profile" / "settings.db"; }

    std::unique_ptr<PreferenceStore> open() { return PreferenceStore::open(file(), log_); }

    void writeValidStore(int keys) {
        const auto store = open();
        ASSERT_TRUE(store);
        for (int i = 0; i < keys; ++i) {
            store->setString("key" + std::to_string(i), std::string(100, 'v'));
        }
    }

    fs::path dir_;
    Log log_;
};

TEST_F(PreferenceStoreTest, ReadsReturnTheStoredValueOnlyForItsOwnType) {
    const auto store = open();
    ASSERT_TRUE(store);
    store->setInt("int", 42);
    store->setFloat("float", 2.5f);
    store->setString("string", "text");
    store->setString("digits", "42");

    struct Case {
        const char* key;
        int asInt;
        float asFloat;
        const char* asString;
        bool present;
    };
    const Case cases[] = {
        {"int", 42, -1.5f, "default", true},
        {"float", -1, 2.5f, "default", true},
        {"string", -1, -1.5f, "text", true},
        {"digits", -1, -1.5f, "42", true},  // no conversion between types
        {"missing", -1, -1.5f, "default", false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.key);
        EXPECT_EQ(store->getInt(c.key, -1), c.asInt);
        EXPECT_TRUE(sameBits(store->getFloat(c.key, -1.5f), c.asFloat));
        EXPECT_EQ(store->getString(c.key, "default"), c.asString);
        EXPECT_EQ(store->hasKey(c.key), c.present);
    }
    EXPECT_TRUE(log_.lines().empty());
}

TEST_F(PreferenceStoreTest, OnlyChangedValuesReachTheDatabase) {
    using Action = std::function<void(PreferenceStore&)>;
    struct Case {
        const char* name;
        Action before;
        Action action;
        std::uint64_t statements;
    };
    const float nan = std::numeric_limits<float>::quiet_NaN();
    const Case cases[] = {
        {"same int", [](auto& s) { s.setInt("k", 5); }, [](auto& s) { s.setInt("k", 5); }, 0},
        {"other int", [](auto& s) { s.setInt("k", 5); }, [](auto& s) { s.setInt("k", 6); }, 1},
        {"same float", [](auto& s) { s.setFloat("k", 0.1f); }, [](auto& s) { s.setFloat("k", 0.1f); }, 0},
        {"same NaN", [=](auto& s) { s.setFloat("k", nan); }, [=](auto& s) { s.setFloat("k", nan); }, 0},
        {"zero sign", [](auto& s) { s.setFloat("k", 0.0f); }, [](auto& s) { s.setFloat("k", -0.0f); }, 1},
        {"same string", [](auto& s) { s.setString("k", "a"); }, [](auto& s) { s.setString("k", "a"); }, 0},
        {"longer string", [](auto& s) { s.setString("k", "a"); }, [](auto& s) { s.setString("k", "ab"); }, 1},
        {"int to float", [](auto& s) { s.setInt("k", 5); }, [](auto& s) { s.setFloat("k", 5.0f); }, 1},
        {"string to int", [](auto& s) { s.setString("k", "1"); }, [](auto& s) { s.setInt("k", 1); }, 1},
        {"new key", [](auto& s) { s.setInt("k", 5); }, [](auto& s) { s.setInt("j", 5); }, 1},
        {"delete missing", [](auto& s) { s.setInt("k", 5); }, [](auto& s) { s.deleteKey("j"); }, 0},
        {"delete present", [](auto& s) { s.setInt("k", 5); }, [](auto& s) { s.deleteKey("k"); }, 1},
        {"delete all, empty", [](auto&) {}, [](auto& s) { s.deleteAll(); }, 0},
        {"delete all", [](auto& s) { s.setInt("k", 5); }, [](auto& s) { s.deleteAll(); }, 1},
    };
    const auto store = open();
    ASSERT_TRUE(store);
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        store->deleteAll();
        c.before(*store);
        const std::uint64_t before = store->writesExecuted();
        c.action(*store);
        EXPECT_EQ(store->writesExecuted() - before, c.statements);
    }
    EXPECT_TRUE(log_.lines().empty());
}

TEST_F(PreferenceStoreTest, ValuesAndAwkwardKeysSurviveReopening) {
    struct Entry {
        std::string key;
        std::variant<int, float, std::string> value;
    };
    const std::vector<Entry> entries = {
        {"", 1},
        {" ", 2},
        {"with space", std::numeric_limits<int>::min()},
        {"it's", std::numeric_limits<int>::max()},
        {"\"quoted\"", -1},
        {"'); DROP TABLE preferences; --", "still here"s},
        {"ключ", "значение ✓"s},
        {"🔥", ""s},
        {"nul\0inside"s, "nul\0value"s},
        {"Upper", 0.1f},
        {"upper", -0.0f},
        {"tiny", std::numeric_limits<float>::denorm_min()},
        {"huge", std::numeric_limits<float>::max()},
        {"lowest", std::numeric_limits<float>::lowest()},
        {"inf", std::numeric_limits<float>::infinity()},
        {"-inf", -std::numeric_limits<float>::infinity()},
        {"long", std::string(100000, 'x')},
    };
    const auto write = [&](PreferenceStore& store) {
        for (const Entry& e : entries) {
            std::visit(
                [&](const auto& v) {
                    using T = std::decay_t<decltype(v)>;
                    if constexpr (std::is_same_v<T, int>)
                        store.setInt(e.key, v);
                    if constexpr (std::is_same_v<T, float>)
                        store.setFloat(e.key, v);
                    if constexpr (std::is_same_v<T, std::string>)
                        store.setString(e.key, v);
                },
                e.value);
        }
    };
    {
        const auto store = open();
        ASSERT_TRUE(store);
        store->setString("it's", "replaced by an int below");
        store->setFloat("nan", std::numeric_limits<float>::quiet_NaN());
        write(*store);
    }
    const auto store = open();
    ASSERT_TRUE(store);
    std::vector<std::string> expectedKeys = {"nan"};
    for (const Entry& e : entries) {
        SCOPED_TRACE(e.key);
        expectedKeys.push_back(e.key);
        if (const int* i = std::get_if<int>(&e.value)) {
            EXPECT_EQ(store->getInt(e.key, 7), *i);
            EXPECT_EQ(store->getString(e.key, "default"), "default");
        } else if (const float* f = std::get_if<float>(&e.value)) {
            EXPECT_TRUE(sameBits(store->getFloat(e.key, 7.0f), *f)) << store->getFloat(e.key, 7.0f);
        } else {
            EXPECT_EQ(store->getString(e.key, "default"), std::get<std::string>(e.value));
        }
    }
    EXPECT_TRUE(std::isnan(store->getFloat("nan", 0.0f)));
    std::sort(expectedKeys.begin(), expectedKeys.end());
    EXPECT_EQ(store->keys(), expectedKeys);
    // The reloaded cache holds exactly what was written: writing it all again changes nothing.
    write(*store);
    EXPECT_EQ(store->writesExecuted(), 0u);
    EXPECT_TRUE(log_.lines().empty());
}

TEST_F(PreferenceStoreTest, DeletionsSurviveReopening) {
    {
        const auto store = open();
        ASSERT_TRUE(store);
        store->setInt("a", 1);
        store->setInt("b", 2);
        store->setString("c", "3");
        store->deleteKey("b");
    }
    {
        const auto store = open();
        ASSERT_TRUE(store);
        EXPECT_EQ(store->keys(), (std::vector<std::string>{"a", "c"}));
        EXPECT_FALSE(store->hasKey("b"));
        EXPECT_EQ(store->getInt("b", -1), -1);
        store->deleteAll();
        EXPECT_TRUE(store->keys().empty());
    }
    const auto store = open();
    ASSERT_TRUE(store);
    EXPECT_TRUE(store->keys().empty());
    EXPECT_TRUE(log_.lines().empty());
}

TEST_F(PreferenceStoreTest, UnusableFileIsMovedAsideAndReplacedByAnEmptyStore) {
    struct Case {
        const char* name;
        std::function<void(const fs::path&)> make;
    };
    const Case cases[] = {
        {"random bytes with WAL companions",
         [](const fs::path& f) {
             writeBytes(f, randomBytes(8192, 1));
             writeBytes(f.string() + "-wal", randomBytes(4096, 2));
             writeBytes(f.string() + "-shm", randomBytes(4096, 3));
         }},
        {"foreign schema",
         [](const fs::path& f) {
             runSql(f,
                    "CREATE TABLE scores(player TEXT, points INTEGER); INSERT INTO scores VALUES('a', 1);");
         }},
        {"our table name, other columns",
         [](const fs::path& f) { runSql(f, "CREATE TABLE preferences(name TEXT PRIMARY KEY, value);"); }},
        {"our table and another",
         [this](const fs::path& f) {
             writeValidStore(1);
             runSql(f, "CREATE TABLE extra(x);");
         }},
        {"float out of float range",
         [this](const fs::path& f) {
             writeValidStore(1);
             runSql(f, "UPDATE preferences SET type = 'float', value = 1e300;");
         }},
        {"row breaking the type rules",
         [this](const fs::path& f) {
             writeValidStore(1);
             runSql(f, "PRAGMA ignore_check_constraints = ON; UPDATE preferences SET type = 'int';");
         }},
        {"damaged pages",
         [this](const fs::path& f) {
             writeValidStore(300);
             std::string bytes = readBytes(f);
             ASSERT_GT(bytes.size(), 3 * 4096u);
             bytes.replace(4096, 8192, randomBytes(8192, 4));
             writeBytes(f, bytes);
         }},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        fs::remove_all(dir_);
        fs::create_directories(file().parent_path());
        c.make(file());
        ASSERT_FALSE(::testing::Test::HasFatalFailure());
        const std::string original = readBytes(file());
        const std::string originalWal = readBytes(file().string() + "-wal");
        log_.clear();

        auto store = open();
        ASSERT_TRUE(store);
        EXPECT_TRUE(store->keys().empty());

        std::vector<fs::path> aside;
        for (const auto& entry : fs::directory_iterator(file().parent_path())) {
            const std::string name = entry.path().filename().string();
            if (name.starts_with("settings.db.corrupt-") && !name.ends_with("-wal") &&
                !name.ends_with("-shm")) {
                aside.push_back(entry.path());
            }
        }
        ASSERT_EQ(aside.size(), 1u);
        EXPECT_EQ(readBytes(aside[0]), original);
        if (!originalWal.empty()) {
            EXPECT_EQ(readBytes(aside[0].string() + "-wal"), originalWal);
        }
        ASSERT_EQ(log_.lines().size(), 1u);
        EXPECT_EQ(log_.lines()[0].level, LogLevel::Warning);
        EXPECT_NE(log_.lines()[0].text.find(file().string()), std::string::npos) << log_.lines()[0].text;
        EXPECT_NE(log_.lines()[0].text.find(aside[0].string()), std::string::npos) << log_.lines()[0].text;

        store->setInt("volume", 7);
        store.reset();
        store = open();
        ASSERT_TRUE(store);
        EXPECT_EQ(store->getInt("volume", 0), 7);
        EXPECT_EQ(log_.lines().size(), 1u);
    }
}

TEST_F(PreferenceStoreTest, RepeatedCorruptionKeepsEveryCopy) {
    fs::create_directories(file().parent_path());
    for (std::uint32_t seed : {1u, 2u}) {
        writeBytes(file(), randomBytes(1024, seed));
        ASSERT_TRUE(open());
    }
    std::vector<std::string> copies;
    for (const auto& entry : fs::directory_iterator(file().parent_path())) {
        if (entry.path().filename().string().starts_with("settings.db.corrupt-")) {
            copies.push_back(readBytes(entry.path()));
        }
    }
    std::sort(copies.begin(), copies.end());
    std::vector<std::string> expected = {randomBytes(1024, 1), randomBytes(1024, 2)};
    std::sort(expected.begin(), expected.end());
    EXPECT_EQ(copies, expected);
}

TEST_F(PreferenceStoreTest, OpenFailsWithAnErrorWhenNoStoreCanBeCreated) {
    fs::create_directories(dir_);
    writeBytes(dir_ / "profile", "a file where the directory should be");
    EXPECT_EQ(open(), nullptr);
    ASSERT_EQ(log_.lines().size(), 1u);
    EXPECT_EQ(log_.lines()[0].level, LogLevel::Error);
    EXPECT_EQ(readBytes(dir_ / "profile"), "a file where the directory should be");
}

TEST_F(PreferenceStoreTest, FailedWriteLogsOnceAndKeepsTheValueForTheSession) {
    const auto store = open();
    ASSERT_TRUE(store);
    store->setInt("volume", 1);

    sqlite3* other = nullptr;
    ASSERT_EQ(sqlite3_open(file().string().c_str(), &other), SQLITE_OK);
    ASSERT_EQ(sqlite3_exec(other, "BEGIN IMMEDIATE", nullptr, nullptr, nullptr), SQLITE_OK);
    store->setInt("volume", 2);
    store->setString("name", "locked out");
    EXPECT_EQ(store->getInt("volume", 0), 2);
    EXPECT_EQ(store->getString("name", ""), "locked out");
    EXPECT_EQ(store->writesExecuted(), 3u);
    ASSERT_EQ(log_.lines().size(), 1u);
    EXPECT_EQ(log_.lines()[0].level, LogLevel::Error);
    EXPECT_TRUE(log_.contains("database is locked")) << log_.lines()[0].text;

    ASSERT_EQ(sqlite3_exec(other, "COMMIT", nullptr, nullptr, nullptr), SQLITE_OK);
    store->setInt("music", 5);
    EXPECT_EQ(log_.lines().size(), 1u);

    // After a success, the next failure is reported again.
    ASSERT_EQ(sqlite3_exec(other, "BEGIN IMMEDIATE", nullptr, nullptr, nullptr), SQLITE_OK);
    store->setInt("music", 6);
    EXPECT_EQ(log_.count("database is locked"), 2u);
    sqlite3_exec(other, "COMMIT", nullptr, nullptr, nullptr);
    sqlite3_close(other);

    Log reopenLog;
    const auto reopened = PreferenceStore::open(file(), reopenLog);
    ASSERT_TRUE(reopened);
    EXPECT_EQ(reopened->getInt("music", 0), 5);
    EXPECT_EQ(reopened->getInt("volume", 0), 1);
}

constexpr int kCrashKeys = 1000000;

std::string crashKey(int index) {
    return "k" + std::to_string(index);
}

int crashValue(int round, int index) {
    return round * 10000000 + index * 3 + 1;
}

// Child side: each write that returned without an error is acknowledged by its index.
[[noreturn]] void writeUntilKilled(const fs::path& file, int round, int ackFd) {
    Log log;
    const auto store = PreferenceStore::open(file, log);
    if (!store) {
        _exit(2);
    }
    for (int i = 0; i < kCrashKeys; ++i) {
        store->setInt(crashKey(i), crashValue(round, i));
        if (!log.lines().empty()) {
            _exit(3);
        }
        if (write(ackFd, &i, sizeof i) != static_cast<ssize_t>(sizeof i)) {
            _exit(4);
        }
    }
    _exit(0);
}

// Returns the last index read before end of file, or -1.
int readAcks(int fd, bool stopAfterFirst) {
    int last = -1;
    int index = 0;
    while (read(fd, &index, sizeof index) == static_cast<ssize_t>(sizeof index)) {
        last = index;
        if (stopAfterFirst) {
            break;
        }
    }
    return last;
}

TEST_F(PreferenceStoreTest, AcknowledgedWritesSurviveTheProcessBeingKilled) {
    std::mt19937 rng(20240611);
    std::uniform_int_distribution<int> delayMicros(0, 6000);
    for (int round = 0; round < 6; ++round) {
        SCOPED_TRACE("round " + std::to_string(round));
        int fds[2];
        ASSERT_EQ(pipe(fds), 0);
        const pid_t child = fork();
        ASSERT_GE(child, 0);
        if (child == 0) {
            close(fds[0]);
            writeUntilKilled(file(), round, fds[1]);
        }
        close(fds[1]);
        // Wait for the first write so each round kills a child that is busy writing.
        int lastAck = readAcks(fds[0], true);
        std::this_thread::sleep_for(std::chrono::microseconds(delayMicros(rng)));
        kill(child, SIGKILL);
        int status = 0;
        ASSERT_EQ(waitpid(child, &status, 0), child);
        lastAck = std::max(lastAck, readAcks(fds[0], false));
        close(fds[0]);
        ASSERT_TRUE(WIFSIGNALED(status) || (WIFEXITED(status) && WEXITSTATUS(status) == 0)) << status;
        ASSERT_GE(lastAck, 0);

        const auto store = open();
        ASSERT_TRUE(store);
        EXPECT_TRUE(log_.lines().empty());
        int lost = 0;
        for (int i = 0; i <= lastAck; ++i) {
            lost += store->getInt(crashKey(i), -1) != crashValue(round, i);
        }
        EXPECT_EQ(lost, 0) << "of " << lastAck + 1 << " acknowledged writes";
    }
}

}  // namespace
}  // namespace fl
