/*
 * Turns a JSON text into an InputMapping, or into a list of faults. `load` reads the file and
 * hands its text to `parse`, which builds the JSON tree and lets a Parser walk it; when either
 * step fails, `load` logs the faults and returns the built-in mapping, which goes through the same
 * `parse`. The Parser collects faults in the caller's list and fills a mapping as it goes, and
 * that mapping gets out only if the list is still empty at the end. On-screen controls must be
 * read before buttons and axes, because sources are checked against them by name.
 */
#include "platform/input/InputMapping.h"

#include <SDL.h>

#include <cmath>
#include <nlohmann/json.hpp>
#include <system_error>

#include "platform/input/DefaultInputMapping.h"
#include "platform/input/GamepadState.h"
#include "platform/input/KeyNames.h"
#include "platform/input/MouseState.h"
#include "platform/scene/SceneError.h"
#include "platform/scene/SceneJson.h"
#include "platform/services/Log.h"
#include "platform/services/RegularFile.h"

namespace fl {

namespace {

using nlohmann::json;

// Caps the log lines for one bad file: with 25 faults, `load` writes 20 of them and then one line
// saying 5 more.
constexpr std::size_t kMaxReportedErrors = 20;

// The type test comes first because `get<double>` throws on a value that can't be converted, such
// as a text. Integers count as numbers too.
bool finite(const json& value) {
    return value.is_number() && std::isfinite(value.get<double>());
}

std::string inQuotes(std::string_view text) {
    std::string out;
    out.reserve(text.size() + 2);
    out.append(1, '"').append(text).append(1, '"');
    return out;
}

// The position found becomes the `code` of a source, so the order of each name table is part of
// its meaning. The match is exact, including upper and lower case.
template <std::size_t N>
std::optional<int> indexOf(std::string_view name, const char* const (&names)[N]) {
    for (std::size_t i = 0; i < N; ++i) {
        if (name == names[i]) {
            return static_cast<int>(i);
        }
    }
    return std::nullopt;
}

// The index is used directly to pick an entry of the mouse state's button array, so a name must
// stay at the place of its button.
constexpr const char* kMouseButtons[] = {"left", "middle", "right", "x1", "x2"};
// Must follow the order of MouseAxis: the snapshot casts the index straight to that enum. "wheel"
// gives 2, for example.
constexpr const char* kMouseAxes[] = {"x", "y", "wheel", "wheelx"};
// Must follow the order of GamepadAxis, for the same cast from index to enum.
constexpr const char* kPadAxes[] = {"leftx", "lefty", "rightx", "righty", "lefttrigger", "righttrigger"};

}  // namespace

// Reads one document, noting every fault with where it is.
class InputMapping::Parser {
  public:
    // The list must be empty on entry, since `run` takes any text in it as a fault of this
    // document; `parse` clears it first.
    explicit Parser(std::vector<std::string>& errors) : errors_(errors) {}

    // Goes on after most faults so that one pass can report many of them. The mapping is moved out
    // at the end, so a Parser serves for one run.
    std::optional<InputMapping> run(const json& doc) {
        if (!doc.is_object()) {
            return fail("the document is not a JSON object");
        }
        // Settles the plain values and refuses unknown keys, but leaves the three sections for
        // later. The JSON library hands out keys in sorted order, so "axes" and "buttons" would
        // come up here before "touchControls", and their touch sources would find no controls.
        for (const auto& [key, value] : doc.items()) {
            if (key == "stickDeadZone") {
                if (finite(value) && value.get<double>() >= 0.0 && value.get<double>() < 1.0) {
                    mapping_.stickDeadZone_ = value.get<float>();
                } else {
                    error("stickDeadZone: a number from 0 up to (not including) 1 is needed");
                }
            } else if (key == "mouseActsAsTouch") {
                if (value.is_boolean()) {
                    mapping_.mouseActsAsTouch_ = value.get<bool>();
                } else {
                    error("mouseActsAsTouch: true or false is needed");
                }
            } else if (key != "buttons" && key != "axes" && key != "touchControls") {
                error("unknown entry " + inQuotes(key));
            }
        }
        // Controls first: button and axis sources name them.
        if (doc.contains("touchControls")) {
            readControls(doc["touchControls"]);
        }
        if (doc.contains("buttons")) {
            readButtons(doc["buttons"]);
        }
        if (doc.contains("axes")) {
            readAxes(doc["axes"]);
        }
        // Even one fault drops the whole mapping, including the parts that read well. This lets
        // the readers below leave half-filled entries behind once they have noted an error.
        if (!errors_.empty()) {
            return std::nullopt;
        }
        return std::move(mapping_);
    }

  private:
    // Notes the fault and returns `nullopt`, which converts to an empty optional of whatever type
    // the calling reader returns.
    std::nullopt_t fail(std::string text) {
        error(std::move(text));
        return std::nullopt;
    }
    void error(std::string text) { errors_.push_back(std::move(text)); }

    void readControls(const json& list) {
        if (!list.is_array()) {
            error("touchControls: a list is needed");
            return;
        }
        for (std::size_t i = 0; i < list.size(); ++i) {
            readControl(list[i], "touchControls[" + std::to_string(i) + "]");
        }
    }

    // Reads one control and adds it only if it brought no fault of its own. The loop checks the
    // name, label and kind and rejects unknown keys; the position is read afterwards, because its
    // form depends on whether "screen" is present.
    void readControl(const json& entry, const std::string& where) {
        if (!entry.is_object()) {
            error(where + ": an object is needed");
            return;
        }
        TouchControlLayout layout;
        const std::size_t before = errors_.size();
        for (const auto& [key, value] : entry.items()) {
            if (key == "name" || key == "label") {
                // Only the name must have characters in it; an empty label passes.
                if (!value.is_string() || (key == "name" && value.get<std::string>().empty())) {
                    error(where + "." + key + ": a non-empty text is needed");
                } else {
                    (key == "name" ? layout.name : layout.label) = value.get<std::string>();
                }
            } else if (key == "kind") {
                // A value that is not a text becomes an empty one, which matches no kind and so
                // ends in the same error as a misspelt kind.
                const std::string kind = value.is_string() ? value.get<std::string>() : "";
                if (kind == "button" || kind == "stick" || kind == "area") {
                    layout.kind = kind == "button"  ? TouchControlKind::Button
                                  : kind == "stick" ? TouchControlKind::Stick
                                                    : TouchControlKind::Area;
                } else {
                    error(where + ".kind: \"button\", \"stick\" or \"area\" is needed");
                }
            } else if (key != "anchor" && key != "center" && key != "size" && key != "screen") {
                error(where + ": unknown entry " + inQuotes(key));
            }
        }
        if (!entry.contains("name")) {
            error(where + ": a name is needed");
        }
        if (entry.contains("screen")) {
            readScreenRect(entry, layout, where);
        } else {
            readAnchored(entry, layout, where);
        }
        // Compares with the count at the start instead of asking whether the list is empty. A good
        // control is thus kept after a bad earlier one, and sources that name it don't cause
        // follow-on errors.
        if (errors_.size() != before) {
            return;
        }
        // Names must be unique because sources refer to controls by name, and `control` returns
        // the first match.
        for (const TouchControlLayout& other : mapping_.touchControls_) {
            if (other.name == layout.name) {
                error(where + ": a second control named " + inQuotes(layout.name));
                return;
            }
        }
        mapping_.touchControls_.push_back(std::move(layout));
    }

    // Reads [a, b] or [a, b, c, d] of finite numbers into `out`.
    bool numbers(const json& entry, const char* key, std::size_t count, float* out,
                 const std::string& where) {
        // Looks before indexing: `[]` on a const JSON object needs the key to be there. A missing
        // key, a value that is no list, a wrong length and a non-finite entry all end in the one
        // error below. `out` may be partly written when the result is false.
        const json* value = entry.contains(key) ? &entry[key] : nullptr;
        bool good = value != nullptr && value->is_array() && value->size() == count;
        for (std::size_t i = 0; good && i < count; ++i) {
            good = finite((*value)[i]);
            if (good) {
                out[i] = (*value)[i].get<float>();
            }
        }
        if (!good) {
            error(where + "." + key + ": a list of " + std::to_string(count) + " numbers is needed");
        }
        return good;
    }

    // Reads the form given by a plain rectangle of x, y, width and height. [0.5, 0, 0.5, 1] gives
    // x 0.5, y 0, width 0.5 and height 1. The anchored keys are refused beside it, so a control
    // has one source for its place.
    void readScreenRect(const json& entry, TouchControlLayout& layout, const std::string& where) {
        for (const char* key : {"anchor", "center", "size"}) {
            if (entry.contains(key)) {
                error(where + ": \"screen\" and " + inQuotes(key) + " exclude each other");
            }
        }
        float r[4] = {};
        if (numbers(entry, "screen", 4, r, where)) {
            // The layout is still filled in after this error; `readControl` sees the raised error
            // count and drops it.
            if (!(r[2] > 0.0f && r[3] > 0.0f)) {
                error(where + ".screen: the width and height must be above 0");
            }
            layout.anchored = false;
            layout.screen = {r[0], r[1], r[2], r[3]};
        }
    }

    void readAnchored(const json& entry, TouchControlLayout& layout, const std::string& where) {
        float anchor[2] = {};
        float center[2] = {};
        float size[2] = {};
        // All three are read so that each fault is reported.
        const bool anchorGood = numbers(entry, "anchor", 2, anchor, where);
        const bool centerGood = numbers(entry, "center", 2, center, where);
        const bool sizeGood = numbers(entry, "size", 2, size, where);
        // The lists must all be good before the size is tested, or a missing size would also be
        // reported as one not above 0.
        if (!anchorGood || !centerGood || !sizeGood) {
            return;
        }
        if (!(size[0] > 0.0f && size[1] > 0.0f)) {
            error(where + ".size: the width and height must be above 0");
        }
        layout.anchorX = anchor[0];
        layout.anchorY = anchor[1];
        layout.centerX = center[0];
        layout.centerY = center[1];
        layout.width = size[0];
        layout.height = size[1];
    }

    // Finds only controls already accepted. The pointer goes into the mapping's vector and would
    // dangle if another control were added, so it is for use at once.
    const TouchControlLayout* control(std::string_view name) const {
        for (const TouchControlLayout& layout : mapping_.touchControls_) {
            if (layout.name == name) {
                return &layout;
            }
        }
        return nullptr;
    }

    // Splits the text at its first colon, so "touch:A:B" means the control "A:B". Without a colon
    // the whole text is the device and the name is empty: "Space" alone falls through to the last
    // error. Each branch checks that its name exists, so a typing mistake shows up at load and not
    // as a dead control in play.
    std::optional<ButtonSource> buttonSource(const json& value, const std::string& where) {
        if (!value.is_string()) {
            return fail(where + ": a text such as \"key:Space\" is needed");
        }
        const std::string text = value.get<std::string>();
        const std::size_t colon = text.find(':');
        const std::string device = text.substr(0, colon);
        const std::string name = colon == std::string::npos ? "" : text.substr(colon + 1);
        ButtonSource source;
        if (device == "key") {
            source.kind = ButtonSourceKind::Key;
            source.code = KeyNames::scancode(name);
            if (name.empty() || source.code == SDL_SCANCODE_UNKNOWN) {
                return fail(where + ": no key named " + inQuotes(name));
            }
        } else if (device == "mouse") {
            source.kind = ButtonSourceKind::Mouse;
            const auto button = indexOf(name, kMouseButtons);
            if (!button) {
                return fail(where + ": no mouse button " + inQuotes(name));
            }
            source.code = *button;
        } else if (device == "pad") {
            source.kind = ButtonSourceKind::Gamepad;
            source.code = KeyNames::gamepadButton(name);
            // The upper bound matters as well as the lower: the code later picks an entry from an
            // array of `kGamepadButtonCount` buttons.
            if (name.empty() || source.code < 0 || source.code >= static_cast<int>(kGamepadButtonCount)) {
                return fail(where + ": no gamepad button " + inQuotes(name));
            }
        } else if (device == "touch") {
            source.kind = ButtonSourceKind::Touch;
            source.control = name;
            if (control(name) == nullptr) {
                return fail(where + ": no on-screen control " + inQuotes(name));
            }
        } else {
            return fail(where + ": " + inQuotes(text) + " is not key:, mouse:, pad: or touch:");
        }
        return source;
    }

    // Same split at the first colon as for buttons, but a touch source also carries a component
    // after its last dot.
    std::optional<AxisSource> axisSource(const std::string& text, const std::string& where) {
        const std::size_t colon = text.find(':');
        const std::string device = text.substr(0, colon);
        const std::string name = colon == std::string::npos ? "" : text.substr(colon + 1);
        AxisSource source;
        if (device == "pad") {
            source.kind = AxisSourceKind::Gamepad;
            const auto axis = indexOf(name, kPadAxes);
            if (!axis) {
                return fail(where + ": no gamepad axis " + inQuotes(name));
            }
            source.code = *axis;
        } else if (device == "mouse") {
            source.kind = AxisSourceKind::Mouse;
            const auto axis = indexOf(name, kMouseAxes);
            if (!axis) {
                return fail(where + ": no mouse axis " + inQuotes(name));
            }
            source.code = *axis;
        } else if (device == "touch") {
            source.kind = AxisSourceKind::Touch;
            // The last dot counts, so control names may hold dots themselves: "touch:Look.left.x"
            // gives the control "Look.left" and the part "x". With no dot, the part stays empty
            // and is refused below.
            const std::size_t dot = name.rfind('.');
            const std::string part = dot == std::string::npos ? "" : name.substr(dot + 1);
            source.control = name.substr(0, dot);
            const TouchControlLayout* layout = control(source.control);
            if (part != "x" && part != "y") {
                return fail(where + ": " + inQuotes(text) + " needs .x or .y");
            }
            // A button control has no direction to read, so it is turned down with the same
            // message as an unknown name.
            if (layout == nullptr || layout->kind == TouchControlKind::Button) {
                return fail(where + ": no on-screen stick or area " + inQuotes(source.control));
            }
            source.component = part == "y" ? 1 : 0;
        } else {
            return fail(where + ": " + inQuotes(text) + " is not pad:, mouse: or touch:");
        }
        return source;
    }

    // Accepts a list or a single source, which is wrapped into a list of one; its faults are then
    // reported at index [0]. The good sources are added to `out` even when the result is false, so
    // callers must drop the list in that case.
    bool buttonList(const json& value, std::vector<ButtonSource>& out, const std::string& where) {
        const json list = value.is_array() ? value : json::array({value});
        bool good = true;
        for (std::size_t i = 0; i < list.size(); ++i) {
            auto source = buttonSource(list[i], where + "[" + std::to_string(i) + "]");
            good = good && source.has_value();
            if (source) {
                out.push_back(std::move(*source));
            }
        }
        return good;
    }

    // Takes either a text, which is a source with default scale and raw flag, or an object. The
    // object names one axis source or makes an axis out of buttons, and may then set scale and raw
    // for both forms.
    std::optional<AxisSource> axisEntry(const json& value, const std::string& where) {
        if (value.is_string()) {
            return axisSource(value.get<std::string>(), where);
        }
        if (!value.is_object()) {
            return fail(where + ": a text or an object is needed");
        }
        for (const auto& [key, unused] : value.items()) {
            if (key != "source" && key != "negative" && key != "positive" && key != "scale" && key != "raw") {
                return fail(where + ": unknown entry " + inQuotes(key));
            }
        }
        std::optional<AxisSource> source;
        const bool pair = value.contains("negative") || value.contains("positive");
        // Equal means both forms are given or neither is, and both cases are faults. One side of a
        // pair is enough: {"positive": "key:Space"} gives an axis that reads 0 or 1.
        if (value.contains("source") == pair) {
            return fail(where + ": either \"source\" or \"negative\"/\"positive\" is needed");
        }
        if (pair) {
            source.emplace();
            source->kind = AxisSourceKind::Buttons;
            bool good = true;
            if (value.contains("negative")) {
                // The call stands before `&& good` so that the list is read whatever came before;
                // the other way round, a bad negative side would hide the faults of the positive
                // one.
                good = buttonList(value["negative"], source->negative, where + ".negative") && good;
            }
            if (value.contains("positive")) {
                good = buttonList(value["positive"], source->positive, where + ".positive") && good;
            }
            if (!good) {
                return std::nullopt;
            }
        } else if (!value["source"].is_string()) {
            return fail(where + ".source: a text is needed");
        } else {
            source = axisSource(value["source"].get<std::string>(), where);
            if (!source) {
                return std::nullopt;
            }
        }
        if (value.contains("scale")) {
            if (!finite(value["scale"])) {
                return fail(where + ".scale: a number is needed");
            }
            // The scale may be negative, which turns the axis round.
            source->scale = value["scale"].get<float>();
        }
        if (value.contains("raw")) {
            if (!value["raw"].is_boolean()) {
                return fail(where + ".raw: true or false is needed");
            }
            source->raw = value["raw"].get<bool>();
        }
        return source;
    }

    void readButtons(const json& table) {
        if (!table.is_object()) {
            error("buttons: an object of names is needed");
            return;
        }
        for (const auto& [name, sources] : table.items()) {
            const std::string where = "buttons." + inQuotes(name);
            NamedButton button{name, {}};
            // The value must be a list, even for one source. An empty list passes and gives a
            // button that no device presses.
            if (name.empty() || !sources.is_array()) {
                error(where + ": a named list is needed");
            } else if (buttonList(sources, button.sources, where)) {
                mapping_.buttons_.push_back(std::move(button));
            }
        }
    }

    void readAxes(const json& table) {
        if (!table.is_object()) {
            error("axes: an object of names is needed");
            return;
        }
        for (const auto& [name, sources] : table.items()) {
            const std::string where = "axes." + inQuotes(name);
            if (name.empty() || !sources.is_array()) {
                error(where + ": a named list is needed");
                continue;
            }
            NamedAxis axis{name, {}};
            for (std::size_t i = 0; i < sources.size(); ++i) {
                if (auto source = axisEntry(sources[i], where + "[" + std::to_string(i) + "]")) {
                    axis.sources.push_back(std::move(*source));
                }
            }
            // The axis is added even if some of its sources failed; the errors already noted make
            // `run` drop the whole mapping.
            mapping_.axes_.push_back(std::move(axis));
        }
    }

    std::vector<std::string>& errors_;
    // Filled step by step, and read by `control` while still unfinished.
    InputMapping mapping_;
};

// Errors of the built-in text are not passed on; the caller gets a mapping in every case.
InputMapping InputMapping::defaults() {
    std::vector<std::string> errors;
    std::optional<InputMapping> mapping = parse(defaultInputMappingText(), errors);
    // The built-in text is tested to parse; an empty mapping is the safe answer should it not.
    return mapping ? std::move(*mapping) : InputMapping{};
}

// A text that is no valid JSON gives a single error, since there is no tree to walk; otherwise the
// Parser adds one error for each fault it meets.
std::optional<InputMapping> InputMapping::parse(std::string_view text, std::vector<std::string>& errors) {
    errors.clear();
    json doc;
    try {
        // The scene files' reader: a key given twice (where the last would win unseen) or a NUL is refused.
        doc = parseSceneJson(text);
    } catch (const SceneError& e) {
        errors.push_back(e.path().empty() ? "not JSON: " + e.message() : e.path() + ": " + e.message());
        return std::nullopt;
    }
    return Parser(errors).run(doc);
}

// Returns a usable mapping whatever the state of the file. A missing file is only worth an info
// line, while a file that can't be read or parsed is logged as an error.
InputMapping InputMapping::load(const std::filesystem::path& file, Log& log) {
    std::error_code ec;
    // The form with an error code doesn't throw; if the check itself fails, it returns false and
    // the file is treated as missing.
    if (!std::filesystem::exists(file, ec)) {
        log.info("input: no mapping file " + file.string() + "; the built-in controls are used");
        return defaults();
    }
    std::vector<std::string> errors;
    std::optional<InputMapping> mapping;
    std::string text;
    // A result here is the error text of a failed read, which joins the same list as parse errors,
    // so both are logged in one way.
    if (const auto error = readRegularFile(file, kMaxFileBytes, text)) {
        errors.push_back(*error);
    } else {
        mapping = parse(text, errors);
    }
    if (mapping) {
        return std::move(*mapping);
    }
    const std::string head =
        "input: mapping file " + file.string() + " rejected, the built-in controls are used: ";
    for (std::size_t i = 0; i < errors.size() && i < kMaxReportedErrors; ++i) {
        log.error(head + errors[i]);
    }
    if (errors.size() > kMaxReportedErrors) {
        log.error(head + std::to_string(errors.size() - kMaxReportedErrors) + " more faults");
    }
    return defaults();
}

}  // namespace fl
