#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>

namespace fl {

// A moment as the device's clock shows it: the instant, and how far the local clock is ahead of UTC at
// that instant. Two moments compare by their instants.
struct LocalDateTime {
    static constexpr std::int64_t kTicksPerSecond = 10'000'000;  // 100 ns ticks
    static constexpr std::int64_t kTicksPerHour = 3600 * kTicksPerSecond;

    std::int64_t ticks = 0;  // since 1970-01-01T00:00:00Z
    int offsetMinutes = 0;

    // 0001-01-01T00:00:00 UTC, the earliest moment the text form holds.
    static LocalDateTime minimum();
    // The moment at a local wall-clock date and time with the given offset; nullopt for a date or time
    // that does not exist (month 13, 30 February, hour 24, …) or a year outside 1 … 9999.
    static std::optional<LocalDateTime> fromLocal(int year, int month, int day, int hour, int minute,
                                                  int second, int offsetMinutes);

    LocalDateTime plusTicks(std::int64_t delta) const { return {ticks + delta, offsetMinutes}; }
    LocalDateTime plusSeconds(double seconds) const;
    friend bool operator==(const LocalDateTime& a, const LocalDateTime& b) { return a.ticks == b.ticks; }
    friend auto operator<=>(const LocalDateTime& a, const LocalDateTime& b) { return a.ticks <=> b.ticks; }
};

// The round-trip text of a moment, culture-invariant: local date and time, seven decimals of a second and
// the offset, as in "2024-05-01T10:00:00.0000000+02:00".
std::string roundTripText(const LocalDateTime& moment);
// Reads that form back, also with "Z" or no offset (then `assumedOffsetMinutes` holds) and with fewer
// decimals; nullopt for any other text.
std::optional<LocalDateTime> parseRoundTripText(std::string_view text, int assumedOffsetMinutes);

// The device's date and time. It reads the system clock in the local time zone unless a moment was set,
// which it then keeps reading: tests and tools set the date the game believes it is.
class DeviceClock {
  public:
    LocalDateTime now() const;
    void set(const LocalDateTime& moment) { fixed_ = moment; }
    void useSystemClock() { fixed_.reset(); }

  private:
    std::optional<LocalDateTime> fixed_;
};

}  // namespace fl
