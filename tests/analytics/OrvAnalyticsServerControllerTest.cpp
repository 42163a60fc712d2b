// The analytics document against a real local server: each reply ends in a defined configuration, and
// the client is started only by a document that switches analytics on with a key.
#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <vector>

#include "analytics/AnalyticsFixture.h"
#include "support/TestHttpServer.h"

namespace fl {
namespace {

using test::AnalyticsFixture;
using test::HttpReply;
using Lines = std::vector<std::string>;

// The bare path serves the document, while the request log also holds the query string, so the
// request check below appends it.
constexpr const char* kPath = "/OrvAnalytics/com.test.shooter.json";
// Its key differs from the "k" of the served documents, so the key the manager ends with shows
// which document was applied.
const std::string kPackaged =
    R"({"AnalyticsEnabled": true, "DebugMode": true, "AnalyticsIDs": {"FlurryID": "packaged-key"}})";

// Whether `expected` appear in `lines` in this order, each matching the start of a line.
::testing::AssertionResult inOrder(const Lines& lines, const Lines& expected) {
    auto at = lines.begin();
    for (const std::string& want : expected) {
        // The search resumes at `at` rather than at the beginning, which is what enforces the
        // order: a line that occurs only before the previous match is not found.
        at = std::find_if(at, lines.end(), [&](const std::string& line) { return line.starts_with(want); });
        if (at == lines.end()) {
            std::string all;
            for (const std::string& line : lines) {
                all += "\n  " + line;
            }
            return ::testing::AssertionFailure() << "missing, in order: " << want << "\nlines:" << all;
        }
        // Steps past the matched line so that one line cannot satisfy two entries.
        // ServedWithoutIdentifiers lists "Flurry Id empty" twice and so needs two separate lines.
        ++at;
    }
    return ::testing::AssertionSuccess();
}

bool has(const Lines& lines, const std::string& start) {
    return std::any_of(lines.begin(), lines.end(),
                       [&](const std::string& l) { return l.starts_with(start); });
}

// What the fixture gets as the packaged copy: kPackaged, no string at all, or text that breaks off
// as JSON.
enum class Packaged { Present, Missing, Garbage };

// The manager's and the sink's state once start() has returned. `key` is also compared with the
// key the client was started with, but only when `started` is true.
struct Expected {
    bool enabled;
    bool debug;
    std::string key;
    int notified;
    bool started;
};

struct ReplyCase {
    const char* name;
    HttpReply reply;
    Packaged packaged;
    Lines lines;   // in order
    // Matched by line start, so the bare "sink: " rules out every line the sink writes, launch
    // events included.
    Lines absent;  // never written
    Expected expected;
};

class AnalyticsDownload : public ::testing::TestWithParam<ReplyCase> {};

// Each case serves one reply, starts the fixture once, then compares the request log, the written
// lines, the manager's fields and the sink's record.
TEST_P(AnalyticsDownload, EachReplyAppliesItsDocumentOrTheFallback) {
    const ReplyCase& c = GetParam();
    // Declared before the fixture so that it is destroyed after it and outlives the client that
    // uses its address.
    test::TestHttpServer server;
    server.serve(kPath, c.reply);
    const std::optional<std::string> packaged = c.packaged == Packaged::Present ? std::optional(kPackaged)
                                                : c.packaged == Packaged::Garbage
                                                    ? std::optional<std::string>("{junk")
                                                    : std::nullopt;
    // The scene switches the debug echo on, so "keeps the scene's value" can be told from "switched off".
    AnalyticsFixture analytics(server.url("/"), packaged, 1, R"("_DebugMode": true)");
    analytics.start();

    const std::vector<std::string> requests = server.requests();
    // Compares the whole string with its query, so a second identical request fails the test as
    // surely as a missing one.
    EXPECT_EQ(std::count(requests.begin(), requests.end(), std::string(kPath) + "?random=42.5"), 1);
    const Lines lines = analytics.lines();
    EXPECT_TRUE(inOrder(lines, c.lines));
    for (const std::string& line : c.absent) {
        EXPECT_FALSE(has(lines, line)) << line;
    }
    OrvAnalyticsManager& manager = analytics.manager();
    EXPECT_EQ(manager._AnalyticsEnabled, c.expected.enabled);
    // Because the scene starts with true, a false here means something switched it off.
    // ServedDisabled carries DebugMode false yet expects true: a disabling document leaves the
    // scene's value alone.
    EXPECT_EQ(manager._DebugMode, c.expected.debug);
    EXPECT_EQ(manager._adAnalyticsIDS._FlurryID, c.expected.key);
    EXPECT_EQ(analytics.notified(), c.expected.notified);
    // A count rather than a flag, so starting the client twice fails too.
    EXPECT_EQ(analytics.sink().starts, c.expected.started ? 1 : 0);
    if (c.expected.started) {
        // Has to be an ASSERT: the next line dereferences the optional, which must not happen when
        // it is empty.
        ASSERT_TRUE(analytics.sink().startedWith);
        const AnalyticsSink::StartSettings& s = *analytics.sink().startedWith;
        EXPECT_TRUE(s.crashReporting);
        EXPECT_EQ(s.logEnabled, c.expected.debug);
        EXPECT_EQ(s.logLevel, 2);
        EXPECT_EQ(s.applicationKey, c.expected.key);
    }
}

// Error lines carry "E " in front of this prefix. As matching is by line start, an entry has to
// include it to match an error and leave it out to match an ordinary line.
const std::string kClass = "OrvAnalyticsServerController: ";
const std::string kManager = "OrvAnalyticsManager: ";

// The packaged copy is a fallback for failed transfers, not for bad content. "junk" arrives as a
// good reply, so NotJson expects no jsonString line and ends disabled although a packaged copy is
// present, whereas the 404 reads that copy and ends with "packaged-key". ServedWithKey has no
// DebugMode and keeps the scene's true. The cut-short reply falls back to an unparsable copy and
// expects debug false, unlike NotJson, which keeps true.
INSTANTIATE_TEST_SUITE_P(
    Replies, AnalyticsDownload,
    ::testing::Values(
        ReplyCase{"ServedWithKey",
                  HttpReply::ok(R"({"AnalyticsEnabled": true, "AnalyticsIDs": {"FlurryID": "k"}})"),
                  Packaged::Present,
                  {kClass + "AllJsonData: {", kClass + "Analytics are enabled From Server Side",
                   "sink: started", "sink: GameLaunch-com.test.shooter"},
                  {kManager + "jsonString: "},
                  {true, true, "k", 1, true}},
        ReplyCase{"ServedWithDebugOff",
                  HttpReply::ok(
                      R"({"AnalyticsEnabled": true, "DebugMode": false, "AnalyticsIDs": {"FlurryID": "k"}})"),
                  Packaged::Missing,
                  {kClass + "Analytics are enabled From Server Side", "sink: started"},
                  {kManager + "OrvAnalytics EVENT: "},
                  {true, false, "k", 1, true}},
        ReplyCase{
            "ServedDisabled",
            HttpReply::ok(
                R"({"AnalyticsEnabled": false, "DebugMode": false, "AnalyticsIDs": {"FlurryID": "k"}})"),
            Packaged::Present,
            {kClass + "Analytics are Disabled From Server Side",
             kManager + "Analytics are disabled From Server"},
            {"sink: "},
            {false, true, "", 0, false}},
        ReplyCase{
            "ServedWithoutIdentifiers",
            HttpReply::ok(R"({"AnalyticsEnabled": true})"),
            Packaged::Present,
            {kClass + "Analytics are enabled From Server Side",
             "E " + kClass + "Error in json response format", kManager + "Flurry Id empty",
             kManager + "OrvAnalytics EVENT: GameLaunch-com.test.shooter", kManager + "Flurry Id empty"},
            {"sink: "},
            {true, true, "", 1, false}},
        ReplyCase{"NotJson",
                  HttpReply::ok("junk"),
                  Packaged::Present,
                  {kClass + "AllJsonData: junk", "E " + kClass + "Error in json response format"},
                  {kManager + "jsonString: ", "sink: "},
                  {false, true, "", 0, false}},
        ReplyCase{
            "NotFound",
            HttpReply::status_(404),
            Packaged::Present,
            {"E " + kClass + "HTTP/1.1 404 Not Found",
             "E " + kClass + "Package Name: com.test.shooter.json not Found On Server",
             kManager + "jsonString: {", kClass + "Analytics are enabled From Server Side", "sink: started"},
            {},
            {true, true, "packaged-key", 1, true}},
        ReplyCase{"ServerErrorWithoutPackagedCopy",
                  HttpReply::status_(500),
                  Packaged::Missing,
                  {"E " + kClass + "HTTP/1.1 500 Internal Server Error",
                   "E " + kManager + "ReadJsonAdsDataFromFile() Analytics Json Data Not Found"},
                  {"sink: "},
                  {false, true, "", 0, false}},
        ReplyCase{"CutShortWithGarbagePackagedCopy",
                  HttpReply::faulty(HttpReply::Fault::CutShort, 0.0, R"({"AnalyticsEnabled": true})"),
                  Packaged::Garbage,
                  {kManager + "jsonString: {junk"},
                  {"sink: ", kClass + "Analytics are"},
                  {false, false, "", 0, false}}),
    [](const auto& info) { return std::string(info.param.name); });

TEST(AnalyticsDownload, ARefusedConnectionFallsBackToThePackagedCopy) {
    AnalyticsFixture analytics(
        "http://127.0.0.1:" + std::to_string(test::TestHttpServer::refusedPort()) + "/", kPackaged);
    analytics.start();
    // The first entry is only the error prefix, so any error line from that class matches and the
    // wording of the connection failure is not fixed.
    EXPECT_TRUE(inOrder(analytics.lines(), {"E " + kClass, kManager + "jsonString: ", "sink: started"}));
    EXPECT_EQ(analytics.manager()._adAnalyticsIDS._FlurryID, "packaged-key");
}

// Without a chosen server nothing is fetched or read, the scene's switches hold and the launch events
// name the domain.
TEST(AnalyticsDownload, NoDomainDownloadsNothingAndKeepsTheSceneValues) {
    // A working server is running, so an empty request log means no request was made, not that one
    // failed to arrive.
    test::TestHttpServer server;
    // The 0, where the table's cases pass 1, leaves no domain chosen. A packaged copy is supplied
    // all the same, so the missing jsonString line below shows that it was not read.
    AnalyticsFixture analytics(server.url("/"), kPackaged, 0,
                               R"("_AnalyticsEnabled": true, "_adAnalyticsIDS": {"_FlurryID": "scene-key"})");
    analytics.start();
    EXPECT_TRUE(server.requests().empty());
    const Lines lines = analytics.lines();
    // The launch events reach the sink even though the client was never started, because the scene
    // itself supplies the enabled switch and a key.
    EXPECT_TRUE(inOrder(
        lines, {"E " + kClass + "Dear Developer Select Domain Name", "sink: GameLaunch-com.test.shooter",
                "sink: VersionNo-2.5", "sink: DomainName_NONE"}));
    EXPECT_FALSE(has(lines, kManager + "jsonString: "));
    EXPECT_TRUE(analytics.manager()._AnalyticsEnabled);
    EXPECT_EQ(analytics.sink().starts, 0) << "no document was applied, so nobody started the client";
}

}  // namespace
}  // namespace fl
