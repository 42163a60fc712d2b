// Every screen of the menus and of a mission, laid out at a desktop's and a phone's sizes: no two texts
// drawn over each other, and no text past the card or button it belongs to.
#include <gtest/gtest.h>

#include <algorithm>
#include <cctype>
#include <map>
#include <memory>
#include <sstream>
#include <string>
#include <string_view>
#include <vector>

#include "menus/Loading.h"
#include "mission/GameStat.h"
#include "platform/render/Picture.h"
#include "platform/ui/Button.h"
#include "platform/ui/Font.h"
#include "platform/ui/Image.h"
#include "platform/ui/TextLayout.h"
#include "platform/ui/UiReport.h"
#include "platform/ui/UiTree.h"
#include "platform/world/GameObject.h"
#include "platform/world/World.h"
#include "support/GameEngine.h"

namespace fl {
namespace {

// Each test drives one engine through a run of screens and calls check at each stop. There the
// live world is laid out afresh for every size, drawnTexts reduces the elements to the texts that
// can be seen, and faults and unlabelledFigures turn those into lines of complaint; no lines means
// a pass. The list from UiTree::build is read as draw order, so a later element lies over an
// earlier one, and all the hiding and covering logic rests on that. Within a test the steps depend
// on each other, because a press works on whatever screen the step before left open.
constexpr float kFrame = 1.0f / 60.0f;
// The shapes matter as much as the sizes: 16:9 twice, then the narrow 4:3 and the wide 20:9, where
// anchored texts are pushed together or apart.
const Vector2 kSizes[] = {{1280, 720}, {1920, 1080}, {800, 600}, {2400, 1080}};

struct DrawnText {
    std::string path;
    std::string words;
    Rect box;    // the glyphs as drawn
    Rect panel;  // what it must stay inside
    std::size_t order = 0;
    bool onButton = false;    // a button's own label: a level's number names the level
    bool besideIcon = false;  // a coin count beside its coin says what it counts
};

// Measures texts with the two faces that elements can ask for, so a box reflects real glyph widths
// and not the element's own rectangle.
class Fonts {
  public:
    Fonts() {
        std::string error;
        regular_ = Font::load(std::filesystem::path(FIRELINE_ASSETS_DIR) / "fonts" / "DejaVuSans.ttf", error);
        bold_ =
            Font::load(std::filesystem::path(FIRELINE_ASSETS_DIR) / "fonts" / "DejaVuSans-Bold.ttf", error);
    }
    // The box the renderer's glyphs cover, as it lays them out.
    std::optional<Rect> glyphBox(const UiElement& e) {
        Font* font = e.text->bold ? bold_.get() : regular_.get();
        // Atlases are made for whole pixel sizes, so the scaled size is rounded first: 25 at a
        // scale of 0.75 is 18.75 and is measured at 19.
        const int size = static_cast<int>(std::lround(static_cast<float>(e.text->fontSize) * e.scale));
        const TextLayout layout(font->atlas(size), e.text->text, e.rect, e.text->alignment);
        // Grows to the union of the glyph boxes, and stays empty when the layout places no glyph.
        std::optional<Rect> box;
        for (const PlacedGlyph& g : layout.glyphs()) {
            if (!box) {
                box = g.screen;
                continue;
            }
            // Right and bottom are taken before x and y move, since they need the old corner. With
            // a box at x 10, width 20 and a glyph at x 5, width 4, right is 30, x becomes 5 and
            // the width 25; moving x first would give a right edge of 25 and lose five pixels.
            const float right = std::max(box->x + box->width, g.screen.x + g.screen.width);
            const float bottom = std::max(box->y + box->height, g.screen.y + g.screen.height);
            box->x = std::min(box->x, g.screen.x);
            box->y = std::min(box->y, g.screen.y);
            box->width = right - box->x;
            box->height = bottom - box->y;
        }
        return box;
    }

  private:
    std::unique_ptr<Font> regular_;
    std::unique_ptr<Font> bold_;
};

// Whether a picture has no see-through pixel; read once a picture.
bool solidPicture(const std::string& name) {
    // Lives as long as the process, so the pixels of a picture are scanned once for all tests,
    // sizes and screens.
    static std::map<std::string, bool> known;
    if (const auto it = known.find(name); it != known.end()) {
        return it->second;
    }
    Picture picture;
    // An empty result from load means success. A picture that fails to load counts as not solid
    // and so never hides a text.
    bool solid =
        Picture::load(std::filesystem::path(FIRELINE_ASSETS_DIR) / "pictures" / name, picture).empty();
    // Starts at the fourth byte of the first pixel, its alpha, and steps a pixel at a time; the
    // first value under 255 ends the scan.
    for (std::size_t i = 3; solid && i < picture.pixels.size(); i += 4) {
        solid = picture.pixels[i] == 255;
    }
    return known[name] = solid;
}

// An image without a picture is a flat colour, so its tint alone decides; with a picture, both the
// tint and the pixels must be solid.
bool opaque(const UiElement& e) {
    return e.image != nullptr && e.image->color.a >= 0.95f &&
           (e.image->picture.empty() || solidPicture(e.image->picture));
}

// Shared edges count as covered, so a rectangle covers itself.
bool covers(const Rect& outer, const Rect& inner) {
    return inner.x >= outer.x && inner.y >= outer.y && inner.x + inner.width <= outer.x + outer.width &&
           inner.y + inner.height <= outer.y + outer.height;
}

// The card a dialog's text sits on (a sibling named Card), else the nearest pictured parent: a button,
// a bar; else the screen.
Rect panelOf(const GameObject& object, const std::vector<UiElement>& shown, const Vector2& screen) {
    // Finds only elements that are shown and have an image. A Card that is switched off gives
    // nothing, and the search goes on.
    const auto rectOf = [&shown](const GameObject* o) -> std::optional<Rect> {
        for (const UiElement& e : shown) {
            if (e.object == o && e.image != nullptr) {
                return e.rect;
            }
        }
        return std::nullopt;
    };
    // Climbs from the text's parent and stops at the first match. At each level a Card among the
    // children is tried before the ancestor itself, so a dialog's title is held to the card beside
    // it, while a label inside a pictured button meets the button first.
    for (const Transform* t = object.transform().parent(); t != nullptr; t = t->parent()) {
        for (const Transform* sibling : t->children()) {
            if (sibling->gameObject().name() == "Card") {
                if (auto r = rectOf(&sibling->gameObject())) {
                    return *r;
                }
            }
        }
        // Objects whose names end in "Panel" are passed over even when they have an image, and the
        // climb continues above them.
        if (auto r = rectOf(&t->gameObject()); r && !t->gameObject().name().ends_with("Panel")) {
            return *r;
        }
    }
    // This exact rectangle also serves as the sign for "no card": names compares against it.
    return {0, 0, screen.x, screen.y};
}

// The texts a person sees: shown, not empty, not under an opaque picture drawn after them, and not the
// shadow copies drawn under their own text.
bool isAncestor(const GameObject& maybe, const GameObject& of) {
    for (const Transform* t = of.transform().parent(); t != nullptr; t = t->parent()) {
        if (&t->gameObject() == &maybe) {
            return true;
        }
    }
    return false;
}

// Starts at the object itself, unlike isAncestor, so a text on the same object as its Button
// counts too.
bool onButton(const GameObject& object) {
    for (const Transform* t = &object.transform(); t != nullptr; t = t->parent()) {
        if (t->gameObject().getComponent<Button>() != nullptr) {
            return true;
        }
    }
    return false;
}

// A dialog's dimmed backdrop: what lies under it is seen as the game behind, not as part of the dialog.
bool dimsTheScreen(const UiElement& e, const Vector2& screen) {
    // The upper bound is the lower bound of opaque, so a flat image is never both a backdrop and
    // something that hides what is under it.
    return e.image != nullptr && e.image->picture.empty() && e.image->color.a >= 0.4f &&
           e.image->color.a < 0.95f && covers(e.rect, {0, 0, screen.x, screen.y});
}

// Whether a shown picture sits beside the text under the same parent, as a coin beside a coin count.
bool besideIcon(const GameObject& object, const std::vector<UiElement>& shown) {
    const Transform* parent = object.transform().parent();
    // Only siblings with a real picture count; a flat colour or a picture on the parent does not
    // explain a number.
    return parent != nullptr && std::any_of(shown.begin(), shown.end(), [&](const UiElement& e) {
               return e.object != &object && e.image != nullptr && !e.image->picture.empty() &&
                      e.object->transform().parent() == parent;
           });
}

std::vector<DrawnText> drawnTexts(const World& world, const Vector2& screen, Fonts& fonts,
                                  std::vector<std::string>& covered) {
    const std::vector<UiElement> shown = UiTree::build(world, screen);
    std::vector<DrawnText> texts;
    // The last full-screen backdrop wins: with backdrops at 12 and 40, reading starts at 40 and
    // texts before it are left out. Without one it starts at 0.
    std::size_t layer = 0;
    for (std::size_t i = 0; i < shown.size(); ++i) {
        if (dimsTheScreen(shown[i], screen)) {
            layer = i;
        }
    }
    for (std::size_t i = layer; i < shown.size(); ++i) {
        const UiElement& e = shown[i];
        if (e.text == nullptr || e.text->text.empty() || e.object->name().ends_with("Shadow") ||
            e.text->color.a <= 0.05f) {
            continue;
        }
        auto box = fonts.glyphBox(e);
        if (box && e.clipped) {
            box = box->intersection(e.clip);  // only what a scroll view lets through is seen
        }
        // Drops texts scrolled wholly out of their view, whose clipped box is empty.
        if (!box || box->width <= 0.0f || box->height <= 0.0f) {
            continue;
        }
        // One later element must cover the whole box to hide it; two that cover half each do not.
        bool hidden = false;
        for (std::size_t j = i + 1; j < shown.size() && !hidden; ++j) {
            hidden = opaque(shown[j]) && covers(shown[j].rect, *box);
            const Rect under = shown[j].rect.intersection(*box);
            // A button lying partly over a text, by more than a pixel both ways, is reported
            // unless the text belongs to that button. An opaque button over the entire text hides
            // it and adds no report.
            if (!hidden && shown[j].button != nullptr && !isAncestor(*shown[j].object, *e.object) &&
                under.width > 1.0f && under.height > 1.0f) {
                covered.push_back("  \"" + e.text->text + "\" (" + UiReport::pathOf(*e.object) +
                                  ") is covered by " + UiReport::pathOf(*shown[j].object) + "\n");
            }
        }
        if (!hidden) {
            texts.push_back({UiReport::pathOf(*e.object), e.text->text, *box,
                             panelOf(*e.object, shown, screen), i, onButton(*e.object),
                             besideIcon(*e.object, shown)});
        }
    }
    return texts;
}

std::string faults(const std::vector<DrawnText>& texts, const Vector2& screen) {
    std::ostringstream out;
    constexpr float kSlack = 1.0f;  // a pixel of antialiasing
    for (std::size_t i = 0; i < texts.size(); ++i) {
        const DrawnText& a = texts[i];
        // The screen grown by the slack on each side: at 1280 wide, a box may run from -1 to 1281.
        if (!covers({-kSlack, -kSlack, screen.x + 2 * kSlack, screen.y + 2 * kSlack}, a.box)) {
            out << "  \"" << a.words << "\" (" << a.path << ") leaves the screen\n";
        }
        const Rect inside = a.panel;
        if (a.box.x < inside.x - kSlack || a.box.y < inside.y - kSlack ||
            a.box.x + a.box.width > inside.x + inside.width + kSlack ||
            a.box.y + a.box.height > inside.y + inside.height + kSlack) {
            out << "  \"" << a.words << "\" (" << a.path << ") leaves its panel\n";
        }
        // Starting at i + 1 compares each pair once and never a text with itself.
        for (std::size_t j = i + 1; j < texts.size(); ++j) {
            const Rect both = a.box.intersection(texts[j].box);
            // Both directions must exceed the slack, so lines of text that merely touch are
            // accepted.
            if (both.width > kSlack && both.height > kSlack) {
                out << "  \"" << a.words << "\" (" << a.path << ") overlaps \"" << texts[j].words << "\" ("
                    << texts[j].path << ")\n";
            }
        }
    }
    return out.str();
}

// A figure: digits with at most signs and separators between them. A clock's "07:03" reads as a time.
bool isFigure(const std::string& words) {
    bool digit = false;
    for (const char c : words) {
        if (std::isdigit(static_cast<unsigned char>(c)) != 0) {
            digit = true;
        } else if (std::string_view(" /+-%.,").find(c) == std::string_view::npos) {
            return false;
        }
    }
    return digit;
}

// Whether `label` names `figure`: words on its row near it, or just above it.
bool names(const DrawnText& label, const DrawnText& figure, const Vector2& screen) {
    // A figure cannot name another. This also keeps a figure from naming itself, since
    // unlabelledFigures offers it every text, its own included.
    if (isFigure(label.words)) {
        return false;
    }
    const Rect& l = label.box;
    const Rect& f = figure.box;
    const float near = 0.35f * screen.x;
    const bool sameRow = l.y < f.y + f.height && f.y < l.y + l.height;
    // The gap on whichever side the label lies, negative when they overlap. A label from 100 to
    // 200 and a figure from 260 to 300 give max(-200, 60), so 60; at 1280 wide the limit is 448.
    const float apart = std::max(l.x - (f.x + f.width), f.x - (l.x + l.width));
    // Texts with no card all share the screen as their panel, so that match must not count, or any
    // word on the row would name the figure however far away.
    const bool sameCard = label.panel == figure.panel && !(figure.panel == Rect{0, 0, screen.x, screen.y});
    if (sameRow && (apart <= near || sameCard)) {
        return true;
    }
    const bool overColumn = l.x < f.x + f.width && f.x < l.x + l.width;
    // Negative when the label is level with the figure or below it, which fails the test. At 720
    // high the label may end at most 36 pixels above.
    const float above = f.y - (l.y + l.height);
    return overColumn && above >= 0.0f && above <= 0.05f * screen.y;
}

std::string unlabelledFigures(const std::vector<DrawnText>& texts, const Vector2& screen) {
    std::ostringstream out;
    for (const DrawnText& figure : texts) {
        if (figure.onButton || figure.besideIcon || !isFigure(figure.words)) {
            continue;
        }
        const bool named = std::any_of(texts.begin(), texts.end(),
                                       [&](const DrawnText& label) { return names(label, figure, screen); });
        if (!named) {
            out << "  \"" << figure.words << "\" (" << figure.path << ") says nothing of what it counts\n";
        }
    }
    return out.str();
}

class ScreenLayout : public ::testing::Test {
  protected:
    // Runs no frame, so all sizes see the same moment of the game. EXPECT lets the remaining sizes
    // and screens be reported after a failure.
    void check(const std::string& screenName) {
        for (const Vector2& size : kSizes) {
            std::vector<std::string> covered;
            const std::vector<DrawnText> texts = drawnTexts(game->world(), size, fonts_, covered);
            std::string found = faults(texts, size) + unlabelledFigures(texts, size);
            for (const std::string& c : covered) {
                found += c;
            }
            EXPECT_TRUE(found.empty()) << screenName << " at " << size.x << "x" << size.y << ":\n" << found;
        }
    }
    // The frame after the press lets its effect reach the world before the next check or press.
    void press(const std::string& path) {
        GameObject* o = game->world().find(path);
        ASSERT_NE(o, nullptr) << path;
        ASSERT_TRUE(o->getComponent<Button>()->press()) << path;
        game->frame(kFrame);
    }
    // Switches an object directly, without the game's own flow, and looks among inactive ones
    // because the panel wanted is usually off.
    void show(const std::string& path, bool shown = true) {
        GameObject* o = game->world().findIncludingInactive(path);
        ASSERT_NE(o, nullptr) << path;
        o->setActive(shown);
        game->frame(kFrame);
    }

    test::GameEngine game;
    Fonts fonts_;
};

TEST_F(ScreenLayout, TheMenus) {
    ASSERT_FALSE(game->loadSceneNow(1));
    game.runSeconds(0.5);
    check("the main menu with the privacy notice");
    press("Canvas/PrivacyPolicyPanel/CloseButton");
    check("the main menu");
    press("Canvas/MainMenuPanel/SettingsButton");
    check("the settings");
    press("SettingsPanel/Root/CloseButton");
    press("Canvas/MainMenuPanel/DailyRewardButton");
    check("the daily rewards with the first day to claim");
    press("Canvas/DailyRewards/Window/Strip/Tiles/Day1");
    check("the daily rewards' prize");
    press("Canvas/DailyRewards/Window/PrizePanel/Card/OkButton");
    check("the daily rewards counting down");
    press("Canvas/DailyRewards/Window/CloseButton");
    press("TopBar/Root/CashPlusButton");
    check("the coin screen");
    press("CashBundlesScreen/Root/CloseButton");
    press("Canvas/MainMenuPanel/StartButton");
    check("the modes");
    press("Canvas/ModePanel/Missions");
    check("the environments and levels");
    press("Canvas/LevelSelectionPanel/NextButton");
    check("the weapons");
    press("Canvas/ItemSelectionPanel/Weapon/SelectButton");
    check("the grenades");
    press("Canvas/GunMedicSelectionPanel/RightArrow");
    check("the medkits");
    press("Canvas/GunMedicSelectionPanel/NextButton");  // the loading panel, while the mission loads
    const GameObject& loading = *game->world().find("Canvas/LoadingScreenObj");
    // No frame runs between tips, so the loading screen stays up and each tip is measured on the
    // same panel.
    for (const std::string& tip : loading.getComponent<Loading>()->AllTips) {
        loading.getComponent<Loading>()->TextforTips->text = tip;
        check("the loading panel with \"" + tip + "\"");
    }
}

TEST_F(ScreenLayout, AMissionsHudAndPanels) {
    ASSERT_FALSE(game->loadSceneNow(2));
    game.runSeconds(4.0);
    check("the mission's HUD");
    // Reads every element, not only what drawnTexts keeps, so the words are also caught in texts
    // that are covered or faded.
    for (const UiElement& e : UiTree::build(game->world(), kSizes[0])) {
        if (e.text != nullptr) {
            EXPECT_EQ(e.text->text.find("Hunger"), std::string::npos) << UiReport::pathOf(*e.object);
            EXPECT_EQ(e.text->text.find("Thirst"), std::string::npos) << UiReport::pathOf(*e.object);
        }
    }
    GameStat& stat = *GameStat::instance();
    stat.PauseFun();
    game->frame(kFrame);
    check("the pause panel");
    stat.ResumeFun();
    stat.CompleteFun();
    game.runSeconds(1.5);
    ASSERT_TRUE(game->world().find("Canvas/RateUsPanel") != nullptr)
        << "a first level's win asks for a rating";
    check("the rating over the complete panel");
    press("Canvas/RateUsPanel/Stars/LaterButton");
    check("the complete panel with its figures");
    // The panels are swapped by hand from here; each is switched off before another is checked, so
    // that their texts are not reported as overlapping.
    show("Canvas/CompletePanel", false);
    show("Canvas/FailPanel");
    check("the fail panel with its figures");
    show("Canvas/StatsPanel", false);
    show("Canvas/FailPanel", false);
    show("Canvas/EndlessFailPanel");
    check("the endless result");
    show("Canvas/EndlessFailPanel", false);
    stat.MultiplayerVictory("Victory");
    game->frame(kFrame);
    check("the versus result");
}

TEST_F(ScreenLayout, AVersusMatchsHud) {
    // Stored before the scene is loaded: this is the same scene as the mission test's, and the
    // stored mode is what sets the two apart.
    game->store().setInt("SelectMode", 1);
    ASSERT_FALSE(game->loadSceneNow(2));
    game.runSeconds(5.0);  // past the match's countdown
    GameStat::addMyPoint();
    GameStat::addOpponentPoint();
    game->frame(kFrame);
    check("the versus HUD");
}

}  // namespace
}  // namespace fl
