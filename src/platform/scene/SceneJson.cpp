/*
 * Turns scene text into a Json document under fixed limits, in two passes at most. parseSceneJson
 * first tries QuickReader, which is fast but says only yes or no; on a no, CheckedReader goes
 * through the same text from the start and produces an error with its place. Both have to accept
 * the same documents and give numbers the same kinds, so a rule changed in one has to change in
 * the other. The file reader and the name check at the end stand apart from the parsing.
 */
#include "platform/scene/SceneJson.h"

#include <simdjson.h>

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <limits>
#include <optional>
#include <unordered_set>
#include <vector>

#include "platform/scene/SceneError.h"
#include "platform/services/Log.h"
#include "platform/services/RegularFile.h"

namespace fl {

namespace {

using Limits = SceneJsonLimits;

// `position` is just past the character meant: its column counts from 1.
std::string lineAndColumnOf(std::string_view text, std::size_t position) {
    const std::string_view before = text.substr(0, std::min(position, text.size()));
    const std::size_t lastBreak = before.rfind('\n');
    const auto line = std::count(before.begin(), before.end(), '\n') + 1;
    const std::size_t column =
        lastBreak == std::string_view::npos ? before.size() : before.size() - lastBreak - 1;
    return "line " + std::to_string(line) + ", column " + std::to_string(column);
}

// Builds the document through the library's own DOM builder, checking each event first. Only the open
// objects and lists are tracked; a path is spelled out only for an error.
class CheckedReader {
  public:
    CheckedReader(Json& root, std::string_view text) : text_(text), dom_(root, true) {}

    bool null() { return value() && dom_.null(); }
    bool boolean(bool v) { return value() && dom_.boolean(v); }
    // Integers need no range check: even the largest 64-bit value, about 1.8e19, is far below the
    // float limit of about 3.4e38.
    bool number_integer(Json::number_integer_t v) { return value() && dom_.number_integer(v); }
    bool number_unsigned(Json::number_unsigned_t v) { return value() && dom_.number_unsigned(v); }
    bool number_float(Json::number_float_t v, const Json::string_t& text) {
        // Counted before the check, so that an error path already points at this element. The
        // comparison is negated so that a NaN would be refused as well; 1e38 passes and 1e39 does
        // not.
        value();
        if (!(std::fabs(v) <= static_cast<double>(std::numeric_limits<float>::max()))) {
            return fail("the number " + escapeForLog(text, 40) + " is beyond the range of a float");
        }
        return dom_.number_float(v, text);
    }
    bool string(Json::string_t& v) {
        value();
        if (v.size() > Limits::kMaxStringBytes) {
            return fail("a text of " + std::to_string(v.size()) + " bytes is longer than " +
                        std::to_string(Limits::kMaxStringBytes));
        }
        return dom_.string(v);
    }
    bool binary(Json::binary_t& v) { return value() && dom_.binary(v); }
    bool start_object(std::size_t size) { return open(true) && dom_.start_object(size); }
    bool start_array(std::size_t size) { return open(false) && dom_.start_array(size); }
    bool end_object() {
        frames_.pop_back();
        return dom_.end_object();
    }
    bool end_array() {
        frames_.pop_back();
        return dom_.end_array();
    }
    bool key(Json::string_t& k) {
        Frame& frame = frames_.back();
        // Stored before the checks, so the path in either error below ends with the key at fault.
        frame.key = k;
        if (k.size() > Limits::kMaxKeyBytes) {
            frame.key = k.substr(0, 40) + "...";
            return fail("a key of " + std::to_string(k.size()) + " bytes is longer than " +
                        std::to_string(Limits::kMaxKeyBytes));
        }
        if (!frame.keys.insert(k).second) {
            return fail("the key \"" + escapeForLog(k) + "\" is given twice");
        }
        return dom_.key(k);
    }
    bool parse_error(std::size_t position, const std::string&, const Json::exception& e) {
        // The path stays empty because a syntax error is placed by line and column instead.
        error_ = SceneError("", "not valid JSON at " + lineAndColumn(position) + ": " + reason(e));
        return false;
    }

    std::optional<SceneError>& error() { return error_; }

  private:
    struct Frame {
        bool object = false;
        std::size_t count = 0;  // values seen in a list
        std::string key;        // the current key of an object
        std::unordered_set<std::string> keys;
    };

    // Counts a value towards the list directly around it; members of an object are told apart by
    // key, and the root has no frame. It returns true in every case, so it can stand in front of
    // the builder call.
    bool value() {
        if (!frames_.empty() && !frames_.back().object) {
            ++frames_.back().count;
        }
        return true;
    }

    bool open(bool object) {
        // The new object or list is itself an element of its parent, so it is counted before its
        // own frame goes on the stack. With a limit of 256, the 256th level still opens and the
        // 257th fails.
        value();
        if (frames_.size() >= Limits::kMaxDepth) {
            return fail("nested deeper than " + std::to_string(Limits::kMaxDepth) + " levels");
        }
        frames_.push_back({object, 0, {}, {}});
        return true;
    }

    // Walks from the outermost frame inwards. Inside the first element of a list under "objects",
    // at the key "name", the frames give "objects", then "[0]" from a count of 1, then ".name", so
    // "objects[0].name". A frame without a key or an element yet adds nothing.
    std::string path() const {
        std::string out;
        for (const Frame& f : frames_) {
            if (f.object && !f.key.empty()) {
                out += (out.empty() ? "" : ".") + escapeForLog(f.key, 40);
            } else if (!f.object && f.count > 0) {
                out += "[" + std::to_string(f.count - 1) + "]";
            }
        }
        return out;
    }

    std::string lineAndColumn(std::size_t position) const { return lineAndColumnOf(text_, position); }

    // The library's text without its exception id and its own position.
    static std::string reason(const Json::exception& e) {
        std::string_view text = e.what();
        if (const std::size_t id = text.find("] "); id != std::string_view::npos) {
            text.remove_prefix(id + 2);
        }
        if (text.starts_with("parse error")) {
            if (const std::size_t colon = text.find(": "); colon != std::string_view::npos) {
                text.remove_prefix(colon + 2);
            }
        }
        return std::string(text.substr(0, 300));
    }

    bool fail(std::string message) {
        // The false goes back through the event method to the parser, which stops there, so the
        // first broken rule is the one reported.
        error_ = SceneError(path(), std::move(message));
        return false;
    }

    std::string_view text_;
    nlohmann::detail::json_sax_dom_parser<Json> dom_;
    std::vector<Frame> frames_;
    std::optional<SceneError> error_;
};

// The document as the checking reader would build it, from simdjson's parse, when nothing in it breaks a
// rule; empty otherwise, leaving the checking reader to find the first fault and name its place. Numbers keep
// the kinds the checking reader gives them: unsigned when not negative, signed below zero.
class QuickReader {
  public:
    std::optional<Json> read(std::string_view text) {
        simdjson::dom::element root;
        if (holdsNegativeIntegerZero(text)) {
            return std::nullopt;
        }
        if (parser_.parse(text.data(), text.size()).get(root) != simdjson::SUCCESS) {
            return std::nullopt;
        }
        Json out;
        // The elements refer to memory held by parser_, so convert copies all it needs into out
        // while the parser is alive.
        if (!convert(root, out, 0)) {
            return std::nullopt;
        }
        return out;
    }

  private:
    // "-0" reads as 0 here, not as the signed integer the checking reader makes of it. (Seen inside a text
    // too, where it only costs the slower reading.)
    static bool holdsNegativeIntegerZero(std::string_view text) {
        for (std::size_t at = text.find("-0"); at != std::string_view::npos; at = text.find("-0", at + 2)) {
            // "-0," and a "-0" at the very end count as the integer; "-0.5" and "-0e1" are floats.
            // A digit after it, as in "-01", is no valid number and is left for the parser to
            // refuse.
            const char next = at + 2 < text.size() ? text[at + 2] : ' ';
            if (next != '.' && next != 'e' && next != 'E' && (next < '0' || next > '9')) {
                return true;
            }
        }
        return false;
    }

    // Returns false as soon as a limit is broken. What is already in `to` does not matter then,
    // since read() throws the whole document away. depth is the number of objects and lists around
    // this value, so the root has 0 and the deepest container allowed has 255.
    static bool convert(simdjson::dom::element from, Json& to, std::size_t depth) {
        using Type = simdjson::dom::element_type;
        switch (from.type()) {
            case Type::OBJECT:
                return depth < Limits::kMaxDepth &&
                       convertObject(from.get_object().value_unsafe(), to, depth);
            case Type::ARRAY:
                return depth < Limits::kMaxDepth && convertArray(from.get_array().value_unsafe(), to, depth);
            case Type::STRING: {
                const std::string_view value = from.get_string().value_unsafe();
                to = std::string(value);
                return value.size() <= Limits::kMaxStringBytes;
            }
            case Type::INT64: {
                const std::int64_t value = from.get_int64().value_unsafe();
                // simdjson reports a positive number as INT64 when it fits, so 5 is turned into an
                // unsigned value here and -5 stays signed.
                to = value < 0 ? Json(value) : Json(static_cast<std::uint64_t>(value));
                return true;
            }
            case Type::UINT64:
                to = from.get_uint64().value_unsafe();
                return true;
            case Type::DOUBLE: {
                const double value = from.get_double().value_unsafe();
                to = value;
                return std::fabs(value) <= static_cast<double>(std::numeric_limits<float>::max());
            }
            case Type::BOOL:
                to = from.get_bool().value_unsafe();
                return true;
            case Type::NULL_VALUE:
                to = nullptr;
                return true;
        }
        return false;
    }

    static bool convertObject(simdjson::dom::object from, Json& to, std::size_t depth) {
        to = Json::object();
        auto& members = to.get_ref<Json::object_t&>();
        for (const simdjson::dom::key_value_pair member : from) {
            if (member.key.size() > Limits::kMaxKeyBytes) {
                return false;
            }
            // A key already present is not added again, which marks the document as one for the
            // checking reader to refuse by name.
            const auto [it, added] = members.try_emplace(std::string(member.key));
            if (!added || !convert(member.value, it->second, depth + 1)) {
                return false;
            }
        }
        return true;
    }

    static bool convertArray(simdjson::dom::array from, Json& to, std::size_t depth) {
        to = Json::array();
        auto& elements = to.get_ref<Json::array_t&>();
        elements.reserve(from.size());
        for (const simdjson::dom::element element : from) {
            // The reference from emplace_back stays valid during the recursion, because nothing
            // further down adds to this list.
            if (!convert(element, elements.emplace_back(), depth + 1)) {
                return false;
            }
        }
        return true;
    }

    simdjson::dom::parser parser_;
};

}  // namespace

Json parseSceneJson(std::string_view text) {
    if (text.size() > Limits::kMaxFileBytes) {
        throw SceneError("", "the file has " + std::to_string(text.size()) + " bytes, more than " +
                                 std::to_string(Limits::kMaxFileBytes));
    }
    // The parser takes a NUL for the end of the text and would quietly drop whatever follows it.
    if (const std::size_t nul = text.find('\0'); nul != std::string_view::npos) {
        // One past the NUL, as lineAndColumnOf expects a position just behind the character it
        // names.
        throw SceneError("", "a NUL byte at " + lineAndColumnOf(text, nul + 1) + ": the file is damaged");
    }
    if (std::optional<Json> quick = QuickReader().read(text)) {
        return std::move(*quick);
    }
    // Reached for every document the quick pass declined, including a valid one that merely
    // contains "-0". In that case this pass succeeds and its result is returned.
    Json root;
    CheckedReader reader(root, text);
    if (!Json::sax_parse(text, &reader) || reader.error()) {
        if (reader.error()) {
            throw *reader.error();
        }
        throw SceneError("", "not valid JSON");
    }
    return root;
}

// An empty name passes. Bytes from 0x80 up pass too, so names in UTF-8 are allowed; the limit
// counts bytes, not characters.
bool isCleanName(std::string_view name) {
    if (name.size() > SceneJsonLimits::kMaxNameBytes) {
        return false;
    }
    for (const char c : name) {
        // Where char is signed, a byte such as 0xC3 would be negative and fall below 0x20,
        // refusing every accented letter.
        const auto byte = static_cast<unsigned char>(c);
        if (byte < 0x20 || byte == 0x7f) {
            return false;
        }
    }
    return true;
}

std::string readSceneFile(const std::filesystem::path& file, std::string_view what) {
    std::string text;
    // A returned value is the reason for failure; an empty result means that text holds the file.
    if (const auto error = readRegularFile(file, SceneJsonLimits::kMaxFileBytes, text)) {
        throw SceneError(file.string(), "cannot read the " + std::string(what) + ": " + *error);
    }
    return text;
}

}  // namespace fl
