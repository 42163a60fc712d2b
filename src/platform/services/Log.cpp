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
    std::fprintf(stream, "%s%.*s\n", prefix(level), static_cast<int>(text.size()), text.data());
    std::fflush(stream);
}

}  // namespace

void Log::write(LogLevel level, std::string_view text) {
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

}  // namespace fl
