/*
 * Sums seconds per part during a frame, then folds them into last, total and worst when endFrame
 * closes it; report prints the results in milliseconds.
 */
#include "platform/time/FrameTiming.h"

#include <algorithm>
#include <cstdio>

namespace fl {

void FrameTiming::add(Part part, double seconds) {
    current_[static_cast<std::size_t>(part)] += seconds;
}

void FrameTiming::endFrame() {
    for (std::size_t i = 0; i < kParts; ++i) {
        Figures& f = figures_[i];
        f.last = current_[i];
        f.total += current_[i];
        f.worst = std::max(f.worst, current_[i]);
        // Cleared so the next frame starts from nothing; a part without an add in a frame counts
        // as 0 and lowers its mean.
        current_[i] = 0.0;
    }
    ++frames_;
}

std::string_view FrameTiming::name(Part part) {
    // Must follow the order of Part; a value added there without a name here would read as empty.
    static constexpr std::string_view kNames[kParts] = {"physics", "navigation", "updates", "rendering",
                                                        "bot"};
    return kNames[static_cast<std::size_t>(part)];
}

std::string FrameTiming::report() const {
    std::string out;
    for (std::size_t i = 0; i < kParts; ++i) {
        const auto part = static_cast<Part>(i);
        const Figures& f = figures_[i];
        // Before the first endFrame the mean is 0 instead of 0 / 0.
        const double mean = frames_ > 0 ? f.total / static_cast<double>(frames_) : 0.0;
        char line[128];
        std::snprintf(line, sizeof line, "%-10.*s last %7.3f ms  mean %7.3f ms  worst %7.3f ms\n",
                      static_cast<int>(name(part).size()), name(part).data(), f.last * 1e3, mean * 1e3,
                      f.worst * 1e3);
        out += line;
    }
    return out;
}

}  // namespace fl
