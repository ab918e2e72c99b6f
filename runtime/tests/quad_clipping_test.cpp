// The clipping of a turned span to the steps whose coordinates lie in a
// range (keep_within) keeps exactly the steps a pixel-by-pixel check keeps:
// at bounds met exactly, one unit either side of them, steps of either sign
// and of one unit, ranges that no step meets, empty ranges, and many random
// spans.
#include "display/quad_spans.h"

#include <gtest/gtest.h>

#include <cstdint>
#include <random>

namespace {

// [k0, k1) narrowed step by step; the steps inside must form one run.
void kept_by_checking(std::int64_t v, std::int64_t dv, std::int64_t lo, std::int64_t hi, int& k0, int& k1)
{
    int first = k1, last = k0 - 1;
    for (int k = k0; k < k1; ++k) {
        const std::int64_t x = v + k * dv;
        if (x >= lo && x <= hi) {
            first = std::min(first, k);
            last = k;
        }
    }
    if (first > last) {
        k1 = k0;
        return;
    }
    k0 = first;
    k1 = last + 1;
}

::testing::AssertionResult keeps_as_checking(std::int64_t v, std::int64_t dv, std::int64_t lo, std::int64_t hi,
                                             int k0, int k1)
{
    int a0 = k0, a1 = k1, b0 = k0, b1 = k1;
    rt::display::keep_within(v, dv, lo, hi, a0, a1);
    kept_by_checking(v, dv, lo, hi, b0, b1);
    // An empty result may leave k0 anywhere; only its emptiness counts.
    if ((a0 >= a1 && b0 >= b1) || (a0 == b0 && a1 == b1))
        return ::testing::AssertionSuccess();
    return ::testing::AssertionFailure() << "v " << v << " dv " << dv << " range [" << lo << ", " << hi
                                         << "] steps [" << k0 << ", " << k1 << "): kept [" << a0 << ", " << a1
                                         << "), checking keeps [" << b0 << ", " << b1 << ")";
}

TEST(QuadClipping, BoundsMetExactlyOrJustMissedKeepTheStepsACheckKeeps)
{
    const std::int64_t one = 65536;
    struct Case {
        std::int64_t v, dv, lo, hi;
        int k0, k1;
    };
    const Case cases[] = {
        {0, one, 0, 10 * one, 0, 20},                       // both bounds met exactly by steps
        {0, one, 1, 10 * one - 1, 0, 20},                   // both just missed inside
        {0, one, -1, 10 * one + 1, 0, 20},                  // both just missed outside
        {10 * one, -one, 0, 5 * one, 0, 20},                // stepping down onto the bounds
        {10 * one + 1, -one, 0, 5 * one, 0, 20},            // stepping down, one unit off
        {-7, 3, 0, 100, 0, 60},                             // small odd steps across the range
        {5, 1, 5, 5, 0, 10},                                // a range of one coordinate, met at the start
        {4, 1, 5, 5, 0, 10},                                // ... met at the second step
        {0, 2, 1, 1, 0, 10},                                // ... stepped over
        {50, 0, 0, 100, 3, 9},                              // no step: inside
        {150, 0, 0, 100, 3, 9},                             // no step: outside
        {0, one, 30 * one, 40 * one, 0, 20},                // a range beyond the span
        {0, one, -40 * one, -30 * one, 0, 20},              // a range before the span
        {0, one, 0, 10 * one, 4, 8},                        // a span inside the range
        {0, one, 0, 10 * one, 9, 15},                       // a span that starts inside
        {0, one, 0, 10 * one, 5, 5},                        // an empty span
        {0, one, 5 * one, 4 * one, 0, 20},                  // an empty range, steps between its ends
        {32768, -one, 32768, 32767, 0, 20},                 // ... as a texture one texel wide makes it
        {-(1LL << 31), 1, 0, 1, 0, 1000},                   // far from the range with unit steps
        {(2047 * one) + 32767, -97, 32768, 2047 * one + 32767, 0, 4096}, // a long span down the texture
        {32768, 2147483647LL, 32768, 3 * one, 0, 3},        // the largest steps
        {-32768, -2147483647LL, -3 * one, -32768, 0, 3},
    };
    for (const Case& c : cases)
        EXPECT_TRUE(keeps_as_checking(c.v, c.dv, c.lo, c.hi, c.k0, c.k1));
}

TEST(QuadClipping, RandomSpansKeepTheStepsACheckKeeps)
{
    std::mt19937 random(28);
    std::uniform_int_distribution<std::int64_t> coordinate(-(1LL << 27), 1LL << 27);
    std::uniform_int_distribution<int> shift(0, 24);
    std::uniform_int_distribution<int> length(0, 600);
    for (int i = 0; i < 20000; ++i) {
        std::int64_t dv = coordinate(random) >> shift(random);
        const std::int64_t lo = coordinate(random) >> 4;
        const std::int64_t hi = lo + (coordinate(random) & ((1LL << 24) - 1));
        // Starts placed so that a bound falls on or right beside a step.
        const int k = length(random);
        std::int64_t v = coordinate(random);
        if (i % 3 == 0)
            v = lo - k * dv + (i % 5) - 2;
        else if (i % 3 == 1)
            v = hi - k * dv + (i % 5) - 2;
        const int k0 = length(random) - 300;
        ASSERT_TRUE(keeps_as_checking(v, dv, lo, hi, k0, k0 + length(random)));
    }
}

} // namespace
