#pragma once

#include <cstddef>
#include <cstring>
#include <type_traits>
#include <vector>

namespace fl {

// Everything a frame is about to send to OpenGL, laid end to end, so a frame that would draw exactly what
// the last drawn one did can be left undrawn. Values go in field by field: padding would make equal
// frames differ.
class FrameSignature {
  public:
    template <class T>
    void add(const T& value) {
        static_assert(std::is_trivially_copyable_v<T>);
        append(&value, sizeof value);
    }
    template <class T>
    void addAll(const std::vector<T>& values) {
        static_assert(std::is_trivially_copyable_v<T>);
        add(values.size());
        append(values.data(), values.size() * sizeof(T));
    }
    void clear() { bytes_.clear(); }
    bool operator==(const FrameSignature&) const = default;

  private:
    void append(const void* data, std::size_t size) {
        if (size == 0) {
            return;
        }
        const std::size_t at = bytes_.size();
        bytes_.resize(at + size);
        std::memcpy(bytes_.data() + at, data, size);
    }

    std::vector<std::byte> bytes_;
};

}  // namespace fl
