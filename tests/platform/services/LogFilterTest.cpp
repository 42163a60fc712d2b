// The maintainer's log: levels and categories, the frame stamp, and the filter a run is started with.
#include <gtest/gtest.h>

#include <cstdio>
#include <optional>
#include <string>

#include "platform/services/Log.h"

namespace fl {
namespace {

std::string echoed(std::FILE* stream) {
    std::rewind(stream);
    std::string text;
    char buffer[256];
    while (std::fgets(buffer, sizeof buffer, stream) != nullptr) {
        text += buffer;
    }
    return text;
}

TEST(LogFilter, ParsesALevelAndItsCategoriesAndRefusesTheRest) {
    struct Case {
        const char* text;
        bool valid;
        LogLevel minimum;
        std::size_t categories;
    };
    for (const Case& c :
         {Case{"debug", true, LogLevel::Debug, 0}, Case{"warning", true, LogLevel::Warning, 0},
          Case{"debug:weapons,npc", true, LogLevel::Debug, 2}, Case{"info:mission", true, LogLevel::Info, 1},
          Case{"loud", false, LogLevel::Info, 0}, Case{"debug:", true, LogLevel::Debug, 0},
          Case{"debug:weapons,,npc", false, LogLevel::Info, 0}, Case{"", false, LogLevel::Info, 0}}) {
        const std::optional<LogFilter> filter = LogFilter::parse(c.text);
        ASSERT_EQ(filter.has_value(), c.valid) << c.text;
        if (filter) {
            EXPECT_EQ(filter->minimum, c.minimum) << c.text;
            EXPECT_EQ(filter->categories.size(), c.categories) << c.text;
        }
    }
}

// Without a filter the log reads as it always has: plain lines, no debug. With one, the chosen lines are
// shown stamped with frame, level and category; the others are still kept for whoever reads the log.
TEST(Log, ShowsWhatTheFilterAsksStampedAndKeepsEveryLineOfInfoAndAbove) {
    std::FILE* plainOut = std::tmpfile();
    std::FILE* filteredOut = std::tmpfile();
    ASSERT_NE(plainOut, nullptr);
    ASSERT_NE(filteredOut, nullptr);

    Log plain;
    plain.echoTo(plainOut);
    plain.setFrame(7);
    plain.debug("weapons", "a shot");
    plain.info("mission", "Enemy down");
    plain.warning("careful");
    EXPECT_EQ(echoed(plainOut), "Enemy down\nwarning: careful\n");
    EXPECT_EQ(plain.lines().size(), 2u);
    EXPECT_FALSE(plain.wants(LogLevel::Debug, "weapons"));

    Log filtered;
    filtered.echoTo(filteredOut);
    filtered.setFilter(*LogFilter::parse("debug:weapons"));
    filtered.setFrame(42);
    filtered.debug("weapons", "a shot");
    filtered.debug("npc", "a soldier's shot");
    filtered.info("mission", "Enemy down");
    EXPECT_EQ(echoed(filteredOut), "[42 debug weapons] a shot\n");
    ASSERT_EQ(filtered.lines().size(), 2u);
    EXPECT_EQ(filtered.lines()[0].frame, 42u);
    EXPECT_EQ(filtered.lines()[1].category, "mission");
    std::fclose(plainOut);
    std::fclose(filteredOut);
}

}  // namespace
}  // namespace fl
