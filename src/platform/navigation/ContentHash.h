/*
 * Keeps a running hash that bytes are mixed into one after another, so the order of the add calls
 * is part of the result.
 */
#pragma once

#include <cstddef>
#include <cstdint>
#include <cstring>
#include <string>
#include <type_traits>

namespace fl {

// 64-bit FNV-1a over bytes: names cache files by their input and checks their payload.
class ContentHash {
  public:
    void addBytes(const void* data, std::size_t size) {
        const auto* bytes = static_cast<const unsigned char*>(data);
        for (std::size_t i = 0; i < size; ++i) {
            value_ = (value_ ^ bytes[i]) * kPrime;
        }
    }

    // Hashes the object's memory as it lies, so padding bytes count too and can give equal objects
    // different values.
    template <class T>
    requires std::is_trivially_copyable_v<T>
    void add(const T& value) {
        unsigned char bytes[sizeof(T)];
        std::memcpy(bytes, &value, sizeof(T));
        addBytes(bytes, sizeof(T));
    }

    std::uint64_t value() const { return value_; }

    // Fills from the right, four bits at a time, to a fixed width: 255 gives fourteen zeros and
    // then ff.
    static std::string hex(std::uint64_t value) {
        static constexpr char kDigits[] = "0123456789abcdef";
        std::string out(16, '0');
        for (int i = 15; i >= 0; --i) {
            out[static_cast<std::size_t>(i)] = kDigits[value & 0xf];
            value >>= 4;
        }
        return out;
    }

  private:
    static constexpr std::uint64_t kPrime = 0x100000001b3ull;
    std::uint64_t value_ = 0xcbf29ce484222325ull;
};

}  // namespace fl
