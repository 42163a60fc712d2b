/*
 * Checks the seeded generator from several sides: repeatability, pinned output, the bounds of its
 * integer and float ranges, and the spread of its results. Each test builds its own generator from
 * a fixed seed, so no state passes between tests and a statistical check gives the same answer on
 * every run. Within a test, every draw advances the generator, so the order and number of draws
 * are part of what is expected.
 */
#include "platform/services/Random.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <array>
#include <climits>
#include <cmath>
#include <cstdint>
#include <limits>
#include <set>
#include <vector>

namespace fl {
namespace {

// Takes the generator by reference, so the caller's sequence moves on by count draws and a second
// call returns the values that follow.
std::vector<std::uint32_t> firstValues(Random& random, int count) {
    std::vector<std::uint32_t> values;
    for (int i = 0; i < count; ++i) {
        values.push_back(random.nextU32());
    }
    return values;
}

TEST(RandomTest, SameSeedGivesSameSequenceAndReseedRestartsIt) {
    Random a(77);
    Random b(77);
    const auto first = firstValues(a, 64);
    EXPECT_EQ(first, firstValues(b, 64));
    // Generator a has already given 64 values, so this compares draws 65 to 128 with the first 64.
    EXPECT_NE(first, firstValues(a, 64));

    a.reseed(77);
    EXPECT_EQ(a.seed(), 77U);
    EXPECT_EQ(first, firstValues(a, 64));

    Random other(78);
    EXPECT_NE(first, firstValues(other, 64));
}

// Pinned output of xoshiro256** seeded through splitmix64, checked against an independent implementation.
// If this changes, every saved replay and seeded layout changes with it.
TEST(RandomTest, GoldenValuesForFixedSeed) {
    Random random(20240601);
    EXPECT_EQ(firstValues(random, 4),
              (std::vector<std::uint32_t>{0x59761096U, 0x7e436068U, 0xe6a51fbfU, 0x938809d8U}));

    // Goes back to the start so that the ranged values come from the same raw draws as above. The
    // first raw value, 0x59761096, is about 0.349 of 2^32; times the span of 100 that is 34.9, cut
    // to 34, and added to -50 it gives -16.
    random.reseed(20240601);
    std::vector<int> ranged;
    for (int i = 0; i < 6; ++i) {
        ranged.push_back(random.range(-50, 50));
    }
    EXPECT_EQ(ranged, (std::vector<int>{-16, -1, 40, 7, 19, -16}));
}

TEST(RandomTest, IntRangeCases) {
    struct Case {
        int min;
        // Exclusive when it is above min, as in {3, 4}, which can only give 3.
        int max;
        int expectLow;
        int expectHigh;  // inclusive
    };
    const std::array<Case, 8> cases{{
        {5, 5, 5, 5},        // empty: min
        {5, 2, 5, 5},        // reversed: min
        {3, 4, 3, 3},        // one element
        {-10, -7, -10, -8},  // negative
        {-3, 3, -3, 2},      // straddles zero
        {INT_MIN, INT_MIN + 1, INT_MIN, INT_MIN},
        {INT_MAX - 2, INT_MAX, INT_MAX - 2, INT_MAX - 1},
        {INT_MIN, INT_MAX, INT_MIN, INT_MAX - 1},  // widest span
    }};
    Random random(9);
    for (const auto& c : cases) {
        for (int i = 0; i < 200; ++i) {
            const int v = random.range(c.min, c.max);
            ASSERT_GE(v, c.expectLow) << c.min << ".." << c.max;
            ASSERT_LE(v, c.expectHigh) << c.min << ".." << c.max;
        }
    }
}

TEST(RandomTest, SmallRangeHitsEveryValueAndStaysInBounds) {
    Random random(3);
    std::set<int> seen;
    for (int i = 0; i < 2000; ++i) {
        const int v = random.range(-4, 7);
        ASSERT_GE(v, -4);
        ASSERT_LT(v, 7);
        seen.insert(v);
    }
    // The upper bound is left out, so the range holds -4 to 6, which is 11 values.
    EXPECT_EQ(seen.size(), 11U);
}

// Fixed seed, so the statistic is the same on every run; 20.52 is the 0.1% critical value for 5 degrees of
// freedom, which a biased reduction (e.g. a plain modulo of few bits) would exceed.
TEST(RandomTest, DieRollsAreUniformByChiSquare) {
    Random random(123456789);
    constexpr int kDraws = 60000;
    std::array<int, 6> counts{};
    for (int i = 0; i < kDraws; ++i) {
        // The checked at() turns a roll outside 0 to 5 into an exception instead of a write past
        // the array; a negative roll becomes a huge index and is caught too.
        ++counts.at(static_cast<std::size_t>(random.range(0, 6)));
    }
    const double expected = kDraws / 6.0;
    double chiSquare = 0.0;
    for (const int count : counts) {
        const double diff = count - expected;
        // With 10000 rolls expected per face, a face that came up 10100 times adds 100 * 100 /
        // 10000 = 1 to the sum.
        chiSquare += diff * diff / expected;
    }
    EXPECT_LT(chiSquare, 20.52);
}

TEST(RandomTest, ValueCoversUnitIntervalAndStaysInIt) {
    Random random(5);
    // The two extremes start at the opposite ends, so the first draws replace them.
    float low = 1.0F;
    float high = 0.0F;
    double sum = 0.0;
    constexpr int kDraws = 20000;
    for (int i = 0; i < kDraws; ++i) {
        const float v = random.value();
        ASSERT_GE(v, 0.0F);
        ASSERT_LE(v, 1.0F);
        low = std::min(low, v);
        high = std::max(high, v);
        sum += v;
    }
    EXPECT_LT(low, 0.001F);
    EXPECT_GT(high, 0.999F);
    // The mean of 20000 uniform draws has a standard deviation of about 0.002, so the tolerance is
    // roughly five of them.
    EXPECT_NEAR(sum / kDraws, 0.5, 0.01);
}

TEST(RandomTest, FloatRangeCases) {
    constexpr float kMax = std::numeric_limits<float>::max();
    constexpr float kInf = std::numeric_limits<float>::infinity();
    struct Case {
        float min;
        float max;
        bool fallsBackToMin;
    };
    const std::array<Case, 7> cases{{
        {2.0F, 2.0F, true},
        {3.0F, -1.0F, true},
        {-kInf, 1.0F, true},
        {0.0F, kInf, true},
        {-5.0F, -2.5F, false},
        {-0.25F, 0.75F, false},
        {-kMax, kMax, false},
    }};
    Random random(11);
    for (const auto& c : cases) {
        // Worked out in double, where the sum of two large floats cannot overflow. For the
        // infinite cases the midpoint is not used.
        const double mid = (static_cast<double>(c.min) + c.max) / 2.0;
        bool belowMid = false;
        bool aboveMid = false;
        for (int i = 0; i < 200; ++i) {
            const float v = random.range(c.min, c.max);
            if (c.fallsBackToMin) {
                ASSERT_EQ(v, c.min);
            } else {
                ASSERT_GE(v, c.min) << c.min << ".." << c.max;
                ASSERT_LE(v, c.max) << c.min << ".." << c.max;
                // Bounds alone would accept a generator stuck on one value, so both halves of the
                // range must be seen as well.
                belowMid = belowMid || v < mid;
                aboveMid = aboveMid || v > mid;
            }
        }
        if (!c.fallsBackToMin) {
            EXPECT_TRUE(belowMid && aboveMid) << c.min << ".." << c.max;
        }
    }
    // NaN is not equal even to itself, so this case needs isnan and cannot sit in the table, which
    // compares with ASSERT_EQ.
    EXPECT_TRUE(std::isnan(random.range(std::numeric_limits<float>::quiet_NaN(), 1.0F)));
}

}  // namespace
}  // namespace fl
