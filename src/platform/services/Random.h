#pragma once

#include <array>
#include <cstdint>

namespace fl {

// The game's seeded generator: xoshiro256** seeded through splitmix64. Every range reduction is done here
// rather than by the standard distributions, so a seed gives the same sequence on every compiler and
// standard library (replays and tests depend on that).
class Random {
  public:
    explicit Random(std::uint64_t seed = 1);

    void reseed(std::uint64_t seed);
    std::uint64_t seed() const { return seed_; }

    std::uint32_t nextU32();

    // Uniform in [minInclusive, maxExclusive); minInclusive when the range is empty.
    int range(int minInclusive, int maxExclusive);

    // Uniform in [0, 1], both ends reachable.
    float value();

    // Uniform in [minInclusive, maxInclusive]; minInclusive when the range is empty or a bound is not finite.
    float range(float minInclusive, float maxInclusive);

  private:
    std::uint64_t next64();
    std::uint32_t below(std::uint32_t bound);

    std::uint64_t seed_ = 0;
    std::array<std::uint64_t, 4> state_{};
};

}  // namespace fl
