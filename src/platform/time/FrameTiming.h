#pragma once

#include <array>
#include <chrono>
#include <cstddef>
#include <string>
#include <string_view>

namespace fl {

// Where a frame's wall time goes, system by system: the last frame, the mean over the run and the worst
// frame. The engine times its own phases; the runner adds the bot's.
class FrameTiming {
  public:
    enum class Part : std::size_t { Physics, Navigation, Updates, Rendering, Bot, Count };
    static constexpr std::size_t kParts = static_cast<std::size_t>(Part::Count);

    struct Figures {
        double last = 0.0;  // seconds
        double total = 0.0;
        double worst = 0.0;
    };

    void add(Part part, double seconds);
    // Closes a frame: what was added since the last call is that frame's share.
    void endFrame();
    const Figures& figures(Part part) const { return figures_[static_cast<std::size_t>(part)]; }
    std::size_t frames() const { return frames_; }
    static std::string_view name(Part part);
    // One line per part: "physics  last 0.41 ms  mean 0.38 ms  worst 1.20 ms".
    std::string report() const;

  private:
    std::array<double, kParts> current_{};
    std::array<Figures, kParts> figures_{};
    std::size_t frames_ = 0;
};

// Adds the wall time of a scope to one part of the timing.
class TimedScope {
  public:
    TimedScope(FrameTiming& timing, FrameTiming::Part part)
        : timing_(timing), part_(part), begin_(std::chrono::steady_clock::now()) {}
    ~TimedScope() {
        timing_.add(part_, std::chrono::duration<double>(std::chrono::steady_clock::now() - begin_).count());
    }
    TimedScope(const TimedScope&) = delete;
    TimedScope& operator=(const TimedScope&) = delete;

  private:
    FrameTiming& timing_;
    FrameTiming::Part part_;
    std::chrono::steady_clock::time_point begin_;
};

}  // namespace fl
