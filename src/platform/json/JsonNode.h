#pragma once

#include <cstddef>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

namespace fl {

// A node of a parsed JSON document, read the forgiving way downloaded documents are read: a missing member
// or element is an empty node (false, "", no count, no keys), and an object keeps its members in document
// order with a key given twice kept twice. Lookups by key find the first.
class JsonNode {
  public:
    enum class Kind { Missing, Null, Bool, Number, String, Array, Object };
    using Member = std::pair<std::string, JsonNode>;

    JsonNode() = default;
    static JsonNode null() { return JsonNode(Kind::Null); }
    static JsonNode boolean(bool value);
    // `spelling` is the number as the document wrote it.
    static JsonNode number(double value, std::string spelling);
    static JsonNode string(std::string value);
    static JsonNode array() { return JsonNode(Kind::Array); }
    static JsonNode object() { return JsonNode(Kind::Object); }

    Kind kind() const { return kind_; }
    bool exists() const { return kind_ != Kind::Missing; }
    bool isObject() const { return kind_ == Kind::Object; }
    bool isArray() const { return kind_ == Kind::Array; }

    // The first member named `key`, or an empty node.
    const JsonNode& operator[](std::string_view key) const;
    // Element `index` of an array, or an empty node.
    const JsonNode& operator[](std::size_t index) const;
    bool has(std::string_view key) const { return (*this)[key].exists(); }

    // Elements of an array or members of an object; 0 for anything else.
    std::size_t count() const;
    const std::vector<JsonNode>& elements() const { return elements_; }
    const std::vector<Member>& members() const { return members_; }
    std::vector<std::string> keys() const;

    // true/false; the texts "true"/"false" in any case; a number other than 0. Anything else is false.
    bool asBool() const;
    // A text as it stands; a number or a boolean as JSON spells it; anything else "".
    std::string asText() const;
    double asNumber(double fallback = 0.0) const;

    void append(JsonNode element) { elements_.push_back(std::move(element)); }
    void add(std::string key, JsonNode value) { members_.emplace_back(std::move(key), std::move(value)); }

  private:
    explicit JsonNode(Kind kind) : kind_(kind) {}

    Kind kind_ = Kind::Missing;
    bool bool_ = false;
    double number_ = 0.0;
    std::string text_;  // a string's value, a number's spelling
    std::vector<JsonNode> elements_;
    std::vector<Member> members_;
};

}  // namespace fl
