// The maker's full-screen advert: its impressions budget, its events, its buttons, and the ads manager
// showing it as the house network.
#include <SDL2/SDL_scancode.h>
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "ads/OrvAdsManager.h"
#include "core/AdvertService.h"
#include "core/CrossPromotionService.h"
#include "crosspromo/PromoFixture.h"
#include "platform/input/InputSystem.h"

namespace fl {
namespace {

using test::PromoFixture;
using Lines = std::vector<std::string>;

// The lists here carry picture names only: no picture is registered under "runtime:test/...", and
// the tests compare the name the advert takes over. The url is the store prefix plus the package,
// which is what the checks on opened links expect.
std::vector<AppDetails> games(const std::vector<std::string>& packages) {
    std::vector<AppDetails> apps;
    for (const std::string& p : packages) {
        apps.push_back({std::string(PromoFixture::kStore) + p, "runtime:test/" + p, p});
    }
    return apps;
}

// Everything the interstitial tells its listeners, in order.
class AdEvents {
  public:
    // The events are static and outlive this object, and the callbacks hold its address, so the
    // destructor has to take all three back before seen is gone.
    AdEvents() {
        // Braced initialisation runs left to right, so the tokens lie in the order loaded,
        // opening, closed. The destructor relies on these positions; a new event needs its own
        // index there.
        tokens_ = {CrossPromotionService::onAdLoaded.subscribe(
                       [this](const std::string& t) { seen.push_back("loaded " + t); }),
                   CrossPromotionService::onAdOpening.subscribe(
                       [this](const std::string& t) { seen.push_back("opening " + t); }),
                   CrossPromotionService::onAdClosed.subscribe(
                       [this](const std::string& t) { seen.push_back("closed " + t); })};
    }
    ~AdEvents() {
        CrossPromotionService::onAdLoaded.unsubscribe(tokens_[0]);
        CrossPromotionService::onAdOpening.unsubscribe(tokens_[1]);
        CrossPromotionService::onAdClosed.unsubscribe(tokens_[2]);
    }
    Lines seen;

  private:
    std::vector<CrossPromotionService::AdEvent::Token> tokens_;
};

// A base address on a port that refuses connections, so the download begun by start() brings no
// list of its own and the tests decide when one arrives.
std::string refused() {
    return "http://127.0.0.1:" + std::to_string(test::TestHttpServer::refusedPort()) + "/";
}

// Three games give six impressions, closes and installs alike; each moves to the next game.
TEST(PromotionInterstitial, ThreeGamesGiveSixImpressions) {
    PromoFixture promo(refused());
    promo.start();
    // Subscribed after start(), so seen leaves out anything sent while the game came up.
    AdEvents events;
    CrossPromoInterstitial& ad = promo.interstitial();
    GameObject& panel = promo.object("CrossPromoInterstitial/Panel");
    Image& picture = *promo.object("CrossPromoInterstitial/Panel/Picture").getComponent<Image>();
    Button& install = *promo.object("CrossPromoInterstitial/Panel/Install").getComponent<Button>();
    Button& close = *promo.object("CrossPromoInterstitial/Panel/Close").getComponent<Button>();

    ad.hideInterstitial();  // before anything loaded: nothing to move on to
    EXPECT_FALSE(ad.isLoaded());
    ad.showInterstitial();
    EXPECT_FALSE(panel.activeSelf());
    // Whatever the two early calls sent is dropped, so the check after the list arrives sees the
    // loaded event alone.
    events.seen.clear();

    CrossPromotionServerController::onInterstitialLoaded.notify(games({"com.g.a", "com.g.b", "com.g.c"}));
    EXPECT_TRUE(ad.isLoaded());
    // Two impressions a game: three games give 6 here, and the single game at the end of the test
    // gives 2.
    EXPECT_EQ(ad.maxCount, 6);
    EXPECT_EQ(picture.picture, "runtime:test/com.g.a");
    EXPECT_EQ(events.seen, Lines{"loaded Interstitial"});

    const Lines shownPackages = {"com.g.a", "com.g.b", "com.g.c", "com.g.a", "com.g.b", "com.g.c"};
    // Even rounds press install and odd ones close. With three games over six rounds each game
    // gets one of both: installs fall on a, c, b (rounds 0, 2, 4) and closes on b, a, c (rounds 1,
    // 3, 5). Either press must move on to the next game.
    for (std::size_t i = 0; i < shownPackages.size(); ++i) {
        SCOPED_TRACE(i);
        ASSERT_TRUE(ad.isLoaded());
        // Cleared each round, so the later comparison sees this round's pair only: opening comes
        // from the show, closed from the press.
        events.seen.clear();
        CrossPromotionService::get().showInterstitial();
        EXPECT_TRUE(panel.activeSelf());
        EXPECT_EQ(ad.currentPackage, shownPackages[i]);
        EXPECT_TRUE(promo.engine().log().contains("Analytics event: cp_inter_Impr_" + shownPackages[i]));
        ASSERT_TRUE((i % 2 == 0 ? install : close).press());
        EXPECT_FALSE(panel.activeSelf());
        EXPECT_EQ(events.seen, (Lines{"opening video", "closed video"}));
    }
    EXPECT_FALSE(ad.isLoaded());
    EXPECT_FALSE(CrossPromotionService::get().isInterstitialLoaded());
    for (const char* p : {"com.g.a", "com.g.c", "com.g.b"}) {
        EXPECT_TRUE(promo.engine().log().contains(std::string("Analytics event: cp_inter_clk_") + p)) << p;
    }
    // The links are compared as a whole list, so this also proves their order and that the three
    // closes opened nothing.
    EXPECT_EQ(promo.engine().links().opened(), (Lines{std::string(PromoFixture::kStore) + "com.g.a",
                                                      std::string(PromoFixture::kStore) + "com.g.c",
                                                      std::string(PromoFixture::kStore) + "com.g.b"}));
    events.seen.clear();
    // With the budget spent a show is silent: no panel and no opening event, so a listener is not
    // left waiting for a close.
    ad.showInterstitial();
    EXPECT_FALSE(panel.activeSelf());
    EXPECT_TRUE(events.seen.empty());

    CrossPromotionServerController::onInterstitialLoaded.notify(games({"com.g.z"}));
    EXPECT_TRUE(ad.isLoaded()) << "a new list brings a new budget";
    EXPECT_EQ(ad.maxCount, 2);
}

// Up, the advert frees the pointer and the back key closes it; the cursor goes back as it was.
TEST(PromotionInterstitial, TheBackKeyClosesItAndThePointerComesBack) {
    PromoFixture promo(refused());
    promo.start();
    CrossPromotionServerController::onInterstitialLoaded.notify(games({"com.g.a"}));
    // Locked first, so that both the release and the later return to the locked state can be seen.
    promo.engine().input().setCursorLocked(true);
    promo.interstitial().showInterstitial();
    // The pointer is checked after a frame has run with the advert up, not straight after the
    // show.
    promo.engine().frame(1.0f / 60.0f);
    EXPECT_FALSE(promo.engine().input().cursorLocked());
    EXPECT_TRUE(promo.engine().gui().cursorVisible());
    // The key has to be down while the frame runs. No further frame follows, so the advert must
    // close and the cursor lock return within that one.
    promo.engine().input().injectKey(SDL_SCANCODE_ESCAPE, true);
    promo.engine().frame(1.0f / 60.0f);
    promo.engine().input().injectKey(SDL_SCANCODE_ESCAPE, false);
    EXPECT_FALSE(promo.interstitial().shown());
    EXPECT_TRUE(promo.engine().input().cursorLocked());
}

// The ads manager takes the house interstitial for a placement that names it, while it is loaded.
TEST(PromotionInterstitial, TheAdsManagerShowsItAtItsPlacement) {
    PromoFixture promo(refused());
    // Written before start(), so the file is in place whenever the game reads it. HomeBtn lists
    // OrvAds as its one network, so no other network can answer for the placement.
    promo.writeAsset("documents/AdsData.json",
                     R"({"OrvLogs": true, "AllEnabled": true, "AdIDs": {},
                         "AdType": {"Interstitial": {"placeholder": {"HomeBtn": {"Network": ["OrvAds"]}}}}})");
    promo.start();
    // The placement is right but no list has arrived, so the manager logs that the advert is not
    // available and shows nothing.
    AdvertService::get().ShowInterstitial(PlaceholderName::HomeBtn);
    EXPECT_TRUE(promo.logged("OrvAdsManager: OrvAd Ad not available"));
    EXPECT_FALSE(promo.interstitial().shown());

    CrossPromotionServerController::onInterstitialLoaded.notify(games({"com.g.a"}));
    // This line shows that the loaded event reached the ads manager; its ending is the token the
    // interstitial sends. The same placement call as before now succeeds.
    EXPECT_TRUE(promo.logged("OrvAdsManager: _onAdLoaded: Interstitial"));
    AdvertService::get().ShowInterstitial(PlaceholderName::HomeBtn);
    EXPECT_TRUE(promo.interstitial().shown());
    EXPECT_TRUE(promo.engine().log().contains("Analytics event: cp_inter_Impr_com.g.a"));
}

}  // namespace
}  // namespace fl
