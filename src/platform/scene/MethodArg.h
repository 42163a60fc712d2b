#pragma once

#include <string>
#include <variant>

namespace fl {

// The one optional argument of a method called by name (events, messages, delayed calls).
using MethodArg = std::variant<std::monostate, int, float, bool, std::string>;

enum class ArgKind { None, Int, Float, Bool, String };

template <class A>
constexpr ArgKind argKindOf() {
    using D = std::remove_cvref_t<A>;
    if constexpr (std::is_same_v<D, int>) {
        return ArgKind::Int;
    } else if constexpr (std::is_same_v<D, float>) {
        return ArgKind::Float;
    } else if constexpr (std::is_same_v<D, bool>) {
        return ArgKind::Bool;
    } else {
        static_assert(std::is_same_v<D, std::string>, "method arguments are int, float, bool or std::string");
        return ArgKind::String;
    }
}

// Converts an argument to what the receiving method takes; a missing or unconvertible value gives the
// type's zero value, as a receiver that ignores the argument would see.
template <class A>
std::remove_cvref_t<A> argAs(const MethodArg& arg) {
    using D = std::remove_cvref_t<A>;
    if (const D* exact = std::get_if<D>(&arg)) {
        return *exact;
    }
    if constexpr (std::is_arithmetic_v<D>) {
        if (const int* i = std::get_if<int>(&arg)) {
            return static_cast<D>(*i);
        }
        if (const float* f = std::get_if<float>(&arg)) {
            return static_cast<D>(*f);
        }
        if (const bool* b = std::get_if<bool>(&arg)) {
            return static_cast<D>(*b);
        }
    }
    return D{};
}

}  // namespace fl
