#include "platform/services/LinkOpener.h"

#include <fcntl.h>
#include <sys/wait.h>
#include <unistd.h>

#include <array>
#include <cerrno>
#include <cstring>

namespace fl {

namespace {

constexpr std::array<std::string_view, 4> kAllowedSchemes{"http://", "https://", "market://", "mailto:"};
constexpr std::size_t kMaxLoggedLength = 200;
constexpr const char* kOpener = "xdg-open";

bool startsWithIgnoringCase(std::string_view text, std::string_view prefix) {
    if (text.size() < prefix.size()) {
        return false;
    }
    for (std::size_t i = 0; i < prefix.size(); ++i) {
        const auto c = static_cast<unsigned char>(text[i]);
        const char lower = (c >= 'A' && c <= 'Z') ? static_cast<char>(c - 'A' + 'a') : static_cast<char>(c);
        if (lower != prefix[i]) {
            return false;
        }
    }
    return true;
}

bool isControlOrSpace(char c) {
    const auto byte = static_cast<unsigned char>(c);
    return byte <= 0x20 || byte == 0x7f;
}

// Rejected links come from outside, so the log gets a bounded, single-line, printable ASCII copy.
std::string sanitiseForLog(std::string_view url) {
    constexpr std::string_view kHex = "0123456789abcdef";
    std::string out;
    for (const char c : url.substr(0, kMaxLoggedLength)) {
        const auto byte = static_cast<unsigned char>(c);
        if (byte <= 0x20 || byte >= 0x7f) {
            out += "\\x";
            out += kHex[byte >> 4];
            out += kHex[byte & 0xf];
        } else {
            out += c;
        }
    }
    if (url.size() > kMaxLoggedLength) {
        out += "... (" + std::to_string(url.size()) + " bytes)";
    }
    return out;
}

// Runs in the grandchild: tell the parent why exec failed, then leave without running atexit handlers.
[[noreturn]] void reportAndExit(int writeEnd, int error) {
    [[maybe_unused]] const auto written = write(writeEnd, &error, sizeof error);
    _exit(127);
}

void waitForIntermediate(pid_t pid) {
    // ECHILD means SIGCHLD is ignored and the kernel already reaped it.
    while (waitpid(pid, nullptr, 0) < 0 && errno == EINTR) {
    }
}

// Blocks only until the grandchild has exec'd (the close-on-exec pipe then reads EOF) or failed to.
int readExecError(int readEnd) {
    int error = 0;
    ssize_t got = 0;
    do {
        got = read(readEnd, &error, sizeof error);
    } while (got < 0 && errno == EINTR);
    return got == static_cast<ssize_t>(sizeof error) ? error : 0;
}

}  // namespace

LinkOpener::LinkOpener(Mode mode, Log& log) : mode_(mode), log_(log) {}

bool LinkOpener::isAllowed(std::string_view url) {
    if (url.size() > kMaxUrlLength) {
        return false;
    }
    for (const char c : url) {
        if (isControlOrSpace(c)) {
            return false;
        }
    }
    for (const auto scheme : kAllowedSchemes) {
        if (startsWithIgnoringCase(url, scheme)) {
            return url.size() > scheme.size();
        }
    }
    return false;
}

bool LinkOpener::open(std::string_view url) {
    if (!isAllowed(url)) {
        log_.warning("Link rejected: " + sanitiseForLog(url));
        return false;
    }
    opened_.emplace_back(url);
    log_.info("Opening link: " + opened_.back());
    return mode_ == Mode::Record || launch(opened_.back());
}

// Double fork: the intermediate child exits at once and is reaped here, so the opener is adopted by init and
// never lingers as our zombie. The URL is one argv entry and no shell is involved.
bool LinkOpener::launch(const std::string& url) {
    std::array<int, 2> pipeEnds{};
    if (pipe2(pipeEnds.data(), O_CLOEXEC) != 0) {
        log_.warning(std::string("Could not launch link opener: ") + std::strerror(errno));
        return false;
    }
    // Built before forking: the children only exec or _exit.
    std::string program(kOpener);
    std::string argument(url);
    std::array<char*, 3> argv{program.data(), argument.data(), nullptr};

    const pid_t intermediate = fork();
    if (intermediate == 0) {
        close(pipeEnds[0]);
        const pid_t grandchild = fork();
        if (grandchild == 0) {
            execvp(argv[0], argv.data());
            reportAndExit(pipeEnds[1], errno);
        }
        if (grandchild < 0) {
            reportAndExit(pipeEnds[1], errno);
        }
        _exit(0);
    }
    const int forkError = errno;
    close(pipeEnds[1]);
    if (intermediate < 0) {
        close(pipeEnds[0]);
        log_.warning(std::string("Could not launch link opener: ") + std::strerror(forkError));
        return false;
    }
    waitForIntermediate(intermediate);
    const int execError = readExecError(pipeEnds[0]);
    close(pipeEnds[0]);
    if (execError != 0) {
        log_.warning(std::string("Could not launch ") + kOpener + ": " + std::strerror(execError));
        return false;
    }
    return true;
}

}  // namespace fl
