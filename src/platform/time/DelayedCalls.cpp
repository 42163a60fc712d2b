/*
 * Holds calls by method name in one list until their game time comes. Scheduling stamps a call
 * with its deadline, frame and running number; runDue moves the due ones into its own sorted batch
 * before calling any, so a called method can schedule or cancel without disturbing the loop.
 */
#include "platform/time/DelayedCalls.h"

#include <algorithm>

#include "platform/scene/TypeInfo.h"
#include "platform/services/Log.h"
#include "platform/time/Time.h"
#include "platform/world/GameObject.h"

namespace fl {

void DelayedCalls::schedule(Component& target, std::string_view method, float delay) {
    if (target.type().method(method) == nullptr) {
        log_.error(target.type().name() + " has no method " + std::string(method) + " to call by name");
        return;
    }
    // A negative delay counts as zero.
    const double due = time_.gameTime() + std::max(0.0f, delay);
    calls_.push_back(
        {Handle<Component>(&target), &target, std::string(method), due, time_.frameCount(), sequence_++});
}

void DelayedCalls::cancel(const Component& target, std::string_view method) {
    std::erase_if(calls_, [&](const Call& c) { return c.owner == &target && c.method == method; });
}

void DelayedCalls::cancelAll(const Component& target) {
    std::erase_if(calls_, [&](const Call& c) { return c.owner == &target; });
}

bool DelayedCalls::pending(const Component& target, std::string_view method) const {
    return std::any_of(calls_.begin(), calls_.end(),
                       [&](const Call& c) { return c.owner == &target && c.method == method && c.target; });
}

void DelayedCalls::runDue() {
    // The small slack accepts a deadline missed only by rounding.
    const double now = time_.gameTime() + 1e-9;
    const std::uint64_t frame = time_.frameCount();
    std::vector<Call> due;
    std::erase_if(calls_, [&](Call& c) {
        if (!c.target) {
            return true;
        }
        // A zero delay asked for in frame 10 is due at once, but this holds it until frame 11.
        if (c.due <= now && c.frame < frame) {
            due.push_back(std::move(c));
            return true;
        }
        return false;
    });
    std::sort(due.begin(), due.end(), [](const Call& a, const Call& b) {
        return a.due != b.due ? a.due < b.due : a.sequence < b.sequence;
    });
    for (const Call& call : due) {
        Component* target = call.target.get();
        // Checked just before the call, since an earlier call in the batch may have destroyed this
        // target.
        if (target != nullptr && !target->gameObject().isPendingDestroy()) {
            target->call(call.method);
        }
    }
}

}  // namespace fl
