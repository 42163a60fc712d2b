/*
 * Checks how a JSON text or file becomes an InputMapping, and that an InputSystem built from one
 * offers its controls. Parsing gives a whole mapping or none, with the faults put in a list of
 * strings; loading adds the file and a log, and turns to the built-in mapping when the text cannot
 * be used. Behaviour is checked by injecting keys, starting a frame and reading the snapshot, in
 * that order.
 */
#include "platform/input/InputMapping.h"

#include <gtest/gtest.h>

#include <SDL.h>
#include <unistd.h>

#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

#include "platform/input/InputSystem.h"
#include "platform/services/Log.h"
#include "support/Fifo.h"

namespace fl {
namespace {

namespace fs = std::filesystem;

// Every control the player's components read by name.
const std::vector<std::string> kPlayerButtons = {"Left",
                                                 "Right",
                                                 "Forward",
                                                 "Back",
                                                 "Fire",
                                                 "Zoom",
                                                 "Reload",
                                                 "Fire Mode",
                                                 "Jump",
                                                 "Crouch",
                                                 "Prone",
                                                 "Lean Left",
                                                 "Lean Right",
                                                 "Use",
                                                 "Toggle Camera",
                                                 "Throw Grenade",
                                                 "Melee Attack",
                                                 "Toggle Flashlight",
                                                 "Holster Weapon",
                                                 "Drop Weapon",
                                                 "Bullet Time",
                                                 "Toggle Deadzone Aiming",
                                                 "Help",
                                                 "Main Menu",
                                                 "Pause",
                                                 "Select Next Weapon",
                                                 "Select Previous Weapon",
                                                 "Select Next Grenade",
                                                 "Select Weapon 0",
                                                 "Select Weapon 1",
                                                 "Select Weapon 2",
                                                 "Select Weapon 3",
                                                 "Select Weapon 4",
                                                 "Select Weapon 5",
                                                 "Select Weapon 6",
                                                 "Select Weapon 7",
                                                 "Select Weapon 8",
                                                 "Select Weapon 9"};
const std::vector<std::string> kPlayerAxes = {"Joystick Move X", "Joystick Move Y",   "Joystick Look X",
                                              "Joystick Look Y", "Mouse X",           "Mouse Y",
                                              "Xbox R Trigger",  "Xbox L Trigger",    "Xbox Dpad X",
                                              "Xbox Dpad Y",     "Mouse Scroll Wheel"};
const std::vector<std::string> kTouchControls = {"Move", "Look",   "Fire",   "Zoom",
                                                 "Jump", "Crouch", "Reload", "Throw Grenade"};

// Asks the snapshot of a new InputSystem before any frame has begun, so the names must be there
// from construction on. EXPECT lets the loops go on after a failure, so one run lists every
// missing control.
void expectPlayerControls(const InputMapping& mapping) {
    Log log;
    InputSystem input(mapping, log);
    for (const std::string& name : kPlayerButtons) {
        EXPECT_TRUE(input.snapshot().hasButton(name)) << name;
    }
    for (const std::string& name : kPlayerAxes) {
        EXPECT_TRUE(input.snapshot().hasAxis(name)) << name;
    }
    for (const std::string& name : kTouchControls) {
        EXPECT_NE(input.touchControls().find(name), nullptr) << name;
    }
}

TEST(InputMapping, TheBuiltInAndTheShippedMappingsHaveEveryPlayerControl) {
    std::vector<std::string> errors;
    ASSERT_TRUE(InputMapping::parse(R"({})", errors).has_value());
    EXPECT_FALSE(InputMapping::defaults().buttons().empty()) << "the built-in text parses";
    expectPlayerControls(InputMapping::defaults());

    Log log;
    // A bad file makes load log errors and return the built-in mapping, which passes the control
    // check as well. The empty log shows that no fault in the shipped file was covered up that
    // way.
    const InputMapping shipped = InputMapping::load(fs::path(FIRELINE_ASSETS_DIR) / "input.json", log);
    // The streamed part of an EXPECT runs only when the check fails, so front() is not called on
    // an empty log.
    EXPECT_TRUE(log.lines().empty()) << log.lines().front().text;
    expectPlayerControls(shipped);
}

TEST(InputMapping, ACustomFileRebindsControls) {
    std::vector<std::string> errors;
    const auto mapping = InputMapping::parse(R"({
        "stickDeadZone": 0.1, "mouseActsAsTouch": false,
        "touchControls": [{"name": "Pad", "kind": "stick", "anchor": [0, 1], "center": [0.2, -0.2], "size": [0.3, 0.3]}],
        "buttons": {"Jump": ["key:J", "pad:y"]},
        "axes": {"Turn": [{"negative": ["key:Q"], "positive": "key:E", "scale": 2}, {"source": "touch:Pad.y"}]}
    })",
                                             errors);
    ASSERT_TRUE(mapping) << ::testing::PrintToString(errors);
    EXPECT_FLOAT_EQ(mapping->stickDeadZone(), 0.1f);
    EXPECT_FALSE(mapping->mouseActsAsTouch());
    Log log;
    InputSystem input(*mapping, log);
    // Turn has E as its positive key and Q as its negative: (1 - 0) * 2 = 2, and Pad.y adds
    // nothing with no finger down. Space is pressed along with them to show below that the file's
    // list for Jump replaces the built-in one.
    input.injectKey("J", true);
    input.injectKey("E", true);
    input.injectKey("Space", true);
    input.beginFrame();
    EXPECT_TRUE(input.snapshot().pressed("Jump"));
    EXPECT_EQ(input.snapshot().axis("Turn"), 2.0f);
    // Only J is let go. Space stays down, so a Jump still bound to it would read as held in the
    // next frame.
    input.injectKey("J", false);
    input.beginFrame();
    EXPECT_FALSE(input.snapshot().held("Jump")) << "Space is no longer Jump";
}

struct BadMapping {
    // A std::string and not a C string, because the last case has a NUL byte in its middle and
    // must keep the text behind it.
    std::string text;
    const char* fault;  // a fragment of the error
};

// Each text must give no mapping at all and at least one error with the expected fragment. Some
// fragments include the path to the fault: a lone string given as "negative" counts as a list of
// one, so its bad key is reported at negative[0].
TEST(InputMapping, EveryFaultOfABadDocumentIsNamedAndNothingOfItIsKept) {
    // The cases with a key given twice expect an error for the repetition itself, not a silent
    // choice of one value. In the NUL case the text before the byte is a complete document; a
    // parser that stopped there would accept it and drop the rest unnoticed.
    const std::vector<BadMapping> cases = {
        {R"({"buttons": {"Jump": ["key:Space"]})", "not JSON"},
        {R"([1, 2])", "not a JSON object"},
        {R"({"button": {}})", "unknown entry \"button\""},
        {R"({"stickDeadZone": 1.5})", "stickDeadZone"},
        {R"({"stickDeadZone": "big"})", "stickDeadZone"},
        {R"({"buttons": {"Jump": ["key:Spacebar"]}})", "no key named \"Spacebar\""},
        {R"({"buttons": {"Jump": ["pad:z"]}})", "no gamepad button \"z\""},
        {R"({"buttons": {"Jump": ["mouse:fourth"]}})", "no mouse button"},
        {R"({"buttons": {"Jump": ["joystick:1"]}})", "is not key:"},
        {R"({"buttons": {"Jump": "key:Space"}})", "a named list is needed"},
        {R"({"buttons": {"Jump": [7]}})", "buttons.\"Jump\"[0]"},
        {R"({"buttons": {"Fire": ["touch:Fire"]}})", "no on-screen control \"Fire\""},
        {R"({"axes": {"Mouse X": ["mouse:z"]}})", "no mouse axis"},
        {R"({"axes": {"Mouse X": [{"source": "mouse:x", "scale": "fast"}]}})", "scale"},
        {R"({"axes": {"Mouse X": [{"source": "mouse:x", "negative": "key:A"}]}})", "either"},
        {R"({"axes": {"Mouse X": [{"source": "pad:leftx", "raw": 1}]}})", "raw"},
        {R"({"axes": {"Mouse X": [{"source": "pad:leftx", "speed": 1}]}})", "unknown entry \"speed\""},
        {R"({"axes": {"Steer": [{"negative": "key:Nope"}]}})", "axes.\"Steer\"[0].negative[0]: no key"},
        {R"({"touchControls": [{"name": "B", "kind": "button", "anchor": [1, 1], "center": [0, 0], "size": [0.1, 0.1]}],
             "axes": {"Steer": ["touch:B.x"]}})",
         "no on-screen stick or area \"B\""},
        {R"({"touchControls": [{"name": "S", "kind": "stick", "screen": [0, 0, 1, 1]}], "axes": {"Steer": ["touch:S"]}})",
         "needs .x or .y"},
        {R"({"touchControls": {"name": "B"}})", "touchControls: a list"},
        {R"({"touchControls": [{"kind": "button", "anchor": [1, 1], "center": [0, 0], "size": [0.1, 0.1]}]})",
         "a name is needed"},
        {R"({"touchControls": [{"name": "B", "kind": "lever", "screen": [0, 0, 1, 1]}]})", "kind"},
        {R"({"touchControls": [{"name": "B", "anchor": [1, 1], "center": [0, 0], "size": [0.1, -0.1]}]})",
         "must be above 0"},
        {R"({"touchControls": [{"name": "B", "anchor": [1, 1], "center": [0, 0], "size": [0, 0.1]}]})",
         "must be above 0"},
        {R"({"touchControls": [{"name": "B", "screen": [0, 0, 0.5, 0]}]})", "must be above 0"},
        {R"({"touchControls": [{"name": "B", "anchor": [1], "center": [0, 0], "size": [0.1, 0.1]}]})",
         "anchor: a list of 2 numbers"},
        {R"({"touchControls": [{"name": "B", "anchor": [1, 1], "center": [0, "x"], "size": [0.1, 0.1]}]})",
         "center: a list of 2 numbers"},
        {R"({"touchControls": [{"name": "B", "screen": [0, 0, 1, 1], "size": [1, 1]}]})",
         "exclude each other"},
        {R"({"touchControls": [{"name": "B", "screen": [0, 0, 1, 1]}, {"name": "B", "screen": [0, 0, 1, 1]}]})",
         "a second control named \"B\""},
        {R"({"buttons": {"Fire": ["key:F"], "Fire": ["key:G"]}})",
         "buttons.Fire: the key \"Fire\" is given twice"},
        {R"({"stickDeadZone": 0.1, "stickDeadZone": 0.9})", "the key \"stickDeadZone\" is given twice"},
        {R"({"axes": {"Steer": [{"source": "pad:leftx", "scale": 1, "scale": -1}]}})",
         "axes.Steer[0].scale: the key \"scale\" is given twice"},
        {std::string(R"({"buttons": {"Fire": ["key:F"]}})") + '\0' + R"(, "axes": {})",
         "not JSON: a NUL byte"},
    };
    for (const BadMapping& c : cases) {
        // A new list per case, so an error from an earlier text cannot supply the fragment.
        std::vector<std::string> errors;
        EXPECT_FALSE(InputMapping::parse(c.text, errors).has_value()) << c.text;
        bool named = false;
        for (const std::string& e : errors) {
            named = named || e.find(c.fault) != std::string::npos;
        }
        EXPECT_TRUE(named) << c.text << "\n  errors: " << ::testing::PrintToString(errors);
    }
}

// Parsing goes on past a fault: the dead zone below 0, the unknown key under A and the unknown pad
// button under B give 1 + 1 + 1 = 3 errors.
TEST(InputMapping, AllFaultsOfOneDocumentAreListed) {
    std::vector<std::string> errors;
    EXPECT_FALSE(InputMapping::parse(
        R"({"stickDeadZone": -1, "buttons": {"A": ["key:Nope"], "B": ["pad:nope"]}})", errors));
    EXPECT_EQ(errors.size(), 3u) << ::testing::PrintToString(errors);
}

// Gives each test a folder and an empty log of its own, as googletest builds a new fixture object
// per test; the destructor removes the folder with its content.
class InputMappingFile : public ::testing::Test {
  protected:
    // The process id in the folder name keeps test processes that run at the same time out of each
    // other's files.
    InputMappingFile() : dir_(fs::temp_directory_path() / ("fireline-input-" + std::to_string(::getpid()))) {
        fs::create_directories(dir_);
    }
    ~InputMappingFile() override { fs::remove_all(dir_); }
    // Replaces the file of an earlier call, since the name is fixed. Binary mode keeps the bytes
    // as given, and the temporary stream closes at the end of its statement, before the path is
    // returned.
    fs::path write(const std::string& text) {
        const fs::path file = dir_ / "input.json";
        std::ofstream(file, std::ios::binary) << text;
        return file;
    }
    std::size_t lines(LogLevel level) const {
        std::size_t n = 0;
        for (const LogLine& line : log_.lines()) {
            n += line.level == level;
        }
        return n;
    }

    fs::path dir_;
    Log log_;
};

// Two bad sources give two error lines. The first line must name the file and say that the
// built-in controls are used instead.
TEST_F(InputMappingFile, ABadFileIsReportedAndTheBuiltInControlsAreUsed) {
    const fs::path file = write(R"({"buttons": {"Jump": ["key:Spacebar"], "Fire": ["pad:trigger"]}})");
    EXPECT_EQ(InputMapping::load(file, log_), InputMapping::defaults());
    ASSERT_EQ(lines(LogLevel::Error), 2u);
    EXPECT_NE(log_.lines().front().text.find(file.string()), std::string::npos) << "the file is named";
    EXPECT_NE(log_.lines().front().text.find("built-in"), std::string::npos);
}

TEST_F(InputMappingFile, DamagedBytesAndOversizedFilesAreRefused) {
    // The first text is given its length, 5, because it ends in two NUL bytes that a C string
    // would lose. An empty file counts as damaged, unlike a missing one, and 2 << 20 makes
    // 2,097,152 spaces.
    const std::vector<std::string> bad = {std::string("\xff\xfe{\0\0", 5), "", std::string(2 << 20, ' ')};
    for (const std::string& bytes : bad) {
        // The texts share one log, so it is emptied first for the count of exactly one error per
        // text.
        log_.clear();
        EXPECT_EQ(InputMapping::load(write(bytes), log_), InputMapping::defaults());
        EXPECT_EQ(lines(LogLevel::Error), 1u) << bytes.size();
    }
}

// Opening a FIFO for reading normally waits until something opens it for writing, which would hang
// the load. The file type has to be noticed without such a wait.
TEST_F(InputMappingFile, AFifoInPlaceOfTheFileIsRefusedAtOnce) {
    const test::Fifo fifo(dir_ / "input.json");
    EXPECT_EQ(InputMapping::load(dir_ / "input.json", log_), InputMapping::defaults());
    EXPECT_FALSE(fifo.readerWasBlocked());
    ASSERT_EQ(lines(LogLevel::Error), 1u);
    EXPECT_NE(log_.lines().front().text.find("input.json is a FIFO"), std::string::npos)
        << log_.lines().front().text;
}

// Having no file is a normal state, not a fault, so neither an error nor a warning may be logged.
// Lines of other levels are not checked.
TEST_F(InputMappingFile, AMissingFileGivesTheBuiltInControlsQuietly) {
    EXPECT_EQ(InputMapping::load(dir_ / "none.json", log_), InputMapping::defaults());
    EXPECT_EQ(lines(LogLevel::Error), 0u);
    EXPECT_EQ(lines(LogLevel::Warning), 0u);
}

TEST_F(InputMappingFile, AGoodFileIsUsed) {
    const InputMapping mapping = InputMapping::load(write(R"({"buttons": {"Jump": ["key:J"]}})"), log_);
    // One button in the file means one in the mapping: the file's buttons are not merged with the
    // built-in ones. The size is asserted before element 0 is read.
    ASSERT_EQ(mapping.buttons().size(), 1u);
    EXPECT_EQ(mapping.buttons()[0].sources[0].code, SDL_SCANCODE_J);
    EXPECT_TRUE(log_.lines().empty());
}

}  // namespace
}  // namespace fl
