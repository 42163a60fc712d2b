#pragma once

#include <optional>
#include <string_view>
#include <vector>

namespace fl {

// A finite decimal number that is the whole text: digits with an optional leading '-', fraction and
// exponent ("12", "-0.5", "2.5e3"). No spaces, no '+', no hexadecimal, no "inf" or "nan".
std::optional<double> decimalNumber(std::string_view text);
// The same, within the range of a float.
std::optional<float> floatNumber(std::string_view text);
// The parts between commas, empty ones kept: "0.5," is "0.5" and "".
std::vector<std::string_view> commaParts(std::string_view text);

}  // namespace fl
