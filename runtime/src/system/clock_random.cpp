// time_ms and random: the clock comes from the backend; random numbers from
// a small generator of our own (PCG32), so one seed gives the same numbers
// on every machine.
#include "system/system.h"

#include <cstdint>

namespace rt {
namespace {

struct Pcg32 {
    std::uint64_t state = 0;
    std::uint64_t increment = 0;

    std::uint32_t next()
    {
        std::uint64_t old = state;
        state = old * 6364136223846793005ULL + increment;
        auto xorshifted = static_cast<std::uint32_t>(((old >> 18u) ^ old) >> 27u);
        auto rot = static_cast<std::uint32_t>(old >> 59u);
        return (xorshifted >> rot) | (xorshifted << ((32u - rot) & 31u));
    }
    void seed(std::uint64_t initial, std::uint64_t sequence)
    {
        state = 0;
        increment = (sequence << 1u) | 1u;
        next();
        state += initial;
        next();
    }
};

Pcg32 g_generator;

} // namespace

void sys::seed_random(std::uint32_t seed) { g_generator.seed(seed, 0x41544C52u); }

int time_ms()
{
    sys::ensure_started();
    const int ms = sys::state().backend->time_ms();
    return sys::recording() ? sys::record_time(ms) : ms;
}

int random(int max)
{
    sys::ensure_started();
    if (max <= 0)
        return 0;
    const std::uint32_t range = static_cast<std::uint32_t>(max) + 1u;
    // Values below the threshold would favour the small results; they are drawn again.
    const std::uint32_t threshold = (0u - range) % range;
    for (;;) {
        std::uint32_t r = g_generator.next();
        if (r >= threshold)
            return static_cast<int>(r % range);
    }
}

void random_seed(int seed)
{
    sys::ensure_started();
    sys::seed_random(static_cast<std::uint32_t>(seed));
}

} // namespace rt
