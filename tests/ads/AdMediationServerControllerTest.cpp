/*
 * Checks how the advert configuration is fetched, when the packaged copy takes its place and how a
 * document becomes settings. The download tests run a real request against a local server through
 * the fixture, then look at three things: the log lines, the manager's fields and the number of
 * notifications. The later tests start without a domain, so that nothing is fetched, and pass
 * documents straight to populateOrvAdsParamsFromResponse. The manager and the controller are
 * reached through shared instances, so the tests set the fields they depend on before applying a
 * document.
 */
#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <vector>

#include "ads/AdMediationServerController.h"
#include "ads/AdsFixture.h"
#include "ads/OrvAdsManager.h"
#include "platform/json/JsonReader.h"
#include "support/TestHttpServer.h"

namespace fl {
namespace {

using test::HttpReply;
using Fault = HttpReply::Fault;
using Lines = std::vector<std::string>;

constexpr const char* kClass = "AdMediationServerController: ";
// The server's base address is followed by "AdsMediation/" and the package name with ".json";
// ARefusedConnectionFallsBackAtOnce checks those two parts separately.
constexpr const char* kPath = "/AdsMediation/com.test.shooter.json";

// A packaged copy that turns adverts on with one interstitial placement, so a test can tell it was used.
const std::string kPackaged =
    R"({"OrvLogs": true, "AllEnabled": true, "AdIDs": {"AdmobInterstitialID": "packaged"},
        "AdType": {"Interstitial": {"placeholder": {"PauseBtn": {"Network": ["Admob"]}}}}})";
// Differs from kPackaged in identifier, placement and network, so the checks can tell which of the
// two documents was applied.
const std::string kServed =
    R"({"OrvLogs": true, "AllEnabled": true, "AdIDs": {"AdmobInterstitialID": "served"},
        "AdType": {"Interstitial": {"placeholder": {"HomeBtn": {"Network": ["Unity"]}}}}})";

// Whether `expected` appear in `lines` in this order (others may come between).
::testing::AssertionResult inOrder(const Lines& lines, const Lines& expected) {
    auto at = lines.begin();
    for (const std::string& want : expected) {
        // The search goes on from the last match, and a wanted text may be any part of a line, so
        // the cases can leave out variable endings.
        at = std::find_if(at, lines.end(),
                          [&](const std::string& line) { return line.find(want) != std::string::npos; });
        if (at == lines.end()) {
            std::string all;
            for (const std::string& line : lines) {
                all += "\n  " + line;
            }
            return ::testing::AssertionFailure() << "missing, in order: " << want << "\nlines:" << all;
        }
        // Steps past the match, so one log line cannot satisfy two expectations.
        ++at;
    }
    return ::testing::AssertionSuccess();
}

// Garbage is a packaged copy that exists but is not JSON, which ends differently from having no
// copy at all.
enum class Packaged { Present, Missing, Garbage };
// None means that no document took effect. Defaults is the result of an unreadable packaged copy:
// adverts off and no placements, as with None, but with the log switch checked to be on.
enum class Applied { None, Packaged, Served, Defaults };

struct OutcomeCase {
    // Becomes part of the test's name, so it has to be unique in the table and made of letters,
    // digits or underscores.
    const char* name;
    HttpReply reply;
    Packaged packaged;
    // Parts of log lines, expected in this order; other lines may come between them.
    Lines lines;
    Applied applied;
    double bound;  // seconds the start-up frame may take
};

class DownloadOutcome : public ::testing::TestWithParam<OutcomeCase> {};

// Every reply of the server ends in a defined configuration within the request's own bound.
TEST_P(DownloadOutcome, EachReplyAppliesItsDocumentOrTheFallback) {
    const OutcomeCase& c = GetParam();
    // Declared before the fixture, so it is destroyed after it and can answer for as long as the
    // fixture lives.
    test::TestHttpServer server;
    server.serve(kPath, c.reply);
    // No value stands for a build without a packaged copy.
    const std::optional<std::string> packaged = c.packaged == Packaged::Present ? std::optional(kPackaged)
                                                : c.packaged == Packaged::Garbage
                                                    ? std::optional<std::string>("garbage")
                                                    : std::nullopt;
    test::AdsFixture ads(server.url("/"), packaged);
    const double seconds = ads.start();
    EXPECT_LT(seconds, c.bound);
    // Exactly one request also rules out a retry after a failure. It is an ASSERT because the next
    // line reads the first element.
    ASSERT_EQ(server.requests().size(), 1u);
    // The query carries a random number, which has to come out as 42.5 under the fixture for this
    // exact comparison to hold.
    EXPECT_EQ(server.requests()[0], std::string(kPath) + "?random=42.5");
    EXPECT_TRUE(inOrder(ads.frameworkLines(), c.lines));

    OrvAdsManager& manager = ads.manager();
    const auto& placements = manager._orvAdType._orvInterstitialMediation._placeHolder;
    switch (c.applied) {
        case Applied::None:
            EXPECT_FALSE(manager._AllEnabled);
            EXPECT_TRUE(placements.empty());
            // Listeners are told only when a configuration with adverts on was applied, so both
            // outcomes with adverts off expect 0.
            EXPECT_EQ(ads.notified(), 0);
            break;
        case Applied::Defaults:
            EXPECT_FALSE(manager._AllEnabled);
            // Sets this outcome apart from None, where the log switch is not checked.
            EXPECT_TRUE(manager._OrvLogs);
            EXPECT_TRUE(placements.empty());
            EXPECT_EQ(ads.notified(), 0);
            break;
        case Applied::Packaged:
        case Applied::Served: {
            const bool served = c.applied == Applied::Served;
            EXPECT_TRUE(manager._AllEnabled);
            // The identifier and the placement below both name their source, so a mixture of the
            // two documents would fail.
            EXPECT_EQ(manager._orvAdNetworkIDS._admobInterstitialID, served ? "served" : "packaged");
            // Stops here on an empty list, before the first element is read.
            ASSERT_EQ(placements.size(), 1u);
            EXPECT_EQ(placements[0]._placeholderName,
                      served ? PlaceholderName::HomeBtn : PlaceholderName::PauseBtn);
            EXPECT_EQ(ads.notified(), 1);
            break;
        }
    }
}

// The cases fall into three groups. A good reply is applied. An error status, a broken or
// oversized transfer, a redirect or a timeout falls back to the packaged copy. A complete reply
// that is not valid JSON applies nothing and does not fall back, even though a packaged copy is
// present. The two slow replies get 11.5 seconds, since the request has to run into its own time
// limit first; the others must finish within 2. In InvalidUtf8, byte c3 opens a two-byte sequence
// that 28, an opening bracket, cannot continue.
INSTANTIATE_TEST_SUITE_P(
    Replies, DownloadOutcome,
    ::testing::Values(
        OutcomeCase{"Served",
                    HttpReply::ok(kServed),
                    Packaged::Present,
                    {std::string(kClass) + "AllDataJson: {",
                     std::string(kClass) + "Ads are enabled From Server Side"},
                    Applied::Served,
                    2.0},
        OutcomeCase{"NotFound",
                    HttpReply::status_(404),
                    Packaged::Present,
                    {std::string("E ") + kClass + "HTTP/1.1 404 Not Found",
                     std::string("E ") + kClass + "Package Name: com.test.shooter.json not Found On Server",
                     "OrvAdsManager: jsonString: {"},
                    Applied::Packaged,
                    2.0},
        OutcomeCase{"ServerError",
                    HttpReply::status_(500),
                    Packaged::Present,
                    {"E AdMediationServerController: HTTP/1.1 500 Internal Server Error", "jsonString: "},
                    Applied::Packaged,
                    2.0},
        OutcomeCase{
            "NotFoundNoPackagedCopy",
            HttpReply::status_(404),
            Packaged::Missing,
            {"not Found On Server", "OrvAdsManager: ReadJsonAdsDataFromFile() Ads Json Data Not Found"},
            Applied::None,
            2.0},
        OutcomeCase{"CutShort",
                    HttpReply::faulty(Fault::CutShort, 0, kServed),
                    Packaged::Present,
                    {"E AdMediationServerController: transfer closed", "jsonString: "},
                    Applied::Packaged,
                    2.0},
        OutcomeCase{"TwentyMegabytes",
                    HttpReply::ok(std::string(20u << 20, ' ') + kServed),
                    Packaged::Present,
                    {"E AdMediationServerController: Response body larger than", "jsonString: "},
                    Applied::Packaged,
                    2.0},
        OutcomeCase{"RedirectToPlainHttp",
                    HttpReply::redirect("http://127.0.0.1:1/AdsMediation/x.json"),
                    Packaged::Present,
                    {"E AdMediationServerController: ", "jsonString: "},
                    Applied::Packaged,
                    2.0},
        OutcomeCase{"StallPastTheBound",
                    HttpReply::faulty(Fault::Stall, 14.0),
                    Packaged::Present,
                    {"E AdMediationServerController: Operation timed out", "jsonString: "},
                    Applied::Packaged,
                    11.5},
        OutcomeCase{"SlowTrickle",
                    HttpReply::faulty(Fault::Trickle, 0.5, kServed),
                    Packaged::Present,
                    {"E AdMediationServerController: Operation timed out", "jsonString: "},
                    Applied::Packaged,
                    11.5},
        OutcomeCase{"NotFoundGarbagePackaged",
                    HttpReply::status_(404),
                    Packaged::Garbage,
                    {"jsonString: garbage"},
                    Applied::Defaults,
                    2.0},
        OutcomeCase{"NotJson",
                    HttpReply::ok("<html>sign in to the wifi</html>"),
                    Packaged::Present,
                    {"AllDataJson: <html>sign in to the wifi</html>",
                     "E AdMediationServerController: Error in json response format"},
                    Applied::None,
                    2.0},
        OutcomeCase{
            "InvalidUtf8",
            HttpReply::ok("{\"AllEnabled\": true, \"x\": \"\xc3\x28\"}"),
            Packaged::Present,
            {"AllDataJson: {\"AllEnabled\": true, \"x\": \"\\xc3(\"}", "Error in json response format"},
            Applied::None,
            2.0}),
    [](const ::testing::TestParamInfo<OutcomeCase>& info) { return std::string(info.param.name); });

// The document is valid JSON with misfit values, and each misfit affects its own setting alone.
// The text "true" counts as true, while "yes" does not. An array for "AdIDs" leaves the identifier
// empty, and a number for "BanerAd" leaves the banner off.
TEST(AdMediationServerControllerTest, WrongTypesReadAsEmptyWithoutLosingTheDocument) {
    test::TestHttpServer server;
    server.serve(kPath, HttpReply::ok(R"({"OrvLogs": "yes", "AllEnabled": "true", "AdIDs": ["a"], "AdType":
        {"BanerAd": 7, "Interstitial": {"placeholder": {"HomeBtn": {"Network": "Admob"}, "RetryBtn": 3}}}})"));
    test::AdsFixture ads(server.url("/"), kPackaged);
    ads.start();
    OrvAdsManager& manager = ads.manager();
    EXPECT_TRUE(manager._AllEnabled);
    EXPECT_FALSE(manager._OrvLogs);  // "yes" is not true
    EXPECT_EQ(manager._orvAdNetworkIDS._admobInterstitialID, "");
    EXPECT_FALSE(manager._orvAdType._orvBannerMediation._isEnabled);
    const auto& placements = manager._orvAdType._orvInterstitialMediation._placeHolder;
    // A placement is kept for its key, even when its value is the number 3, as with "RetryBtn".
    ASSERT_EQ(placements.size(), 2u);
    EXPECT_EQ(placements[0]._placeholderName, PlaceholderName::HomeBtn);
    // "Network" has to be a list; the plain text "Admob" gives no networks.
    EXPECT_TRUE(placements[0]._adNetworkName.empty());
    EXPECT_EQ(placements[1]._placeholderName, PlaceholderName::RetryBtn);
    // The misfits do not hold back the notification, because adverts are on and "AdType" is an
    // object.
    EXPECT_EQ(ads.notified(), 1);
}

TEST(AdMediationServerControllerTest, ARefusedConnectionFallsBackAtOnce) {
    // Nothing listens on this port, so the connection fails at once instead of running into the
    // time limit.
    const std::string base = "http://127.0.0.1:" + std::to_string(test::TestHttpServer::refusedPort()) + "/";
    test::AdsFixture ads(base, kPackaged);
    EXPECT_LT(ads.start(), 2.0);
    EXPECT_TRUE(
        inOrder(ads.frameworkLines(), {"E AdMediationServerController: ", "OrvAdsManager: jsonString: "}));
    // No server answered, so adverts can be on only through the packaged copy.
    EXPECT_TRUE(ads.manager()._AllEnabled);
    // The controller adds the folder to the base address it was given; the package name is kept
    // apart from it.
    EXPECT_EQ(AdMediationServerController::Instance().baseURL(), base + "AdsMediation/");
    EXPECT_EQ(AdMediationServerController::Instance().packagesURL(), "com.test.shooter.json");
}

// A good server reply and a good packaged copy are both at hand, so adverts staying off shows that
// neither was used.
TEST(AdMediationServerControllerTest, WithoutADomainNothingIsAskedAndAdvertsStayOff) {
    test::TestHttpServer server;
    server.serve(kPath, HttpReply::ok(kServed));
    for (const int domain : {0, 2, 9}) {  // none, a domain without an address, no such domain
        // Names the domain in a failure message, since the three runs share the same checks.
        SCOPED_TRACE(domain);
        test::AdsFixture ads(server.url("/"), kPackaged, domain);
        ads.start();
        // Compares the whole log, not parts of it: one error line, with no trace of a request or
        // of reading the packaged copy.
        EXPECT_EQ(
            ads.frameworkLines(),
            Lines{"E AdMediationServerController: Dear Developer Select Domain Name For Cross Promotion"});
        EXPECT_FALSE(ads.manager()._AllEnabled);
        EXPECT_EQ(ads.notified(), 0);
    }
    // Checked after the loop, so it covers all three domains.
    EXPECT_TRUE(server.requests().empty());
}

// One document and the state expected after it, starting from a log switch that is on.
struct ApplyCase {
    const char* document;
    bool logs;
    bool allEnabled;
    int notified;
    Lines lines;  // exactly the visible framework lines
};

// Applying a document in order: the log switch first (so its own line shows or not), then the master switch.
TEST(AdMediationServerControllerTest, TheSwitchesOfADocumentApplyInOrder) {
    // A missing "OrvLogs" acts like false. With adverts off, the log switch still ends up on, yet
    // the line about disabled adverts stays hidden when the document had turned logs off. Adverts
    // on without "AdType" is a format error: the master switch stays on, but nobody is notified.
    // An empty "AdType" is enough for a notification.
    const ApplyCase cases[] = {
        {R"({"AllEnabled": false})",
         true,
         false,
         0,
         {"AdMediationServerController: OrvLogs are Disabled From Server Side"}},
        {R"({"OrvLogs": false, "AllEnabled": false})",
         true,
         false,
         0,
         {"AdMediationServerController: OrvLogs are Disabled From Server Side"}},
        {R"({"OrvLogs": true, "AllEnabled": false})",
         true,
         false,
         0,
         {"AdMediationServerController: OrvLogs are enabled From Server Side",
          "AdMediationServerController: Ads are Disabled From Server Side"}},
        {R"({"OrvLogs": true, "AllEnabled": true})",
         true,
         true,
         0,
         {"AdMediationServerController: OrvLogs are enabled From Server Side",
          "AdMediationServerController: Ads are enabled From Server Side",
          "E AdMediationServerController: Error in json response format"}},
        {R"({"OrvLogs": false, "AllEnabled": true, "AdType": {}})",
         false,
         true,
         1,
         {"AdMediationServerController: OrvLogs are Disabled From Server Side"}},
    };
    for (const ApplyCase& c : cases) {
        SCOPED_TRACE(c.document);
        // Domain 0 keeps start from fetching or applying anything, so the document under test is
        // the first to take effect.
        test::AdsFixture ads("", std::nullopt, 0);
        ads.start();
        // Drops the line that start logs about the missing domain; the comparison below is exact
        // and would fail on it.
        ads.clearLog();
        OrvAdsManager& manager = ads.manager();
        // Put on for each case, so the outcome does not depend on the document before it and the
        // first line can show.
        manager._OrvLogs = true;
        AdMediationServerController::Instance().populateOrvAdsParamsFromResponse(
            *JsonReader::parse(c.document), manager);
        EXPECT_EQ(manager._OrvLogs, c.logs);
        EXPECT_EQ(manager._AllEnabled, c.allEnabled);
        EXPECT_EQ(ads.notified(), c.notified);
        // An exact comparison, so a line that should have been hidden by the log switch fails the
        // case too.
        EXPECT_EQ(ads.frameworkLines(), c.lines);
    }
}

// Applies two documents in a row: the first shows how texts are mapped, the second what a later
// document replaces and what it leaves alone.
TEST(AdMediationServerControllerTest, TextsMapToTheirEnumerationsAndEachPlacementKeepsItsOwnNetworks) {
    test::AdsFixture ads("", std::nullopt, 0);
    ads.start();
    OrvAdsManager& manager = ads.manager();
    // Set by hand to the opposite of what the second document says, so both keeping and
    // overwriting can be seen.
    manager._TestMode = true;
    // "GamePlayComplete" appears twice on purpose, with a lower-case spelling between, to show
    // that repeated keys survive parsing and that case matters.
    AdMediationServerController::Instance().populateOrvAdsParamsFromResponse(*JsonReader::parse(R"({
        "AllEnabled": true, "AdIDs": {"AdmobAppID": "app"},
        "AdType": {
          "BanerAd": {"Enabled": true, "Position": "Middle", "Size": "Leaderboard",
                      "Network": ["Vungle", "Admob", "Mopub", "x"]},
          "Interstitial": {"placeholder": {
            "GamePlayComplete": {"Network": ["Facebook"]},
            "gameplaycomplete": {"Network": ["Unity"]},
            "GamePlayComplete": {"Network": ["OrvAds", "IronSource", "Applovin"]}}},
          "Rewarded": {"placeholder": {"RewardedLocation3": {"Network": ["Admob"]}}}}})"),
                                                                             manager);
    EXPECT_TRUE(manager._TestMode);  // kept: the document has no "TestMode"
    EXPECT_EQ(manager._orvAdNetworkIDS._admobAppID, "app");
    // An identifier missing from a present "AdIDs" reads as empty.
    EXPECT_EQ(manager._orvAdNetworkIDS._unityAppID, "");
    const OrvBannerMediation& banner = manager._orvAdType._orvBannerMediation;
    // "Middle" comes out as Top, and "Leaderboard" below as Banner.
    EXPECT_EQ(banner._position, BannerPosition::Top);
    EXPECT_EQ(banner._size, BannerSize::Banner);
    // "Vungle" and "x" become NONE but keep their places, so the list has four entries and the
    // order of networks is unchanged.
    EXPECT_EQ(banner._adNetworkName, (std::vector<AdNetworkName>{AdNetworkName::NONE, AdNetworkName::ADMOB,
                                                                 AdNetworkName::MOPUB, AdNetworkName::NONE}));
    const auto& placements = manager._orvAdType._orvInterstitialMediation._placeHolder;
    // Three entries for two distinct keys: the repeated one is neither merged nor overwritten.
    ASSERT_EQ(placements.size(), 3u);
    EXPECT_EQ(placements[0]._placeholderName, PlaceholderName::GamePlayComplete);
    EXPECT_EQ(placements[0]._adNetworkName, std::vector<AdNetworkName>{AdNetworkName::FACEBOOK});
    // The lower-case spelling matches no placement, but its entry and its network are kept.
    EXPECT_EQ(placements[1]._placeholderName, PlaceholderName::NONE);
    EXPECT_EQ(placements[1]._adNetworkName, std::vector<AdNetworkName>{AdNetworkName::UNITY});
    EXPECT_EQ(placements[2]._placeholderName, PlaceholderName::GamePlayComplete);
    // These networks belong to the second "GamePlayComplete"; the first still has Facebook alone.
    EXPECT_EQ(placements[2]._adNetworkName,
              (std::vector<AdNetworkName>{AdNetworkName::ORVADS, AdNetworkName::IRONSOURCE,
                                          AdNetworkName::APPLOVIN}));
    EXPECT_EQ(manager._orvAdType._orvRewardedMediation._placeHolder[0]._placeholderName,
              PlaceholderName::RewardedLocation3);

    // A second document replaces the whole mediation, and an absent "AdIDs" keeps the identifiers.
    AdMediationServerController::Instance().populateOrvAdsParamsFromResponse(
        *JsonReader::parse(
            R"({"AllEnabled": true, "TestMode": false, "AdType": {"BanerAd": {"Position": "BottomRight"}}})"),
        manager);
    // This time the document has the key, so the value set by hand is overwritten.
    EXPECT_FALSE(manager._TestMode);
    EXPECT_EQ(manager._orvAdNetworkIDS._admobAppID, "app");
    EXPECT_EQ(manager._orvAdType._orvBannerMediation._position, BannerPosition::BottomRight);
    // The second document names only a banner, so the placements of the first are gone, not
    // merged.
    EXPECT_TRUE(manager._orvAdType._orvInterstitialMediation._placeHolder.empty());
    EXPECT_TRUE(manager._orvAdType._orvRewardedMediation._placeHolder.empty());
}

}  // namespace
}  // namespace fl
