#pragma once

#include <cstdio>
#include <deque>
#include <filesystem>
#include <memory>
#include <string>
#include <string_view>

namespace fl {

enum class LogLevel { Info, Warning, Error };

struct LogLine {
    LogLevel level;
    std::string text;
};

// The game's log. Every line is kept in a bounded recorder so tests and the headless runner can read what
// was written; lines may also be echoed to a stream (stdout, a log file).
class Log {
  public:
    static constexpr std::size_t kMaxRecorded = 100000;

    void info(std::string_view text) { write(LogLevel::Info, text); }
    void warning(std::string_view text) { write(LogLevel::Warning, text); }
    void error(std::string_view text) { write(LogLevel::Error, text); }
    void write(LogLevel level, std::string_view text);

    // Lines are echoed to `stream` as they are written; nullptr stops echoing. The stream is not owned.
    void echoTo(std::FILE* stream) { echo_ = stream; }
    void alsoEchoTo(std::FILE* stream) { secondEcho_ = stream; }

    const std::deque<LogLine>& lines() const { return lines_; }
    bool contains(std::string_view fragment) const;
    std::size_t count(std::string_view fragment) const;
    void clear() { lines_.clear(); }

  private:
    std::deque<LogLine> lines_;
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
