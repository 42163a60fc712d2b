/*
 * Tests the way from launch to main menu, along with small menu components: splash timing, quality
 * choice, loading panel, privacy notice, frame rate label and cursor hiding. Each engine test
 * builds its own game, loads a shipped scene or creates a few objects, steps frames by hand and
 * then reads the world, the store, the log or the opened links. Timings are counted in frames of
 * 1/60 s, so the number of frames run before a check is part of what is tested. Two helpers gather
 * the words visible in the asset files and the control names used in tips, so that the two can be
 * compared.
 */
#include <gtest/gtest.h>

#include <nlohmann/json.hpp>

#include <algorithm>
#include <cctype>
#include <filesystem>
#include <functional>
#include <iterator>
#include <set>
#include <sstream>
#include <string>
#include <vector>

#include "menus/Loading.h"
#include "menus/MainMenuController.h"
#include "menus/MouseLock.h"
#include "menus/NewPrivacyPolicy.h"
#include "menus/SplashScreen.h"
#include "menus/fps3.h"
#include "platform/Engine.h"
#include "platform/input/InputSystem.h"
#include "platform/ui/Button.h"
#include "support/FirelineProcess.h"
#include "support/GameEngine.h"

namespace fl {
namespace {

constexpr float kFrame = 1.0f / 60.0f;

bool contains(const std::vector<std::string>& list, const std::string& item) {
    // Matches whole strings; a part of an entry does not count.
    return std::find(list.begin(), list.end(), item) != list.end();
}

TEST(Splash, ShowsTheSplashThenTheLoadingPanelThenLoadsTheMainMenu) {
    test::GameEngine game;
    // `loadSceneNow` returns an error when it fails, so a false result means the scene is loaded.
    ASSERT_FALSE(game->loadSceneNow(0));
    World& world = game->world();
    GameObject* splash = world.findIncludingInactive("Canvas/SplashImage");
    GameObject* loading = world.findIncludingInactive("Canvas/LoadingScreen");
    ASSERT_TRUE(splash && loading);
    const Loading& panel = *loading->getComponent<Loading>();
    // At 60 frames a second the scene's first frame is at 0 s, frame 121 at 2.0 s and frame 421 at 7.0 s.
    int frame = 1;
    // `frame` lives outside the lambda, so calls carry on from one another and `last` is included:
    // `runTo(1)` then `runTo(120)` runs 1 frame and then 119 more.
    auto runTo = [&](int last) {
        for (; frame <= last; ++frame) {
            game->frame(kFrame);
        }
    };
    runTo(1);
    // Compares the complete list of keys after one frame, so a key added to or dropped from the
    // first-run set-up fails here.
    EXPECT_EQ(game->store().keys(),
              (std::vector<std::string>{"0Complete_Level", "OnceEnvironment0", "UnlockedEnvironment0",
                                        "isPlayedFirstTimeKey"}));
    runTo(120);
    // Frame 120 is at 119/60, about 1.983 s, the last frame before the two-second switch. The
    // tolerance allows for the rounding of many added float steps.
    EXPECT_NEAR(game->time().timeSinceSceneLoad(), 119.0 / 60.0, 1e-5);
    EXPECT_TRUE(splash->activeSelf());
    EXPECT_FALSE(loading->activeSelf());
    runTo(121);
    EXPECT_FALSE(splash->activeSelf());
    EXPECT_TRUE(loading->activeSelf());
    runTo(122);  // the panel has started
    EXPECT_TRUE(contains(panel.loadingBackGrounds, panel.loadingImageComponent->picture));
    EXPECT_TRUE(contains(panel.AllTips, panel.TextforTips->text));
    // Frame 420 is at 419/60, about 6.983 s, and must still be in the splash scene. The next one
    // reaches 7.0 s, which is two seconds of splash and five of loading panel.
    runTo(420);
    EXPECT_EQ(game->activeSceneIndex(), 0);
    runTo(421);
    EXPECT_EQ(game->activeSceneIndex(), 1);
    EXPECT_EQ(game->activeSceneName(), "MainMenu");
    EXPECT_NE(world.find("GameConfiguration"), nullptr);  // survives the load
}

TEST(Splash, QualityLevelFollowsSystemMemory) {
    // The sizes sit on both sides of each limit: 1000 still gives level 0 and 1001 gives 1, 2999
    // still gives 1 and 3000 gives 2.
    const struct {
        int megabytes;
        int level;
        const char* line;
    } cases[] = {
        {512, 0, "DEVICE INFO: QUALITY SETTING: Very LOW"},
        {1000, 0, "DEVICE INFO: QUALITY SETTING: Very LOW"},
        {1001, 1, "DEVICE INFO: QUALITY SETTING: MEDIUM"},
        {2999, 1, "DEVICE INFO: QUALITY SETTING: MEDIUM"},
        {3000, 2, "DEVICE INFO: QUALITY SETTING: Very High"},
        {8192, 2, "DEVICE INFO: QUALITY SETTING: Very High"},
    };
    for (const auto& c : cases) {
        DeviceInfo device;
        device.systemMemorySize = c.megabytes;
        // The device is handed over at construction, so each memory size needs a game of its own.
        test::GameEngine game(1, device);
        ASSERT_FALSE(game->loadSceneNow(0));
        game->world().find("SplashScreen")->getComponent<SplashScreen>()->SetQualitySettings();
        EXPECT_EQ(game->qualityLevel(), c.level) << c.megabytes;
        // Reads the last line of the log, so the quality line must be the final thing that
        // `SetQualitySettings()` logs.
        EXPECT_EQ(game->log().lines().back().text, c.line) << c.megabytes;
    }
}

TEST(Splash, DeviceLogWritesFifteenLabelledLinesInOrder) {
    DeviceInfo device;
    device.deviceModel = "Phone 9";
    device.deviceType = DeviceType::Handheld;
    device.graphicsDeviceType = GraphicsDeviceType::OpenGLES3;
    device.processorCount = 8;
    device.systemMemorySize = 4096;
    test::GameEngine game(1, device);
    ASSERT_FALSE(game->loadSceneNow(0));
    // Drops what loading the scene has logged, so that the count and the indexes below cover
    // `LogDeviceInfo()` alone.
    game->log().clear();
    game->world().find("SplashScreen")->getComponent<SplashScreen>()->LogDeviceInfo();
    const auto& lines = game->log().lines();
    // An assertion and not an expectation: with fewer lines the indexing below would run past the
    // end.
    ASSERT_EQ(lines.size(), 15u);
    EXPECT_EQ(lines[0].text, "DEVICE INFO: deviceModel: Phone 9");
    EXPECT_EQ(lines[2].text, "DEVICE INFO: deviceType: Handheld");
    EXPECT_EQ(lines[5].text, "DEVICE INFO: graphicsDeviceType: OpenGLES3");
    EXPECT_EQ(lines[11].text, "DEVICE INFO: processorCount: 8");
    EXPECT_EQ(lines[14].text, "DEVICE INFO: systemMemorySize: 4096");
}

TEST(LoadingPanel, ASingleBackgroundAndTipAreAlwaysShownAndEmptyListsAreSkipped) {
    // With one entry in each list the random draw has no choice, so different seeds must all give
    // the same picture and tip.
    for (std::uint64_t seed = 1; seed <= 5; ++seed) {
        test::GameEngine game(seed);
        GameObject& o = game->world().createObject("Panel");
        Image* image = game->world().createObject("Bg", &o.transform()).addComponent<Image>();
        Text* text = game->world().createObject("Tip", &o.transform()).addComponent<Text>();
        // Hidden before the component is added, so that the lists and targets are filled in by the
        // time the panel is enabled.
        o.setActive(false);
        Loading* panel = o.addComponent<Loading>();
        panel->loadingBackGrounds = {"only.png"};
        panel->AllTips = {"Only tip"};
        panel->loadingImageComponent = image;
        panel->TextforTips = text;
        // A value that cannot be mistaken for the reset: enabling the panel has to put it back to
        // 5 seconds, and it is checked before a frame can count it down.
        panel->timeLeft = 0.0f;
        o.setActive(true);
        EXPECT_FLOAT_EQ(panel->timeLeft, 5.0f);
        game->frame(kFrame);
        EXPECT_EQ(image->picture, "only.png");
        EXPECT_EQ(text->text, "Only tip");

        // This object stays active and is given neither an image nor a text, and its tips are
        // cleared. Reaching `hasStarted()` shows that the start got through without them.
        GameObject& bare = game->world().createObject("Bare");
        Loading* empty = bare.addComponent<Loading>();
        empty->AllTips.clear();
        game->frame(kFrame);
        EXPECT_TRUE(empty->hasStarted());
    }
}

TEST(LoadingPanel, DrawsEveryBackgroundAcrossLaunches) {
    std::vector<std::string> seen;
    // Each seed stands for one launch and the loop stops once all three pictures have been seen.
    // If draws were even and independent, 40 launches would miss one about 3 times in ten million;
    // the seeds are fixed, so a pass repeats.
    for (std::uint64_t seed = 1; seed <= 40 && seen.size() < 3; ++seed) {
        test::GameEngine game(seed);
        GameObject& o = game->world().createObject("Panel");
        Image* image = o.addComponent<Image>();
        o.setActive(false);
        Loading* panel = o.addComponent<Loading>();
        panel->loadingBackGrounds = {"a.png", "b.png", "c.png"};
        panel->loadingImageComponent = image;
        o.setActive(true);
        game->frame(kFrame);
        if (!contains(seen, image->picture)) {
            seen.push_back(image->picture);
        }
    }
    EXPECT_EQ(seen.size(), 3u);
}

// Every text the player can read in the shipped scenes and on the touch controls.
std::set<std::string> shownLabels() {
    std::set<std::string> labels;
    // Held in a `std::function` captured by reference because the lambda calls itself.
    const std::function<void(const nlohmann::json&)> walk = [&](const nlohmann::json& node) {
        if (node.is_object()) {
            // A `label` counts on a node of whatever type, whereas `text` counts only on a "Text"
            // component. When a node has both, the label is taken.
            if ((node.value("type", "") == "Text" && node.contains("text")) || node.contains("label")) {
                const nlohmann::json& words = node.contains("label") ? node["label"] : node["text"];
                if (words.is_string()) {
                    labels.insert(words.get<std::string>());
                }
            }
        }
        // Arrays and objects are both walked; iterating over an object gives its values, so nested
        // components and children are reached at whatever depth.
        if (node.is_structured()) {
            for (const auto& item : node) {
                walk(item);
            }
        }
    };
    const std::filesystem::path assets = FIRELINE_ASSETS_DIR;
    // Every entry in the folder is parsed as JSON, so a file of another kind placed there would
    // make this throw.
    for (const auto& entry : std::filesystem::directory_iterator(assets / "scenes")) {
        walk(nlohmann::json::parse(test::readFile(entry.path())));
    }
    walk(nlohmann::json::parse(test::readFile(assets / "input.json")));
    return labels;
}

// The runs of words in capitals in `tip`: how a tip names a control ("AIM ASSIST").
std::vector<std::string> capitalised(const std::string& tip) {
    std::vector<std::string> runs;
    std::istringstream words(tip);
    std::string word;
    std::string run;
    while (words >> word) {
        // Drops whatever is not a letter before judging the word, so "ASSIST," is compared as
        // "ASSIST".
        std::string bare;
        std::copy_if(word.begin(), word.end(), std::back_inserter(bare),
                     [](char c) { return std::isalpha(static_cast<unsigned char>(c)) != 0; });
        // Two letters are the least, so that "A" or "I" at the start of a sentence is not taken
        // for a control.
        const bool capitals = bare.size() > 1 && std::all_of(bare.begin(), bare.end(), [](char c) {
                                  return std::isupper(static_cast<unsigned char>(c)) != 0;
                              });
        if (capitals) {
            run += (run.empty() ? "" : " ") + bare;
        }
        // A run ends at a word not in capitals or after punctuation. "Hold AIM ASSIST, then FIRE"
        // gives "AIM ASSIST", closed by the comma, and "FIRE", which is added after the loop.
        // Without the punctuation rule "FIRE, RELOAD" would become one name that matches no label.
        if (!capitals || std::ispunct(static_cast<unsigned char>(word.back())) != 0) {
            if (!run.empty()) {
                runs.push_back(run);
            }
            run.clear();
        }
    }
    if (!run.empty()) {
        runs.push_back(run);
    }
    return runs;
}

// The loading panels' tips are the scenes' own, and each control a tip names is one the player can see.
TEST(LoadingPanel, TipsNameOnlyControlsThePlayerCanSee) {
    const std::set<std::string> labels = shownLabels();
    // Default-constructed to get at the tips written in the class, which a scene is expected to
    // replace.
    const Loading builtIn;
    const std::pair<int, const char*> panels[] = {{0, "Canvas/LoadingScreen"},
                                                  {1, "Canvas/LoadingScreenObj"}};
    for (const auto& [scene, path] : panels) {
        SCOPED_TRACE(path);
        test::GameEngine game;
        ASSERT_FALSE(game->loadSceneNow(scene));
        const GameObject* object = game->world().findIncludingInactive(path);
        ASSERT_NE(object, nullptr);
        const Loading& panel = *object->getComponent<Loading>();
        EXPECT_NE(panel.AllTips, builtIn.AllTips) << "the scene gives its own tips";
        for (const std::string& tip : panel.AllTips) {
            for (const std::string& control : capitalised(tip)) {
                // The match is exact and in capitals, so a control labelled "Fire" would not
                // satisfy a tip that says "FIRE".
                EXPECT_TRUE(labels.contains(control)) << "\"" << control << "\" in: " << tip;
            }
        }
    }
}

TEST(PrivacyNotice, ShowsOnTheFirstMainMenuOnlyAndOpensTheLink) {
    test::GameEngine game;
    ASSERT_FALSE(game->loadSceneNow(1));
    game->frame(kFrame);
    GameObject* notice = game->world().findIncludingInactive("Canvas/PrivacyPolicyPanel");
    ASSERT_NE(notice, nullptr);
    EXPECT_TRUE(notice->activeSelf());
    // The flag is already stored while the notice is still open, so showing it is enough; the
    // player need not close it.
    EXPECT_EQ(game->store().getInt("OnlyOnce", 0), 1);

    notice->getComponent<NewPrivacyPolicy>()->OpenPrivacyLink();
    EXPECT_FALSE(notice->activeSelf());
    EXPECT_EQ(game->links().opened(),
              (std::vector<std::string>{MainMenuController::instance()->privacyLink}));

    // The relaunch keeps the store, so the second visit finds the flag. Clearing the store here
    // would bring the notice back.
    game.relaunch();
    ASSERT_FALSE(game->loadSceneNow(1));
    game->frame(kFrame);
    EXPECT_FALSE(game->world().findIncludingInactive("Canvas/PrivacyPolicyPanel")->activeSelf());
}

TEST(PrivacyNotice, ItsButtonsHideItAndOnlyTheReadButtonOpensTheLink) {
    // Each button is paired with the number of links that pressing it should open.
    const std::pair<const char*, std::size_t> buttons[] = {{"ReadPolicyButton", 1u}, {"CloseButton", 0u}};
    for (const auto& [name, links] : buttons) {
        test::GameEngine game;
        ASSERT_FALSE(game->loadSceneNow(1));
        game->frame(kFrame);
        Button* button =
            game->world().find(std::string("Canvas/PrivacyPolicyPanel/") + name)->getComponent<Button>();
        ASSERT_TRUE(button->press()) << name;
        EXPECT_FALSE(game->world().findIncludingInactive("Canvas/PrivacyPolicyPanel")->activeSelf()) << name;
        EXPECT_EQ(game->links().opened().size(), links) << name;
        // Hiding the panel leaves the button object alive, so the pointer still holds, but a press
        // on it must be refused.
        EXPECT_FALSE(button->press()) << name << " is hidden now";
    }
}

TEST(PrivacyNotice, EscapeAndBackCloseItWithoutTheBrowser) {
    for (const char* key : {"Escape", "AC Back"}) {
        test::GameEngine game;
        ASSERT_FALSE(game->loadSceneNow(1));
        game->frame(kFrame);
        // Injected before the frame, because that is the frame in which the notice has to see the
        // key.
        game->input().injectKey(key, true);
        game->frame(kFrame);
        EXPECT_FALSE(game->world().findIncludingInactive("Canvas/PrivacyPolicyPanel")->activeSelf()) << key;
        EXPECT_TRUE(game->links().opened().empty()) << key;
        EXPECT_EQ(game->store().getInt("OnlyOnce", 0), 1) << key;
    }
}

TEST(PrivacyNotice, WithoutTheMenuControllerItOnlyHides) {
    test::GameEngine game;
    GameObject& o = game->world().createObject("Notice");
    // No scene is loaded, so there is no menu controller to take the link from; the notice must
    // still close.
    o.addComponent<NewPrivacyPolicy>()->OpenPrivacyLink();
    EXPECT_FALSE(o.activeSelf());
    EXPECT_TRUE(game->links().opened().empty());
}

TEST(FrameRateLabel, RoundsHalvesToEven) {
    // 59.5 and 58.5 are both ties and go to the even neighbour, 60 and 58. Adding a half and
    // cutting off would turn 58.5 into 59.
    const struct {
        float rate;
        const char* text;
    } cases[] = {
        {59.5f, "FPS :60"}, {58.5f, "FPS :58"}, {60.4f, "FPS :60"}, {0.0f, "FPS :0"}, {29.97f, "FPS :30"}};
    for (const auto& c : cases) {
        EXPECT_EQ(fps3::formatRate(c.rate), c.text) << c.rate;
    }
}

TEST(FrameRateLabel, MeasuresTheLastFrameAndSaysPauseWhenTimeIsScaled) {
    test::GameEngine game;
    fps3* label = game->world().createObject("Fps").addComponent<fps3>();
    // Steps of 1/59.6 s make a rate of 59.6, which has to round to 60; cutting it off would show
    // 59.
    game.runSeconds(0.2, 1.0f / 59.6f);
    EXPECT_EQ(label->label, "FPS :60");
    EXPECT_EQ(game->gui().depth(), 2);
    ASSERT_EQ(game->gui().labels().size(), 1u);
    EXPECT_EQ(game->gui().labels()[0].rect, (Rect{5, 40, 100, 25}));
    // Half speed is enough to show "Pause"; time need not be stopped.
    game->time().setTimeScale(0.5f);
    game.runSeconds(1.5);
    EXPECT_EQ(label->label, "Pause");
}

TEST(FrameRateLabel, CountsOnlyTheFramesDrawn) {
    // A window that draws one frame in `every` and runs the others only to catch up.
    for (const auto& [every, text] : {std::pair{1, "FPS :60"}, {2, "FPS :30"}, {3, "FPS :20"}}) {
        test::GameEngine game;
        fps3* label = game->world().createObject("Fps").addComponent<fps3>();
        // 90 frames are 1.5 s of game time. With `every` at 3, 30 of them are drawn, and 30 / 1.5
        // gives the 20 expected.
        for (int frame = 0; frame < 90; ++frame) {
            // Set before `frame()`, since it describes the frame about to run.
            game->time().setFrameDrawn(frame % every == 0);
            game->frame(kFrame);
        }
        EXPECT_EQ(label->label, text) << every;
    }
}

TEST(MouseLock, HidesTheCursorEveryFrame) {
    test::GameEngine game;
    game->world().createObject("Lock").addComponent<MouseLock>();
    // Made visible after the component is added, so the check passes only if the frame itself
    // hides the cursor.
    game->gui().setCursorVisible(true);
    game->frame(kFrame);
    EXPECT_FALSE(game->gui().cursorVisible());
}

}  // namespace
}  // namespace fl
