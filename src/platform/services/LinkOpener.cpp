#include "platform/services/LinkOpener.h"

#include <fcntl.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <array>
#include <cctype>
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

bool equalsIgnoringCase(std::string_view text, std::string_view lowercase) {
    return text.size() == lowercase.size() && startsWithIgnoringCase(text, lowercase);
}

bool isControlOrSpace(unsigned char byte) {
    return byte <= 0x20 || byte == 0x7f;
}

// The length of the UTF-8 sequence at `at` when it is a C1 control (U+0080-U+009F) or a character that
// changes the direction of text (U+061C, U+200E-U+200F, U+202A-U+202E, U+2066-U+2069); else 0.
std::size_t hiddenControlLength(std::string_view text, std::size_t at) {
    const auto byte = [&](std::size_t i) {
        return at + i < text.size() ? static_cast<unsigned char>(text[at + i]) : 0u;
    };
    if (byte(0) == 0xc2 && byte(1) >= 0x80 && byte(1) <= 0x9f) {
        return 2;
    }
    if (byte(0) == 0xd8 && byte(1) == 0x9c) {
        return 2;
    }
    if (byte(0) == 0xe2 && byte(1) == 0x80 &&
        (byte(2) == 0x8e || byte(2) == 0x8f || (byte(2) >= 0xaa && byte(2) <= 0xae))) {
        return 3;
    }
    if (byte(0) == 0xe2 && byte(1) == 0x81 && byte(2) >= 0xa6 && byte(2) <= 0xa9) {
        return 3;
    }
    return 0;
}

int hexValue(char c) {
    if (c >= '0' && c <= '9') {
        return c - '0';
    }
    const char lower = static_cast<char>(c | 0x20);
    return lower >= 'a' && lower <= 'f' ? lower - 'a' + 10 : -1;
}

// The text with %XX escapes decoded; a malformed escape stays as it is.
std::string percentDecoded(std::string_view text) {
    std::string out;
    for (std::size_t i = 0; i < text.size(); ++i) {
        const int high = text[i] == '%' && i + 2 < text.size() ? hexValue(text[i + 1]) : -1;
        const int low = high >= 0 ? hexValue(text[i + 2]) : -1;
        if (low >= 0) {
            out += static_cast<char>(high * 16 + low);
            i += 2;
        } else {
            out += text[i];
        }
    }
    return out;
}

// What a text may hold besides visible characters: nothing (the link as written), spaces (a decoded
// link), or spaces and line breaks (a decoded mail subject or body).
enum class Allowed { Nothing, Spaces, SpacesAndLineBreaks };

bool hasControls(std::string_view text, Allowed allowed) {
    for (std::size_t i = 0; i < text.size(); ++i) {
        const auto byte = static_cast<unsigned char>(text[i]);
        const bool lineBreak = byte == '\n' || byte == '\r' || byte == '\t';
        const bool excused = (byte == ' ' && allowed != Allowed::Nothing) ||
                             (lineBreak && allowed == Allowed::SpacesAndLineBreaks);
        if ((isControlOrSpace(byte) && !excused) || hiddenControlLength(text, i) > 0) {
            return true;
        }
    }
    return false;
}

// The host of a web or store link: ASCII letters, digits and the few marks a host and port are written
// with. No user part ("trusted@evil" opens evil), no escapes and no other script, whose look-alikes and
// odd spaces could pass for another host.
bool hostAllowed(std::string_view url, std::size_t schemeLength) {
    const std::string_view rest = url.substr(schemeLength);
    const std::string_view host = rest.substr(0, rest.find_first_of("/?#"));
    if (host.empty()) {
        return false;
    }
    return std::all_of(host.begin(), host.end(), [](char c) {
        const auto byte = static_cast<unsigned char>(c);
        return (byte < 0x80 && std::isalnum(byte)) || c == '-' || c == '.' || c == ':' || c == '_' ||
               c == '[' || c == ']';
    });
}

bool isAscii(std::string_view text) {
    return std::all_of(text.begin(), text.end(), [](char c) { return static_cast<unsigned char>(c) < 0x80; });
}

// A mail link may only fill in the subject and the body: no attachments, no further recipients.
bool mailParametersAllowed(std::string_view url) {
    const std::size_t query = url.find('?');
    if (query == std::string_view::npos) {
        return true;
    }
    std::string_view rest = url.substr(query + 1);
    while (!rest.empty()) {
        const std::size_t amp = rest.find('&');
        const std::string_view parameter = rest.substr(0, amp);
        const std::string_view name = parameter.substr(0, parameter.find('='));
        if (!equalsIgnoringCase(name, "subject") && !equalsIgnoringCase(name, "body")) {
            return false;
        }
        rest = amp == std::string_view::npos ? std::string_view() : rest.substr(amp + 1);
    }
    return true;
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
    if (hasControls(url, Allowed::Nothing)) {
        return false;
    }
    const bool mail = startsWithIgnoringCase(url, "mailto:");
    // Escaped, a line break is what a mail's subject and body are made of; anywhere else, and anything else
    // hidden, does not get through that way.
    const std::size_t query = mail ? url.find('?') : std::string_view::npos;
    if (hasControls(percentDecoded(url.substr(0, query)), Allowed::Spaces) ||
        (query != std::string_view::npos &&
         hasControls(percentDecoded(url.substr(query)), Allowed::SpacesAndLineBreaks))) {
        return false;
    }
    for (const auto scheme : kAllowedSchemes) {
        if (!startsWithIgnoringCase(url, scheme) || url.size() == scheme.size()) {
            continue;
        }
        if (scheme == "mailto:") {
            return isAscii(percentDecoded(url.substr(0, query))) && mailParametersAllowed(url);
        }
        return hostAllowed(url, scheme.size());
    }
    return false;
}

bool LinkOpener::open(std::string_view url) {
    if (!isAllowed(url)) {
        log_.warning("Link rejected: " + escapeForLog(url, kMaxLoggedLength));
        return false;
    }
    opened_.emplace_back(url);
    log_.info("Opening link: " + escapeForLog(url, kMaxLoggedLength));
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
