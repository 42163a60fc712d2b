#pragma once

#include <coroutine>
#include <cstdint>
#include <exception>
#include <functional>
#include <utility>

namespace fl {

// Names a started routine; stays valid (and reads as not running) after the routine ends.
struct RoutineHandle {
    std::uint64_t id = 0;
    explicit operator bool() const { return id != 0; }
    bool operator==(const RoutineHandle&) const = default;
};

// What a suspended routine waits for. Awaitables fill in the relative form; the scheduler turns it into
// an absolute one when the routine suspends.
struct RoutineWait {
    enum class Kind { NextFrame, GameSeconds, RealSeconds, EndOfFrame, PhysicsStep, Until, Routine };
    Kind kind = Kind::NextFrame;
    double seconds = 0.0;  // relative while pending, absolute deadline once scheduled
    std::function<bool()> condition;
    RoutineHandle other;
};

// A timed routine: a C++20 coroutine that the scheduler resumes when its wait is over.
class Routine {
  public:
    struct promise_type {
        RoutineWait wait;
        Routine get_return_object() {
            return Routine(std::coroutine_handle<promise_type>::from_promise(*this));
        }
        std::suspend_always initial_suspend() noexcept { return {}; }
        std::suspend_always final_suspend() noexcept { return {}; }
        void return_void() {}
        void unhandled_exception() { std::terminate(); }
    };
    using Handle = std::coroutine_handle<promise_type>;

    Routine(Routine&& o) noexcept : handle_(std::exchange(o.handle_, {})) {}
    Routine& operator=(Routine&& o) noexcept {
        if (this != &o) {
            destroy();
            handle_ = std::exchange(o.handle_, {});
        }
        return *this;
    }
    Routine(const Routine&) = delete;
    Routine& operator=(const Routine&) = delete;
    ~Routine() { destroy(); }

    Handle release() { return std::exchange(handle_, {}); }

  private:
    explicit Routine(Handle h) : handle_(h) {}
    void destroy() {
        if (handle_) {
            handle_.destroy();
            handle_ = {};
        }
    }
    Handle handle_;
};

namespace detail {
struct WaitAwaitable {
    RoutineWait wait;
    bool await_ready() const noexcept { return false; }
    void await_suspend(Routine::Handle h) { h.promise().wait = std::move(wait); }
    void await_resume() const noexcept {}
};
}  // namespace detail

// Waits of a routine: `co_await fl::waitSeconds(2.0);`
inline detail::WaitAwaitable waitSeconds(double gameSeconds) {
    return {{RoutineWait::Kind::GameSeconds, gameSeconds, {}, {}}};
}
inline detail::WaitAwaitable waitRealSeconds(double realSeconds) {
    return {{RoutineWait::Kind::RealSeconds, realSeconds, {}, {}}};
}
inline detail::WaitAwaitable nextFrame() {
    return {{RoutineWait::Kind::NextFrame, 0.0, {}, {}}};
}
inline detail::WaitAwaitable endOfFrame() {
    return {{RoutineWait::Kind::EndOfFrame, 0.0, {}, {}}};
}
inline detail::WaitAwaitable nextPhysicsStep() {
    return {{RoutineWait::Kind::PhysicsStep, 0.0, {}, {}}};
}
// Checked once a frame, after the frame updates; also how a routine waits for an HTTP request to finish.
inline detail::WaitAwaitable waitUntil(std::function<bool()> condition) {
    return {{RoutineWait::Kind::Until, 0.0, std::move(condition), {}}};
}
inline detail::WaitAwaitable waitFor(RoutineHandle other) {
    return {{RoutineWait::Kind::Routine, 0.0, {}, other}};
}

}  // namespace fl
