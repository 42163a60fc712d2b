#pragma once

#include <atomic>
#include <filesystem>
#include <thread>

namespace fl::test {

// A FIFO in place of a file. A reader that blocks on it is let go after a while (a writer opens it and
// closes it again, so the read sees an end), so code that should have refused it fails its test instead
// of hanging it.
class Fifo {
  public:
    explicit Fifo(std::filesystem::path path);
    ~Fifo();
    Fifo(const Fifo&) = delete;
    Fifo& operator=(const Fifo&) = delete;
    // Whether a reader had to be let go.
    bool readerWasBlocked() const { return released_; }

  private:
    std::filesystem::path path_;
    std::atomic<bool> stop_{false};
    std::atomic<bool> released_{false};
    std::thread releaser_;
};

}  // namespace fl::test
