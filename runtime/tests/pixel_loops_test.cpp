// The one choice of pixel loops: which form a process starts with, and the
// row loops of every form against the portable ones at every length and
// alignment, with nothing written outside the row.
#include "display/pixel_loops.h"
#include "loop_forms_fixture.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <optional>
#include <random>
#include <vector>

namespace {

using rt::display::choose_loop_form;
using rt::display::LoopForm;
using rt::display::row_loops;
using rt::display::RowLoops;

TEST(PixelLoops, TheStartingFormIsTheWidestUnlessTheTestingAidNamesOne)
{
    const std::vector<LoopForm> x86_with_avx2 = {LoopForm::portable, LoopForm::sse2, LoopForm::avx2};
    const std::vector<LoopForm> x86_without = {LoopForm::portable, LoopForm::sse2};
    const std::vector<LoopForm> elsewhere = {LoopForm::portable};
    struct Case {
        const char* requested;
        const std::vector<LoopForm>* runnable;
        std::optional<LoopForm> expected;
    };
    const Case cases[] = {
        {"", &x86_with_avx2, LoopForm::avx2},
        {"", &x86_without, LoopForm::sse2},
        {"", &elsewhere, LoopForm::portable},
        {"sse2", &x86_with_avx2, LoopForm::sse2},
        {"portable", &x86_with_avx2, LoopForm::portable},
        {"portable", &elsewhere, LoopForm::portable},
        {"avx2", &x86_without, std::nullopt}, // asked for what the processor lacks
        {"sse2", &elsewhere, std::nullopt},   // or what the build left out
        {"AVX2", &x86_with_avx2, std::nullopt},
        {"fast", &x86_with_avx2, std::nullopt},
    };
    for (const Case& c : cases)
        EXPECT_EQ(choose_loop_form(c.requested, *c.runnable), c.expected)
            << "\"" << c.requested << "\" among " << c.runnable->size() << " forms";
}

TEST(PixelLoops, OnlyARunnableFormCanBeUsed)
{
    const auto runnable = rt::display::runnable_loop_forms();
    ASSERT_FALSE(runnable.empty());
    EXPECT_EQ(runnable.front(), LoopForm::portable);
    for (const LoopForm form : {LoopForm::portable, LoopForm::sse2, LoopForm::avx2}) {
        const bool runs = std::find(runnable.begin(), runnable.end(), form) != runnable.end();
        EXPECT_EQ(rt::display::use_loop_form(form), runs) << loop_form_name(form);
        EXPECT_EQ(rt::display::pixel_loops().form, runs ? form : runnable.back()) << loop_form_name(form);
        rt::display::use_loop_form(runnable.back());
    }
    rt::display::use_starting_loop_form();
}

// Every count from 0 past two of the widest unrolled steps, at every
// alignment of the target and the source, over a target whose pixels around
// the row must stay as they were. The source has alpha bytes and key-coloured
// pixels (with alpha) in short and long stretches.
TEST(PixelLoops, EveryFormsRowLoopsMatchThePortableOnes)
{
    constexpr std::uint32_t KEY = 0x00FF00FFu, VALUE = 0x00123456u;
    constexpr std::size_t GUARD = 16, MAX_COUNT = 80;
    std::mt19937 rng(99);
    std::vector<std::uint32_t> source(MAX_COUNT + 8);
    for (std::size_t i = 0; i < source.size(); ++i) {
        const bool hole = (i / 11) % 2 ? rng() % 3 == 0 : (i % 11) < 6;
        source[i] = hole ? KEY | (rng() << 24) : static_cast<std::uint32_t>(rng());
    }
    std::vector<std::uint32_t> backdrop(MAX_COUNT + 2 * GUARD + 8);
    for (auto& p : backdrop)
        p = static_cast<std::uint32_t>(rng());

    const RowLoops portable = row_loops(LoopForm::portable);
    enum Op { fill, copy_opaque, copy_keyed, fill_unkeyed };
    const char* names[] = {"fill", "copy_opaque", "copy_keyed", "fill_unkeyed"};
    auto run = [&](const RowLoops& loops, Op op, std::uint32_t* dst, const std::uint32_t* src, std::size_t n) {
        switch (op) {
        case fill: loops.fill(dst, n, VALUE); break;
        case copy_opaque: loops.copy_opaque(dst, src, n); break;
        case copy_keyed: loops.copy_keyed(dst, src, n, KEY | 0xAB000000u); break;
        case fill_unkeyed: loops.fill_unkeyed(dst, src, n, KEY, VALUE); break;
        }
    };
    loop_forms_test::for_each_loop_form([&](LoopForm) {
        const RowLoops& loops = rt::display::pixel_loops().rows;
        for (const Op op : {fill, copy_opaque, copy_keyed, fill_unkeyed})
            for (std::size_t dst_at = 0; dst_at < 8; ++dst_at)
                for (std::size_t src_at = 0; src_at < 4; ++src_at)
                    for (std::size_t n = 0; n <= MAX_COUNT; ++n) {
                        std::vector<std::uint32_t> want = backdrop, got = backdrop;
                        run(portable, op, want.data() + GUARD + dst_at, source.data() + src_at, n);
                        run(loops, op, got.data() + GUARD + dst_at, source.data() + src_at, n);
                        const auto [g, w] = std::mismatch(got.begin(), got.end(), want.begin());
                        ASSERT_TRUE(g == got.end())
                            << names[op] << ", " << n << " pixels, target at +" << dst_at << ", source at +" << src_at
                            << ": pixel " << (g - got.begin()) - static_cast<std::ptrdiff_t>(GUARD + dst_at)
                            << " of the row is " << std::hex << *g << ", not " << *w;
                    }
    });
}

// Long fills, where the forms may hand the row to a string store or to
// memset: counts on both sides of where they change over, at each alignment,
// with values whose bytes are all alike (memset's) and not, and nothing
// written beside the row.
TEST(PixelLoops, EveryFormsLongFillsMatchThePortableOne)
{
    constexpr std::size_t GUARD = 16;
    const std::size_t counts[] = {500, 511, 512, 513, 1023, 4096 + 3, 1024 * 768};
    const std::uint32_t values[] = {0u, 0x01010101u, 0x00FFFFFFu, 0x00123456u, 0xFFFFFFFFu};
    const RowLoops portable = row_loops(LoopForm::portable);
    std::vector<std::uint32_t> want, got;
    loop_forms_test::for_each_loop_form([&](LoopForm form) {
        const RowLoops& loops = rt::display::pixel_loops().rows;
        for (const std::size_t n : counts)
            for (const std::uint32_t value : values)
                for (std::size_t at = 0; at < 8; at += 3) {
                    want.assign(n + 2 * GUARD + 8, 0x00ABCDEFu);
                    got = want;
                    std::fill_n(want.begin() + static_cast<std::ptrdiff_t>(GUARD + at), n, value);
                    loops.fill(got.data() + GUARD + at, n, value);
                    ASSERT_TRUE(got == want) << loop_form_name(form) << ": " << n << " pixels of " << std::hex
                                             << value << " at +" << std::dec << at;
                    got.assign(want.size(), 0x00ABCDEFu);
                    portable.fill(got.data() + GUARD + at, n, value);
                    ASSERT_TRUE(got == want) << "portable: " << n << " pixels of " << std::hex << value;
                }
    });
}

// The copy of whole rectangles: rows of every count at pitches wider than
// the rows, the same pixels as the portable row copy and nothing written
// between the rows.
TEST(PixelLoops, EveryFormsRectangleCopyMatchesThePortableRowCopy)
{
    constexpr int ROWS = 3, GAP = 5;
    constexpr std::size_t MAX_COUNT = 80;
    std::mt19937 rng(7);
    std::vector<std::uint32_t> source((MAX_COUNT + 3) * ROWS);
    for (auto& p : source)
        p = static_cast<std::uint32_t>(rng());
    const RowLoops portable = row_loops(LoopForm::portable);
    loop_forms_test::for_each_loop_form([&](LoopForm) {
        const RowLoops& loops = rt::display::pixel_loops().rows;
        for (std::size_t n = 0; n <= MAX_COUNT; ++n) {
            const std::ptrdiff_t to_pitch = static_cast<std::ptrdiff_t>(n) + GAP;
            const std::ptrdiff_t from_pitch = static_cast<std::ptrdiff_t>(n) + 3;
            std::vector<std::uint32_t> want(static_cast<std::size_t>(to_pitch) * ROWS + GAP, 0x00ABCDEFu);
            std::vector<std::uint32_t> got = want;
            for (int row = 0; row < ROWS; ++row)
                portable.copy_opaque(want.data() + 1 + row * to_pitch, source.data() + 1 + row * from_pitch, n);
            loops.copy_opaque_rows(got.data() + 1, to_pitch, source.data() + 1, from_pitch, n, ROWS);
            ASSERT_EQ(got, want) << n << " pixels a row";
        }
    });
}

} // namespace
