#pragma once

#include <cstdint>
#include <cstdio>
#include <deque>
#include <filesystem>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

namespace fl {

enum class LogLevel { Debug, Info, Warning, Error };

struct LogLine {
    LogLevel level;
    std::string text;
    std::string_view category;  // "game" unless the writer names one
    std::uint64_t frame = 0;    // the engine's frame count when it was written
};

// Which lines a maintainer sees (the --log-filter option): those at `minimum` or above, of the listed
// categories (all when none is listed), each stamped with its frame, level and category.
struct LogFilter {
    LogLevel minimum = LogLevel::Info;
    std::vector<std::string> categories;
    bool stamped = false;

    // "debug", "info", "warning" or "error", then optionally ":" and categories separated by commas
    // ("debug:weapons,npc"); none for a level no one has.
    static std::optional<LogFilter> parse(std::string_view text);
    bool passes(LogLevel level, std::string_view category) const;
};

// The game's log. Every line is kept in a bounded recorder so tests and the headless runner can read what
// was written; lines may also be echoed to a stream (stdout, a log file). A line has a level, a category
// (a subsystem: "mission", "weapons", "npc", ...) and the frame it was written in. Debug lines are kept
// and shown only while the filter asks for them, and cost nothing to skip: ask `wants` before building
// one.
class Log {
  public:
    static constexpr std::size_t kMaxRecorded = 100000;
    static constexpr std::string_view kDefaultCategory = "game";

    void debug(std::string_view category, std::string_view text) { write(LogLevel::Debug, category, text); }
    void info(std::string_view text) { write(LogLevel::Info, kDefaultCategory, text); }
    void info(std::string_view category, std::string_view text) { write(LogLevel::Info, category, text); }
    void warning(std::string_view text) { write(LogLevel::Warning, kDefaultCategory, text); }
    void error(std::string_view text) { write(LogLevel::Error, kDefaultCategory, text); }
    void write(LogLevel level, std::string_view text) { write(level, kDefaultCategory, text); }
    // `category` must outlive the log: a literal.
    void write(LogLevel level, std::string_view category, std::string_view text);
    bool wants(LogLevel level, std::string_view category) const {
        return level != LogLevel::Debug || filter_.passes(level, category);
    }

    void setFilter(LogFilter filter) { filter_ = std::move(filter); }
    const LogFilter& filter() const { return filter_; }
    // The frame written into each line from now on.
    void setFrame(std::uint64_t frame) { frame_ = frame; }

    // Lines are echoed to `stream` as they are written; nullptr stops echoing. The stream is not owned.
    void echoTo(std::FILE* stream) { echo_ = stream; }
    void alsoEchoTo(std::FILE* stream) { secondEcho_ = stream; }

    const std::deque<LogLine>& lines() const { return lines_; }
    bool contains(std::string_view fragment) const;
    std::size_t count(std::string_view fragment) const;
    void clear() { lines_.clear(); }

  private:
    void echo(std::FILE* stream, const LogLine& line) const;

    std::deque<LogLine> lines_;
    LogFilter filter_;
    std::uint64_t frame_ = 0;
    std::FILE* echo_ = nullptr;
    std::FILE* secondEcho_ = nullptr;
};

struct FileCloser {
    void operator()(std::FILE* file) const { std::fclose(file); }
};
using LogFile = std::unique_ptr<std::FILE, FileCloser>;

// Opens (truncating) a file for the log's lines; null when it cannot be written. It is close-on-exec, so no
// program the game starts (the link opener) inherits it.
LogFile openLogFile(const std::filesystem::path& file);

// Text from outside (a link, a stored key) as one bounded line of printable ASCII: other bytes become
// \xNN and anything past `maxBytes` is cut, with the full size noted.
std::string escapeForLog(std::string_view text, std::size_t maxBytes = 200);

}  // namespace fl
