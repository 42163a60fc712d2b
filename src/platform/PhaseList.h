#pragma once

#include <cstdint>
#include <vector>

#include "platform/Component.h"

namespace fl {

// The components that take part in one per-frame phase, in execution order (class priority, then the
// order objects were created in). Changes made while the phase runs take effect once it has finished.
class PhaseList {
public:
    struct Key {
        int priority = 0;
        std::uint64_t order = 0;
        auto operator<=>(const Key&) const = default;
    };

    void add(Component& component, Key key);
    void remove(Component& component, Key key);
    std::size_t size() const { return items_.size() - holes_ + pending_.size(); }

    template <class F>
    void forEach(F&& fn) {
        iterating_ = true;
        for (std::size_t i = 0; i < items_.size(); ++i) {
            if (Component* c = items_[i].component) {
                fn(*c);
            }
        }
        iterating_ = false;
        settle();
    }

private:
    struct Item {
        Key key;
        Component* component;
    };
    void insertSorted(const Item& item);
    void settle();

    std::vector<Item> items_;
    std::vector<Item> pending_;
    std::size_t holes_ = 0;
    bool iterating_ = false;
};

}  // namespace fl
