#pragma once

#include <cstdio>
#include <string>
#include <vector>

namespace fl {

// `fireline events [--data-dir DIR]`: the analytics events of the last session played with that data
// folder, one a line with its time, read from the game's SQLite file without changing it. The exit code is
// 0 when a session was printed, 1 when there is none to print, 2 for wrong options.
int runEventsCommand(const std::vector<std::string>& args, std::FILE* out, std::FILE* err);
std::string eventsUsage();

}  // namespace fl
