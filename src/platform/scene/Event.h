#pragma once

#include <string>
#include <vector>

#include "platform/scene/Fields.h"
#include "platform/scene/MethodArg.h"
#include "platform/world/Handle.h"

namespace fl {

class GameObject;

// A method bound by name in scene data: which object, which of its component types, which method,
// and an optional fixed argument.
struct EventBinding {
    Handle<GameObject> target;
    std::string component;
    std::string method;
    MethodArg arg;
};

// An event whose listeners are set in the scene file (button clicks, slider changes, deaths).
class Event {
  public:
    void addListener(EventBinding binding) { bindings_.push_back(std::move(binding)); }
    void clear() { bindings_.clear(); }
    const std::vector<EventBinding>& bindings() const { return bindings_; }
    std::vector<EventBinding>& bindings() { return bindings_; }
    bool empty() const { return bindings_.empty(); }

    // Calls every listener whose object still exists; a binding without a fixed argument gets `arg`.
    void invoke(const MethodArg& arg = {}) const;

  private:
    std::vector<EventBinding> bindings_;
};

template <>
struct FieldTraits<Event> {
    static void load(Event& v, const Json& j, FieldLoadContext& ctx, const std::string& path);
    static void remap(Event& v, const RemapFn& remap);
};

}  // namespace fl
