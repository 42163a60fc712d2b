// The game in a window against a local promotion server: the icon drawn on the main menu changes game on
// real time, and PLAY brings the promoted game's full-screen advert, whose INSTALL opens its store page.
// Everything is seen in screenshots and reached by a person's pointer through the X server.
#include <gtest/gtest.h>
#include <stb/stb_image_write.h>

#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

#include "support/TestHttpServer.h"
#include "support/WindowedGame.h"

namespace fl {
namespace {

using test::HttpReply;
using test::ShownWidget;
using test::WindowedGame;

constexpr const char* kStore = "https://store.test/details?id=";

std::string solidPicture(bool png, int width, int height, unsigned char r, unsigned char g, unsigned char b) {
    std::vector<unsigned char> pixels;
    for (int i = 0; i < width * height; ++i) {
        pixels.insert(pixels.end(), {r, g, b});
    }
    std::string out;
    const auto append = [](void* context, void* data, int size) {
        static_cast<std::string*>(context)->append(static_cast<const char*>(data),
                                                   static_cast<std::size_t>(size));
    };
    if (png) {
        stbi_write_png_to_func(append, &out, width, height, 3, pixels.data(), width * 3);
    } else {
        stbi_write_jpg_to_func(append, &out, width, height, 3, pixels.data(), 95);
    }
    return out;
}

// The game's own assets, but for a settings file that points the configuration server at `baseUrl`.
void linkAssets(const std::filesystem::path& dir, const std::string& baseUrl) {
    std::filesystem::create_directories(dir);
    for (const auto& entry : std::filesystem::directory_iterator(FIRELINE_ASSETS_DIR)) {
        if (entry.path().filename() != "settings.json") {
            std::filesystem::create_symlink(entry.path(), dir / entry.path().filename());
        }
    }
    std::ofstream(dir / "settings.json")
        << R"({"application": {"packageIdentifier": "com.fireline.shooter",
        "version": "1.0"}, "configurationServers": {"KEY_ALDER_DOT_COM": ")"
        << baseUrl << R"("}, "storeLinks": {"googleStoreBaseURL": ")" << kStore << R"("}})";
}

struct Rgb {
    int r, g, b;
};

Rgb pixelAt(const Picture& shot, const Rect& where) {
    const int x = static_cast<int>(where.x + where.width / 2);
    const int y = static_cast<int>(where.y + where.height / 2);
    const std::size_t at =
        (static_cast<std::size_t>(y) * static_cast<std::size_t>(shot.width) + static_cast<std::size_t>(x)) *
        4;
    return {shot.pixels[at], shot.pixels[at + 1], shot.pixels[at + 2]};
}

bool reddish(Rgb c) {
    return c.r > 180 && c.g < 90 && c.b < 90;
}
bool bluish(Rgb c) {
    return c.b > 180 && c.r < 90 && c.g < 90;
}
bool greenish(Rgb c) {
    return c.g > 160 && c.r < 90 && c.b < 90;
}

class PromotionWindow : public test::WindowedGameTest {};

TEST_F(PromotionWindow, TheMenuIconRotatesAndPlayShowsThePromotedGame) {
    test::TestHttpServer http;
    http.serve("/CrossPromotion/GroupsController.php", HttpReply::ok("Group1"));
    http.serve("/CrossPromotion/EnableController.php", HttpReply::ok("1"));
    http.serve("/CrossPromotion/MoreApps.json",
               HttpReply::ok(R"({"Group1": ["com.maker.red", "com.maker.blue"]})"));
    http.serve("/CrossPromotion/Icons/com.maker.red.png",
               HttpReply::ok(solidPicture(true, 64, 64, 230, 30, 30)));
    http.serve("/CrossPromotion/Icons/com.maker.blue.png",
               HttpReply::ok(solidPicture(true, 64, 64, 30, 30, 230)));
    for (const char* id : {"com.maker.red", "com.maker.blue"}) {
        http.serve(std::string("/CrossPromotion/Interstitials/") + id + ".jpg",
                   HttpReply::ok(solidPicture(false, 400, 240, 30, 200, 40)));
    }
    test::TempDir assets;
    linkAssets(assets.path(), http.url("/"));

    WindowedGame game(server(), {"--scene", "0", "--assets", assets.path().string()});
    ASSERT_TRUE(game.started());
    ASSERT_TRUE(game.waitForWidget("Canvas/PrivacyPolicyPanel/CloseButton"));
    ASSERT_TRUE(game.click("Canvas/PrivacyPolicyPanel/CloseButton"));
    ASSERT_TRUE(game.waitForWidget("CrossPromotion/Panel/Icon")) << game.log();

    // The icon sits at the menu's top right, clear of PLAY, and shows one game, then the other.
    const ShownWidget icon = *game.state().find("CrossPromotion/Panel/Icon");
    const ShownWidget* play = game.state().find("Canvas/MainMenuPanel/StartButton");
    ASSERT_NE(play, nullptr);
    EXPECT_GT(icon.rect.x, play->rect.x + play->rect.width);
    EXPECT_LT(icon.rect.y + icon.rect.height, play->rect.y);
    // Past the icon's little pulse, and on a loaded machine past the frames drawn before its picture came.
    Rgb first{};
    for (int i = 0; i < 20 && !(reddish(first) || bluish(first)); ++i) {
        game.pause(0.5);
        first = pixelAt(game.screenshot(), game.state().find("CrossPromotion/Panel/Icon")->rect);
    }
    ASSERT_TRUE(reddish(first) || bluish(first)) << first.r << "," << first.g << "," << first.b;
    // Within one turn of 5 s the other game shows.
    Rgb second = first;
    for (int i = 0; i < 14 && reddish(second) == reddish(first); ++i) {
        game.pause(0.5);
        second = pixelAt(game.screenshot(), game.state().find("CrossPromotion/Panel/Icon")->rect);
    }
    EXPECT_TRUE(reddish(first) ? bluish(second) : reddish(second))
        << second.r << "," << second.g << "," << second.b;

    // PLAY: the promoted game's advert, before the house advert.
    ASSERT_TRUE(game.click("Canvas/MainMenuPanel/StartButton"));
    ASSERT_TRUE(game.waitForWidget("CrossPromoInterstitial/Panel/InstallButton")) << game.log();
    EXPECT_TRUE(game.state().find("HouseAdverts/FullScreen/CloseButton") == nullptr);
    const ShownWidget* install = game.state().find("CrossPromoInterstitial/Panel/InstallButton");
    ASSERT_NE(install, nullptr);
    const Rgb advert =
        pixelAt(game.screenshot(), {install->rect.x, install->rect.y - 200, install->rect.width, 40});
    EXPECT_TRUE(greenish(advert)) << advert.r << "," << advert.g << "," << advert.b;
    ASSERT_TRUE(game.click("CrossPromoInterstitial/Panel/InstallButton"));
    ASSERT_TRUE(game.waitUntil(
        [](const test::ShownState& s) {
            return s.find("CrossPromoInterstitial/Panel/InstallButton") == nullptr;
        },
        "the advert closes"));
    EXPECT_NE(game.openedLinks().find(std::string(kStore) + "com.maker."), std::string::npos)
        << game.openedLinks();
    EXPECT_TRUE(game.waitForWidget("Canvas/ModePanel/Missions")) << "the menu goes on to the modes";
    EXPECT_EQ(game.stop(), 0);
}

}  // namespace
}  // namespace fl
