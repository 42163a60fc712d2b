#pragma once

#include <array>
#include <cstdint>
#include <filesystem>
#include <memory>
#include <optional>
#include <string>
#include <variant>

#include <vector>

#include "app/Replay.h"
#include "app/ScriptedInput.h"
#include "app/ScriptedPresses.h"
#include "platform/services/Log.h"

namespace fl {

struct RunOptions {
    bool headless = true;
    int scene = 0;
    std::optional<double> seconds;
    std::optional<long long> frames;
    int fps = 60;
    std::uint64_t seed = 1;
    std::optional<std::filesystem::path> dataDir;
    std::optional<std::filesystem::path> logFile;
    // The lines shown: LEVEL[:CATEGORY,...], each then stamped with its frame, level and category.
    std::optional<LogFilter> logFilter;
    // The per-system frame timing printed at the end of the run.
    bool timing = false;
    // Starts with the debug drawing (F4) and the timing overlay (F3) on.
    bool debugDraw = false;
    std::optional<std::filesystem::path> assetsDir;
    // Headless mission play without a weapon: the nearest enemy dies every this many seconds.
    std::optional<double> autokill;
    // Buttons pressed by object path at moments of the run: --press PATH@SECONDS, repeatable.
    std::vector<ScriptedPress> presses;
    // Named buttons held and axes set over spans of the run: --hold NAME@FROM-TO, --axis NAME=V@FROM-TO.
    std::vector<ScriptedControl> controls;
    // Windowed: a PNG of the run's last frame (--frames N: frame N), and the window's size.
    std::optional<std::filesystem::path> screenshot;
    int windowWidth = 1280;
    int windowHeight = 720;
    // Windowed: the first scene seen from a free camera instead of its own: x, y, z, pitch, yaw.
    std::optional<std::array<float, 5>> spectator;
    // Windowed: a file kept holding what the interface shows and where, for programs that drive the game.
    std::optional<std::filesystem::path> uiReport;
    // The player bot plays the missions through the input snapshot, at a skill from 0 to 1.
    bool bot = false;
    float skill = 0.7f;
    // Every frame's input written to a file at the end of the run, or a recorded run played back.
    std::optional<std::filesystem::path> record;
    std::optional<std::filesystem::path> replayFile;
    std::shared_ptr<const Replay> replay;  // the file's content, once read
    bool help = false;
};

// The options a recording keeps, as command-line words: what decides the run's course (scene, seed, frame
// length, scripted presses, auto-kill), not where it writes or how it is shown.
std::vector<std::string> recordedOptionWords(const RunOptions& options);
// The options for playing a replay back: the recording's own, with the frame budget of its frames, under
// the player's choice of window, data folder, log and pictures.
std::variant<RunOptions, std::string> replayOptions(const RunOptions& given,
                                                    std::shared_ptr<const Replay> replay);
// The longest run: its frame count stays far from where a count or the fixed-step clock loses its way.
constexpr long long kMaxRunFrames = 2147483647;

// Parses the game's options; the text is what to tell the user when they are wrong.
std::variant<RunOptions, std::string> parseCommandLine(const std::vector<std::string>& args);
std::string usage();

}  // namespace fl
