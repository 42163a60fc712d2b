/*
 * Prints the last recorded session of a data folder to `out`, a heading with the full start time
 * and then one line for each event. The options are read first, then the session is loaded from
 * the folder's SQLite file, and complaints go to `err` with a non-zero exit code.
 */
#include "app/EventsCommand.h"

#include <ctime>
#include <filesystem>
#include <optional>

#include "app/GameRunner.h"
#include "platform/services/EventJournal.h"
#include "platform/services/Log.h"

namespace fl {

namespace {

// "2025-03-01 14:05:09.042 UTC"-style, in UTC so two machines print the same.
std::string utcText(std::int64_t unixMillis, bool withDate) {
    // Whole seconds go through the calendar and the remainder is padded to three digits: 1042 ms
    // is second 1 and ".042".
    const std::time_t seconds = static_cast<std::time_t>(unixMillis / 1000);
    std::tm parts{};
    gmtime_r(&seconds, &parts);
    char buffer[32];
    std::strftime(buffer, sizeof buffer, withDate ? "%Y-%m-%d %H:%M:%S" : "%H:%M:%S", &parts);
    char millis[8];
    std::snprintf(millis, sizeof millis, ".%03d", static_cast<int>(unixMillis % 1000));
    return std::string(buffer) + millis;
}

}  // namespace

std::string eventsUsage() {
    return "usage: fireline events [--data-dir DIR]\n"
           "  prints the analytics events of the last session played with that data folder\n";
}

int runEventsCommand(const std::vector<std::string>& args, std::FILE* out, std::FILE* err) {
    std::filesystem::path dataDir = defaultDataDir();
    for (std::size_t i = 0; i < args.size(); ++i) {
        // Help ends the command at once, so words after it are not looked at.
        if (args[i] == "--help") {
            std::fprintf(out, "%s", eventsUsage().c_str());
            return 0;
        }
        if (args[i] != "--data-dir" || i + 1 >= args.size()) {
            // The temporary string behind c_str() lives until the whole fprintf call is done, so
            // the pointer holds.
            std::fprintf(err, "fireline events: %s\n%s",
                         args[i] == "--data-dir" ? "--data-dir needs a value"
                                                 : ("unknown option " + escapeForLog(args[i])).c_str(),
                         eventsUsage().c_str());
            return 2;
        }
        // Steps over the value as well; a repeated --data-dir overrides the earlier one.
        dataDir = args[++i];
    }
    const std::filesystem::path file = dataDir / "preferences.sqlite";
    std::string error;
    const std::optional<EventJournal::Session> session = EventJournal::readLastSession(file, error);
    if (!session) {
        std::fprintf(err, "fireline events: %s\n", error.c_str());
        return 1;
    }
    std::fprintf(out, "Session %lld, started %s UTC: %zu events\n", static_cast<long long>(session->number),
                 utcText(session->startedMillis, true).c_str(), session->events.size());
    for (const EventJournal::Event& event : session->events) {
        // Events show the time only, as the heading has the date.
        std::fprintf(out, "  %s  %s\n", utcText(event.unixMillis, false).c_str(),
                     escapeForLog(event.text, 1024).c_str());
    }
    return 0;
}

}  // namespace fl
