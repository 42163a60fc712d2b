/*
 * Loads lists of listeners from scene data and calls them by name. Loading reads the component,
 * method and optional argument at once but leaves the target to a deferred callback, which also
 * checks that the target has that component and method. Invoking looks the component up again on
 * the live object, so a component removed since loading is passed over quietly.
 */
#include "platform/scene/Event.h"

#include "platform/scene/TypeInfo.h"
#include "platform/world/GameObject.h"

namespace fl {

namespace {

Component* findByTypeName(const GameObject& object, const std::string& typeName) {
    for (const auto& c : object.components()) {
        if (c->type().name() == typeName) {
            return c.get();
        }
    }
    return nullptr;
}

MethodArg loadArg(const Json& j, const std::string& path) {
    // Integers are tested first because is_number also holds for them: 3 becomes an int argument,
    // 3.0 a float.
    if (j.is_number_integer()) {
        return detail::jsonInt(j, path);
    }
    if (j.is_number()) {
        return detail::jsonNumber(j, path);
    }
    if (j.is_boolean()) {
        return j.get<bool>();
    }
    if (j.is_string()) {
        return j.get<std::string>();
    }
    throw SceneError(path, "an event argument is a number, true/false or a text");
}

std::string requireText(const Json& j, const char* key, const std::string& path) {
    const auto it = j.find(key);
    if (it == j.end() || !it->is_string()) {
        throw SceneError(path, std::string("a listener needs a \"") + key + "\" text");
    }
    return it->get<std::string>();
}

}  // namespace

void Event::invoke(const MethodArg& arg) const {
    // A listener may change this event's list; call over a copy.
    const std::vector<EventBinding> snapshot = bindings_;
    for (const EventBinding& b : snapshot) {
        // The target is looked up only when its turn comes, so an object that an earlier listener
        // marked for destruction is skipped.
        GameObject* object = b.target.get();
        if (object == nullptr || object->isPendingDestroy()) {
            continue;
        }
        if (Component* c = findByTypeName(*object, b.component)) {
            c->call(b.method, std::holds_alternative<std::monostate>(b.arg) ? arg : b.arg);
        }
    }
}

void FieldTraits<Event>::load(Event& v, const Json& j, FieldLoadContext& ctx, const std::string& path) {
    if (!j.is_array()) {
        throw SceneError(path, "expected a list of listeners");
    }
    v.clear();
    // The list gets its full size before any callback is made: each callback keeps a reference to
    // its binding, and growing the list later would move the bindings.
    v.bindings().resize(j.size());
    for (std::size_t i = 0; i < j.size(); ++i) {
        const std::string at = path + "[" + std::to_string(i) + "]";
        const Json& item = j[i];
        if (!item.is_object()) {
            throw SceneError(at, "a listener is an object with target, component and method");
        }
        EventBinding& b = v.bindings()[i];
        b.component = requireText(item, "component", at);
        b.method = requireText(item, "method", at);
        if (const auto arg = item.find("arg"); arg != item.end()) {
            b.arg = loadArg(*arg, at + ".arg");
        }
        // The path is captured by value because the local string is gone when the callback runs.
        ctx.deferRef(requireText(item, "target", at), at + ".target", [&b, at](GameObject& target) {
            const Component* c = findByTypeName(target, b.component);
            if (c == nullptr) {
                throw SceneError(at, "the target has no " + b.component);
            }
            if (c->type().method(b.method) == nullptr) {
                throw SceneError(at, b.component + " has no method " + b.method);
            }
            b.target = Handle<GameObject>(&target);
        });
    }
}

void FieldTraits<Event>::remap(Event& v, const RemapFn& remap) {
    for (EventBinding& b : v.bindings()) {
        FieldTraits<Handle<GameObject>>::remap(b.target, remap);
    }
}

}  // namespace fl
