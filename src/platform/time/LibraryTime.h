#pragma once

#include <chrono>

namespace fl {

// Wall time spent inside one library's calls (Bullet's step, its queries, the crowd), summed while
// measuring is on, so a benchmark can set the frame's cost beside the libraries' own. Off, a call costs
// one test of a flag.
class LibraryTime {
  public:
    void setMeasuring(bool on) { measuring_ = on; }
    bool measuring() const { return measuring_; }
    double seconds() const { return std::chrono::duration<double>(spent_).count(); }
    void reset() { spent_ = {}; }

    template <class F>
    void time(F&& call) {
        if (!measuring_) {
            call();
            return;
        }
        const auto began = std::chrono::steady_clock::now();
        call();
        spent_ += std::chrono::steady_clock::now() - began;
    }

  private:
    bool measuring_ = false;
    std::chrono::steady_clock::duration spent_{};
};

}  // namespace fl
