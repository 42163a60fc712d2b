// The promotion icon: its rotation on real time, where each screen places it, hiding, closing and the
// press that opens a store page.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "core/CrossPromotionService.h"
#include "crosspromo/PromoFixture.h"
#include "platform/ui/RectLayout.h"
#include "platform/ui/UiTree.h"
#include "platform/world/Transform.h"

namespace fl {
namespace {

using test::PromoFixture;

// Games as a loader hands them over, each with a picture of its own size among the runtime pictures.
std::vector<AppDetails> games(Engine& engine, const std::vector<std::string>& packages) {
    std::vector<AppDetails> apps;
    int side = 2;
    for (const std::string& p : packages) {
        Picture picture;
        picture.width = picture.height = side++;
        picture.pixels.assign(static_cast<std::size_t>(picture.width * picture.height * 4), 255);
        const std::string name = "runtime:test/" + p;
        engine.runtimePictures().put(name, picture);
        apps.push_back({std::string(PromoFixture::kStore) + p, name, p});
    }
    return apps;
}

class PromotionIcon : public ::testing::Test {
  protected:
    // No server: the icons come straight from the loader's event.
    PromotionIcon()
        : promo_("http://127.0.0.1:" + std::to_string(test::TestHttpServer::refusedPort()) + "/") {
        promo_.start();
    }

    GameObject& panel() { return promo_.object("CrossPromotion/Panel"); }
    Image& icon() { return *promo_.object("CrossPromotion/Panel/Icon").getComponent<Image>(); }
    float panelScale() { return panel().transform().localScale().x; }
    // Whether the icon's button is laid out on a 1280 x 720 screen, so a person could see and press it.
    bool iconOnScreen() {
        for (const UiElement& e : UiTree::build(promo_.engine().world(), {1280.0f, 720.0f})) {
            if (e.button != nullptr && e.object == &promo_.object("CrossPromotion/Panel/Icon")) {
                return true;
            }
        }
        return false;
    }
    // Real time passes while the game stands still.
    void waitReal(double seconds) {
        for (double t = 0.0; t < seconds - 1e-9; t += 0.25) {
            promo_.engine().frame(0.25f);
        }
    }

    PromoFixture promo_;
};

TEST_F(PromotionIcon, RotatesOnRealTimeWhileTheGameStandsStill) {
    promo_.engine().time().setTimeScale(0.0f);
    EXPECT_FALSE(panel().activeSelf());
    EXPECT_FALSE(icon().enabled());
    CrossPromotionServerController::onCrossPromoIconLoaded.notify(
        games(promo_.engine(), {"com.other.a", "com.other.b"}));
    CrossPromoClientController& client = promo_.client();
    EXPECT_TRUE(panel().activeSelf());
    EXPECT_TRUE(icon().enabled());
    EXPECT_EQ(icon().picture, "runtime:test/com.other.a");
    EXPECT_EQ(client.currentPackage, "com.other.a");
    EXPECT_EQ(client.currentIndex, 1);
    EXPECT_EQ(panelScale(), 0.0f) << "shown only once a screen asks";
    EXPECT_FALSE(iconOnScreen());

    const double gameTime = promo_.engine().time().gameTime();
    waitReal(4.75);
    EXPECT_EQ(client.currentPackage, "com.other.a");
    waitReal(0.5);
    EXPECT_EQ(client.currentPackage, "com.other.b");
    EXPECT_EQ(client.currentURL, std::string(PromoFixture::kStore) + "com.other.b");
    EXPECT_EQ(client.currentIndex, 0);
    waitReal(5.0);
    EXPECT_EQ(icon().picture, "runtime:test/com.other.a");
    EXPECT_EQ(promo_.engine().time().gameTime(), gameTime);
}

TEST_F(PromotionIcon, EachScreenPlacesItAndHidingKeepsItAway) {
    CrossPromotionServerController::onCrossPromoIconLoaded.notify(games(promo_.engine(), {"com.other.a"}));
    CrossPromotionService& service = CrossPromotionService::get();
    RectLayout& place = *panel().getComponent<RectLayout>();
    GameObject& close = promo_.object("CrossPromotion/Panel/HideButton");

    service.ShowIcons(ScreeName::MainMenu);
    EXPECT_EQ(panelScale(), 1.0f);
    EXPECT_TRUE(close.activeSelf());
    EXPECT_EQ(place.offset.x, -40.0f);
    EXPECT_EQ(place.offset.y, 120.0f);
    EXPECT_EQ(place.size.x, 150.0f);
    EXPECT_TRUE(iconOnScreen());

    service.ShowIcons(ScreeName::Loading);
    EXPECT_FALSE(close.activeSelf());
    EXPECT_EQ(place.offset.y, 500.0f);
    EXPECT_EQ(place.size.x, 120.0f);

    // The scene places two screens only: any other screen, or a value outside them, only shows it.
    for (const ScreeName other : {ScreeName::ItemSelection, static_cast<ScreeName>(7)}) {
        service.HideIcons();
        service.ShowIcons(other);
        EXPECT_EQ(panelScale(), 1.0f);
        EXPECT_EQ(place.offset.y, 500.0f);
    }

    service.HideIcons();
    EXPECT_EQ(panelScale(), 0.0f);
    waitReal(5.25);
    EXPECT_TRUE(panel().activeSelf()) << "the rotation goes on";
    EXPECT_FALSE(iconOnScreen()) << "but a hidden icon is not there to press";
    EXPECT_FALSE(promo_.object("CrossPromotion/Panel/Icon").getComponent<Button>()->press());

    service.ShowIcons(ScreeName::MainMenu);
    ASSERT_TRUE(close.getComponent<Button>()->press());
    EXPECT_TRUE(promo_.client().HideFlag);
    EXPECT_FALSE(panel().activeSelf());
    waitReal(10.5);
    EXPECT_FALSE(panel().activeSelf()) << "closed by the player, it stays away";
    promo_.client().ShowIconsAfterHiddenInterval();
    EXPECT_TRUE(panel().activeSelf());
}

TEST_F(PromotionIcon, APressLogsItsEventAndOpensTheStorePage) {
    CrossPromotionServerController::onCrossPromoIconLoaded.notify(
        games(promo_.engine(), {"com.other.a", "com.other.b"}));
    CrossPromotionService::get().ShowIcons(ScreeName::MainMenu);
    ASSERT_TRUE(promo_.object("CrossPromotion/Panel/Icon").getComponent<Button>()->press());
    EXPECT_TRUE(promo_.engine().log().contains("Analytics event: cp_icon_clk_com.other.a"));
    EXPECT_EQ(promo_.engine().links().opened(),
              std::vector<std::string>{std::string(PromoFixture::kStore) + "com.other.a"});
}

// A later, shorter list restarts the one rotation inside its own bounds instead of adding a second.
TEST_F(PromotionIcon, ALaterListReplacesTheRotation) {
    CrossPromotionServerController::onCrossPromoIconLoaded.notify(
        games(promo_.engine(), {"com.other.a", "com.other.b", "com.other.c"}));
    waitReal(5.25);  // now on b, c next
    EXPECT_EQ(promo_.client().currentIndex, 2);
    CrossPromotionServerController::onCrossPromoIconLoaded.notify(
        games(promo_.engine(), {"com.new.x", "com.new.y"}));
    EXPECT_EQ(promo_.client().currentPackage, "com.new.x");
    waitReal(4.75);
    EXPECT_EQ(promo_.client().currentPackage, "com.new.x") << "one rotation, not two";
    waitReal(0.5);
    EXPECT_EQ(promo_.client().currentPackage, "com.new.y");
}

}  // namespace
}  // namespace fl
