/*
 * Turns a float from its own time-seeded generator, or the fixed one, into text with to_chars,
 * which takes no notice of the locale.
 */
#include "core/CacheBreaker.h"

#include <charconv>
#include <chrono>

namespace fl {

CacheBreaker::CacheBreaker()
    : random_(static_cast<std::uint64_t>(std::chrono::steady_clock::now().time_since_epoch().count())) {}

std::string CacheBreaker::next() {
    const float value = fixed_.value_or(random_.range(0.0f, 100.0f));
    char buffer[32];
    const auto written = std::to_chars(buffer, buffer + sizeof buffer, value);
    return std::string(buffer, written.ptr);
}

}  // namespace fl
