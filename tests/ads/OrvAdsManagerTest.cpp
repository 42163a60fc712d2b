/*
 * Checks how the ads manager picks a network for interstitials, rewarded videos and the banner,
 * and what it does when none has an advert. The tests build a JSON document with document() and
 * hand it to Started, which runs the manager on it until the first loads are done. They then make
 * requests and read the outcome from the advert screen, the networks and the engine's log. Waits
 * are measured against the 0.1 s load, the one-second reload and the 2 s and 4 s advert lengths,
 * so changing one of those means revisiting them.
 */
#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <vector>

#include "ads/AdsFixture.h"
#include "core/OrvNativeAlert.h"
#include "platform/input/InputSystem.h"
#include "support/Press.h"

namespace fl {
namespace {

using Lines = std::vector<std::string>;

// The .invalid domain is reserved and does not resolve, so the download fails and the manager
// falls back on the packaged copy.
constexpr const char* kNoServer = "https://config.none.invalid/";
// Must follow the object nesting in AdsFixture::scene().
constexpr const char* kClose = "HouseAdverts/FullScreen/Close";

// Adverts on, every identifier set, `networks` serving the GamePlayComplete interstitial and the
// RewardedLocation1 video, and `banner` serving the banner at the bottom left.
std::string document(const std::string& networks, const std::string& banner = "[]", bool enabled = true) {
    // The network arguments are JSON array text, such as ["Admob", "Unity"], pasted in unquoted.
    // `networks` is used twice, so the interstitial and the rewarded video share one order.
    return R"({"OrvLogs": true, "AllEnabled": )" + std::string(enabled ? "true" : "false") + R"(,
        "AdIDs": {"AdmobAppID": "app", "AdmobBannerID": "banner", "AdmobInterstitialID": "interstitial",
                  "AdmobRewardedID": "rewarded", "UnityAppID": "second"},
        "AdType": {"BanerAd": {"Enabled": true, "Position": "BottomLeft", "Network": )" +
           banner + R"(},
                   "Interstitial": {"placeholder": {"GamePlayComplete": {"Network": )" +
           networks + R"(}}},
                   "Rewarded": {"placeholder": {"RewardedLocation1": {"Network": )" +
           networks + R"(}}}}})";
}

// Matches part of a line, so "Adnetwork ADMOB Found" is found in "ShowInterstitial(): Adnetwork
// ADMOB Found".
bool contains(const Lines& lines, const std::string& fragment) {
    return std::any_of(lines.begin(), lines.end(),
                       [&](const std::string& l) { return l.find(fragment) != std::string::npos; });
}

// The manager started from the packaged copy (no server), its networks' first loads done.
struct Started {
    // The 0.3 s run outlasts the 0.1 s load, so a network with fill 1 is ready when the
    // constructor returns. Clearing the log afterwards keeps the start-up lines out of what the
    // tests count and search.
    explicit Started(const std::string& doc, float admobFill = 1.0f, float unityFill = 1.0f)
        : ads(kNoServer, doc, 1, admobFill, unityFill) {
        ads.start();
        ads.testEngine().runSeconds(0.3);
        ads.clearLog();
    }
    OrvAdsManager& manager() { return ads.manager(); }
    // Searches the engine's whole log, not just the framework's lines, so analytics events and
    // alerts are found too.
    bool logged(const std::string& fragment) { return ads.engine().log().contains(fragment); }
    test::AdsFixture ads;
};

// One placement list tried against one pair of fill rates. Rates of exactly 0 or 1 make it certain
// which network has an advert.
struct RouteCase {
    const char* networks;
    float admobFill, unityFill;
    const char* shown;  // "ADMOB", "UNITY" or "" for none
    Lines lines;        // framework lines that must be there
    Lines absent;       // and fragments that must not
};

// A "Found" line means the list entry was recognised, not that its network had an advert: with
// Admob at fill 0, both ADMOB and UNITY are logged as found and Unity shows. Unknown names do not
// stop the search: Mopub and Vungle get a "Not Found" line, Vungle under the name NONE, and Admob
// after them still shows. Applovin and IronSource pass without any "Adnetwork" line.
TEST(OrvAdsManagerTest, AnInterstitialComesFromTheFirstReadyNetworkOfItsPlacement) {
    const RouteCase cases[] = {
        {R"(["Facebook", "Admob"])",
         1,
         1,
         "ADMOB",
         {"ShowInterstitial(): PlaceholderName GamePlayComplete Found",
          "ShowInterstitial(): Adnetwork FACEBOOK Found", "ShowInterstitial(): Adnetwork ADMOB Found"},
         {}},
        {R"(["Admob", "Unity"])", 0, 1, "UNITY", {"Adnetwork ADMOB Found", "Adnetwork UNITY Found"}, {}},
        {R"(["Unity"])", 1, 0, "", {"Unity Ad not available"}, {}},
        {R"(["OrvAds", "Unity"])", 1, 1, "UNITY", {"Adnetwork ORVADS Found", "OrvAd Ad not available"}, {}},
        {R"(["Applovin", "IronSource"])", 1, 1, "", {}, {"Adnetwork"}},
        {R"(["Mopub", "Vungle", "Admob"])",
         1,
         1,
         "ADMOB",
         {"ShowInterstitial(): Adnetwork MOPUB Not Found Write in Json Server File or in Code",
          "ShowInterstitial(): Adnetwork NONE Not Found Write in Json Server File or in Code"},
         {}},
    };
    for (const RouteCase& c : cases) {
        SCOPED_TRACE(c.networks);
        // Built inside the loop, so the previous case's engine and manager are gone before the
        // next ones start.
        Started s(document(c.networks), c.admobFill, c.unityFill);
        // Switched on before the request, so that finding them inactive afterwards can only come
        // from the advert covering them.
        s.ads.engine().input().setTouchControlsEnabled(true);  // as over a mission
        s.manager().ShowInterstitial(PlaceholderName::GamePlayComplete);
        const Lines lines = s.ads.frameworkLines();
        for (const std::string& line : c.lines) {
            EXPECT_TRUE(contains(lines, line)) << line;
        }
        for (const std::string& fragment : c.absent) {
            EXPECT_FALSE(contains(lines, fragment)) << fragment;
        }
        const std::string shown = c.shown;
        EXPECT_EQ(s.ads.screen().presenting(), !shown.empty());
        EXPECT_EQ(s.ads.engine().input().touchControls().active(), shown.empty()) << "the advert covers them";
        // This event tells the networks apart, as the screen looks the same whichever one supplied
        // the advert.
        EXPECT_EQ(s.logged("Analytics event: ShowUnityInterstitial"), shown == "UNITY");
        // Showing uses up the loaded advert, and no time has passed for a reload. In the first
        // case Admob showed, so it has none left; in the ["Unity"] case Admob was not asked and
        // still holds its own.
        EXPECT_EQ(s.ads.network("Admob").isLoaded("interstitial"), c.admobFill > 0 && shown != "ADMOB");
    }
}

// One engine at a time: the framework's managers are single instances of the process.
TEST(OrvAdsManagerTest, AnUnlistedPlacementShowsNothing) {
    // document() lists GamePlayComplete as its one interstitial placement, so PauseBtn is missing
    // although Admob has an advert ready.
    Started s(document(R"(["Admob"])"));
    s.manager().ShowInterstitial(PlaceholderName::PauseBtn);
    EXPECT_TRUE(contains(
        s.ads.frameworkLines(),
        "ShowInterstitial(): PlaceholderName PauseBtn Not Found Write in Json Server File or in Code"));
    EXPECT_FALSE(s.ads.screen().presenting());
}

TEST(OrvAdsManagerTest, WithAdvertsSwitchedOffEveryRequestIsRefused) {
    Started off(document(R"(["Admob"])", R"(["Admob"])", false));
    bool called = false;
    off.manager().ShowInterstitial(PlaceholderName::GamePlayComplete);
    off.manager().ShowRewardedVideo(PlaceholderName::RewardedLocation1, [&](auto, auto) { called = true; });
    off.manager().showBanner();
    // Three requests, one refusal line each: the interstitial, the rewarded video and the banner.
    EXPECT_EQ(off.ads.engine().log().count("OrvAdsManager: Ads are disabled From Server"), 3u);
    EXPECT_FALSE(off.ads.screen().presenting());
    EXPECT_FALSE(off.ads.screen().bannerShown());
    EXPECT_FALSE(called);
    // A refused rewarded video does not raise the "not available" box either; that box belongs to
    // the case where adverts are on but no network has one.
    EXPECT_FALSE(off.logged("Alert: "));
}

// The box appears when the list has been gone through without an advert, as with Facebook, which
// is recognised but shows nothing. OrvAds behaves differently here than for interstitials: it gets
// a "Not Found" line, and the request ends with neither video nor box, even though Admob behind it
// is filled.
TEST(OrvAdsManagerTest, ARewardedVideoTriesItsNetworksAndSaysSoWhenNoneHasOne) {
    const struct {
        const char* networks;
        float admobFill, unityFill;
        const char* analytics;  // the event of the network that showed, "" for none
        bool box;
        const char* line;
    } cases[] = {
        {R"(["Admob"])", 0, 1, "", true, "ShowRewardedVideo(): Adnetwork ADMOB Found"},
        {R"(["Facebook"])", 1, 1, "", true, "ShowRewardedVideo(): Adnetwork FACEBOOK Found"},
        {R"(["OrvAds", "Admob"])", 1, 1, "", false,
         "ShowRewardedVideo(): Adnetwork ORVADS Not Found Write in Json Server File or in Code"},
        {R"(["Admob", "Unity"])", 1, 1, "showAdmobRewardedAds", false,
         "ShowRewardedVideo(): PlaceholderName"},
        {R"(["Admob", "Unity"])", 0, 1, "ShowUnityRewardedAds", false, "Adnetwork UNITY Found"},
        {R"(["Unity"])", 1, 0, "", true, "Unity Rewarded Ad not available"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(std::string(c.networks) + " " + std::to_string(c.admobFill));
        Started s(document(c.networks), c.admobFill, c.unityFill);
        int calls = 0;
        s.manager().ShowRewardedVideo(PlaceholderName::RewardedLocation1, [&](auto, auto) { ++calls; });
        EXPECT_TRUE(contains(s.ads.frameworkLines(), c.line));
        const std::string analytics = c.analytics;
        EXPECT_EQ(s.ads.screen().presenting(), !analytics.empty());
        if (!analytics.empty()) {
            EXPECT_TRUE(s.logged("Analytics event: " + analytics));
        }
        EXPECT_EQ(s.logged("Alert: Rewarded video not available, Try again later."), c.box);
        EXPECT_EQ(OrvNativeAlert::Instance()->shown(), c.box);
        // No time has run since the request, so a call here would mean a reward paid before the
        // video was watched.
        EXPECT_EQ(calls, 0);
    }
}

// A rewarded video pays when it has played to its end, once, whichever network showed it; skipped, never.
TEST(OrvAdsManagerTest, ARewardedVideoPaysOnceWhenWatchedAndNeverWhenClosedEarly) {
    // Admob heads the list, so fill 1 lets it show, while fill 0 passes the request on to Unity.
    for (const float admobFill : {1.0f, 0.0f}) {  // the first network, then the second
        SCOPED_TRACE(admobFill > 0 ? "ADMOB" : "UNITY");
        Started s(document(R"(["Admob", "Unity"])"), admobFill, 1.0f);
        std::vector<std::string> results;
        // The reward callback is kept after ask() returns and writes to `results`, which therefore
        // lives in the loop's body and not in the lambda.
        const auto ask = [&] {
            s.manager().ShowRewardedVideo(PlaceholderName::RewardedLocation1,
                                          [&](std::string_view result, std::string_view tag) {
                                              results.push_back(std::string(result) + "/" + std::string(tag));
                                          });
        };
        ask();
        ASSERT_TRUE(s.ads.screen().presenting());
        // One second into a 4 s video, so the close counts as a skip. The 2 s run after it covers
        // the one-second reload delay and the 0.1 s load, which gives the second request an
        // advert.
        s.ads.testEngine().runSeconds(1.0);
        ASSERT_TRUE(test::press(s.ads.engine(), kClose));  // skip
        s.ads.testEngine().runSeconds(2.0);
        EXPECT_TRUE(results.empty());
        EXPECT_FALSE(s.ads.screen().presenting());

        ask();  // reloaded a second after the last show
        ASSERT_TRUE(s.ads.screen().presenting());
        // Stops just short of the 4 s, then 0.2 s more takes it to 4.1 s, past the end. The reward
        // is checked only after the close, so the test does not settle whether the end or the
        // close pays it. The last 3 s give a second payment time to show up.
        s.ads.testEngine().runSeconds(3.9);
        EXPECT_TRUE(results.empty());
        s.ads.testEngine().runSeconds(0.2);
        ASSERT_TRUE(test::press(s.ads.engine(), kClose));
        s.ads.testEngine().runSeconds(3.0);
        EXPECT_EQ(results,
                  (std::vector<std::string>{"incentivized_result_complete/Orv_rewardedReceiveReward"}));
    }
}

TEST(OrvAdsManagerTest, AShownAdvertReloadsOneSecondOfRealTimeLaterEvenWhileTheGameIsPaused) {
    Started s(document(R"(["Admob"])"));
    // Game time stands still from here on, so whatever happens below runs on real time.
    s.ads.engine().time().setTimeScale(0.0f);
    s.manager().ShowInterstitial(PlaceholderName::GamePlayComplete);
    ASSERT_TRUE(s.ads.screen().presenting());
    EXPECT_FALSE(s.ads.network("Admob").isLoaded("interstitial"));
    // The reload starts at 1.0 s and its load ends at about 1.1 s, so 1.05 s falls between the two
    // and 1.15 s after both.
    s.ads.testEngine().runSeconds(1.05);  // the reload asks; the load takes 0.1 s
    EXPECT_FALSE(s.ads.network("Admob").isLoaded("interstitial"));
    s.ads.testEngine().runSeconds(0.1);
    EXPECT_TRUE(s.ads.network("Admob").isLoaded("interstitial"));
    // The interstitial's close button comes only after its countdown, on real time too.
    EXPECT_FALSE(test::press(s.ads.engine(), kClose));
    // The clock goes from 1.15 s to 2.15 s, past the interstitial's 2 s countdown, so the same
    // press that failed before now works.
    s.ads.testEngine().runSeconds(1.0);
    EXPECT_TRUE(test::press(s.ads.engine(), kClose));
    EXPECT_FALSE(s.ads.screen().presenting());
}

TEST(OrvAdsManagerTest, TheBannerShowsAndHidesOnItsNetwork) {
    Started admob(document(R"(["Admob"])", R"(["Admob", "Unity"])"));
    // The network is chosen at start, before any banner is asked for, and is the first of the
    // banner's list.
    EXPECT_EQ(admob.manager()._currentBannerNetwork, AdNetworkName::ADMOB);
    admob.manager().showBanner();
    EXPECT_TRUE(admob.ads.screen().bannerShown());
    admob.manager().hideBanner();
    EXPECT_FALSE(admob.ads.screen().bannerShown());
}

TEST(OrvAdsManagerTest, HidingTheBannerCancelsAShowStillWaitingForItsAdvert) {
    Started unity(document(R"(["Admob"])", R"(["Unity", "Admob"])"), 1.0f, 0.0f);
    // The choice goes by list order and not by who has an advert: Unity has fill 0 and is still
    // chosen over Admob.
    EXPECT_EQ(unity.manager()._currentBannerNetwork, AdNetworkName::UNITY);
    unity.manager().showBanner();  // its banner never loads: the show waits
    unity.manager().hideBanner();
    unity.ads.network("Unity").load(AdFormat::Banner, "Banner");  // a late fill
    unity.ads.testEngine().runSeconds(1.0);
    EXPECT_FALSE(unity.ads.screen().bannerShown());
}

}  // namespace
}  // namespace fl
