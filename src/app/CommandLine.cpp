/*
 * Turns the words of a command line into RunOptions, or into the text that tells the user what is
 * wrong with them. parseCommandLine walks the words once, filling the options through small
 * readers that must use up the whole value, and then checks the combinations that no single word
 * can show. recordedOptionWords does the reverse for the options a recording keeps, and
 * replayOptions puts such words back through the same parser before laying the player's own
 * choices over them. What the one writes the other has to accept, so the recorded words,
 * kRecordedOptions and the parser change together.
 */
#include "app/CommandLine.h"

#include "app/DecimalText.h"
#include "platform/services/Log.h"

#include <algorithm>
#include <charconv>
#include <cmath>
#include <cstdio>

namespace fl {

namespace {

// Every option recordedOptionWords writes, each followed by its value.
constexpr std::array<std::string_view, 5> kRecordedOptions{"--scene", "--seed", "--fps", "--autokill",
                                                           "--press"};

// The number has to be the whole text: "60x" stops the reader at the x, so ptr is not the end and
// the result is false, though `out` already holds 60. Empty text and values too large for N fail
// by their error code, and "-1" fails for an unsigned N. Callers must not use `out` after false.
template <class N>
bool parseNumber(const std::string& text, N& out) {
    const char* end = text.data() + text.size();
    const auto [ptr, ec] = std::from_chars(text.data(), end, out);
    return ec == std::errc() && ptr == end;
}

// "x,y,z,pitch,yaw": five decimal numbers within the range of a float.
bool parseView(const std::string& text, std::array<float, 5>& out) {
    // Empty parts are kept, so "1,2,,4,5" passes the count of five and is refused at its third
    // part. `out` may be partly filled by then.
    const std::vector<std::string_view> parts = commaParts(text);
    if (parts.size() != out.size()) {
        return false;
    }
    for (std::size_t i = 0; i < out.size(); ++i) {
        const std::optional<float> v = floatNumber(parts[i]);
        if (!v) {
            return false;
        }
        out[i] = *v;
    }
    return true;
}

// "1280x720": both sides from 1 to 16384.
bool parseSize(const std::string& text, int& width, int& height) {
    // The split is at the first 'x', so "1280x720x2" leaves "720x2" for the height, which
    // parseNumber refuses. The range is checked only after both sides were read, so a refused size
    // may already have changed `width`.
    const auto x = text.find('x');
    return x != std::string::npos && parseNumber(text.substr(0, x), width) &&
           parseNumber(text.substr(x + 1), height) && width > 0 && height > 0 && width <= 16384 &&
           height <= 16384;
}

// Zero is accepted and a negative number is not. `out` becomes 0 for unreadable text but keeps a
// negative value, so only the result tells whether it can be used.
bool parseSeconds(const std::string& text, double& out) {
    const std::optional<double> value = decimalNumber(text);
    out = value.value_or(0.0);
    return value && *value >= 0.0;
}

// Tells why the run is too long, or nullopt. The product is taken in double, where a huge
// --seconds cannot overflow an integer, and with neither length given it is 0 and passes. The
// division needs fps above 0, which the parser has ensured. At 60 fps the limit is 2147483647 /
// (60 * 86400), told as 414 days.
std::optional<std::string> checkRunLength(const RunOptions& o) {
    const double frames = o.frames ? static_cast<double>(*o.frames) : o.seconds.value_or(0.0) * o.fps;
    if (frames <= static_cast<double>(kMaxRunFrames)) {
        return std::nullopt;
    }
    // %g keeps a huge value short: 1e300 prints as "1e+300", where std::to_string would write out
    // some three hundred digits.
    char seconds[32];
    std::snprintf(seconds, sizeof seconds, "%g", o.seconds.value_or(0.0));
    const std::string given =
        o.frames ? "--frames " + std::to_string(*o.frames) : "--seconds " + std::string(seconds);
    return given + " is longer than a run can be: at most " + std::to_string(kMaxRunFrames) + " frames (" +
           std::to_string(kMaxRunFrames / (static_cast<long long>(o.fps) * 86400)) + " days at " +
           std::to_string(o.fps) + " frames a second)";
}

}  // namespace

std::string usage() {
    return "usage: fireline [--headless | --window] [--scene N] [--seconds S | --frames N] [--fps 60]\n"
           "                [--seed N] [--data-dir DIR] [--assets DIR] [--log FILE] [--autokill S]\n"
           "                [--press PATH@SECONDS]... [--hold NAME@FROM-TO]... [--axis "
           "NAME=VALUE@FROM-TO]...\n"
           "                [--size WxH] [--screenshot FILE.png] [--ui-report FILE]\n"
           "                [--spectator X,Y,Z,PITCH,YAW] [--bot [--skill S]] [--record FILE | --replay "
           "FILE]\n"
           "                [--log-filter LEVEL[:CATEGORY,...]] [--timing] [--debug-draw]\n"
           "       fireline balance --help: bot runs over levels and skills, folded into a report\n"
           "       fireline events [--data-dir DIR]: the analytics events of the last session\n";
}

// The first wrong word ends the parse with its message, and the half-filled options are dropped
// with it. A repeated option overwrites its earlier value, except --press, --hold and --axis,
// which add to their lists. --help only sets a flag, so the words after it must still be right.
std::variant<RunOptions, std::string> parseCommandLine(const std::vector<std::string>& args) {
    RunOptions o;
    bool forcedHeadless = false;
    for (std::size_t i = 0; i < args.size(); ++i) {
        const std::string& a = args[i];
        const bool hasValue = i + 1 < args.size();
        // Copied before needValue moves `i` on to the value's word. The next word is the value
        // whatever it looks like: "--scene --bot" is a bad scene number, not a missing one.
        const std::string value = hasValue ? args[i + 1] : std::string();
        auto needValue = [&]() -> std::optional<std::string> {
            if (!hasValue) {
                return a + " needs a value";
            }
            ++i;
            return std::nullopt;
        };
        if (a == "--headless") {
            o.headless = true;
            // Headless is also the default, so o.headless alone cannot tell whether the user asked
            // for it. The --screenshot check below needs to know.
            forcedHeadless = true;
        } else if (a == "--window") {
            o.headless = false;
        } else if (a == "--bot") {
            o.bot = true;
        } else if (a == "--timing") {
            o.timing = true;
        } else if (a == "--debug-draw") {
            o.debugDraw = true;
        } else if (a == "--help" || a == "-h") {
            o.help = true;
        } else if (a == "--scene" || a == "--frames" || a == "--fps" || a == "--seed" || a == "--seconds" ||
                   a == "--data-dir" || a == "--log" || a == "--assets" || a == "--autokill" ||
                   a == "--press" || a == "--hold" || a == "--axis" || a == "--screenshot" || a == "--size" ||
                   a == "--spectator" || a == "--skill" || a == "--record" || a == "--replay" ||
                   a == "--ui-report" || a == "--log-filter") {
            if (auto missing = needValue()) {
                return *missing;
            }
            // The branches may store a value before it is known to be good. That does no harm,
            // since a false `ok` returns the message instead of the options.
            bool ok = true;
            if (a == "--scene") {
                ok = parseNumber(value, o.scene) && o.scene >= 0;
            } else if (a == "--frames") {
                long long n = 0;
                ok = parseNumber(value, n) && n >= 0;
                o.frames = n;
            } else if (a == "--fps") {
                ok = parseNumber(value, o.fps) && o.fps > 0 && o.fps <= 1000;
            } else if (a == "--seed") {
                ok = parseNumber(value, o.seed);
            } else if (a == "--seconds") {
                double s = 0.0;
                ok = parseSeconds(value, s);
                o.seconds = s;
            } else if (a == "--press") {
                const auto at = value.rfind('@');
                double s = 0.0;
                ok = at != std::string::npos && at > 0 && parseSeconds(value.substr(at + 1), s);
                o.presses.push_back({value.substr(0, ok ? at : 0), s});
            } else if (a == "--hold" || a == "--axis") {
                ScriptedControl control;
                // The control's reader gives its own reason, which goes into the message here
                // instead of through the plain `ok` text below.
                if (const auto fault = parseScriptedControl(value, a == "--axis", control)) {
                    return "bad value for " + a + ": " + value + " (" + *fault + ")";
                }
                o.controls.push_back(control);
            } else if (a == "--autokill") {
                double s = 0.0;
                // Unlike the other times, zero is refused here: this is the interval between two
                // kills.
                ok = parseSeconds(value, s) && s > 0.0;
                o.autokill = s;
            } else if (a == "--screenshot") {
                ok = !value.empty();
                o.screenshot = value;
            } else if (a == "--size") {
                ok = parseSize(value, o.windowWidth, o.windowHeight);
            } else if (a == "--spectator") {
                std::array<float, 5> view{};
                ok = parseView(value, view);
                o.spectator = view;
            } else if (a == "--skill") {
                double skill = 0.0;
                // parseSeconds serves here for its lower bound of 0; the upper bound of 1 is
                // added.
                ok = parseSeconds(value, skill) && skill <= 1.0;
                o.skill = static_cast<float>(skill);
            } else if (a == "--record") {
                ok = !value.empty();
                o.record = value;
            } else if (a == "--replay") {
                ok = !value.empty();
                o.replayFile = value;
            } else if (a == "--ui-report") {
                ok = !value.empty();
                o.uiReport = value;
            } else if (a == "--data-dir") {
                ok = !value.empty();
                o.dataDir = value;
            } else if (a == "--log") {
                ok = !value.empty();
                o.logFile = value;
            } else if (a == "--log-filter") {
                o.logFilter = LogFilter::parse(value);
                ok = o.logFilter.has_value();
            } else {
                // Only --assets is left at this point. An option added to the list of those with a
                // value needs a branch of its own above, or its value would become the assets
                // folder.
                ok = !value.empty();
                o.assetsDir = value;
            }
            if (!ok) {
                return "bad value for " + a + ": " + (value.empty() ? std::string("(empty)") : value);
            }
        } else {
            return "unknown option " + a;
        }
    }
    // The combinations are checked after the loop, so the order of the words does not matter.
    if (o.seconds && o.frames) {
        return "give --seconds or --frames, not both";
    }
    // This has to wait for the whole line, since an --fps after --seconds still changes the frame
    // count.
    if (const auto tooLong = checkRunLength(o)) {
        return *tooLong;
    }
    if (o.screenshot && forcedHeadless) {
        return "--screenshot draws the game in a window; it cannot be used with --headless";
    }
    // --scene, --seed and --fps are let through beside --replay, but replayOptions takes the
    // recording's values for them.
    if (o.replayFile && (o.record || o.bot || !o.controls.empty() || !o.presses.empty() || o.frames ||
                         o.seconds || o.autokill)) {
        return "--replay plays the recorded run as it was; it takes no --record, --bot, --hold, --axis, "
               "--press, --autokill, --frames or --seconds";
    }
    // A screenshot implies a window. Set before the next check, it lets --screenshot go with
    // --ui-report without a --window.
    if (o.screenshot) {
        o.headless = false;
    }
    if (o.uiReport && o.headless) {
        return "--ui-report tells what a window shows and where; it needs --window";
    }
    // A replay is exempt because its frame count comes from the recording. An unset optional does
    // not equal 0, so the two comparisons only catch a length given as zero.
    if (o.screenshot && !o.replayFile && ((!o.seconds && !o.frames) || o.frames == 0 || o.seconds == 0.0)) {
        return "--screenshot needs --frames or --seconds of at least one frame to know which frame to keep";
    }
    return o;
}

// Each option is followed by exactly one value, the pairing replayOptions relies on when it steps
// through the words by two.
std::vector<std::string> recordedOptionWords(const RunOptions& options) {
    std::vector<std::string> words{"--scene", std::to_string(options.scene),
                                   "--seed",  std::to_string(options.seed),
                                   "--fps",   std::to_string(options.fps)};
    if (options.autokill) {
        char text[32];
        // Seventeen significant digits bring back the very same double: 0.1 is written as
        // "0.10000000000000001". Fewer could shift a kill or a press to another frame on playback.
        std::snprintf(text, sizeof text, "%.17g", *options.autokill);
        words.insert(words.end(), {"--autokill", text});
    }
    for (const ScriptedPress& press : options.presses) {
        char at[32];
        std::snprintf(at, sizeof at, "%.17g", press.seconds);
        words.insert(words.end(), {"--press", press.path + "@" + at});
    }
    return words;
}

// `replay` must not be null. The result is the merged options or the message for the user.
std::variant<RunOptions, std::string> replayOptions(const RunOptions& given,
                                                    std::shared_ptr<const Replay> replay) {
    // A replay file comes from anywhere: it may carry only what a recording holds, never an option that
    // writes a file, reads one or changes how the run is shown.
    const std::vector<std::string>& words = replay->options;
    // Option names stand at the even places, and a name without a value is refused: in "--scene 1
    // --seed" the walk stops at the third word. Stepping by two agrees with the parser only while
    // every option in kRecordedOptions takes a value.
    for (std::size_t i = 0; i < words.size(); i += 2) {
        if (std::find(kRecordedOptions.begin(), kRecordedOptions.end(), words[i]) == kRecordedOptions.end() ||
            i + 1 == words.size()) {
            return "the replay's options are refused: " + escapeForLog(words[i], 60) +
                   " is not an option a recording holds";
        }
    }
    auto parsed = parseCommandLine(words);
    if (const auto* error = std::get_if<std::string>(&parsed)) {
        return "the replay's options are not this build's: " + *error;
    }
    RunOptions o = std::get<RunOptions>(parsed);
    // From here on the player's choices replace what the parse left at its defaults. A new option
    // about display or output has to be copied here too, or it is lost in a replay.
    o.headless = given.headless;
    o.dataDir = given.dataDir;
    o.logFile = given.logFile;
    o.logFilter = given.logFilter;
    o.timing = given.timing;
    o.debugDraw = given.debugDraw;
    o.assetsDir = given.assetsDir;
    o.screenshot = given.screenshot;
    o.windowWidth = given.windowWidth;
    o.windowHeight = given.windowHeight;
    o.spectator = given.spectator;
    o.uiReport = given.uiReport;
    // The frame count is read before `replay` is moved from below.
    o.frames = static_cast<long long>(replay->frameCount());
    o.replayFile = given.replayFile;
    o.replay = std::move(replay);
    return o;
}

}  // namespace fl
