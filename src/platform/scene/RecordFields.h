#pragma once

#include <string>
#include <tuple>

#include "platform/scene/Fields.h"

namespace fl {

// A plain record inside a component field (a list entry of settings, say), written in scene files as a
// JSON object. The record lists its fields once: `static auto recordFields()` returning a tuple of
// recordField(...) entries; keys not listed are an error, keys left out keep the record's defaults.
template <class R, class V>
struct RecordField {
    const char* name;
    V R::*member;
};

template <class R, class V>
constexpr RecordField<R, V> recordField(const char* name, V R::*member) {
    return {name, member};
}

template <class R>
concept SceneRecord = requires {
    R::recordFields();
};

template <class R>
struct FieldTraits<R, std::enable_if_t<SceneRecord<R>>> {
    static void load(R& v, const Json& j, FieldLoadContext& ctx, const std::string& path) {
        if (!j.is_object()) {
            throw SceneError(path, "expected an object, found " + std::string(j.type_name()));
        }
        const auto fields = R::recordFields();
        for (const auto& item : j.items()) {
            const std::string& key = item.key();  // named, so the lambda below can see it
            bool known = false;
            std::apply([&](const auto&... f) { ((known = known || key == f.name), ...); }, fields);
            if (!known) {
                throw SceneError(path + "." + key, "unknown field");
            }
        }
        std::apply([&](const auto&... f) { (loadOne(v, f, j, ctx, path), ...); }, fields);
    }

    static void remap(R& v, const RemapFn& remap) {
        std::apply([&](const auto&... f) { (remapOne(v, f, remap), ...); }, R::recordFields());
    }

  private:
    template <class V>
    static void loadOne(R& v, const RecordField<R, V>& f, const Json& j, FieldLoadContext& ctx,
                        const std::string& path) {
        if (const auto it = j.find(f.name); it != j.end()) {
            FieldTraits<V>::load(v.*f.member, *it, ctx, path + "." + f.name);
        }
    }
    template <class V>
    static void remapOne(R& v, const RecordField<R, V>& f, const RemapFn& remap) {
        FieldTraits<V>::remap(v.*f.member, remap);
    }
};

}  // namespace fl
