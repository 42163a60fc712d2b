/*
 * Converts between calendar text, UTC ticks and the running clock. A moment is stored as UTC ticks
 * plus an offset, and its wall time is recomputed as their sum when printed. Parsing runs the
 * other way: small helpers pick the text apart, fromLocal checks the values and subtracts the
 * offset, and the fraction is added last. The helpers report bad text with nullopt, which
 * parseRoundTripText passes on. DeviceClock::now builds a moment directly from the system clock
 * unless one was set.
 */
#include "platform/time/DeviceClock.h"

#include <chrono>
#include <cmath>
#include <cstdio>
#include <ctime>

namespace fl {

namespace {

constexpr std::int64_t kTicksPerSecond = LocalDateTime::kTicksPerSecond;
constexpr std::int64_t kTicksPerDay = 86400 * kTicksPerSecond;
constexpr int kMaxOffsetMinutes = 14 * 60;

// Rounds toward negative infinity where C++ division rounds toward zero, so moments before 1970
// land on the right day. One tick before the epoch gives -1 / kTicksPerDay = 0 with remainder -1,
// hence day -1, and the time within that day comes out as 23:59:59.9999999.
std::int64_t floorDiv(std::int64_t a, std::int64_t b) {
    std::int64_t q = a / b;
    if (a % b != 0 && (a < 0) != (b < 0)) {
        --q;
    }
    return q;
}

// Reads `count` decimal digits at `at`; nullopt if any is not a digit.
std::optional<int> digits(std::string_view text, std::size_t at, std::size_t count) {
    // This length test lets parseRoundTripText probe fixed positions in a text of any length.
    if (at + count > text.size()) {
        return std::nullopt;
    }
    int value = 0;
    for (std::size_t i = at; i < at + count; ++i) {
        if (text[i] < '0' || text[i] > '9') {
            return std::nullopt;
        }
        value = value * 10 + (text[i] - '0');
    }
    return value;
}

bool charAt(std::string_view text, std::size_t at, char c) {
    return at < text.size() && text[at] == c;
}

// The fraction of a second after the decimal point, 1 to 7 digits, as ticks; `at` moves past it.
std::optional<std::int64_t> fraction(std::string_view text, std::size_t& at) {
    std::int64_t ticks = 0;
    std::size_t count = 0;
    while (at < text.size() && text[at] >= '0' && text[at] <= '9') {
        if (++count > 7) {
            return std::nullopt;
        }
        ticks = ticks * 10 + (text[at] - '0');
        ++at;
    }
    if (count == 0) {
        return std::nullopt;
    }
    // Pads to seven digits: ".5" arrives as 5 with count 1, and six more factors of ten make it
    // 5000000 ticks, half a second.
    for (; count < 7; ++count) {
        ticks *= 10;
    }
    return ticks;
}

// "Z", "+hh:mm" or "-hh:mm" to the end of the text; nothing at all leaves `assumed`.
std::optional<int> offset(std::string_view text, std::size_t at, int assumed) {
    if (at == text.size()) {
        return assumed;
    }
    if (text.substr(at) == "Z") {
        return 0;
    }
    if (text.size() != at + 6 || (text[at] != '+' && text[at] != '-') || !charAt(text, at + 3, ':')) {
        return std::nullopt;
    }
    const auto hours = digits(text, at + 1, 2);
    const auto minutes = digits(text, at + 4, 2);
    if (!hours || !minutes || *minutes > 59) {
        return std::nullopt;
    }
    // Two digits allow up to 99 hours here; fromLocal applies the 14-hour limit, so "+15:00"
    // becomes 900 and is refused there.
    const int total = *hours * 60 + *minutes;
    return text[at] == '-' ? -total : total;
}

}  // namespace

LocalDateTime LocalDateTime::minimum() {
    return *fromLocal(1, 1, 1, 0, 0, 0, 0);
}

std::optional<LocalDateTime> LocalDateTime::fromLocal(int year, int month, int day, int hour, int minute,
                                                      int second, int offsetMinutes) {
    using namespace std::chrono;
    if (year < 1 || year > 9999 || month < 1 || month > 12 || day < 1 || day > 31 || hour < 0 || hour > 23 ||
        minute < 0 || minute > 59 || second < 0 || second > 59 || offsetMinutes < -kMaxOffsetMinutes ||
        offsetMinutes > kMaxOffsetMinutes) {
        return std::nullopt;
    }
    const year_month_day date{std::chrono::year{year}, std::chrono::month{static_cast<unsigned>(month)},
                              std::chrono::day{static_cast<unsigned>(day)}};
    // 30 February passes the plain range tests above and is caught here, since ok() knows month
    // lengths and leap years.
    if (!date.ok()) {
        return std::nullopt;
    }
    const std::int64_t days = sys_days{date}.time_since_epoch().count();
    const std::int64_t wall =
        days * kTicksPerDay + (hour * 3600LL + minute * 60LL + second) * kTicksPerSecond;
    // Local time runs ahead of UTC by the offset, so it is subtracted: 10:00 at +02:00 is stored
    // as 08:00 UTC.
    return LocalDateTime{wall - offsetMinutes * 60LL * kTicksPerSecond, offsetMinutes};
}

LocalDateTime LocalDateTime::plusSeconds(double seconds) const {
    return plusTicks(static_cast<std::int64_t>(std::llround(seconds * static_cast<double>(kTicksPerSecond))));
}

std::string roundTripText(const LocalDateTime& moment) {
    using namespace std::chrono;
    const std::int64_t wall = moment.ticks + moment.offsetMinutes * 60LL * kTicksPerSecond;
    const std::int64_t days = floorDiv(wall, kTicksPerDay);
    const std::int64_t inDay = wall - days * kTicksPerDay;
    const year_month_day date{sys_days{std::chrono::days{days}}};
    const std::int64_t seconds = inDay / kTicksPerSecond;
    // The sign is printed on its own, since -90 / 60 and -90 % 60 would both come out negative;
    // -90 gives "-01:30".
    const int offset = moment.offsetMinutes < 0 ? -moment.offsetMinutes : moment.offsetMinutes;
    char text[64];
    std::snprintf(text, sizeof text, "%04d-%02u-%02uT%02lld:%02lld:%02lld.%07lld%c%02d:%02d",
                  static_cast<int>(date.year()), static_cast<unsigned>(date.month()),
                  static_cast<unsigned>(date.day()), static_cast<long long>(seconds / 3600),
                  static_cast<long long>(seconds / 60 % 60), static_cast<long long>(seconds % 60),
                  static_cast<long long>(inDay % kTicksPerSecond), moment.offsetMinutes < 0 ? '-' : '+',
                  offset / 60, offset % 60);
    return text;
}

std::optional<LocalDateTime> parseRoundTripText(std::string_view text, int assumedOffsetMinutes) {
    const auto year = digits(text, 0, 4);
    const auto month = digits(text, 5, 2);
    const auto day = digits(text, 8, 2);
    const auto hour = digits(text, 11, 2);
    const auto minute = digits(text, 14, 2);
    const auto second = digits(text, 17, 2);
    if (!year || !month || !day || !hour || !minute || !second || !charAt(text, 4, '-') ||
        !charAt(text, 7, '-') || !charAt(text, 10, 'T') || !charAt(text, 13, ':') || !charAt(text, 16, ':')) {
        return std::nullopt;
    }
    // The seconds digits at 17 and 18 were read, so the text has at least 19 characters and `at`
    // is a valid start for offset even when nothing follows.
    std::size_t at = 19;
    std::int64_t ticks = 0;
    if (charAt(text, at, '.')) {
        ++at;
        const auto part = fraction(text, at);
        if (!part) {
            return std::nullopt;
        }
        ticks = *part;
    }
    const auto zone = offset(text, at, assumedOffsetMinutes);
    if (!zone) {
        return std::nullopt;
    }
    const auto moment = LocalDateTime::fromLocal(*year, *month, *day, *hour, *minute, *second, *zone);
    if (!moment) {
        return std::nullopt;
    }
    return moment->plusTicks(ticks);
}

LocalDateTime DeviceClock::now() const {
    if (fixed_) {
        return *fixed_;
    }
    using namespace std::chrono;
    const auto nowPoint = system_clock::now();
    const std::time_t seconds = system_clock::to_time_t(nowPoint);
    std::tm local{};
    localtime_r(&seconds, &local);
    const auto sinceEpoch = duration_cast<microseconds>(nowPoint.time_since_epoch()).count();
    // Microseconds times 10 are 100 ns ticks. tm_gmtoff counts seconds east of UTC for this very
    // instant, so daylight saving is included.
    return LocalDateTime{sinceEpoch * 10, static_cast<int>(local.tm_gmtoff / 60)};
}

}  // namespace fl
