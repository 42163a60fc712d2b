#pragma once

#include <memory>
#include <string>
#include <string_view>
#include <unordered_map>
#include <vector>

#include "platform/time/Routine.h"

namespace fl {

class Component;
class Time;

// Runs the timed routines of every component. A routine starts at once and runs to its first wait; it is
// resumed in the phase its wait belongs to, and never in the frame pass that suspended it.
class RoutineScheduler {
  public:
    explicit RoutineScheduler(const Time& time) : time_(time) {}
    ~RoutineScheduler();
    RoutineScheduler(const RoutineScheduler&) = delete;
    RoutineScheduler& operator=(const RoutineScheduler&) = delete;

    RoutineHandle start(Component& owner, Routine routine, std::string_view name = {});
    bool isRunning(RoutineHandle handle) const { return byId_.contains(handle.id); }
    void stop(RoutineHandle handle);
    void stopNamed(const Component& owner, std::string_view name);
    void stopAll(const Component& owner);
    std::size_t runningCount(const Component& owner) const;
    std::size_t size() const { return byId_.size(); }
    void clear();

    void resumeFrame();
    void resumeEndOfFrame();
    void resumePhysicsStep();

  private:
    struct Entry {
        std::uint64_t id = 0;
        Component* owner = nullptr;
        std::string name;
        Routine::Handle coroutine;
        std::uint64_t suspendedFrame = 0;
        bool running = false;
        bool cancelled = false;
    };

    void resume(Entry& entry);
    void afterSuspend(Entry& entry);
    bool ready(const Entry& entry, RoutineWait::Kind phase) const;
    void cancel(Entry& entry);
    void resumePhase(RoutineWait::Kind phase);
    void collectFinished();

    const Time& time_;
    std::vector<std::unique_ptr<Entry>> entries_;
    std::unordered_map<std::uint64_t, Entry*> byId_;
    std::uint64_t nextId_ = 1;
    int passDepth_ = 0;
};

}  // namespace fl
