// The interface drawn over the game, and presses reaching it through the window's own event queue.
#include <gtest/gtest.h>

#include <SDL.h>

#include "platform/ui/Button.h"
#include "platform/ui/Image.h"
#include "platform/ui/UiTree.h"
#include "platform/world/GameObject.h"
#include "platform/world/World.h"
#include "support/DrawingTest.h"

namespace fl {
namespace {

constexpr const char* kStart = "Canvas/MainMenuPanel/StartButton";

// Ties the layout to the picture: startButton() says where the button should be, and the tests
// sample pixels or push mouse events at positions taken from that rectangle.
class UiDrawing : public test::DrawingTest {
  protected:
    // The start button's rectangle as the layout places it on the current screen.
    Rect startButton() {
        // Elements are matched by object identity in a tree built anew on each call, so the
        // rectangle follows the current window size. It has to be asked for after play(), once the
        // scene's objects exist. If no element matches, the failure is recorded but the test runs
        // on with an empty rectangle.
        const GameObject* start = engine().world().find(kStart);
        for (const UiElement& e : UiTree::build(engine().world(), render().screenSize())) {
            if (e.object == start) {
                return e.rect;
            }
        }
        ADD_FAILURE() << "the start button is not laid out";
        return {};
    }

    // The button's own colour is orange; the menu behind it is not.
    static bool orange(const test::Rgb& c) { return c.r > 170 && c.g > 70 && c.g < 170 && c.b < 90; }
};

TEST_F(UiDrawing, TheStartButtonIsWhereTheLayoutPutsIt) {
    const Picture menu = play(1, 0.5);
    const Rect r = startButton();
    // Bottom centre, 360 × 96 reference pixels, 110 above the bottom edge: at 1280 × 720 exactly that.
    EXPECT_NEAR(r.x + r.width / 2, 640.0f, 0.5f);
    EXPECT_NEAR(r.y + r.height, 610.0f, 0.5f);
    EXPECT_NEAR(r.width, 360.0f, 0.5f);
    EXPECT_NEAR(r.height, 96.0f, 0.5f);
    // With the expected rectangle of x 460 to 820 and y 514 to 610, midY is 562. The inside
    // samples then fall at x 480 and 800, and the outside ones at x 452 and 828 and at y 618.
    const int midY = static_cast<int>(r.y + r.height / 2);
    const int left = static_cast<int>(r.x);
    const int right = static_cast<int>(r.x + r.width);
    // Inside, clear of the rounded corners and the label; then just outside on every side.
    for (const auto& [x, y] : {std::pair{left + 20, midY}, std::pair{right - 20, midY},
                               std::pair{left + 60, static_cast<int>(r.y) + 10}}) {
        EXPECT_TRUE(orange(test::pixelAt(menu, x, y))) << "inside at " << x << "," << y;
    }
    for (const auto& [x, y] : {std::pair{left - 8, midY}, std::pair{right + 8, midY},
                               std::pair{left + 60, static_cast<int>(r.y + r.height) + 8}}) {
        EXPECT_FALSE(orange(test::pixelAt(menu, x, y))) << "outside at " << x << "," << y;
    }
}

TEST_F(UiDrawing, OnAPhoneShapedWindowTheButtonStaysCentredAndWhole) {
    SDL_SetWindowSize(window().handle(), 1560, 720);  // 19.5:9
    // The new size may arrive some time after the request, through window events. The loop pumps
    // them for up to 50 rounds of 10 ms, about half a second, and must finish before play() so
    // that the picture has the new width.
    for (int i = 0; i < 50 && render().screenSize().x != 1560.0f; ++i) {
        pumpEvents();
        SDL_Delay(10);
    }
    ASSERT_EQ(render().screenSize().x, 1560.0f) << "the window did not take the new size";
    const Picture menu = play(1, 0.5);
    ASSERT_EQ(menu.width, 1560);
    const Rect r = startButton();
    EXPECT_NEAR(r.x + r.width / 2, 780.0f, 0.5f);
    EXPECT_LT(r.y + r.height, 720.0f);
    EXPECT_TRUE(
        orange(test::pixelAt(menu, static_cast<int>(r.x) + 24, static_cast<int>(r.y + r.height / 2))));
}

TEST_F(UiDrawing, APointerPressOnTheStartButtonPressesIt) {
    play(1, 0.5);
    // The panel starts inactive, so it is looked up with the variant that also finds inactive
    // objects.
    const GameObject* modes = engine().world().findIncludingInactive("Canvas/ModePanel");
    ASSERT_NE(modes, nullptr);
    ASSERT_FALSE(modes->activeSelf());
    engine().world().find("Canvas/PrivacyPolicyPanel")->setActive(false);  // the first start's notice
    const Rect r = startButton();
    const float x = r.x + r.width / 2;
    const float y = r.y + r.height / 2;
    // The same spot, 20 pixels in from the left edge, is sampled before and during the press, so a
    // change in brightness comes from the button's state and not from its label.
    const test::Rgb before =
        test::pixelAt(playOn(1.0 / 60.0), static_cast<int>(r.x) + 20, static_cast<int>(y));

    pushMouseButton(true, x, y);
    pumpEvents();
    // The press takes effect while the events are pumped, with no frame in between. A new frame is
    // needed just for the picture compared below.
    EXPECT_EQ(render().pointer().held(), engine().world().find(kStart)->getComponent<Button>());
    const test::Rgb held = test::pixelAt(playOn(1.0 / 60.0), static_cast<int>(r.x) + 20, static_cast<int>(y));
    EXPECT_LT(held.r + held.g + held.b, before.r + before.g + before.b - 60) << "a held button looks pressed";
    EXPECT_FALSE(modes->activeSelf()) << "nothing happens until the press lifts";

    pushMouseButton(false, x, y);
    pumpEvents();
    EXPECT_TRUE(modes->activeSelf()) << "the start button opens the mode panel";
}

TEST_F(UiDrawing, APressBesideTheButtonDoesNothing) {
    play(1, 0.5);
    const Rect r = startButton();
    // Press and release are both queued before one pumpEvents() call, 10 pixels to the left of the
    // button.
    pushMouseButton(true, r.x - 10, r.y + r.height / 2);
    pushMouseButton(false, r.x - 10, r.y + r.height / 2);
    pumpEvents();
    EXPECT_FALSE(engine().world().findIncludingInactive("Canvas/ModePanel")->activeSelf());
}

TEST_F(UiDrawing, AButtonThatCannotBePressedLooksGrey) {
    play(1, 0.5);
    const Rect r = startButton();
    const int x = static_cast<int>(r.x) + 20;
    const int y = static_cast<int>(r.y + r.height / 2);
    engine().world().find(kStart)->getComponent<Button>()->interactable = false;
    const test::Rgb c = test::pixelAt(playOn(1.0 / 60.0), x, y);
    // Grey means red and blue lie close together. The button's normal orange cannot pass: orange()
    // wants red above 170 and blue below 90, which is a gap of more than 80.
    EXPECT_LT(std::abs(c.r - c.b), 40) << c.r << " " << c.g << " " << c.b;
    // The press goes to the very centre of the button, so the mode panel staying shut is due to
    // interactable being false and not to a miss.
    pushMouseButton(true, r.x + r.width / 2, r.y + r.height / 2);
    pushMouseButton(false, r.x + r.width / 2, r.y + r.height / 2);
    pumpEvents();
    EXPECT_FALSE(engine().world().findIncludingInactive("Canvas/ModePanel")->activeSelf());
}

// The companion's health bar in the mission HUD fills from the left.
TEST_F(UiDrawing, AnImageShowsOnlyItsFilledPart) {
    play(2, 0.2);
    // The mission opens behind a fade from black, and the player's vitals panel overlaps the bar.
    for (const char* over : {"Canvas/LevelLoadFade", "Canvas/GamePlay/Vitals"}) {
        // Either object may be absent from the scene without failing the test; it is hidden if
        // found.
        if (GameObject* o = engine().world().find(over)) {
            o->setActive(false);
        }
    }
    GameObject* bar = engine().world().find("Canvas/GamePlay/CompanionHealth");
    ASSERT_NE(bar, nullptr);
    Rect r;
    for (const UiElement& e : UiTree::build(engine().world(), render().screenSize())) {
        if (e.object == bar) {
            r = e.rect;
        }
    }
    // A width above 100 pixels keeps the samples at 0.3 and 0.7 more than 20 pixels away from the
    // fill's edge at 0.5.
    ASSERT_GT(r.width, 100.0f);
    const auto greenAt = [&](const Picture& p, float fraction) {
        // Green has to lead both other channels by more than 60, so white, grey and black all
        // count as unfilled.
        const test::Rgb c = test::pixelAt(p, static_cast<int>(r.x + r.width * fraction),
                                          static_cast<int>(r.y + r.height / 2));
        return c.g > c.r + 60 && c.g > c.b + 60;
    };
    bar->getComponent<Image>()->setFillAmount(0.5f);
    // The fill amount shows up in the next frame drawn, so the picture has to be taken after
    // setting it.
    const Picture half = playOn(1.0 / 60.0);
    EXPECT_TRUE(greenAt(half, 0.3f));
    EXPECT_FALSE(greenAt(half, 0.7f));
}

}  // namespace
}  // namespace fl
