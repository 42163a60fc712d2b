#pragma once

#include <cstddef>
#include <optional>
#include <string_view>

#include "platform/json/JsonNode.h"

namespace fl {

// Parses downloaded JSON into a JsonNode tree. Unlike the library's own objects it keeps a key given twice,
// in document order. Text that is not one well-formed JSON value (invalid UTF-8 included), nests deeper than
// kMaxDepth or is longer than kMaxBytes gives nothing.
class JsonReader {
  public:
    static constexpr std::size_t kMaxDepth = 128;
    static constexpr std::size_t kMaxBytes = 4u << 20;

    static std::optional<JsonNode> parse(std::string_view text);
};

}  // namespace fl
