// time_ms and random: the clock comes from the backend; random numbers from
// a small generator of our own (PCG32), so one seed gives the same numbers
// on every machine.
#include "system/system.h"

#include <cstdint>
#include <utility>

namespace rt {

std::uint32_t system::Pcg32::next()
{
    std::uint64_t old = state;
    state = old * 6364136223846793005ULL + increment;
    auto xorshifted = static_cast<std::uint32_t>(((old >> 18u) ^ old) >> 27u);
    auto rot = static_cast<std::uint32_t>(old >> 59u);
    return (xorshifted >> rot) | (xorshifted << ((32u - rot) & 31u));
}

void system::Pcg32::seed(std::uint64_t initial, std::uint64_t sequence)
{
    state = 0;
    increment = (sequence << 1u) | 1u;
    next();
    state += initial;
    next();
}

void system::seed_random(std::uint32_t seed) { state().generator.seed(seed, 0x41544C52u); }

int time_ms()
{
    const int ms = system::state().backend->time_ms();
    return system::recording() ? system::record_time(ms) : ms;
}

namespace {

// A number in 0..range - 1 (range 0 standing for 2^32), every one as likely.
std::uint32_t uniform(std::uint32_t range)
{
    if (range == 0)
        return system::state().generator.next();
    // Values below the threshold would favour the small results; they are drawn again.
    const std::uint32_t threshold = (0u - range) % range;
    for (;;) {
        std::uint32_t r = system::state().generator.next();
        if (r >= threshold)
            return r % range;
    }
}

} // namespace

int random(int max)
{
    if (max <= 0)
        return 0;
    return static_cast<int>(uniform(static_cast<std::uint32_t>(max) + 1u));
}

int random_range(int low, int high)
{
    if (high < low)
        std::swap(low, high);
    const auto range = static_cast<std::uint32_t>(static_cast<std::int64_t>(high) - low + 1);
    return static_cast<int>(static_cast<std::int64_t>(low) + uniform(range));
}

void random_seed(int seed)
{
    system::seed_random(static_cast<std::uint32_t>(seed));
}

} // namespace rt
