/*
 * Builds value nodes and answers lookups and conversions without ever failing: whatever does not
 * fit the node's kind gives an empty or fallback result. Lookups return references, so a chain of
 * them through absent members simply ends at one shared empty node.
 */
#include "platform/json/JsonNode.h"

#include <algorithm>
#include <cctype>

namespace fl {

namespace {

// A single constant node lives until the program ends, so a reference to it outlasts the node that
// was asked.
const JsonNode& emptyNode() {
    static const JsonNode empty;
    return empty;
}

bool equalsIgnoringCase(std::string_view a, std::string_view b) {
    return a.size() == b.size() && std::equal(a.begin(), a.end(), b.begin(), [](char x, char y) {
               // Passing a negative char to tolower is undefined, hence the casts.
               return std::tolower(static_cast<unsigned char>(x)) ==
                      std::tolower(static_cast<unsigned char>(y));
           });
}

}  // namespace

JsonNode JsonNode::boolean(bool value) {
    JsonNode node(Kind::Bool);
    node.bool_ = value;
    return node;
}

JsonNode JsonNode::number(double value, std::string spelling) {
    JsonNode node(Kind::Number);
    node.number_ = value;
    // The spelling is kept beside the value because a double cannot hold every long integer
    // exactly.
    node.text_ = std::move(spelling);
    return node;
}

JsonNode JsonNode::string(std::string value) {
    JsonNode node(Kind::String);
    node.text_ = std::move(value);
    return node;
}

const JsonNode& JsonNode::operator[](std::string_view key) const {
    // A linear scan in document order, which is why the first of two equal keys wins. A node
    // without members falls straight through to the empty node.
    for (const Member& member : members_) {
        if (member.first == key) {
            return member.second;
        }
    }
    return emptyNode();
}

const JsonNode& JsonNode::operator[](std::size_t index) const {
    return index < elements_.size() ? elements_[index] : emptyNode();
}

std::size_t JsonNode::count() const {
    switch (kind_) {
        case Kind::Array:
            return elements_.size();
        case Kind::Object:
            return members_.size();
        default:
            return 0;
    }
}

std::vector<std::string> JsonNode::keys() const {
    std::vector<std::string> keys;
    keys.reserve(members_.size());
    // A key given twice is listed twice, so the size agrees with count() for an object.
    for (const Member& member : members_) {
        keys.push_back(member.first);
    }
    return keys;
}

bool JsonNode::asBool() const {
    switch (kind_) {
        case Kind::Bool:
            return bool_;
        case Kind::Number:
            return number_ != 0.0;
        case Kind::String:
            return equalsIgnoringCase(text_, "true");
        default:
            return false;
    }
}

std::string JsonNode::asText() const {
    switch (kind_) {
        case Kind::String:
        case Kind::Number:
            return text_;
        case Kind::Bool:
            return bool_ ? "true" : "false";
        default:
            return {};
    }
}

double JsonNode::asNumber(double fallback) const {
    // Texts are not converted: the string "12" gives the fallback.
    return kind_ == Kind::Number ? number_ : fallback;
}

}  // namespace fl
