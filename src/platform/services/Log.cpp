/*
 * Keeps log lines in a bounded queue and echoes those the filter passes to up to two streams. A
 * line goes through write, which first asks wants, then records it with the current frame, and
 * only then applies the filter for echoing, so an info line or above is recorded even when the
 * filter hides it. The text form of a filter is parsed here too, and outside text is escaped into
 * a form that fits on one line.
 */
#include "platform/services/Log.h"

#include <algorithm>

namespace fl {

namespace {

const char* prefix(LogLevel level) {
    switch (level) {
        case LogLevel::Warning:
            return "warning: ";
        case LogLevel::Error:
            return "error: ";
        case LogLevel::Debug:
        case LogLevel::Info:
            break;
    }
    return "";
}

const char* levelName(LogLevel level) {
    switch (level) {
        case LogLevel::Debug:
            return "debug";
        case LogLevel::Info:
            return "info";
        case LogLevel::Warning:
            return "warning";
        case LogLevel::Error:
            return "error";
    }
    return "info";
}

// Matches against levelName, so the names accepted in a filter are exactly those stamped on lines,
// in lower case.
std::optional<LogLevel> levelNamed(std::string_view name) {
    for (const LogLevel level : {LogLevel::Debug, LogLevel::Info, LogLevel::Warning, LogLevel::Error}) {
        if (name == levelName(level)) {
            return level;
        }
    }
    return std::nullopt;
}

}  // namespace

std::optional<LogFilter> LogFilter::parse(std::string_view text) {
    const std::size_t colon = text.find(':');
    const auto level = levelNamed(text.substr(0, colon));
    if (!level) {
        return std::nullopt;
    }
    LogFilter filter;
    filter.minimum = *level;
    filter.stamped = true;
    // For "debug:weapons,npc" the rest goes from "weapons,npc" to "npc" to empty, giving two
    // categories. An empty name before a comma fails the whole parse, while "debug:" lists none
    // and so lets all categories pass.
    for (std::string_view rest = colon == std::string_view::npos ? std::string_view{}
                                                                 : text.substr(colon + 1);
         !rest.empty();) {
        const std::size_t comma = rest.find(',');
        const std::string_view name = rest.substr(0, comma);
        if (name.empty()) {
            return std::nullopt;
        }
        filter.categories.emplace_back(name);
        rest = comma == std::string_view::npos ? std::string_view{} : rest.substr(comma + 1);
    }
    return filter;
}

bool LogFilter::passes(LogLevel level, std::string_view category) const {
    // Relies on LogLevel being declared from least to most severe.
    if (level < minimum) {
        return false;
    }
    return categories.empty() ||
           std::find(categories.begin(), categories.end(), category) != categories.end();
}

void Log::write(LogLevel level, std::string_view category, std::string_view text) {
    if (!wants(level, category)) {
        return;
    }
    // Dropping the oldest line first keeps the queue at kMaxRecorded at most.
    if (lines_.size() >= kMaxRecorded) {
        lines_.pop_front();
    }
    lines_.push_back({level, std::string(text), category, frame_});
    const LogLine& line = lines_.back();
    if (filter_.passes(level, category)) {
        echo(echo_, line);
        echo(secondEcho_, line);
    }
}

// Plain lines by default; with a filter set, each carries its frame, level and category.
void Log::echo(std::FILE* stream, const LogLine& line) const {
    if (stream == nullptr) {
        return;
    }
    const auto& t = line.text;
    if (filter_.stamped) {
        // The category and text are printed with explicit lengths because a string_view need not
        // end in a null.
        std::fprintf(stream, "[%llu %s %.*s] %.*s\n", static_cast<unsigned long long>(line.frame),
                     levelName(line.level), static_cast<int>(line.category.size()), line.category.data(),
                     static_cast<int>(t.size()), t.data());
    } else {
        std::fprintf(stream, "%s%.*s\n", prefix(line.level), static_cast<int>(t.size()), t.data());
    }
    // Flushed per line, so what was logged survives a crash that follows.
    std::fflush(stream);
}

bool Log::contains(std::string_view fragment) const {
    return count(fragment) > 0;
}

// Counts lines, not occurrences, and only among those still recorded.
std::size_t Log::count(std::string_view fragment) const {
    std::size_t n = 0;
    for (const auto& line : lines_) {
        if (line.text.find(fragment) != std::string::npos) {
            ++n;
        }
    }
    return n;
}

LogFile openLogFile(const std::filesystem::path& file) {
    // "w" truncates and "e" sets close-on-exec.
    return LogFile(std::fopen(file.c_str(), "we"));
}

std::string escapeForLog(std::string_view text, std::size_t maxBytes) {
    constexpr std::string_view kHex = "0123456789abcdef";
    std::string out;
    for (const char c : text.substr(0, maxBytes)) {
        const auto byte = static_cast<unsigned char>(c);
        // The backslash too, so an escape in the text cannot pass for one of ours.
        if (byte <= 0x20 || byte >= 0x7f || c == '\\') {
            out += "\\x";
            out += kHex[byte >> 4];
            out += kHex[byte & 0xf];
        } else {
            out += c;
        }
    }
    if (text.size() > maxBytes) {
        out += "... (" + std::to_string(text.size()) + " bytes)";
    }
    return out;
}

}  // namespace fl
