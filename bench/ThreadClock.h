#pragma once

#include <time.h>

#include <chrono>

namespace fl::bench {

// The calling thread's processor time, as a clock: a ratio of two runs timed in turn is then not moved
// by the time the thread spends waiting for a core on a busy machine.
struct ThreadClock {
    using duration = std::chrono::nanoseconds;
    using rep = duration::rep;
    using period = duration::period;
    using time_point = std::chrono::time_point<ThreadClock>;
    static constexpr bool is_steady = true;

    static time_point now() {
        timespec t{};
        clock_gettime(CLOCK_THREAD_CPUTIME_ID, &t);
        return time_point(duration(static_cast<rep>(t.tv_sec) * 1'000'000'000 + t.tv_nsec));
    }
};

}  // namespace fl::bench
