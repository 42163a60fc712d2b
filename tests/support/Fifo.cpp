/*
 * Makes a named pipe and runs a thread beside it that frees a blocked reader by briefly opening
 * the other end.
 */
#include "support/Fifo.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <chrono>
#include <stdexcept>

namespace fl::test {

namespace {
constexpr auto kPatience = std::chrono::seconds(2);
}

Fifo::Fifo(std::filesystem::path path) : path_(std::move(path)) {
    std::filesystem::remove(path_);
    if (mkfifo(path_.c_str(), 0600) != 0) {
        throw std::runtime_error("cannot make a FIFO at " + path_.string());
    }
    releaser_ = std::thread([this] {
        const auto start = std::chrono::steady_clock::now();
        while (!stop_) {
            std::this_thread::sleep_for(std::chrono::milliseconds(20));
            // The wait counts from construction, not from the reader's arrival; after it, the
            // thread tries about every 20 ms until destruction.
            if (std::chrono::steady_clock::now() - start < kPatience) {
                continue;
            }
            // Opening for writing without blocking succeeds only while someone reads.
            const int fd = open(path_.c_str(), O_WRONLY | O_NONBLOCK | O_CLOEXEC);
            if (fd >= 0) {
                released_ = true;
                close(fd);
            }
        }
    });
}

Fifo::~Fifo() {
    // The flag has to be set before the join, or the thread's loop would never end.
    stop_ = true;
    releaser_.join();
    std::filesystem::remove(path_);
}

}  // namespace fl::test
