// random_range: low..high inclusive, from the very sequence random draws.
#include "runtime/runtime.h"
#include "runtime/testing.h"

#include <gtest/gtest.h>

#include <climits>
#include <set>

namespace {

// Reseeding replays the sequence. Mixing limits 6 and 1000 also shows that both functions use up
// the same amount of it per call, since otherwise later draws would drift apart.
TEST(RandomRange, ZeroToMaxDrawsWhatRandomDraws)
{
    rt::testing::reset();
    rt::random_seed(77);
    std::vector<int> by_random;
    for (int i = 0; i < 200; ++i)
        by_random.push_back(rt::random(i % 3 == 0 ? 6 : 1000));
    rt::random_seed(77);
    for (int i = 0; i < 200; ++i)
        EXPECT_EQ(rt::random_range(0, i % 3 == 0 ? 6 : 1000), by_random[static_cast<std::size_t>(i)]) << "draw " << i;
}

TEST(RandomRange, EveryValueOfTheRangeAndNoOther)
{
    rt::testing::reset();
    rt::random_seed(5);
    struct Case {
        int low, high, expected_low, expected_high;
    };
    // Reversed bounds count as swapped, so 10, 1 means 1..10. The ranges at the ends of int would
    // expose an overflow in high + 1 or the like.
    for (const Case c : {Case{-3, 3, -3, 3}, Case{10, 1, 1, 10}, Case{7, 7, 7, 7}, Case{INT_MAX - 2, INT_MAX, INT_MAX - 2, INT_MAX},
                         Case{INT_MIN, INT_MIN + 1, INT_MIN, INT_MIN + 1}}) {
        std::set<int> seen;
        for (int i = 0; i < 400; ++i) {
            const int v = rt::random_range(c.low, c.high);
            ASSERT_GE(v, c.expected_low);
            ASSERT_LE(v, c.expected_high);
            seen.insert(v);
        }
        // With the bounds checked above, a full count means no value was missed: -3..3 needs 7.
        EXPECT_EQ(seen.size(), static_cast<std::size_t>(c.expected_high - c.expected_low + 1)) << c.low << ".." << c.high;
    }
}

// This range holds 2^32 values, a width that overflows 32 bits.
TEST(RandomRange, TheWholeIntRangeReachesBothHalves)
{
    rt::testing::reset();
    rt::random_seed(9);
    bool negative = false, positive = false;
    for (int i = 0; i < 64; ++i) {
        const int v = rt::random_range(INT_MIN, INT_MAX);
        negative = negative || v < 0;
        positive = positive || v > 0;
    }
    EXPECT_TRUE(negative && positive);
}

} // namespace
