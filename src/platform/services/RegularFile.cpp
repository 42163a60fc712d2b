/*
 * Loads a size-limited regular file into a string or byte vector, and can say what stands at a
 * path when it is something else. Both readRegularFile overloads go through readInto, which opens
 * first and then judges type and size on the open descriptor. The size from fstat is only a
 * starting guess: the read loop runs to the end of the file and enforces the limit again. A string
 * returned from reading is a failure message; nullopt means success.
 */
#include "platform/services/RegularFile.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <cstring>

namespace fl {

namespace {

const char* kindOf(mode_t mode) {
    if (S_ISDIR(mode)) {
        return "a folder";
    }
    if (S_ISFIFO(mode)) {
        return "a FIFO";
    }
    if (S_ISSOCK(mode)) {
        return "a socket";
    }
    if (S_ISCHR(mode) || S_ISBLK(mode)) {
        return "a device";
    }
    return "not a regular file";
}

// Closes the descriptor on each return path of readInto. A negative value means the open failed
// and there is nothing to close; copying is off because two owners would close the same number
// twice.
class Descriptor {
  public:
    explicit Descriptor(int fd) : fd_(fd) {}
    ~Descriptor() {
        if (fd_ >= 0) {
            close(fd_);
        }
    }
    Descriptor(const Descriptor&) = delete;
    Descriptor& operator=(const Descriptor&) = delete;
    int get() const { return fd_; }

  private:
    int fd_;
};

template <class Bytes>
std::optional<std::string> readInto(const std::filesystem::path& file, std::size_t maxBytes, Bytes& out) {
    // Earlier contents go first. A read error further down leaves the buffer at its enlarged size,
    // so a caller may use `out` only after nullopt.
    out.clear();
    // Non-blocking, so opening a FIFO with no writer returns at once; the type is checked on what was
    // opened, not on the name, so nothing can be swapped in between.
    const Descriptor fd(open(file.c_str(), O_RDONLY | O_NONBLOCK | O_CLOEXEC | O_NOCTTY));
    if (fd.get() < 0) {
        return "cannot open " + file.string() + ": " + std::strerror(errno);
    }
    struct stat info {};
    if (fstat(fd.get(), &info) != 0) {
        return "cannot read " + file.string() + ": " + std::strerror(errno);
    }
    if (!S_ISREG(info.st_mode)) {
        return file.string() + " is " + kindOf(info.st_mode) + ", not a file that can be read";
    }
    const auto tooLarge = [&](std::uintmax_t size) {
        return file.string() + " has " + std::to_string(size) + " bytes, more than " +
               std::to_string(maxBytes);
    };
    if (static_cast<std::uintmax_t>(info.st_size) > maxBytes) {
        return tooLarge(static_cast<std::uintmax_t>(info.st_size));
    }
    out.resize(static_cast<std::size_t>(info.st_size));
    std::size_t got = 0;
    for (;;) {
        // One byte of room past the end tells a file that grew since fstat.
        if (got == out.size()) {
            out.resize(std::min(maxBytes + 1, out.size() + 4096));
        }
        // The buffer stops growing at maxBytes + 1, so filling it proves the limit is passed: with
        // a limit of 100, the 101st byte ends the read. The message then gives 101, not the file's
        // full length.
        if (got == out.size()) {
            return tooLarge(got);
        }
        const ssize_t n = read(fd.get(), out.data() + got, out.size() - got);
        if (n < 0 && errno == EINTR) {
            continue;
        }
        if (n < 0) {
            return "cannot read " + file.string() + ": " + std::strerror(errno);
        }
        if (n == 0) {
            break;
        }
        got += static_cast<std::size_t>(n);
    }
    if (got > maxBytes) {
        return tooLarge(got);
    }
    out.resize(got);
    return std::nullopt;
}

}  // namespace

std::optional<std::string> readRegularFile(const std::filesystem::path& file, std::size_t maxBytes,
                                           std::string& out) {
    return readInto(file, maxBytes, out);
}

std::optional<std::string> readRegularFile(const std::filesystem::path& file, std::size_t maxBytes,
                                           std::vector<unsigned char>& out) {
    return readInto(file, maxBytes, out);
}

// stat follows links, and any failure of it, not just a missing file, gives nullopt.
std::optional<std::string> notARegularFile(const std::filesystem::path& file) {
    struct stat info {};
    if (stat(file.c_str(), &info) != 0) {
        return std::nullopt;
    }
    if (S_ISREG(info.st_mode)) {
        return std::nullopt;
    }
    return std::string(kindOf(info.st_mode));
}

}  // namespace fl
