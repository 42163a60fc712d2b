#include "platform/services/LinkOpener.h"
#include "platform/services/PreferenceStore.h"

#include <gtest/gtest.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include <chrono>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <optional>
#include <sstream>
#include <string>
#include <thread>
#include <vector>

namespace fl {
namespace {

namespace fs = std::filesystem;

TEST(LinkOpenerTest, AllowsOnlyKnownSchemesAndCleanText) {
    struct Case {
        std::string url;
        bool allowed;
    };
    const std::vector<Case> cases{
        {"https://example.com/page?a=1&b=2", true},
        {"http://example.com", true},
        {"HTTPS://x", true},
        {"HtTp://x", true},
        {"mailto:a@b.c", true},
        {"market://details?id=x", true},
        {"https://x/" + std::string(LinkOpener::kMaxUrlLength - 10, 'a'), true},  // exactly at the limit
        {"https://x/" + std::string(LinkOpener::kMaxUrlLength - 9, 'a'), false},  // one over
        {"", false},
        {"javascript:alert(1)", false},
        {"file:///etc/passwd", false},
        {"data:text/html,<b>x</b>", false},
        {"https://example.com/\nInjected: yes", false},
        {"https://example.com/a b", false},
        {"https://example.com/\tx", false},
        {std::string("https://x/\0y", 12), false},
        {"https://x/\x7f", false},
        {"https:", false},
        {"https://", false},
        {"mailto:", false},
        {"-https://x", false},
        {" https://x", false},
        {"httpss://x", false},
        {"market:details", false},
        {"mailto:a@b.c?subject=Hi&body=Line%0D%0Atwo", true},
        {"mailto:a@b.c?SUBJECT=Hi", true},
        {"mailto:a@b.c?attach=/home/me/.ssh/id_rsa", false},
        {"mailto:a@b.c?subject=Hi&attachment=%2Fetc%2Fpasswd", false},
        {"mailto:a@b.c?cc=other@x.y", false},
        {"mailto:a@b.c?body=x&bcc=other@x.y", false},
        {"mailto:a@b.c?subjects=x", false},
        {"mailto:a@b.c?=x", false},
        {"https://example.com/?q=%0A", false},                  // an escaped line break, outside a mail body
        {"https://example.com/a%0d%0aSet-Cookie:%20x", false},  // lower-case escapes too
        {"https://example.com/%09", false},
        {"market://details?id=x%0a", false},
        {"mailto:a%0a@b.c?subject=Hi", false},             // in a mail's address
        {"https://example.com/my%20file.html", true},      // an escaped space stays text
        {"https://trusted.example@evil.example/", false},  // a user part names another host
        {"https://user:pass@example.com/", false},
        {"https://example.com:8443/a", true},
        {"https://[::1]:8080/", true},
        {"https://example\xe3\x80\x80.com/", false},  // an ideographic space in the host
        {"https://ex\xd0\xb0mple.com/", false},       // a Cyrillic letter that looks Latin
        {"https://%65xample.com/", false},            // an escaped host
        {"https://example.com\\@evil.example/", false},
        {"https:///path", false},
        {"mailto:a@b\xc3\xa9.c", false},
        {"https://example.com/%00", false},                   // an escaped NUL does not
        {"https://example.com/\xc2\x85", false},              // C1 next-line
        {"https://example.com/\xe2\x80\xae/gpj.exe", false},  // right-to-left override
        {"https://example.com/%E2%80%AEgpj.exe", false},      // the same, escaped
        {"https://example.com/\xe2\x81\xa6x", false},         // left-to-right isolate
        {"https://example.com/\xd8\x9c", false},              // Arabic letter mark
        {"https://example.com/\xe2\x80\x8f", false},          // right-to-left mark
        {"https://example.com/caf\xc3\xa9", true},            // other characters are fine
    };
    for (const auto& c : cases) {
        EXPECT_EQ(LinkOpener::isAllowed(c.url), c.allowed) << '"' << c.url.substr(0, 60) << '"';
    }
}

TEST(LinkOpenerTest, RecordModeKeepsAcceptedLinksInOrderAndLogsRejections) {
    Log log;
    LinkOpener opener(LinkOpener::Mode::Record, log);
    EXPECT_TRUE(opener.open("https://one.example"));
    EXPECT_FALSE(opener.open("javascript:alert(1)"));
    EXPECT_TRUE(opener.open("mailto:support@two.example"));
    EXPECT_FALSE(opener.open("https://three.example/\nforged line"));
    EXPECT_TRUE(opener.open("market://details?id=three"));

    // Rejected links must leave no trace here, and the accepted ones keep their order of opening.
    EXPECT_EQ(opener.opened(), (std::vector<std::string>{"https://one.example", "mailto:support@two.example",
                                                         "market://details?id=three"}));
    EXPECT_EQ(log.count("Link rejected: "), 2U);
    EXPECT_TRUE(log.contains("Link rejected: javascript:alert(1)"));
    // The newline is escaped, so the rejected text cannot start a line of its own.
    EXPECT_TRUE(log.contains("Link rejected: https://three.example/\\x0aforged\\x20line"));
    for (const auto& line : log.lines()) {
        EXPECT_EQ(line.text.find('\n'), std::string::npos);
    }
}

TEST(LinkOpenerTest, AcceptedAndRejectedLinksAreLoggedEscapedAlike) {
    Log log;
    LinkOpener opener(LinkOpener::Mode::Record, log);
    // The link ends in a literal backslash followed by x41. The backslash is itself logged as
    // \x5c, so that text cannot be confused with an escaped byte.
    EXPECT_TRUE(opener.open("https://example.com/caf\xc3\xa9\\x41"));
    EXPECT_FALSE(opener.open("https://example.com/caf\xc3\xa9\xe2\x80\xae"));
    EXPECT_TRUE(log.contains("Opening link: https://example.com/caf\\xc3\\xa9\\x5cx41"));
    EXPECT_TRUE(log.contains("Link rejected: https://example.com/caf\\xc3\\xa9\\xe2\\x80\\xae"));
    // The recorded link itself is the link as given.
    EXPECT_EQ(opener.opened(), std::vector<std::string>{"https://example.com/caf\xc3\xa9\\x41"});
}

TEST(LinkOpenerTest, RejectedLongLinkIsLoggedTruncated) {
    Log log;
    LinkOpener opener(LinkOpener::Mode::Record, log);
    // The prefix of 10 bytes and 5000 letters make the 5010 bytes that the log line reports in
    // place of the full text.
    const std::string url = "https://x/" + std::string(5000, 'a');
    EXPECT_FALSE(opener.open(url));
    EXPECT_TRUE(opener.opened().empty());
    ASSERT_EQ(log.lines().size(), 1U);
    EXPECT_LT(log.lines().front().text.size(), 300U);
    EXPECT_TRUE(log.contains("(5010 bytes)"));
}

// Points PATH at a directory of our choosing for the test's lifetime, so System mode finds a fake opener.
class PathOverride {
  public:
    // The old value is copied into a string first, because the pointer from getenv() may no longer
    // be valid after setenv().
    explicit PathOverride(const fs::path& dir) {
        if (const char* old = std::getenv("PATH")) {
            old_ = old;
        }
        setenv("PATH", dir.c_str(), 1);
    }
    // An empty optional means PATH was not set at all, which differs from being set to an empty
    // string, so the variable is removed again.
    ~PathOverride() {
        if (old_) {
            setenv("PATH", old_->c_str(), 1);
        } else {
            unsetenv("PATH");
        }
    }
    // A copy would restore PATH a second time, at the end of its own lifetime.
    PathOverride(const PathOverride&) = delete;
    PathOverride& operator=(const PathOverride&) = delete;

  private:
    std::optional<std::string> old_;
};

// Gives each test a fresh directory that holds the script, its output and any data files.
class LinkOpenerSystemTest : public ::testing::Test {
  protected:
    void SetUp() override {
        // mkdtemp() replaces the X characters in place, so it needs a writable buffer, and the
        // string holds the real directory name afterwards.
        std::string pattern = (fs::temp_directory_path() / "link-opener-XXXXXX").string();
        ASSERT_NE(mkdtemp(pattern.data()), nullptr);
        dir_ = pattern;
    }
    void TearDown() override {
        // With an error code argument, a failed removal does not throw out of TearDown().
        std::error_code ignored;
        fs::remove_all(dir_, ignored);
    }

    // The fake opener writes its argument count and each argument in brackets, then renames the file into
    // place so a reader never sees it half written.
    void installFakeOpener() const {
        const fs::path script = dir_ / "xdg-open";
        std::ofstream out(script);
        // The script sets its own PATH because the inherited one names only the temporary
        // directory, where mv would not be found.
        out << "#!/bin/sh\n"
            << "PATH=/usr/bin:/bin\n"
            << "out='" << argvFile().string() << "'\n"
            << "{ printf '%s\\n' \"$#\"; for a in \"$@\"; do printf '[%s]\\n' \"$a\"; done; } > "
               "\"$out.tmp\"\n"
            << "mv \"$out.tmp\" \"$out\"\n";
        // Closing writes out the buffered script and gives up the write handle. Linux refuses to
        // execute a file that is still open for writing.
        out.close();
        ASSERT_EQ(chmod(script.c_str(), 0700), 0);
    }

    // This opener lists what its open descriptors lead to instead.
    void installDescriptorListingOpener() const {
        const fs::path script = dir_ / "xdg-open";
        std::ofstream out(script);
        // $$ is the process ID of the script's shell, so readlink reports the descriptors the
        // shell holds, not those of the readlink process.
        out << "#!/bin/sh\n"
            << "PATH=/usr/bin:/bin\n"
            << "out='" << argvFile().string() << "'\n"
            << "for fd in /proc/$$/fd/*; do readlink \"$fd\"; done > \"$out.tmp\"\n"
            << "mv \"$out.tmp\" \"$out\"\n";
        out.close();
        ASSERT_EQ(chmod(script.c_str(), 0700), 0);
    }

    fs::path argvFile() const { return dir_ / "argv"; }

    // A wait for the detached opener, not a timing assertion: the content is checked, not how long it took.
    std::string waitForArgv() const {
        // At most 250 waits of 20 ms, about 5 seconds. If the file never appears, the result is an
        // empty string and the caller's comparison fails instead of hanging.
        for (int i = 0; i < 250 && !fs::exists(argvFile()); ++i) {
            std::this_thread::sleep_for(std::chrono::milliseconds(20));
        }
        std::ifstream in(argvFile());
        std::stringstream text;
        text << in.rdbuf();
        return text.str();
    }

    fs::path dir_;
};

TEST_F(LinkOpenerSystemTest, PassesUrlAsOneArgumentWithoutAShell) {
    installFakeOpener();
    const PathOverride path(dir_);
    // Both links contain characters that a shell would act on. If one parsed the second link,
    // touch would create the file "pwned"; ${IFS} stands for the space, which a link may not
    // contain.
    const std::vector<std::string> urls{
        "https://example.com/a;b",
        "https://example.com/?q=$(touch${IFS}" + (dir_ / "pwned").string() + ")&r=`id`|x'\"",
    };
    for (const auto& url : urls) {
        // Without this, waitForArgv() would return the previous link's output at once.
        fs::remove(argvFile());
        Log log;
        LinkOpener opener(LinkOpener::Mode::System, log);
        EXPECT_TRUE(opener.open(url));
        EXPECT_EQ(opener.opened(), std::vector<std::string>{url});
        // The intermediate child is reaped inside open(), so nothing of ours is left waiting.
        EXPECT_LE(waitpid(-1, nullptr, WNOHANG), 0);
        // The first line is the argument count, and the brackets would reveal a link that was
        // split or altered.
        EXPECT_EQ(waitForArgv(), "1\n[" + url + "]\n");
    }
    EXPECT_FALSE(fs::exists(dir_ / "pwned"));
}

TEST_F(LinkOpenerSystemTest, TheOpenerInheritsNeitherTheLogFileNorTheStore) {
    // The store and the log file must both stay open until the opener has started, or their
    // absence from its list would prove nothing.
    Log log;
    const auto store = PreferenceStore::open(dir_ / "data" / "preferences.sqlite", log);
    ASSERT_TRUE(store->setInt("Cash", 1));  // the WAL and its index are open too
    const LogFile logFile = openLogFile(dir_ / "game.log");
    ASSERT_TRUE(logFile);
    installDescriptorListingOpener();
    const PathOverride path(dir_);
    LinkOpener opener(LinkOpener::Mode::System, log);
    ASSERT_TRUE(opener.open("https://example.com"));
    const std::string inherited = waitForArgv();
    // An empty listing would satisfy both checks below, so the listing must first be shown to
    // contain something.
    ASSERT_NE(inherited.find("/dev/"), std::string::npos) << "the listing works: " << inherited;
    EXPECT_EQ(inherited.find("game.log"), std::string::npos) << inherited;
    EXPECT_EQ(inherited.find("preferences.sqlite"), std::string::npos) << inherited;
}

TEST_F(LinkOpenerSystemTest, ReportsMissingOpener) {
    const PathOverride path(dir_);  // empty directory: execvp finds nothing
    Log log;
    LinkOpener opener(LinkOpener::Mode::System, log);
    EXPECT_FALSE(opener.open("https://example.com"));
    // The list holds links that passed the checks, even when the launch failed.
    EXPECT_EQ(opener.opened(), std::vector<std::string>{"https://example.com"});
    EXPECT_TRUE(log.contains("Could not launch xdg-open"));
    // waitpid() would return a positive process ID for a finished child that nobody had collected.
    // It returns -1 when there is no child and 0 when one is still running.
    EXPECT_LE(waitpid(-1, nullptr, WNOHANG), 0);
}

}  // namespace
}  // namespace fl
