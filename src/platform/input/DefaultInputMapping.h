#pragma once

#include <string_view>

namespace fl {

// The controls built into the game, in the mapping file's format; used when assets/input.json is
// missing or bad.
std::string_view defaultInputMappingText();

}  // namespace fl
