#pragma once

#include <cstdint>
#include <vector>

#include "platform/world/Component.h"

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
    std::size_t size() const { return components_.size() - holes_ + pending_.size(); }

    template <class F>
    void forEach(F&& fn) {
        iterating_ = true;
        // Indexed, not ranged: components added meanwhile wait in pending_, so the vector never grows here.
        for (std::size_t i = 0; i < components_.size(); ++i) {
            if (Component* c = components_[i]) {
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

    // Keys and components side by side rather than interleaved, so a phase's loop reads only pointers.
    std::vector<Key> keys_;
    std::vector<Component*> components_;
    std::vector<Item> pending_;
    std::size_t holes_ = 0;
    bool iterating_ = false;
};

}  // namespace fl
