/*
 * Stores log lines in a bounded queue and passes them on to up to two streams; the level is
 * spelled out as a prefix in the echoed copy only. Searches run over the queue alone, so a line
 * dropped from it is no longer found. Text is stored as given: callers run outside text through
 * escapeForLog first.
 */
#include "platform/services/Log.h"

namespace fl {

namespace {

const char* prefix(LogLevel level) {
    switch (level) {
        case LogLevel::Warning:
            return "warning: ";
        case LogLevel::Error:
            return "error: ";
        case LogLevel::Info:
            break;
    }
    return "";
}

void echoLine(std::FILE* stream, LogLevel level, std::string_view text) {
    if (stream == nullptr) {
        return;
    }
    // The precision limits the read, as a string_view need not end in a null byte.
    std::fprintf(stream, "%s%.*s\n", prefix(level), static_cast<int>(text.size()), text.data());
    std::fflush(stream);
}

}  // namespace

void Log::write(LogLevel level, std::string_view text) {
    // At 100000 lines the oldest goes first, so the queue stays within its limit.
    if (lines_.size() >= kMaxRecorded) {
        lines_.pop_front();
    }
    lines_.push_back({level, std::string(text)});
    echoLine(echo_, level, text);
    echoLine(secondEcho_, level, text);
}

bool Log::contains(std::string_view fragment) const {
    return count(fragment) > 0;
}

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
    return LogFile(std::fopen(file.c_str(), "we"));
}

std::string escapeForLog(std::string_view text, std::size_t maxBytes) {
    constexpr std::string_view kHex = "0123456789abcdef";
    std::string out;
    for (const char c : text.substr(0, maxBytes)) {
        const auto byte = static_cast<unsigned char>(c);
        // The backslash too, so an escape in the text cannot pass for one of ours.
        if (byte <= 0x20 || byte >= 0x7f || c == '\\') {
            // A line feed, 0x0a, becomes \x0a, so outside text cannot start a new log line.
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
