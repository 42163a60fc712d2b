/*
 * Checks the size of the text, then lets nlohmann's event parser drive a builder that assembles
 * the tree from the bottom up. A container stays on the stack while its contents arrive and is
 * placed in its parent only when it closes. An event handler that returns false stops the parse,
 * which is how the depth limit takes effect.
 */
#include "platform/json/JsonReader.h"

#include <nlohmann/json.hpp>

#include <string>
#include <vector>

namespace fl {

namespace {

// Builds the tree from the library's parse events: open containers on a stack, each new value placed in
// the container on top (under the key read just before it, for an object).
class TreeBuilder : public nlohmann::json_sax<nlohmann::json> {
  public:
    // Moves the tree out, so it is to be called once, after the parse has ended.
    std::optional<JsonNode> result() { return failed_ || !root_ ? std::nullopt : std::move(root_); }

    bool null() override { return place(JsonNode::null()); }
    bool boolean(bool value) override { return place(JsonNode::boolean(value)); }
    bool number_integer(number_integer_t value) override {
        // The double may round: 9007199254740993 becomes 9007199254740992 as a number, while the
        // spelling keeps its last digit.
        return place(JsonNode::number(static_cast<double>(value), std::to_string(value)));
    }
    bool number_unsigned(number_unsigned_t value) override {
        return place(JsonNode::number(static_cast<double>(value), std::to_string(value)));
    }
    bool number_float(number_float_t value, const string_t& spelling) override {
        return place(JsonNode::number(value, spelling));
    }
    bool string(string_t& value) override { return place(JsonNode::string(std::move(value))); }
    bool binary(binary_t&) override { return fail(); }
    bool start_object(std::size_t) override { return open(JsonNode::object()); }
    bool end_object() override { return close(); }
    bool start_array(std::size_t) override { return open(JsonNode::array()); }
    bool end_array() override { return close(); }
    bool key(string_t& value) override {
        // Keys need a stack of their own, since a member's value may be an object with keys in it.
        // In {"a":{"b":1}} both "a" and "b" wait here; the 1 takes "b", and the closing inner
        // object then takes "a".
        keys_.push_back(std::move(value));
        return true;
    }
    bool parse_error(std::size_t, const std::string&, const nlohmann::detail::exception&) override {
        return fail();
    }

  private:
    bool fail() {
        failed_ = true;
        return false;
    }

    bool open(JsonNode container) {
        // Counts the containers already open, so 128 nested levels are accepted and the 129th ends
        // the parse.
        if (open_.size() >= JsonReader::kMaxDepth) {
            return fail();
        }
        open_.push_back(std::move(container));
        return true;
    }

    bool close() {
        // Taken off the stack before it is placed, so that place() sees the parent on top, or an
        // empty stack when this was the outermost container.
        JsonNode finished = std::move(open_.back());
        open_.pop_back();
        return place(std::move(finished));
    }

    bool place(JsonNode value) {
        // With nothing open, the value is the whole document.
        if (open_.empty()) {
            root_ = std::move(value);
            return true;
        }
        JsonNode& parent = open_.back();
        if (parent.isObject()) {
            parent.add(std::move(keys_.back()), std::move(value));
            keys_.pop_back();
        } else {
            parent.append(std::move(value));
        }
        return true;
    }

    std::vector<JsonNode> open_;
    std::vector<std::string> keys_;
    std::optional<JsonNode> root_;
    bool failed_ = false;
};

}  // namespace

std::optional<JsonNode> JsonReader::parse(std::string_view text) {
    // Refused before any parsing work; a text of exactly kMaxBytes still goes through.
    if (text.size() > kMaxBytes) {
        return std::nullopt;
    }
    TreeBuilder builder;
    // The last two arguments make the parser insist on the end of the text after the value and
    // reject comments.
    const bool parsed = nlohmann::json::sax_parse(text.begin(), text.end(), &builder,
                                                  nlohmann::json::input_format_t::json, true, false);
    if (!parsed) {
        return std::nullopt;
    }
    return builder.result();
}

}  // namespace fl
