// rt::draw_rows: a program's row function over the rows of the current
// target. Every row asked for is handed over once, with its own pixels, at
// every count of drawing threads; no other row is; the form called is the
// pixel loops' own; and what was drawn before is on the target first.
#include "display/screen_commands.h"
#include "display/state.h"
#include "loop_forms_fixture.h"
#include "runtime/runtime.h"
#include "runtime/testing.h"

#include <gtest/gtest.h>

#include <atomic>
#include <cstdint>
#include <cstring>
#include <vector>

namespace {

constexpr int W = 320, H = 240;
constexpr int SPRITE = 1;

// What the row functions share: how often each row was handed over, and
// whether a row's pointer was that row's first pixel on the target.
struct Rows {
    std::vector<std::atomic<int>> calls = std::vector<std::atomic<int>>(H);
    std::atomic<int> wrong_pointer{0};
    std::uint8_t* base = nullptr;
    int pitch = 0;
    std::uint32_t mark = 0;  // told apart by form
};

// Writes a word made of the row, the column and the form's mark, and adds
// one to what the row held: a row handed over twice shows it.
template <std::uint32_t Mark>
void write_row(void* context, int y, std::uint32_t* row)
{
    Rows& r = *static_cast<Rows*>(context);
    r.calls[static_cast<std::size_t>(y)].fetch_add(1);
    if (reinterpret_cast<std::uint8_t*>(row) != r.base + static_cast<std::ptrdiff_t>(y) * r.pitch)
        r.wrong_pointer.fetch_add(1);
    r.mark = Mark;
    for (int x = 0; x < W; ++x)
        row[x] = row[x] + (Mark << 24 | static_cast<std::uint32_t>(y) << 10 | static_cast<std::uint32_t>(x));
}

constexpr rt::DrawRowForms FORMS{write_row<1>, write_row<2>, write_row<3>};

std::uint32_t mark_of(rt::display::LoopForm form)
{
    switch (form) {
    case rt::display::LoopForm::sse2: return 2;
    case rt::display::LoopForm::avx2: return 3;
    case rt::display::LoopForm::portable: break;
    }
    return 1;
}

// A fresh runtime drawing on threads, with a W x H screen and sprite.
void set_up(unsigned threads)
{
    rt::testing::reset();
    rt::display::use_drawing_threads(threads);
    ASSERT_NE(rt::screen_open(W, H, 32, ""), 0);
    ASSERT_NE(rt::sprite_create(SPRITE, W, H, 0), 0);
}

// The target's words after draw_rows(FORMS, top, bottom) on it, every
// pixel 0 before; rows counts the calls.
std::vector<std::uint32_t> rows_of(rt::Handle target, int top, int bottom, Rows& rows)
{
    std::vector<std::uint32_t> words;
    if (rt::draw_begin(target) == 0) {
        ADD_FAILURE() << "no target";
        return words;
    }
    rt::draw_box(0, 0, W, H, 0);
    rows.pitch = rt::draw_buffer_pitch();
    rows.base = rt::draw_buffer();
    rt::draw_rows(FORMS, top, bottom, &rows);
    for (int y = 0; y < H; ++y)
        for (int x = 0; x < W; ++x) {
            std::uint32_t w;
            std::memcpy(&w, rows.base + y * rows.pitch + x * 4, 4);
            words.push_back(w);
        }
    rt::draw_end();
    return words;
}

} // namespace

TEST(ProgramRows, EachRowAskedForOnceWithItsOwnPixelsAtEveryThreadCount)
{
    struct Case {
        int top, bottom;
        int first, last;  // the rows handed over, [first, last)
    };
    const Case cases[] = {{0, H, 0, H}, {1, H - 1, 1, H - 1}, {-5, 7, 0, 7}, {200, H + 40, 200, H}, {37, 38, 37, 38},
                          {50, 50, 0, 0}, {60, 10, 0, 0}, {H, H + 5, 0, 0}};
    loop_forms_test::for_each_loop_form([&](rt::display::LoopForm form) {
        for (const bool on_sprite : {false, true}) {
            for (const Case& c : cases) {
                std::vector<std::uint32_t> one_thread;
                for (unsigned threads : {1u, 2u, 3u, 8u}) {
                    SCOPED_TRACE(testing::Message() << (on_sprite ? "sprite" : "screen") << ", rows " << c.top << " to "
                                                    << c.bottom << ", " << threads << " threads");
                    set_up(threads);
                    Rows rows;
                    const std::vector<std::uint32_t> words =
                        rows_of(on_sprite ? rt::sprite_output(SPRITE) : rt::screen_output(), c.top, c.bottom, rows);
                    ASSERT_EQ(words.size(), static_cast<std::size_t>(W * H));
                    EXPECT_EQ(rows.wrong_pointer.load(), 0);
                    for (int y = 0; y < H; ++y) {
                        const bool asked = y >= c.first && y < c.last;
                        ASSERT_EQ(rows.calls[static_cast<std::size_t>(y)].load(), asked ? 1 : 0) << "row " << y;
                        const std::uint32_t expected =
                            asked ? (mark_of(form) << 24 | static_cast<std::uint32_t>(y) << 10 | 17u) : 0u;
                        ASSERT_EQ(words[static_cast<std::size_t>(y * W + 17)], expected) << "row " << y;
                    }
                    if (threads == 1)
                        one_thread = words;
                    else
                        EXPECT_EQ(words, one_thread);
                }
            }
        }
    });
}

TEST(ProgramRows, SeeWhatWasDrawnBeforeAndAreSeenByWhatIsDrawnAfter)
{
    for (unsigned threads : {1u, 3u}) {
        SCOPED_TRACE(testing::Message() << threads << " threads");
        set_up(threads);
        // Large enough that with threads the clear and the box are recorded, not drawn at once.
        rt::screen_clear(rt::rgb(0, 0, 1));
        rt::draw_begin(rt::screen_output());
        rt::draw_box(0, 100, W, 50, rt::rgb(0, 0, 2));
        Rows rows;
        rows.pitch = W * 4;
        rows.base = reinterpret_cast<std::uint8_t*>(rt::display::state().screen.pixels.data());
        rt::draw_rows(FORMS, 90, 110, &rows);
        rt::draw_box(0, 105, W, 100, rt::rgb(0, 0, 3));
        rt::draw_end();
        rt::display::finish_drawing();
        const rt::display::Surface& s = rt::display::state().screen;
        const std::uint32_t m = rows.mark << 24;
        EXPECT_EQ(s.row(95)[4], 1u + (m | 95u << 10 | 4u));
        EXPECT_EQ(s.row(102)[4], 2u + (m | 102u << 10 | 4u));
        EXPECT_EQ(s.row(107)[4], 3u);
        EXPECT_EQ(s.row(80)[4], 1u);
    }
}

TEST(ProgramRows, NothingIsCalledWithoutATarget)
{
    set_up(3);
    Rows rows;
    rt::draw_rows(FORMS, 0, H, &rows);
    for (int y = 0; y < H; ++y)
        EXPECT_EQ(rows.calls[static_cast<std::size_t>(y)].load(), 0);
}
