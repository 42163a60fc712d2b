#include "platform/services/Random.h"

#include <algorithm>
#include <cmath>

namespace fl {

namespace {

std::uint64_t rotl(std::uint64_t x, int k) {
    return (x << k) | (x >> (64 - k));
}

std::uint64_t splitmix64(std::uint64_t& x) {
    std::uint64_t z = (x += 0x9e3779b97f4a7c15ULL);
    z = (z ^ (z >> 30)) * 0xbf58476d1ce4e5b9ULL;
    z = (z ^ (z >> 27)) * 0x94d049bb133111ebULL;
    return z ^ (z >> 31);
}

// 24 bits is all a float mantissa holds; dividing by 2^24 - 1 makes both 0 and 1 reachable exactly.
constexpr std::uint32_t kValueBits = 24;
constexpr float kValueScale = static_cast<float>((1U << kValueBits) - 1U);

}  // namespace

Random::Random(std::uint64_t seed) {
    reseed(seed);
}

void Random::reseed(std::uint64_t seed) {
    seed_ = seed;
    std::uint64_t x = seed;
    // splitmix64 is a bijection on its counter, so the four words can never all be zero.
    for (auto& word : state_) {
        word = splitmix64(x);
    }
}

std::uint64_t Random::next64() {
    const std::uint64_t result = rotl(state_[1] * 5, 7) * 9;
    const std::uint64_t t = state_[1] << 17;
    state_[2] ^= state_[0];
    state_[3] ^= state_[1];
    state_[1] ^= state_[2];
    state_[0] ^= state_[3];
    state_[2] ^= t;
    state_[3] = rotl(state_[3], 45);
    return result;
}

// The high bits of xoshiro256** are its strongest.
std::uint32_t Random::nextU32() {
    return static_cast<std::uint32_t>(next64() >> 32);
}

// Lemire's multiply-and-shift with rejection: unbiased and division-free on the common path.
std::uint32_t Random::below(std::uint32_t bound) {
    std::uint64_t product = static_cast<std::uint64_t>(nextU32()) * bound;
    auto low = static_cast<std::uint32_t>(product);
    if (low < bound) {
        const std::uint32_t threshold = (0U - bound) % bound;
        while (low < threshold) {
            product = static_cast<std::uint64_t>(nextU32()) * bound;
            low = static_cast<std::uint32_t>(product);
        }
    }
    return static_cast<std::uint32_t>(product >> 32);
}

int Random::range(int minInclusive, int maxExclusive) {
    if (maxExclusive <= minInclusive) {
        return minInclusive;
    }
    // The span of two ints always fits in 32 unsigned bits.
    const auto span = static_cast<std::uint32_t>(static_cast<std::int64_t>(maxExclusive) - minInclusive);
    return static_cast<int>(static_cast<std::int64_t>(minInclusive) + below(span));
}

float Random::value() {
    return static_cast<float>(nextU32() >> (32 - kValueBits)) / kValueScale;
}

float Random::range(float minInclusive, float maxInclusive) {
    if (!(maxInclusive > minInclusive) || !std::isfinite(minInclusive) || !std::isfinite(maxInclusive)) {
        return minInclusive;
    }
    // Interpolating in double keeps the span finite even for bounds near the float limits; the clamp
    // guards the last rounding step.
    const double t = value();
    const double lerped = minInclusive + (static_cast<double>(maxInclusive) - minInclusive) * t;
    return std::clamp(static_cast<float>(lerped), minInclusive, maxInclusive);
}

}  // namespace fl
