/*
 * Owns the started coroutines and resumes them in the phase their wait belongs to. A start and the
 * phase passes both go through resume, which runs a coroutine to its next wait, after which
 * afterSuspend either fixes the deadline or retires it. Stopping marks an entry as cancelled, and
 * collectFinished erases marked entries only once the outermost pass is over.
 */
#include "platform/time/RoutineScheduler.h"

#include <algorithm>

#include "platform/time/Time.h"

namespace fl {

using Kind = RoutineWait::Kind;

RoutineScheduler::~RoutineScheduler() {
    clear();
}

void RoutineScheduler::clear() {
    for (auto& entry : entries_) {
        if (entry->coroutine && !entry->running) {
            entry->coroutine.destroy();
            entry->coroutine = {};
        }
    }
    entries_.clear();
    byId_.clear();
}

RoutineHandle RoutineScheduler::start(Component& owner, Routine routine, std::string_view name) {
    auto entry = std::make_unique<Entry>();
    entry->id = nextId_++;
    entry->owner = &owner;
    entry->name = std::string(name);
    entry->coroutine = routine.release();
    // The vector holds pointers, so this reference survives growth when the routine starts others
    // during its first run.
    Entry& ref = *entry;
    byId_[ref.id] = &ref;
    entries_.push_back(std::move(entry));
    const RoutineHandle handle{ref.id};
    // Counted as a pass so that nothing is erased while the routine runs. For a start made inside
    // another pass, the outer pass does the erasing.
    ++passDepth_;
    resume(ref);
    --passDepth_;
    collectFinished();
    return handle;
}

void RoutineScheduler::resume(Entry& entry) {
    entry.running = true;
    entry.coroutine.resume();
    entry.running = false;
    afterSuspend(entry);
}

void RoutineScheduler::afterSuspend(Entry& entry) {
    // A routine stopped during its own run ends up here with cancelled set; its frame can be
    // destroyed only now that it is suspended.
    if (entry.coroutine.done() || entry.cancelled) {
        cancel(entry);
        return;
    }
    RoutineWait& wait = entry.coroutine.promise().wait;
    // Makes the relative wait absolute: waitSeconds(2.0) reached at game time 10 becomes a
    // deadline of 12.
    if (wait.kind == Kind::GameSeconds) {
        wait.seconds += time_.gameTime();
    } else if (wait.kind == Kind::RealSeconds) {
        wait.seconds += time_.realTime();
    }
    entry.suspendedFrame = time_.frameCount();
}

// Dropping the id makes isRunning false at once, even if the frame must outlive this call because
// the routine is still running.
void RoutineScheduler::cancel(Entry& entry) {
    entry.cancelled = true;
    byId_.erase(entry.id);
    if (!entry.running && entry.coroutine) {
        entry.coroutine.destroy();
        entry.coroutine = {};
    }
}

void RoutineScheduler::stop(RoutineHandle handle) {
    const auto it = byId_.find(handle.id);
    if (it != byId_.end()) {
        cancel(*it->second);
    }
    collectFinished();
}

void RoutineScheduler::stopNamed(const Component& owner, std::string_view name) {
    for (auto& entry : entries_) {
        if (entry->owner == &owner && entry->name == name && !entry->cancelled) {
            cancel(*entry);
        }
    }
    collectFinished();
}

void RoutineScheduler::stopAll(const Component& owner) {
    for (auto& entry : entries_) {
        if (entry->owner == &owner && !entry->cancelled) {
            cancel(*entry);
        }
    }
    collectFinished();
}

std::size_t RoutineScheduler::runningCount(const Component& owner) const {
    return static_cast<std::size_t>(std::count_if(entries_.begin(), entries_.end(), [&](const auto& e) {
        return e->owner == &owner && !e->cancelled;
    }));
}

bool RoutineScheduler::ready(const Entry& entry, Kind phase) const {
    if (entry.cancelled || entry.running) {
        return false;
    }
    const RoutineWait& wait = entry.coroutine.promise().wait;
    // The next-frame pass also serves the timed, condition and routine waits; only end-of-frame
    // and physics waits have passes of their own.
    const bool samePhase = wait.kind == phase || (phase == Kind::NextFrame && wait.kind != Kind::EndOfFrame &&
                                                  wait.kind != Kind::PhysicsStep);
    if (!samePhase) {
        return false;
    }
    const bool laterFrame = time_.frameCount() > entry.suspendedFrame;
    switch (wait.kind) {
        case Kind::NextFrame:
            return laterFrame;
        case Kind::GameSeconds:
            return laterFrame && time_.gameTime() + 1e-9 >= wait.seconds;
        case Kind::RealSeconds:
            return laterFrame && time_.realTime() + 1e-9 >= wait.seconds;
        case Kind::Until:
            return laterFrame && wait.condition && wait.condition();
        case Kind::Routine:
            // There is no later-frame test, so a routine can go on in the very pass that ended the
            // other one, if it comes later in the list.
            return !isRunning(wait.other);
        case Kind::EndOfFrame:
        // A physics wait may be met several times in one frame, once per step pass.
        case Kind::PhysicsStep:
            return true;
    }
    return false;
}

void RoutineScheduler::resumePhase(Kind phase) {
    ++passDepth_;
    // Routines started during this pass are appended and wait for a later pass.
    const std::size_t count = entries_.size();
    // Goes by index because a resumed routine may append entries, which would invalidate
    // iterators.
    for (std::size_t i = 0; i < count; ++i) {
        Entry& entry = *entries_[i];
        if (ready(entry, phase)) {
            resume(entry);
        }
    }
    --passDepth_;
    collectFinished();
}

void RoutineScheduler::collectFinished() {
    // Erasing inside a pass would shift the indexes that resumePhase is still walking.
    if (passDepth_ > 0) {
        return;
    }
    std::erase_if(entries_, [](const auto& e) { return e->cancelled && !e->running; });
}

void RoutineScheduler::resumeFrame() {
    resumePhase(Kind::NextFrame);
}
void RoutineScheduler::resumeEndOfFrame() {
    resumePhase(Kind::EndOfFrame);
}
void RoutineScheduler::resumePhysicsStep() {
    resumePhase(Kind::PhysicsStep);
}

}  // namespace fl
