#pragma once

#include <type_traits>

#include "platform/world/Object.h"

namespace fl {

// A reference to a scene object or component that reads as none once its target has been destroyed.
template <class T>
class Handle {
  public:
    Handle() = default;
    Handle(std::nullptr_t) {}
    Handle(T* target) : ptr_(target), id_(target != nullptr ? target->handleId() : HandleId{}) {}
    template <class U>
    requires std::is_convertible_v<U*, T*> Handle(const Handle<U>& other) : Handle(other.get()) {}

    T* get() const { return HandleTable::process().alive(id_) ? ptr_ : nullptr; }
    T* operator->() const { return get(); }
    T& operator*() const { return *get(); }
    explicit operator bool() const { return get() != nullptr; }
    bool operator==(const Handle& o) const { return get() == o.get(); }
    bool operator==(const T* p) const { return get() == p; }
    void reset() { *this = Handle(); }

  private:
    T* ptr_ = nullptr;
    HandleId id_;
};

}  // namespace fl
