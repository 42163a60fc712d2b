#pragma once

#include "platform/world/HandleTable.h"

namespace fl {

// Base of everything a handle can name: scene objects and components.
class Object {
  public:
    Object() : id_(HandleTable::process().add()) {}
    virtual ~Object() { HandleTable::process().remove(id_); }
    Object(const Object&) = delete;
    Object& operator=(const Object&) = delete;

    HandleId handleId() const { return id_; }

  private:
    HandleId id_;
};

}  // namespace fl
