// A running frame allocates nothing once the particle list has room: every
// other list and text lives from start-up to exit.
#include "fixture.h"

#include <atomic>
#include <cstdlib>
#include <new>

// The replacements below pair malloc with free on purpose; GCC cannot see that
// every operator new of this program comes from them.
#pragma GCC diagnostic ignored "-Wmismatched-new-delete"

namespace {

std::atomic<bool> counting{false};
std::atomic<long> allocations{0};

// Every plain allocation goes through here, counted while `counting` is set.
void* counted_allocation(std::size_t size) noexcept
{
    if (counting.load(std::memory_order_relaxed))
        allocations.fetch_add(1, std::memory_order_relaxed);
    return std::malloc(size == 0 ? 1 : size);
}

} // namespace

void* operator new(std::size_t size)
{
    if (void* p = counted_allocation(size))
        return p;
    throw std::bad_alloc();
}
void* operator new[](std::size_t size) { return operator new(size); }
void* operator new(std::size_t size, const std::nothrow_t&) noexcept { return counted_allocation(size); }
void* operator new[](std::size_t size, const std::nothrow_t&) noexcept { return counted_allocation(size); }
void operator delete(void* p) noexcept { std::free(p); }
void operator delete[](void* p) noexcept { std::free(p); }
void operator delete(void* p, std::size_t) noexcept { std::free(p); }
void operator delete[](void* p, std::size_t) noexcept { std::free(p); }
void operator delete(void* p, const std::nothrow_t&) noexcept { std::free(p); }
void operator delete[](void* p, const std::nothrow_t&) noexcept { std::free(p); }

namespace {

using namespace tanks_test;

TEST(FrameAllocation, NoneOnceTheParticleListHasRoom)
{
    const fs::path data = fs::path(ATELIER_ASSETS_DIR) / "tanks";
    if (!fs::exists(data / "Data"))
        GTEST_SKIP() << "no tank data in " << data;
    const fs::path folder = scratch_folder();
    write_file(folder / "input.script", "1 key 200 down\n1 key 205 down\n30 move 5 0\n60 key 208 down\n");
    const fs::path previous = fs::current_path();
    fs::current_path(data);
    rt::testing::reset({{"ATELIER_SCRIPT", (folder / "input.script").string()}});
    const bool started = tanks::start_up();
    fs::current_path(previous);
    ASSERT_TRUE(started);
    tanks::particle_list.reserve(10000);

    for (int n = 1; n <= 50; ++n)
        tanks::frame();
    counting = true;
    for (int n = 51; n <= 80; ++n)
        tanks::frame();
    counting = false;
    EXPECT_EQ(allocations.load(), 0) << "allocations in 30 frames of driving and braking";
    EXPECT_FALSE(tanks::particle_list.empty());
}

} // namespace
