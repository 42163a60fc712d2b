#pragma once

#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

#include "platform/world/Component.h"
#include "platform/world/Handle.h"

namespace fl {

class Log;
class Time;

// Methods called by name after a delay of game time. Each call is independent; calls survive their
// object's deactivation and are dropped with its destruction.
class DelayedCalls {
  public:
    DelayedCalls(const Time& time, Log& log) : time_(time), log_(log) {}

    void schedule(Component& target, std::string_view method, float delay);
    void cancel(const Component& target, std::string_view method);
    void cancelAll(const Component& target);
    bool pending(const Component& target, std::string_view method) const;
    std::size_t size() const { return calls_.size(); }
    void clear() { calls_.clear(); }

    // Runs the calls that are due, earliest first; calls scheduled meanwhile wait for a later frame.
    void runDue();

  private:
    struct Call {
        Handle<Component> target;
        const Component* owner;
        std::string method;
        double due;
        std::uint64_t frame;
        std::uint64_t sequence;
    };

    const Time& time_;
    Log& log_;
    std::vector<Call> calls_;
    std::uint64_t sequence_ = 0;
};

}  // namespace fl
