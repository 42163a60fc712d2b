#include "platform/services/PreferenceStore.h"

#include "platform/Engine.h"
#include "support/Fifo.h"
#include "support/TestEngine.h"

#include <gtest/gtest.h>
#include <sched.h>
#include <sqlite3.h>
#include <sys/mount.h>
#include <sys/resource.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <bit>
#include <cmath>
#include <csignal>
#include <cstdint>
#include <cstring>
#include <fstream>
#include <functional>
#include <iterator>
#include <limits>
#include <optional>
#include <random>
#include <string>
#include <thread>
#include <variant>
#include <vector>

namespace fl {
namespace {

namespace fs = std::filesystem;
using namespace std::string_literals;

// A missing file reads as an empty string, which the checks on WAL files rely on.
std::string readBytes(const fs::path& path) {
    std::ifstream in(path, std::ios::binary);
    return {std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
}

// Replaces any earlier content. The temporary stream closes at the end of the statement, so the
// bytes are in the file when this returns.
void writeBytes(const fs::path& path, const std::string& bytes) {
    std::ofstream(path, std::ios::binary) << bytes;
}

// The same seed gives the same bytes, so a test can rebuild the expected content instead of
// keeping a copy.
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
    // A failed statement does not return early here, so the error text is still freed and the
    // connection closed.
    EXPECT_EQ(sqlite3_exec(db, sql, nullptr, nullptr, &error), SQLITE_OK) << (error ? error : "");
    sqlite3_free(error);
    sqlite3_close(db);
}

// Compares bit patterns, because == treats 0.0f and -0.0f as equal and a NaN as different from
// itself.
bool sameBits(float a, float b) {
    return std::bit_cast<std::uint32_t>(a) == std::bit_cast<std::uint32_t>(b);
}

// Gives each test its own directory and a log that is shared by all the stores the test opens, so
// lines add up across reopenings until clear() is called.
class PreferenceStoreTest : public ::testing::Test {
  protected:
    void SetUp() override {
        const std::string name = ::testing::UnitTest::GetInstance()->current_test_info()->name();
        // The process ID and the test name keep test processes that run at the same time apart.
        dir_ = fs::temp_directory_path() / ("fireline-prefs-" + std::to_string(getpid()) + "-" + name);
        fs::remove_all(dir_);
    }
    void TearDown() override { fs::remove_all(dir_); }

    // Nested, so opening has to create the directories.
    fs::path file() const { return dir_ / "profile" / "settings.db"; }

    std::unique_ptr<PreferenceStore> open() { return PreferenceStore::open(file(), log_); }

    // The store is destroyed on return, so the caller can then alter the file directly. With 300
    // keys the values alone take 30000 bytes, which spreads them over several database pages.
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
    // Every default differs from the stored value, so a read that crosses types shows up as the
    // default. The text "42" read as an int gives -1, not 42.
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
    // Reading with the wrong type or a missing key is ordinary use and is not logged.
    EXPECT_TRUE(log_.lines().empty());
}

TEST_F(PreferenceStoreTest, OnlyChangedValuesReachTheDatabase) {
    using Action = std::function<void(PreferenceStore&)>;
    // The first action sets up the starting state, the second is the one measured, and the number
    // is how many write statements it may run.
    struct Case {
        const char* name;
        Action before;
        Action action;
        std::uint64_t statements;
    };
    const float nan = std::numeric_limits<float>::quiet_NaN();
    // Floats count as changed when their bits differ: writing the same NaN again costs nothing,
    // while going from 0.0f to -0.0f costs one statement. A change of type is also a change, even
    // from 5 to 5.0f.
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
        // Each case starts from an empty store. The counter is read only after this and the setup
        // have run, so their statements are not counted.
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
    // The s suffix makes the text a std::string, and for the entries with a NUL inside it also
    // keeps the bytes after the NUL, which a plain literal would lose. "Upper" and "upper" must
    // remain two separate keys.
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
    // Used twice: once to fill the store, and once after reopening to show that writing the same
    // values changes nothing.
    const auto write = [&](PreferenceStore& store) {
        for (const Entry& e : entries) {
            std::visit(
                [&](const auto& v) {
                    using T = std::decay_t<decltype(v)>;
                    // The exact type picks the setter at compile time, so no int can slip into the
                    // float setter by conversion.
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
        // This key is written again as an int by write(), so the reopened file must hold the new
        // type as well as the new value.
        store->setString("it's", "replaced by an int below");
        // NaN is kept out of the list because it is only required to come back as some NaN, not
        // with the same bits.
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
    // Only the expected list is sorted here, so keys() itself must return the keys in the byte
    // order of std::string, with "Upper" before "upper".
    std::sort(expectedKeys.begin(), expectedKeys.end());
    EXPECT_EQ(store->keys(), expectedKeys);
    // The reloaded cache holds exactly what was written: writing it all again changes nothing.
    write(*store);
    // The counter belongs to the store object and starts at zero when a store is opened.
    EXPECT_EQ(store->writesExecuted(), 0u);
    EXPECT_TRUE(log_.lines().empty());
}

// Deletes one key and then all of them, reopening after each step, so a row removed only from
// memory would come back and be noticed.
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
    // Each case leaves a file that the store cannot use as its own: not a database at all, a
    // database with other tables or columns, or a store with damaged content.
    const Case cases[] = {
        {"random bytes with WAL companions",
         [](const fs::path& f) {
             writeBytes(f, randomBytes(8192, 1));
             writeBytes(f.string() + "-wal", randomBytes(4096, 2));
             writeBytes(f.string() + "-shm", randomBytes(4096, 3));
         }},
        {"foreign schema",
         [](const fs::path& f) {
             // This is a valid SQLite database, so it must be turned down for its tables and not
             // for its format.
             runSql(f,
                    "CREATE TABLE scores(player TEXT, points INTEGER); INSERT INTO scores VALUES('a', 1);");
         }},
        {"our table name, other columns",
         [](const fs::path& f) { runSql(f, "CREATE TABLE preferences(name TEXT PRIMARY KEY, value);"); }},
        {"our table and another",
         [this](const fs::path& f) {
             // Starting from a file the store wrote itself makes the extra table the only thing
             // wrong with it.
             writeValidStore(1);
             runSql(f, "CREATE TABLE extra(x);");
         }},
        {"damaged pages",
         [this](const fs::path& f) {
             writeValidStore(300);
             std::string bytes = readBytes(f);
             // The bytes replaced below end at 4096 + 8192 = 12288, so the file must be longer
             // than that for the damage to lie wholly inside it.
             ASSERT_GT(bytes.size(), 3 * 4096u);
             // The first 4096 bytes, which begin with the SQLite header, stay intact. The file
             // still looks like a database from its start, and the damage lies further in.
             bytes.replace(4096, 8192, randomBytes(8192, 4));
             writeBytes(f, bytes);
         }},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        fs::remove_all(dir_);
        fs::create_directories(file().parent_path());
        c.make(file());
        // An ASSERT inside one of the setup functions only leaves that function, so the failure
        // has to be checked for here to stop the test.
        ASSERT_FALSE(::testing::Test::HasFatalFailure());
        // Both files are read before opening, because opening moves them away.
        const std::string original = readBytes(file());
        const std::string originalWal = readBytes(file().string() + "-wal");
        // Some setups open a store with this same log, so it is emptied before lines are counted.
        log_.clear();

        auto store = open();
        ASSERT_TRUE(store);
        EXPECT_TRUE(store->keys().empty());

        std::vector<fs::path> aside;
        for (const auto& entry : fs::directory_iterator(file().parent_path())) {
            const std::string name = entry.path().filename().string();
            // The companions are moved under names with the same prefix, so they are left out to
            // count only the main file.
            if (name.starts_with("settings.db.corrupt-") && !name.ends_with("-wal") &&
                !name.ends_with("-shm")) {
                aside.push_back(entry.path());
            }
        }
        ASSERT_EQ(aside.size(), 1u);
        EXPECT_EQ(readBytes(aside[0]), original);
        // Only the random bytes case creates a WAL file itself; an empty string means there was
        // none to compare.
        if (!originalWal.empty()) {
            EXPECT_EQ(readBytes(aside[0].string() + "-wal"), originalWal);
        }
        ASSERT_EQ(log_.lines().size(), 1u);
        EXPECT_EQ(log_.lines()[0].level, LogLevel::Warning);
        // The warning must name both the original path and the copy, so that a reader of the log
        // can find the old data.
        EXPECT_NE(log_.lines()[0].text.find(file().string()), std::string::npos) << log_.lines()[0].text;
        EXPECT_NE(log_.lines()[0].text.find(aside[0].string()), std::string::npos) << log_.lines()[0].text;

        // The replacement has to work as a normal store. It is destroyed before the file is opened
        // again, and the log must not grow, which shows that the new file is accepted as it is.
        store->setInt("volume", 7);
        store.reset();
        store = open();
        ASSERT_TRUE(store);
        EXPECT_EQ(store->getInt("volume", 0), 7);
        EXPECT_EQ(log_.lines().size(), 1u);
    }
}

// The second unusable file appears at the same path as the first, so its copy needs a name that
// does not overwrite the earlier one.
TEST_F(PreferenceStoreTest, RepeatedCorruptionKeepsEveryCopy) {
    fs::create_directories(file().parent_path());
    for (std::uint32_t seed : {1u, 2u}) {
        writeBytes(file(), randomBytes(1024, seed));
        // The returned store is destroyed at the end of this statement, so the file is closed
        // before the next round overwrites it.
        ASSERT_TRUE(open());
    }
    std::vector<std::string> copies;
    for (const auto& entry : fs::directory_iterator(file().parent_path())) {
        if (entry.path().filename().string().starts_with("settings.db.corrupt-")) {
            copies.push_back(readBytes(entry.path()));
        }
    }
    // Directory entries come in no fixed order, so both lists are sorted before they are compared.
    std::sort(copies.begin(), copies.end());
    std::vector<std::string> expected = {randomBytes(1024, 1), randomBytes(1024, 2)};
    std::sort(expected.begin(), expected.end());
    EXPECT_EQ(copies, expected);
}

TEST_F(PreferenceStoreTest, OneBadRowIsLeftOutAndTheRestStays) {
    struct Case {
        const char* name;
        const char* sql;
    };
    // The value 1e300 fits an SQLite number but not a float, whose largest value is about 3.4e38.
    // The other two cases turn off CHECK constraints for their own connection, so that a row
    // breaking the rules can be stored.
    const Case cases[] = {
        {"float out of float range",
         "UPDATE preferences SET type = 'float', value = 1e300 WHERE name = 'Cash';"},
        {"text under an int",
         "PRAGMA ignore_check_constraints = ON; UPDATE preferences SET value = 'lots' WHERE name = 'Cash';"},
        {"unknown type",
         "PRAGMA ignore_check_constraints = ON; UPDATE preferences SET type = 'x' WHERE name = "
         "'Cash';"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        fs::remove_all(dir_);
        {
            const auto store = open();
            ASSERT_TRUE(store->setInt("Cash", 500));
            ASSERT_TRUE(store->setInt("Level", 4));
            ASSERT_TRUE(store->setString("Name", "Ada"));
        }
        runSql(file(), c.sql);
        // Read after the bad row has been put in place, so the comparison below shows that opening
        // neither repairs nor removes it.
        const std::string original = readBytes(file());
        log_.clear();

        const auto store = open();
        // One bad row is no reason to stop saving, unlike a file that cannot be opened.
        EXPECT_TRUE(store->canSave());
        EXPECT_EQ(store->keys(), (std::vector<std::string>{"Level", "Name"}));
        EXPECT_EQ(store->getInt("Level", 0), 4);
        EXPECT_EQ(store->getString("Name", ""), "Ada");
        ASSERT_EQ(log_.lines().size(), 1u);
        EXPECT_EQ(log_.lines()[0].level, LogLevel::Warning);
        EXPECT_TRUE(log_.contains("\"Cash\"")) << log_.lines()[0].text;
        EXPECT_TRUE(readBytes(file()) == original) << "the file changed";
        // A fourth entry would be a copy moved aside, which a single bad row must not cause.
        EXPECT_EQ(std::distance(fs::directory_iterator(file().parent_path()), fs::directory_iterator()), 3)
            << "only the store and its WAL companions";
    }
}

TEST_F(PreferenceStoreTest, WithoutItsFolderTheStoreRunsOnInMemoryAndSavesOnceItCan) {
    fs::create_directories(dir_);
    // A regular file with the folder's name stops the directory from being created, even for root,
    // whom permissions would not stop.
    writeBytes(dir_ / "profile", "a file where the directory should be");
    const auto store = open();
    ASSERT_TRUE(store);
    EXPECT_FALSE(store->canSave());
    ASSERT_EQ(log_.lines().size(), 1u);
    EXPECT_EQ(log_.lines()[0].level, LogLevel::Error);
    EXPECT_TRUE(log_.contains("progress cannot be saved"));

    // The result says whether the value was saved, not whether it was taken: the read below still
    // returns 70.
    EXPECT_FALSE(store->setInt("Cash", 70));
    EXPECT_FALSE(store->retryPendingWrites());
    EXPECT_EQ(store->getInt("Cash", 0), 70);
    EXPECT_EQ(readBytes(dir_ / "profile"), "a file where the directory should be");
    // The failed write and the failed retry add nothing to the line logged at opening.
    EXPECT_EQ(log_.lines().size(), 1u);

    // With the obstacle gone, the retry has to create the folder and the database and then write
    // the value it kept in memory.
    fs::remove(dir_ / "profile");
    EXPECT_TRUE(store->retryPendingWrites());
    EXPECT_TRUE(store->canSave());
    Log reopenLog;
    // The first store is still open here, so the second one can see 70 only if it was really
    // committed to the file.
    EXPECT_EQ(PreferenceStore::open(file(), reopenLog)->getInt("Cash", 0), 70);
}

// Faults of the machine around a healthy store. Mounts need root with CAP_SYS_ADMIN; where the tests may not
// mount, a full disk is a file-size limit and the read-only cases are skipped for root (who ignores file
// permissions).
enum class Fault { FullTmpfs, FileSizeLimit, ReadOnlyFolder, ReadOnlyFile, LockedByAnotherProcess };
// BeforeOpen puts the fault in force on a closed, healthy file, so the store has to open under it.
// WhileOpen lets it strike a store that is already running.
enum class When { BeforeOpen, WhileOpen };

// The name becomes part of both the test name and the directory, so it must be unique and made of
// characters that GoogleTest accepts.
struct FaultCase {
    Fault fault;
    When when;
    const char* name;
};

// apply() puts the chosen fault in force and lift() takes it away. lift() runs in the test and
// again from TearDown(), so each of its steps checks whether there is something to undo and then
// clears its own marker.
class PreferenceStoreFaultTest : public ::testing::TestWithParam<FaultCase> {
  protected:
    void SetUp() override {
        dir_ = fs::temp_directory_path() /
               ("fireline-faults-" + std::to_string(getpid()) + "-" + GetParam().name);
        fs::remove_all(dir_);
        fs::create_directories(folder());
        // A mount namespace of our own, so no mount outlives this process; mounting may still work without.
        if (unshare(CLONE_NEWNS) == 0) {
            // A new namespace keeps the sharing settings of the mounts it copies. Making them
            // private keeps mounts made here from spreading back to the parent namespace.
            mount(nullptr, "/", nullptr, MS_REC | MS_PRIVATE, nullptr);
        }
    }
    void TearDown() override {
        // The order matters: the locking child and the file-size limit go first, then the mounts,
        // newest first since a later one can lie inside an earlier one, and only then can the
        // directory be deleted.
        lift();
        for (auto it = mounts_.rbegin(); it != mounts_.rend(); ++it) {
            umount2(it->c_str(), MNT_DETACH);
        }
        fs::remove_all(dir_);
    }

    fs::path folder() const { return dir_ / "profile"; }
    fs::path file() const { return folder() / "settings.db"; }

    bool mountAt(const fs::path& at, const char* type, unsigned long flags, const char* data,
                 const char* source = "tmpfs") {
        if (mount(source, at.c_str(), type, flags, data) != 0) {
            return false;
        }
        // Only mounts that succeeded are remembered, because TearDown() unmounts everything in
        // this list.
        mounts_.push_back(at);
        return true;
    }

    // Returns why the fault cannot be made here, or nothing once it is in force.
    std::optional<std::string> apply() {
        switch (GetParam().fault) {
            case Fault::FullTmpfs: {
                // Filled to the last page.
                const fs::path filler = folder() / "filler";
                std::ofstream out(filler, std::ios::binary);
                const std::string page(4096, 'f');
                // Flushing after each page makes the failure appear as soon as the space runs out.
                // The 64k tmpfs holds 16 pages of 4096 bytes, shared with the store's own files.
                while (out.write(page.data(), page.size()) && out.flush()) {
                }
                filler_ = filler;
                return std::nullopt;
            }
            case Fault::FileSizeLimit: {
                // Writing past the limit raises SIGXFSZ, which ends the process by default. Once
                // it is ignored, the write fails with an error that the store can handle.
                std::signal(SIGXFSZ, SIG_IGN);
                getrlimit(RLIMIT_FSIZE, &oldLimit_);
                rlimit limit = oldLimit_;
                // Only the soft limit is lowered. The hard limit keeps its value, so lift() can
                // raise the soft one again without special rights.
                limit.rlim_cur = 0;  // no file may grow
                setrlimit(RLIMIT_FSIZE, &limit);
                limited_ = true;
                return std::nullopt;
            }
            case Fault::ReadOnlyFolder:
                // Remounts the tmpfs that the test has already mounted on the folder before
                // writing the store.
                if (mountAt(folder(), nullptr, MS_REMOUNT | MS_RDONLY, "size=1m")) {
                    readOnly_ = folder();
                    return std::nullopt;
                }
                return "cannot remount the folder read-only here";
            case Fault::ReadOnlyFile:
                // Binding the file onto itself gives it a mount of its own, which the second call
                // turns read-only, since a plain bind ignores that flag. The folder around it
                // stays writable.
                if (mountAt(file(), nullptr, MS_BIND, nullptr, file().c_str()) &&
                    mount(nullptr, file().c_str(), nullptr, MS_REMOUNT | MS_BIND | MS_RDONLY, nullptr) == 0) {
                    return std::nullopt;
                }
                return "cannot bind the file read-only here";
            case Fault::LockedByAnotherProcess:
                return lockInAChild();
        }
        return "unknown fault";
    }

    void lift() {
        if (filler_) {
            fs::remove(*filler_);
            filler_.reset();
        }
        if (limited_) {
            setrlimit(RLIMIT_FSIZE, &oldLimit_);
            std::signal(SIGXFSZ, SIG_DFL);
            limited_ = false;
        }
        if (readOnly_) {
            mount(nullptr, readOnly_->c_str(), nullptr, MS_REMOUNT, "size=1m");
            readOnly_.reset();
        }
        // The mount is also taken off the list, so that TearDown() does not try to unmount it
        // again.
        if (GetParam().fault == Fault::ReadOnlyFile && !mounts_.empty() && mounts_.back() == file()) {
            umount2(file().c_str(), MNT_DETACH);
            mounts_.pop_back();
        }
        // One byte wakes the child, and waiting for its exit ensures that the lock is gone before
        // the test writes again. Exit status 0 confirms that the child really held the lock.
        if (locker_ > 0) {
            const char go = 'g';
            [[maybe_unused]] const auto sent = write(toLocker_, &go, 1);
            close(toLocker_);
            int status = 0;
            waitpid(locker_, &status, 0);
            EXPECT_TRUE(WIFEXITED(status) && WEXITSTATUS(status) == 0) << status;
            locker_ = -1;
        }
    }

    // Another copy of the game: an exclusive lock on the file until told to let go.
    std::optional<std::string> lockInAChild() {
        // One pipe carries the child's answer to the test, the other carries the test's signal to
        // let go.
        int ready[2];
        int release[2];
        if (pipe(ready) != 0 || pipe(release) != 0) {
            return "no pipe";
        }
        // The child opens a connection of its own, because a SQLite connection must not be carried
        // across a fork.
        locker_ = fork();
        if (locker_ == 0) {
            sqlite3* db = nullptr;
            char byte = 0;
            // With the store not yet open, the other copy can hold the file whole; once it is open, it
            // can still hold the write lock.
            const char* lock = GetParam().when == When::BeforeOpen
                                   ? "PRAGMA locking_mode = EXCLUSIVE; BEGIN EXCLUSIVE; "
                                     "UPDATE preferences SET value = value WHERE 0;"
                                   : "BEGIN IMMEDIATE;";
            // The UPDATE in the exclusive variant matches no row, so the child takes its lock
            // without changing any data.
            const bool locked = sqlite3_open(file().c_str(), &db) == SQLITE_OK &&
                                sqlite3_exec(db, lock, nullptr, nullptr, nullptr) == SQLITE_OK;
            byte = locked ? 'l' : 'x';
            [[maybe_unused]] const auto told = write(ready[1], &byte, 1);
            // The child waits here with the transaction open until lift() sends its byte.
            [[maybe_unused]] const auto heard = read(release[0], &byte, 1);
            sqlite3_exec(db, "ROLLBACK", nullptr, nullptr, nullptr);
            sqlite3_close(db);
            // _exit() skips the exit handlers and buffered output that the child inherited from
            // the test process.
            _exit(locked ? 0 : 1);
        }
        // The parent gives up its copy of the write end. If the child dies before answering, the
        // read below then sees end of file instead of waiting forever.
        close(ready[1]);
        close(release[0]);
        toLocker_ = release[1];
        char byte = 0;
        const bool told = read(ready[0], &byte, 1) == 1;
        close(ready[0]);
        if (!told || byte != 'l') {
            return "the other process could not lock the file";
        }
        return std::nullopt;
    }

    struct Bytes {
        std::string main;
        std::string wal;
    };
    // Reads both files, since a committed change may so far exist only in the WAL.
    Bytes storeBytes() const { return {readBytes(file()), readBytes(file().string() + "-wal")}; }
    // The main file is untouched and every committed WAL frame is still there; a write cut short by a full
    // disk may leave the start of a frame after them, which no reader takes for a commit.
    static bool kept(const Bytes& before, const Bytes& after) {
        return after.main == before.main && after.wal.starts_with(before.wal);
    }

    // Shows whether a fault of the machine was mistaken for a damaged file, which would have been
    // moved aside.
    bool asideCopyExists() const {
        for (const auto& entry : fs::directory_iterator(folder())) {
            if (entry.path().filename().string().find(".corrupt-") != std::string::npos) {
                return true;
            }
        }
        return false;
    }

    fs::path dir_;
    std::vector<fs::path> mounts_;
    // Set only while the filler file occupies the disk.
    std::optional<fs::path> filler_;
    std::optional<fs::path> readOnly_;
    // Holds a meaningful value only while limited_ is true.
    rlimit oldLimit_{};
    bool limited_ = false;
    // Greater than zero only while a locking child has yet to be collected.
    pid_t locker_ = -1;
    int toLocker_ = -1;
};

TEST_P(PreferenceStoreFaultTest, KeepsTheFileReadsWhatWasThereAndSavesOnceTheFaultPasses) {
    const FaultCase& c = GetParam();
    const bool needsTmpfs = c.fault == Fault::FullTmpfs || c.fault == Fault::ReadOnlyFolder;
    if (needsTmpfs && !mountAt(folder(), "tmpfs", 0, c.fault == Fault::FullTmpfs ? "size=64k" : "size=1m")) {
        GTEST_SKIP() << "cannot mount a small tmpfs here (" << std::strerror(errno)
                     << "); the file-size-limit case stands in for a full disk";
    }
    {
        Log log;
        const auto store = PreferenceStore::open(file(), log);
        ASSERT_TRUE(store->setInt("Cash", 100));
        ASSERT_TRUE(store->setString("Name", "Ada"));
        ASSERT_TRUE(log.lines().empty());
    }
    Log log;
    std::unique_ptr<PreferenceStore> store;
    if (c.when == When::WhileOpen) {
        store = PreferenceStore::open(file(), log);
        ASSERT_TRUE(store->setInt("Level", 2));
        ASSERT_TRUE(store->canSave());
    }
    const Bytes before = storeBytes();
    if (const auto reason = apply()) {
        GTEST_SKIP() << *reason;
    }
    if (c.when == When::BeforeOpen) {
        store = PreferenceStore::open(file(), log);
        ASSERT_TRUE(store);
        EXPECT_FALSE(store->canSave());
    }
    EXPECT_EQ(store->getInt("Cash", 0), 100);
    EXPECT_EQ(store->getString("Name", ""), "Ada");
    EXPECT_FALSE(store->setInt("Cash", 250));
    EXPECT_FALSE(store->setString("Name", "Grace"));
    EXPECT_FALSE(store->deleteKey("Level"));
    EXPECT_FALSE(store->canSave());
    EXPECT_TRUE(store->hasPendingWrites());
    EXPECT_EQ(store->getInt("Cash", 0), 250);
    EXPECT_EQ(log.count("progress cannot be saved"), 1u);
    EXPECT_EQ(log.lines().size(), 1u) << log.lines().back().text;
    EXPECT_TRUE(kept(before, storeBytes())) << "the file changed";
    EXPECT_FALSE(asideCopyExists());

    lift();
    EXPECT_FALSE(store->setInt("Gems", 3)) << "it joins what is pending until the next paced retry";
    store->retryIfDue(std::chrono::steady_clock::now());
    EXPECT_TRUE(store->canSave());
    EXPECT_FALSE(store->hasPendingWrites());
    EXPECT_TRUE(log.contains("again"));
    store.reset();

    Log reopenLog;
    const auto reopened = PreferenceStore::open(file(), reopenLog);
    EXPECT_EQ(reopened->getInt("Cash", 0), 250);
    EXPECT_EQ(reopened->getString("Name", ""), "Grace");
    EXPECT_EQ(reopened->getInt("Gems", 0), 3);
    EXPECT_FALSE(reopened->hasKey("Level"));
    EXPECT_TRUE(reopenLog.lines().empty());
    EXPECT_FALSE(asideCopyExists());
}

// A fault must not cost every frame a wait: while writes are pending, a set only records its change, and
// the file is tried at most once each pace, without waiting for another process's lock.
TEST_P(PreferenceStoreFaultTest, RetriesArePacedOffTheCallersPathAndTheExitSaysWhatWasNotSaved) {
    const FaultCase& c = GetParam();
    const bool needsTmpfs = c.fault == Fault::FullTmpfs || c.fault == Fault::ReadOnlyFolder;
    if (needsTmpfs && !mountAt(folder(), "tmpfs", 0, c.fault == Fault::FullTmpfs ? "size=64k" : "size=1m")) {
        GTEST_SKIP() << "cannot mount a small tmpfs here";
    }
    Log log;
    std::unique_ptr<PreferenceStore> store = PreferenceStore::open(file(), log);
    ASSERT_TRUE(store->setInt("Cash", 100));
    if (c.when == When::BeforeOpen) {
        store.reset();
    }
    if (const auto reason = apply()) {
        GTEST_SKIP() << *reason;
    }
    if (c.when == When::BeforeOpen) {
        store = PreferenceStore::open(file(), log);
    }
    EXPECT_FALSE(store->setInt("Cash", 250));
    const std::uint64_t attempts = store->attemptsToWrite();
    for (int frame = 0; frame < 600; ++frame) {
        EXPECT_FALSE(store->setInt("Cash", 250));
        EXPECT_FALSE(store->setInt("Frame", frame));
    }
    EXPECT_EQ(store->attemptsToWrite(), attempts) << "no set tries the file while writes are pending";

    const auto t0 = std::chrono::steady_clock::now() + std::chrono::hours(1);
    store->retryIfDue(t0);
    EXPECT_EQ(store->attemptsToWrite(), attempts + 1);
    store->retryIfDue(t0 + PreferenceStore::kRetryPace / 2);
    EXPECT_EQ(store->attemptsToWrite(), attempts + 1) << "at most once each pace";
    store->retryIfDue(t0 + PreferenceStore::kRetryPace);
    EXPECT_EQ(store->attemptsToWrite(), attempts + 2);
    EXPECT_TRUE(store->hasPendingWrites());
    EXPECT_EQ(log.count("progress cannot be saved"), 1u) << "the log line is not repeated every try";

    const std::optional<std::string> unsaved = store->finalFlush();
    ASSERT_TRUE(unsaved);
    EXPECT_NE(unsaved->find("progress is not saved: \"Cash\", \"Frame\""), std::string::npos) << *unsaved;
    EXPECT_NE(unsaved->find(file().string()), std::string::npos) << *unsaved;

    lift();
    EXPECT_EQ(store->finalFlush(), std::nullopt);
    store.reset();
    Log reopenLog;
    const auto reopened = PreferenceStore::open(file(), reopenLog);
    EXPECT_EQ(reopened->getInt("Cash", 0), 250);
    EXPECT_EQ(reopened->getInt("Frame", 0), 599);
}

// The empty first argument leaves the tests without a prefix. The read-only faults run only before
// opening, the others both before and while the store is open.
INSTANTIATE_TEST_SUITE_P(
    , PreferenceStoreFaultTest,
    ::testing::Values(FaultCase{Fault::FullTmpfs, When::BeforeOpen, "FullDiskAtOpen"},
                      FaultCase{Fault::FullTmpfs, When::WhileOpen, "DiskFillsWhilePlaying"},
                      FaultCase{Fault::FileSizeLimit, When::BeforeOpen, "FileSizeLimitAtOpen"},
                      FaultCase{Fault::FileSizeLimit, When::WhileOpen, "FileSizeLimitWhilePlaying"},
                      FaultCase{Fault::ReadOnlyFolder, When::BeforeOpen, "ReadOnlyFolder"},
                      FaultCase{Fault::ReadOnlyFile, When::BeforeOpen, "ReadOnlyFile"},
                      FaultCase{Fault::LockedByAnotherProcess, When::BeforeOpen, "LockedAtOpen"},
                      FaultCase{Fault::LockedByAnotherProcess, When::WhileOpen, "LockedWhilePlaying"}),
    [](const ::testing::TestParamInfo<FaultCase>& info) { return std::string(info.param.name); });

// Meant to be far more than the child can write before it is killed, so the kill lands in the
// middle of the loop.
constexpr int kCrashKeys = 1000000;

std::string crashKey(int index) {
    return "k" + std::to_string(index);
}

// Round 2 and index 5 give 20000000 + 15 + 1 = 20000016. The index part stays below 3000000, so
// values from different rounds never coincide, and a value left over from an earlier round is
// recognised as a lost write.
int crashValue(int round, int index) {
    return round * 10000000 + index * 3 + 1;
}

// Child side: each write that returned without an error is acknowledged by its index.
[[noreturn]] void writeUntilKilled(const fs::path& file, int round, int ackFd) {
    Log log;
    const auto store = PreferenceStore::open(file, log);
    // The exit codes tell the failures apart in the parent: 2 for no store, 3 for a logged
    // problem, 4 for a pipe that no longer takes data.
    if (!store) {
        _exit(2);
    }
    for (int i = 0; i < kCrashKeys; ++i) {
        store->setInt(crashKey(i), crashValue(round, i));
        if (!log.lines().empty()) {
            _exit(3);
        }
        // Sent only after setInt() has returned. The other way round, the parent could expect a
        // value that was never committed. Writes this small go into a pipe whole, so the parent
        // cannot read half an index.
        if (write(ackFd, &i, sizeof i) != static_cast<ssize_t>(sizeof i)) {
            _exit(4);
        }
    }
    _exit(0);
}

// Returns the last index read before end of file, or -1.
int readAcks(int fd, bool stopAfterFirst) {
    // Remains -1 if the pipe closes before any index arrives.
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

void removeStoreFiles(const fs::path& file) {
    for (const char* suffix : {"", "-wal", "-shm"}) {
        fs::remove(file.string() + suffix);
    }
}

// Deleted, or a folder put in its place, while the game runs: SQLite would go on writing to the deleted file
// and every value would be gone at the next start.
TEST_F(PreferenceStoreTest, AStoreDeletedWhileRunningIsWrittenAgainWithEverythingTheGameHolds) {
    const struct {
        const char* what;
        std::function<void(PreferenceStore&)> next;  // what the game does next
    } cases[] = {
        {"the next change", [](PreferenceStore& s) { EXPECT_TRUE(s.setInt("Level", 3)); }},
        {"a paced check",
         [](PreferenceStore& s) { s.retryIfDue(std::chrono::steady_clock::now() + std::chrono::hours(1)); }},
        {"a scene load", [](PreferenceStore& s) { EXPECT_TRUE(s.retryPendingWrites()); }},
        {"the exit", [](PreferenceStore& s) { EXPECT_EQ(s.finalFlush(), std::nullopt); }},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        fs::remove_all(dir_);
        Log log;
        auto store = PreferenceStore::open(file(), log);
        ASSERT_TRUE(store->setInt("Cash", 1200));
        ASSERT_TRUE(store->setString("Name", "Ada"));
        removeStoreFiles(file());
        c.next(*store);
        EXPECT_TRUE(log.contains("was deleted or replaced while the game ran"));
        EXPECT_TRUE(store->canSave());
        store.reset();
        Log reopenLog;
        const auto reopened = PreferenceStore::open(file(), reopenLog);
        EXPECT_EQ(reopened->getInt("Cash", 0), 1200);
        EXPECT_EQ(reopened->getString("Name", ""), "Ada");
    }
}

TEST_F(PreferenceStoreTest, AFolderPutInPlaceOfTheStoreIsSaidAtOnceAndAtExitAndTheStoreComesBackAfterIt) {
    auto store = open();
    ASSERT_TRUE(store->setInt("Cash", 1200));
    removeStoreFiles(file());
    fs::create_directories(file());
    EXPECT_FALSE(store->setInt("Cash", 1300));
    EXPECT_FALSE(store->canSave());
    EXPECT_TRUE(log_.contains("settings.db is a folder, not a file the store can use"));
    const std::optional<std::string> unsaved = store->finalFlush();
    ASSERT_TRUE(unsaved);
    EXPECT_NE(unsaved->find("progress is not saved: every value could not be written"), std::string::npos)
        << *unsaved;
    EXPECT_NE(unsaved->find("is a folder"), std::string::npos) << *unsaved;

    fs::remove(file());
    store->retryIfDue(std::chrono::steady_clock::now() + std::chrono::hours(1));
    EXPECT_TRUE(store->canSave());
    store.reset();
    EXPECT_EQ(open()->getInt("Cash", 0), 1300);
}

TEST_F(PreferenceStoreTest, AFifoInPlaceOfTheStoreOrItsJournalIsRefusedAtOnceAndLeftAsItIs) {
    for (const char* suffix : {"", "-wal"}) {
        SCOPED_TRACE(suffix);
        fs::remove_all(dir_);
        fs::create_directories(file().parent_path());
        const test::Fifo fifo(file().string() + suffix);
        Log log;
        const auto store = PreferenceStore::open(file(), log);
        EXPECT_FALSE(store->canSave());
        EXPECT_TRUE(log.contains("is a FIFO, not a file the store can use")) << log.lines().front().text;
        EXPECT_FALSE(store->setInt("Cash", 5));
        EXPECT_EQ(store->getInt("Cash", 0), 5);
        EXPECT_FALSE(fifo.readerWasBlocked());
        EXPECT_TRUE(fs::is_fifo(file().string() + suffix));
    }
}

TEST_F(PreferenceStoreTest, AcknowledgedWritesSurviveTheProcessBeingKilled) {
    // The fixed seed keeps the sequence of delays the same from one run to the next.
    std::mt19937 rng(20240611);
    std::uniform_int_distribution<int> delayMicros(0, 6000);
    // The file is kept between rounds, so later rounds overwrite keys that earlier ones left
    // behind.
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
        // While the parent held a write end, the read to end of file after the kill would never
        // finish.
        close(fds[1]);
        // Wait for the first write so each round kills a child that is busy writing.
        int lastAck = readAcks(fds[0], true);
        std::this_thread::sleep_for(std::chrono::microseconds(delayMicros(rng)));
        kill(child, SIGKILL);
        int status = 0;
        ASSERT_EQ(waitpid(child, &status, 0), child);
        // The pipe still holds indexes sent between the first one and the kill. If there were
        // none, the second read gives -1 and the larger value keeps the first.
        lastAck = std::max(lastAck, readAcks(fds[0], false));
        close(fds[0]);
        // The child must have been killed or have finished every key. Its own error codes fail the
        // test here.
        ASSERT_TRUE(WIFSIGNALED(status) || (WIFEXITED(status) && WEXITSTATUS(status) == 0)) << status;
        ASSERT_GE(lastAck, 0);

        const auto store = open();
        ASSERT_TRUE(store);
        // Opening after a kill has to recover without a warning and without moving the file aside.
        EXPECT_TRUE(log_.lines().empty());
        int lost = 0;
        // Checks every index up to and including the last one reported. A write after it may have
        // been committed without being reported, so nothing is expected of it.
        for (int i = 0; i <= lastAck; ++i) {
            lost += store->getInt(crashKey(i), -1) != crashValue(round, i);
        }
        EXPECT_EQ(lost, 0) << "of " << lastAck + 1 << " acknowledged writes";
    }
}

}  // namespace
}  // namespace fl

namespace fl {
namespace {

// Looks through the labels of the current GUI, so a frame has to run after a change before the
// answer is up to date.
bool noticeShown(Engine& engine) {
    for (const GuiLabel& label : engine.gui().labels()) {
        if (label.text == Engine::kStoreNotice) {
            return true;
        }
    }
    return false;
}

TEST(PreferenceStoreInTheGame, EveryScreenSaysWhileProgressCannotBeSavedAndASceneLoadTriesAgain) {
    test::TestEngine engine({{0, R"({"objects": [{"name": "Menu"}]})"}});
    // A healthy start must not show the notice, or finding it later would prove nothing.
    engine->frame(1.0f / 60.0f);
    EXPECT_FALSE(noticeShown(*engine));

    // A folder where the store's file should be: it can be neither read nor written.
    const fs::path file = engine.dataDir() / "preferences.sqlite";
    // The companions are removed along with the main file, so nothing of the earlier database
    // remains beside the folder that takes its place.
    for (const char* suffix : {"", "-wal", "-shm"}) {
        fs::remove(file.string() + suffix);
    }
    fs::create_directories(file);
    // The store has to be opened afresh to meet the folder at its path.
    engine.relaunch();
    EXPECT_FALSE(engine->store().setInt("Cash", 40));
    // Loading a scene after the failed write shows that the notice is not tied to the first
    // screen.
    ASSERT_FALSE(engine->loadSceneNow(0));
    engine->frame(1.0f / 60.0f);
    EXPECT_TRUE(noticeShown(*engine));
    // Opening, the failed write and the scene load all meet the same fault, but it is logged once.
    EXPECT_EQ(engine->log().count("progress cannot be saved"), 1u);

    // This removes a folder only if it is empty, so it also shows that the store left nothing
    // inside.
    fs::remove(file);
    // No setter or explicit retry is called from here on, so the value 40 has to be saved as part
    // of loading the scene and running the frame.
    ASSERT_FALSE(engine->loadSceneNow(0));
    engine->frame(1.0f / 60.0f);
    EXPECT_FALSE(noticeShown(*engine));
    EXPECT_FALSE(engine->store().hasPendingWrites());
    // A second launch reads the value from the file, which rules out that it lived on only in
    // memory.
    engine.relaunch();
    EXPECT_EQ(engine->store().getInt("Cash", 0), 40);
}

TEST(PreferenceStoreInTheGame, AStoreDeletedWhilePlayingIsWrittenAgainWhenTheGameEnds) {
    test::TestEngine engine({{0, R"({"objects": [{"name": "Menu"}]})"}});
    ASSERT_TRUE(engine->store().setInt("Cash", 40));
    removeStoreFiles(engine.dataDir() / "preferences.sqlite");
    engine.relaunch();
    EXPECT_EQ(engine->store().getInt("Cash", 0), 40);
}

}  // namespace
}  // namespace fl
