/*
 * Holds components sorted by key and keeps the list steady while forEach() walks it: additions
 * wait in pending_ and removals leave null holes, until settle() applies both.
 */
#include "platform/PhaseList.h"

#include <algorithm>

namespace fl {

namespace {
auto byKey = [](const auto& item, const PhaseList::Key& key) { return item.key < key; };
}

void PhaseList::add(Component& component, Key key) {
    const Item item{key, &component};
    if (iterating_) {
        pending_.push_back(item);
    } else {
        insertSorted(item);
    }
}

void PhaseList::insertSorted(const Item& item) {
    const auto it = std::lower_bound(items_.begin(), items_.end(), item.key, byKey);
    items_.insert(it, item);
}

void PhaseList::remove(Component& component, Key key) {
    const auto pend = std::find_if(pending_.begin(), pending_.end(),
                                   [&](const Item& i) { return i.component == &component; });
    if (pend != pending_.end()) {
        pending_.erase(pend);
        return;
    }
    // The key must be the one passed to add(): with another key the search lands on a different
    // item and the component stays listed.
    const auto it = std::lower_bound(items_.begin(), items_.end(), key, byKey);
    if (it == items_.end() || it->component != &component) {
        return;
    }
    if (iterating_) {
        // Erasing here would shift later items under the index in forEach(), which would skip one.
        it->component = nullptr;
        ++holes_;
    } else {
        items_.erase(it);
    }
}

void PhaseList::settle() {
    if (holes_ > 0) {
        std::erase_if(items_, [](const Item& i) { return i.component == nullptr; });
        holes_ = 0;
    }
    for (const Item& item : pending_) {
        insertSorted(item);
    }
    pending_.clear();
}

}  // namespace fl
