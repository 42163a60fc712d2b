/*
 * Strict readers for decimal numbers and comma lists, which take the whole text or refuse it,
 * whatever the locale. The parts commaParts returns are views into the caller's text and must not
 * outlive it.
 */
#include "app/DecimalText.h"

#include <charconv>
#include <cmath>
#include <limits>

namespace fl {

std::optional<double> decimalNumber(std::string_view text) {
    // The library's reader takes no spaces, no '+' and, in this format, no hexadecimal.
    double value = 0.0;
    const char* end = text.data() + text.size();
    const auto [ptr, ec] = std::from_chars(text.data(), end, value, std::chars_format::general);
    // "1.5s" leaves ptr short of the end, "1e999" sets the error code, and "inf", which the reader
    // accepts, fails isfinite.
    if (ec != std::errc() || ptr != end || !std::isfinite(value)) {
        return std::nullopt;
    }
    return value;
}

std::optional<float> floatNumber(std::string_view text) {
    const std::optional<double> value = decimalNumber(text);
    // Compared as a double first, since converting a value beyond float's range is undefined.
    if (!value || std::fabs(*value) > static_cast<double>(std::numeric_limits<float>::max())) {
        return std::nullopt;
    }
    return static_cast<float>(*value);
}

std::vector<std::string_view> commaParts(std::string_view text) {
    std::vector<std::string_view> parts;
    for (;;) {
        const std::size_t comma = text.find(',');
        // Without a comma this takes all the rest, so empty text gives one empty part.
        parts.push_back(text.substr(0, comma));
        if (comma == std::string_view::npos) {
            return parts;
        }
        text.remove_prefix(comma + 1);
    }
}

}  // namespace fl
