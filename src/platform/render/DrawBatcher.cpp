/*
 * Sorts light key and index entries instead of the instances themselves, then copies the instances
 * once into batch order. A frame runs clear, add and finish, in that order.
 */
#include "platform/render/DrawBatcher.h"

#include <algorithm>

namespace fl {

void DrawBatcher::clear() {
    entries_.clear();
    added_.clear();
    sorted_.clear();
    batches_.clear();
}

void DrawBatcher::add(const BatchKey& key, const InstanceData& instance) {
    // The size before the push is the index the instance is about to get.
    entries_.push_back({key, added_.size()});
    added_.push_back(instance);
}

void DrawBatcher::finish() {
    std::stable_sort(entries_.begin(), entries_.end(),
                     [](const Entry& a, const Entry& b) { return a.key < b.key; });
    sorted_.clear();
    sorted_.reserve(entries_.size());
    batches_.clear();
    for (const Entry& e : entries_) {
        // With a limit of 2, five equal keys give batches of 2, 2 and 1.
        const bool extend =
            !batches_.empty() && batches_.back().key == e.key && batches_.back().count < maxPerDraw_;
        if (!extend) {
            batches_.push_back({e.key, sorted_.size(), 0});
        }
        ++batches_.back().count;
        sorted_.push_back(added_[e.order]);
    }
}

}  // namespace fl
