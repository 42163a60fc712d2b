/*
 * Turns JSON values into typed component fields. FieldTraits picks, by the C++ type of a field,
 * how a value is checked and loaded and how references inside it are remapped; a value of the
 * wrong kind throws a SceneError with its path. MemberField ties one member of a component type to
 * those traits behind the FieldInfo interface. References go through deferRef with a callback that
 * writes into the field later, so a field must stay in place until then. For a spawned copy, copy
 * runs first and remap then redirects the copied references.
 */
#pragma once

#include <cmath>
#include <cstdint>
#include <functional>
#include <limits>
#include <nlohmann/json.hpp>
#include <string>
#include <type_traits>
#include <vector>

#include "platform/math/Color.h"
#include "platform/math/Quaternion.h"
#include "platform/math/Rect.h"
#include "platform/math/Vector3.h"
#include "platform/scene/SceneError.h"
#include "platform/world/Handle.h"

namespace fl {

class Component;
class GameObject;

using Json = nlohmann::json;
// Maps an object of a template to its copy; anything outside the template maps to itself.
using RemapFn = std::function<Object*(Object*)>;

// What field loading needs from the scene loader: references are resolved once every object exists.
class FieldLoadContext {
  public:
    virtual ~FieldLoadContext() = default;
    // The callback may run long after the load call that made it has returned. It should hold its
    // strings by value, and what it holds by reference must still be at the same address.
    virtual void deferRef(const std::string& ref, const std::string& path,
                          std::function<void(GameObject&)> assign) = 0;
};

template <class V, class Enable = void>
struct FieldTraits;

namespace detail {

// A number that fits a float: beyond its range it would turn infinite without a word.
inline float jsonNumber(const Json& j, const std::string& path) {
    if (!j.is_number()) {
        throw SceneError(path, "expected a number, found " + std::string(j.type_name()));
    }
    const double value = j.get<double>();
    // The test is a negated <= so that NaN, for which the comparison is false, is refused too. It
    // runs on the double, where 1e39 is still finite but lies above the float maximum of about
    // 3.4e38.
    if (!(std::fabs(value) <= static_cast<double>(std::numeric_limits<float>::max()))) {
        throw SceneError(path, "the number " + j.dump() + " is beyond the range of a float");
    }
    return static_cast<float>(value);
}

// An integer that fits an int: beyond its range it would wrap.
inline int jsonInt(const Json& j, const std::string& path) {
    // The JSON type decides, not the value: 3 passes, while 3.0 is stored as a floating-point
    // number and is refused.
    if (!j.is_number_integer()) {
        throw SceneError(path, "expected an integer, found " + std::string(j.type_name()));
    }
    // Unsigned values are compared as unsigned. Read through int64_t, 18446744073709551615 would
    // turn into -1 and pass as an int. Signed values need both bounds.
    const bool fits = j.is_number_unsigned() ? j.get<std::uint64_t>() <=
                                                   static_cast<std::uint64_t>(std::numeric_limits<int>::max())
                                             : j.get<std::int64_t>() >= std::numeric_limits<int>::min() &&
                                                   j.get<std::int64_t>() <= std::numeric_limits<int>::max();
    if (!fits) {
        throw SceneError(path, "the number " + j.dump() + " is beyond the range of an integer");
    }
    return static_cast<int>(j.get<std::int64_t>());
}

inline void expectArray(const Json& j, std::size_t size, const std::string& path) {
    // A size of 0 turns the length check off and accepts a list of any length.
    if (!j.is_array() || (size != 0 && j.size() != size)) {
        throw SceneError(path, "expected an array of " + std::to_string(size) + " numbers");
    }
}

// Finds the component of type C on an object, for a component reference; defined with GameObject.
template <class C>
C* componentFor(GameObject& object);

}  // namespace detail

template <>
struct FieldTraits<int> {
    static void load(int& v, const Json& j, FieldLoadContext&, const std::string& path) {
        v = detail::jsonInt(j, path);
    }
    static void remap(int&, const RemapFn&) {}
};

template <>
struct FieldTraits<float> {
    static void load(float& v, const Json& j, FieldLoadContext&, const std::string& path) {
        v = detail::jsonNumber(j, path);
    }
    static void remap(float&, const RemapFn&) {}
};

template <>
struct FieldTraits<bool> {
    static void load(bool& v, const Json& j, FieldLoadContext&, const std::string& path) {
        if (!j.is_boolean()) {
            throw SceneError(path, "expected true or false, found " + std::string(j.type_name()));
        }
        v = j.get<bool>();
    }
    static void remap(bool&, const RemapFn&) {}
};

template <>
struct FieldTraits<std::string> {
    static void load(std::string& v, const Json& j, FieldLoadContext&, const std::string& path) {
        if (!j.is_string()) {
            throw SceneError(path, "expected a text, found " + std::string(j.type_name()));
        }
        v = j.get<std::string>();
    }
    static void remap(std::string&, const RemapFn&) {}
};

template <class E>
struct FieldTraits<E, std::enable_if_t<std::is_enum_v<E>>> {
    static void load(E& v, const Json& j, FieldLoadContext& ctx, const std::string& path) {
        int raw = 0;
        // An enum is written in scene data as its integer value, not its name, so renumbering the
        // enumerators changes what existing scenes mean.
        FieldTraits<int>::load(raw, j, ctx, path);
        v = static_cast<E>(raw);
    }
    static void remap(E&, const RemapFn&) {}
};

template <>
struct FieldTraits<Vector3> {
    static void load(Vector3& v, const Json& j, FieldLoadContext&, const std::string& path) {
        // The length is checked before the elements are read, so the indexing below stays inside
        // the list.
        detail::expectArray(j, 3, path);
        v = {detail::jsonNumber(j[0], path + "[0]"), detail::jsonNumber(j[1], path + "[1]"),
             detail::jsonNumber(j[2], path + "[2]")};
    }
    static void remap(Vector3&, const RemapFn&) {}
};

// Rotations are written as Euler angles in degrees.
template <>
struct FieldTraits<Quaternion> {
    static void load(Quaternion& v, const Json& j, FieldLoadContext& ctx, const std::string& path) {
        Vector3 euler;
        FieldTraits<Vector3>::load(euler, j, ctx, path);
        v = Quaternion::fromEuler(euler);
    }
    static void remap(Quaternion&, const RemapFn&) {}
};

template <>
struct FieldTraits<Color> {
    static void load(Color& v, const Json& j, FieldLoadContext&, const std::string& path) {
        // The alpha may be left out and is then fully opaque: [1, 0.5, 0] loads as 1, 0.5, 0, 1.
        if (!j.is_array() || (j.size() != 3 && j.size() != 4)) {
            throw SceneError(path, "expected a colour [r, g, b] or [r, g, b, a]");
        }
        v = {detail::jsonNumber(j[0], path), detail::jsonNumber(j[1], path), detail::jsonNumber(j[2], path),
             j.size() == 4 ? detail::jsonNumber(j[3], path) : 1.0f};
    }
    static void remap(Color&, const RemapFn&) {}
};

template <>
struct FieldTraits<Rect> {
    static void load(Rect& v, const Json& j, FieldLoadContext&, const std::string& path) {
        detail::expectArray(j, 4, path);
        v = {detail::jsonNumber(j[0], path), detail::jsonNumber(j[1], path), detail::jsonNumber(j[2], path),
             detail::jsonNumber(j[3], path)};
    }
    static void remap(Rect&, const RemapFn&) {}
};

// A reference to an object or a component: the path of an object, written "Parent/Child", or
// "@Template/Child" for an object of a template; null for none.
template <class T>
struct FieldTraits<Handle<T>> {
    static void load(Handle<T>& v, const Json& j, FieldLoadContext& ctx, const std::string& path) {
        // Null clears the handle at once and needs no callback, since there is nothing to resolve.
        if (j.is_null()) {
            v.reset();
            return;
        }
        if (!j.is_string()) {
            throw SceneError(path, "expected an object path or null");
        }
        // The object may not exist yet, so only the path text is handed over. The callback writes
        // through a reference to the handle, which must not move before it runs. For a component
        // handle the path still names an object, and the component of type T is then looked up on
        // it.
        ctx.deferRef(j.get<std::string>(), path, [&v, path](GameObject& target) {
            if constexpr (std::is_same_v<T, GameObject>) {
                v = Handle<T>(&target);
            } else {
                T* component = detail::componentFor<T>(target);
                if (component == nullptr) {
                    throw SceneError(path, "the object referred to has no " + std::string(T::kTypeName));
                }
                v = Handle<T>(component);
            }
        });
    }
    static void remap(Handle<T>& v, const RemapFn& remap) {
        // A handle that points to nothing is left alone. The cast is unchecked, so remap has to
        // return an object of the type it was given; both a copy of the object and the object
        // itself meet that.
        if (T* current = v.get()) {
            v = Handle<T>(static_cast<T*>(remap(current)));
        }
    }
};

template <class V>
struct FieldTraits<std::vector<V>> {
    static void load(std::vector<V>& v, const Json& j, FieldLoadContext& ctx, const std::string& path) {
        if (!j.is_array()) {
            throw SceneError(path, "expected a list");
        }
        v.clear();
        // The final size is set before any element loads, because handles and events inside the
        // elements hand out references to themselves. Clearing first gives fresh elements, so
        // nothing from an earlier load shows through.
        v.resize(j.size());
        for (std::size_t i = 0; i < j.size(); ++i) {
            FieldTraits<V>::load(v[i], j[i], ctx, path + "[" + std::to_string(i) + "]");
        }
    }
    static void remap(std::vector<V>& v, const RemapFn& remap) {
        for (auto& item : v) {
            FieldTraits<V>::remap(item, remap);
        }
    }
};

// One field of a component type: loads it from scene data, copies it for spawning, remaps references.
class FieldInfo {
  public:
    explicit FieldInfo(std::string name) : name_(std::move(name)) {}
    virtual ~FieldInfo() = default;
    const std::string& name() const { return name_; }
    virtual void load(Component& c, const Json& j, FieldLoadContext& ctx, const std::string& path) const = 0;
    virtual void copy(const Component& from, Component& to) const = 0;
    virtual void remap(Component& c, const RemapFn& remap) const = 0;

  private:
    std::string name_;
};

// Reaches one member of T through a base Component reference. The casts are unchecked, so a field
// may only be used with components of the type it was described for; FieldTraits for the member's
// type does the rest.
template <class T, class V>
class MemberField final : public FieldInfo {
  public:
    MemberField(std::string name, V T::*member) : FieldInfo(std::move(name)), member_(member) {}
    void load(Component& c, const Json& j, FieldLoadContext& ctx, const std::string& path) const override {
        FieldTraits<V>::load(static_cast<T&>(c).*member_, j, ctx, path);
    }
    void copy(const Component& from, Component& to) const override {
        // This is plain assignment, so a copied handle still refers to what the source referred to
        // until remap runs on the copy.
        static_cast<T&>(to).*member_ = static_cast<const T&>(from).*member_;
    }
    void remap(Component& c, const RemapFn& remap) const override {
        FieldTraits<V>::remap(static_cast<T&>(c).*member_, remap);
    }

  private:
    V T::*member_;
};

}  // namespace fl
