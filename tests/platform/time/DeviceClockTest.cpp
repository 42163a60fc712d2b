// The device clock's round-trip text: what is written reads back as the same moment, and anything else
// reads as nothing rather than as a wrong time.
#include <gtest/gtest.h>

#include <optional>
#include <string>

#include "platform/time/DeviceClock.h"

namespace fl {
namespace {

// Checks that a moment survives being written as text and read back, that other texts give the
// exact moment or nothing, and that a clock returns the moment it was set to until the system
// clock is asked for. Offsets are minutes east of UTC, so 120 is +02:00 and -330 is -05:30.
// Moments are built with fromLocal and dereferenced at once, so the dates passed to it must be
// valid.
constexpr int kPlusTwo = 120;

TEST(DeviceClock, TheRoundTripTextWritesAndReadsTheSameMoment) {
    const LocalDateTime t0 = *LocalDateTime::fromLocal(2024, 5, 1, 10, 0, 0, kPlusTwo);
    EXPECT_EQ(roundTripText(t0), "2024-05-01T10:00:00.0000000+02:00");
    // A tick is 100 ns, so 1,234,567 ticks fill exactly the seven decimals.
    const LocalDateTime later = t0.plusTicks(123'4567);
    EXPECT_EQ(roundTripText(later), "2024-05-01T10:00:00.1234567+02:00");
    // The second argument is the offset for texts that carry none. Passing 0 shows that the text's
    // own +02:00 wins; otherwise the result would be two hours off.
    EXPECT_EQ(parseRoundTripText(roundTripText(later), 0), later);
    const LocalDateTime west = *LocalDateTime::fromLocal(1999, 12, 31, 23, 59, 59, -(5 * 60 + 30));
    EXPECT_EQ(roundTripText(west), "1999-12-31T23:59:59.0000000-05:30");
    EXPECT_EQ(parseRoundTripText(roundTripText(west), 0), west);
    EXPECT_EQ(roundTripText(LocalDateTime::minimum()), "0001-01-01T00:00:00.0000000+00:00");
}

TEST(DeviceClock, OtherTextsReadAsTheMomentTheyNameOrAsNothing) {
    const LocalDateTime t0 = *LocalDateTime::fromLocal(2024, 5, 1, 10, 0, 0, kPlusTwo);
    const struct {
        const char* text;
        std::optional<LocalDateTime> moment;
    } cases[] = {
        {"2024-05-01T08:00:00Z", t0},
        {"2024-05-01T10:00:00", t0},  // no offset: the device's own
        {"2024-05-01T10:00:00.5+02:00", t0.plusTicks(5'000'000)},
        {"2024-05-01T12:00:00+04:00", t0},
        {"", std::nullopt},
        {"yesterday", std::nullopt},
        {"2024-13-01T10:00:00+02:00", std::nullopt},
        {"2023-02-29T10:00:00+02:00", std::nullopt},
        {"2024-05-01T24:00:00+02:00", std::nullopt},
        {"2024-05-01T10:00:00+02:00 ", std::nullopt},
        {"2024-05-01T10:00:00.+02:00", std::nullopt},
        {"2024-05-01T10:00:00.12345678+02:00", std::nullopt},
        {"2024-05-01T10:00:00+02:60", std::nullopt},
        {"2024-05-01T10:00:00+15:00", std::nullopt},
        {"2024-05-01 10:00:00+02:00", std::nullopt},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.text);
        EXPECT_EQ(parseRoundTripText(c.text, kPlusTwo), c.moment);
    }
}

TEST(DeviceClock, ASetMomentHoldsUntilTheSystemClockIsAskedFor) {
    DeviceClock clock;
    const LocalDateTime t0 = *LocalDateTime::fromLocal(2024, 5, 1, 10, 0, 0, 0);
    clock.set(t0);
    EXPECT_EQ(clock.now(), t0);
    clock.useSystemClock();
    // This needs the machine running the test to have its date set after the start of 2026.
    EXPECT_GT(clock.now(), *LocalDateTime::fromLocal(2026, 1, 1, 0, 0, 0, 0));
}

}  // namespace
}  // namespace fl
