#include "platform/services/LinkOpener.h"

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

TEST(LinkOpenerTest, RejectedLongLinkIsLoggedTruncated) {
    Log log;
    LinkOpener opener(LinkOpener::Mode::Record, log);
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
    explicit PathOverride(const fs::path& dir) {
        if (const char* old = std::getenv("PATH")) {
            old_ = old;
        }
        setenv("PATH", dir.c_str(), 1);
    }
    ~PathOverride() {
        if (old_) {
            setenv("PATH", old_->c_str(), 1);
        } else {
            unsetenv("PATH");
        }
    }
    PathOverride(const PathOverride&) = delete;
    PathOverride& operator=(const PathOverride&) = delete;

  private:
    std::optional<std::string> old_;
};

class LinkOpenerSystemTest : public ::testing::Test {
  protected:
    void SetUp() override {
        std::string pattern = (fs::temp_directory_path() / "link-opener-XXXXXX").string();
        ASSERT_NE(mkdtemp(pattern.data()), nullptr);
        dir_ = pattern;
    }
    void TearDown() override {
        std::error_code ignored;
        fs::remove_all(dir_, ignored);
    }

    // The fake opener writes its argument count and each argument in brackets, then renames the file into
    // place so a reader never sees it half written.
    void installFakeOpener() const {
        const fs::path script = dir_ / "xdg-open";
        std::ofstream out(script);
        out << "#!/bin/sh\n"
            << "PATH=/usr/bin:/bin\n"
            << "out='" << argvFile().string() << "'\n"
            << "{ printf '%s\\n' \"$#\"; for a in \"$@\"; do printf '[%s]\\n' \"$a\"; done; } > "
               "\"$out.tmp\"\n"
            << "mv \"$out.tmp\" \"$out\"\n";
        out.close();
        ASSERT_EQ(chmod(script.c_str(), 0700), 0);
    }

    fs::path argvFile() const { return dir_ / "argv"; }

    // A wait for the detached opener, not a timing assertion: the content is checked, not how long it took.
    std::string waitForArgv() const {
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
    const std::vector<std::string> urls{
        "https://example.com/a;b",
        "https://example.com/?q=$(touch${IFS}" + (dir_ / "pwned").string() + ")&r=`id`|x'\"",
    };
    for (const auto& url : urls) {
        fs::remove(argvFile());
        Log log;
        LinkOpener opener(LinkOpener::Mode::System, log);
        EXPECT_TRUE(opener.open(url));
        EXPECT_EQ(opener.opened(), std::vector<std::string>{url});
        // The intermediate child is reaped inside open(), so nothing of ours is left waiting.
        EXPECT_LE(waitpid(-1, nullptr, WNOHANG), 0);
        EXPECT_EQ(waitForArgv(), "1\n[" + url + "]\n");
    }
    EXPECT_FALSE(fs::exists(dir_ / "pwned"));
}

TEST_F(LinkOpenerSystemTest, ReportsMissingOpener) {
    const PathOverride path(dir_);  // empty directory: execvp finds nothing
    Log log;
    LinkOpener opener(LinkOpener::Mode::System, log);
    EXPECT_FALSE(opener.open("https://example.com"));
    EXPECT_EQ(opener.opened(), std::vector<std::string>{"https://example.com"});
    EXPECT_TRUE(log.contains("Could not launch xdg-open"));
    EXPECT_LE(waitpid(-1, nullptr, WNOHANG), 0);
}

}  // namespace
}  // namespace fl
