#pragma once

#include "platform/world/Component.h"
#include "platform/world/Handle.h"

namespace fl {

// The one registered implementation of a service interface. It counts only while the component that
// provides it lives, so a destroyed manager never answers.
template <class Service>
class ServiceSlot {
  public:
    static Service* get() { return slot().owner.get() != nullptr ? slot().service : nullptr; }

    // Registers `service` (provided by `owner`) unless another live one holds the slot; false means
    // `service` is a second copy.
    static bool provide(Component& owner, Service& service) {
        Service* current = get();
        if (current != nullptr && current != &service) {
            return false;
        }
        slot() = Entry{Handle<Component>(&owner), &service};
        return true;
    }

    static void withdraw(const Service& service) {
        if (slot().service == &service) {
            slot() = Entry{};
        }
    }

  private:
    struct Entry {
        Handle<Component> owner;
        Service* service = nullptr;
    };
    static Entry& slot() {
        static Entry entry;
        return entry;
    }
};

}  // namespace fl
