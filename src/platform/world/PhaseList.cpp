/*
 * Keeps one phase's components sorted by key in two parallel vectors. Outside a run, add() and
 * remove() edit them directly. During a run, additions wait in pending_ and removals leave null
 * holes, until forEach() ends with settle().
 */
#include "platform/world/PhaseList.h"

#include <algorithm>

namespace fl {

void PhaseList::add(Component& component, Key key) {
    const Item item{key, &component};
    if (iterating_) {
        pending_.push_back(item);
    } else {
        insertSorted(item);
    }
}

void PhaseList::insertSorted(const Item& item) {
    const auto at = std::lower_bound(keys_.begin(), keys_.end(), item.key) - keys_.begin();
    keys_.insert(keys_.begin() + at, item.key);
    components_.insert(components_.begin() + at, item.component);
}

void PhaseList::remove(Component& component, Key key) {
    // Pending entries come first: a component removed and added again during one run has both a
    // hole and a pending entry, and the latter must go.
    const auto pend = std::find_if(pending_.begin(), pending_.end(),
                                   [&](const Item& i) { return i.component == &component; });
    if (pend != pending_.end()) {
        pending_.erase(pend);
        return;
    }
    const auto at = std::lower_bound(keys_.begin(), keys_.end(), key) - keys_.begin();
    if (at == static_cast<std::ptrdiff_t>(keys_.size()) || components_[at] != &component) {
        return;
    }
    if (iterating_) {
        // The key stays behind, so indexes hold still for the running loop and keys_ remains
        // sorted for later searches.
        components_[at] = nullptr;
        ++holes_;
    } else {
        keys_.erase(keys_.begin() + at);
        components_.erase(components_.begin() + at);
    }
}

void PhaseList::settle() {
    if (holes_ > 0) {
        std::size_t kept = 0;
        for (std::size_t i = 0; i < components_.size(); ++i) {
            if (components_[i] != nullptr) {
                keys_[kept] = keys_[i];
                components_[kept++] = components_[i];
            }
        }
        keys_.resize(kept);
        components_.resize(kept);
        holes_ = 0;
    }
    for (const Item& item : pending_) {
        insertSorted(item);
    }
    pending_.clear();
}

}  // namespace fl
