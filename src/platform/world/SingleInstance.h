#pragma once

#include "platform/world/Handle.h"

namespace fl {

// The class-wide instance of a manager. It reads as none once that instance is destroyed.
template <class T>
class SingleInstance {
  public:
    static T* get() { return slot().get(); }

    // Registers `self` unless another live instance exists; false means `self` is the second copy.
    static bool claim(T& self) {
        T* current = get();
        if (current != nullptr && current != &self) {
            return false;
        }
        slot() = Handle<T>(&self);
        return true;
    }

    static void release(const T& self) {
        if (get() == &self) {
            slot().reset();
        }
    }

  private:
    static Handle<T>& slot() {
        static Handle<T> instance;
        return instance;
    }
};

}  // namespace fl
