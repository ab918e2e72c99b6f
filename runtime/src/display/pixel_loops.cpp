/*
 * Settles which row and quad loops the process draws with and holds them in one static that
 * pixel_loops() hands out. The first use takes the starting form from the environment variable or,
 * without it, from the processor's features, and copies that form's tables in. use_loop_form and
 * use_starting_loop_form later overwrite the same static by plain assignment, so they belong
 * between drawings, not during one.
 */
#include "display/pixel_loops.h"

#include <array>
#include <cstdio>
#include <cstdlib>

namespace rt::display {

namespace {

// Each form's tables, in the order of LoopForm; none for a form this build lacks.
struct FormTables {
    const RowLoops* rows;
    const QuadLoops* quads;
};
// A lacking form still takes up a null row, so that the index of the forms after it does not
// shift.
constexpr FormTables FORM_TABLES[] = {
    {&row_loops_portable, &quad_loops_portable},
#if defined(ATELIER_SSE2_LOOPS)
    {&row_loops_sse2, &quad_loops_sse2},
#else
    {nullptr, nullptr},
#endif
#if defined(ATELIER_AVX2_LOOPS)
    {&row_loops_avx2, &quad_loops_avx2},
#else
    {nullptr, nullptr},
#endif
};

// The tables of a form, the portable ones for a form this build lacks.
const FormTables& tables_of(LoopForm form)
{
    const FormTables& tables = FORM_TABLES[static_cast<int>(form)];
    return tables.rows ? tables : FORM_TABLES[0];
}

PixelLoops loops_of(LoopForm form) { return {form, *tables_of(form).rows, *tables_of(form).quads}; }

LoopForm starting_form()
{
    static const LoopForm form = [] {
        const char* requested = std::getenv("ATELIER_TEST_PIXEL_LOOPS");
        // An unset variable is passed on as empty, which picks the widest runnable form.
        const std::optional<LoopForm> chosen = choose_loop_form(requested ? requested : "", runnable_loop_forms());
        if (!chosen) {
            std::fprintf(stderr, "ATELIER_TEST_PIXEL_LOOPS: \"%s\" is not a form of pixel loops that runs here (",
                         requested);
            for (const LoopForm f : runnable_loop_forms())
                std::fprintf(stderr, "%s%s", f == LoopForm::portable ? "" : ", ", loop_form_name(f));
            std::fprintf(stderr, ")\n");
            // _Exit skips atexit handlers and static destructors, so no cleanup runs while this
            // static is still being initialised.
            std::_Exit(2);
        }
        return *chosen;
    }();
    return form;
}

PixelLoops& current_loops()
{
    static PixelLoops loops = loops_of(starting_form());
    return loops;
}

} // namespace

RowLoops row_loops(LoopForm form) { return *tables_of(form).rows; }

QuadLoops quad_loops(LoopForm form) { return *tables_of(form).quads; }

const PixelLoops& pixel_loops() { return current_loops(); }

std::span<const LoopForm> runnable_loop_forms()
{
    struct Forms {
        std::array<LoopForm, 3> list{};
        std::size_t count = 0;
    };
    static const Forms forms = [] {
        Forms f;
        // Forms are appended narrowest first because choose_loop_form takes the last one as the
        // widest.
        f.list[f.count++] = LoopForm::portable;
#if defined(ATELIER_SSE2_LOOPS)
        f.list[f.count++] = LoopForm::sse2;
#endif
#if defined(ATELIER_AVX2_LOOPS)
        __builtin_cpu_init(); // a drawing may come before the constructor that reads the features
        if (__builtin_cpu_supports("avx2"))
            f.list[f.count++] = LoopForm::avx2;
#endif
        return f;
    }();
    // The span points into the static above, so it stays valid after the return.
    return {forms.list.data(), forms.count};
}

std::optional<LoopForm> choose_loop_form(std::string_view requested, std::span<const LoopForm> runnable)
{
    if (runnable.empty())
        return std::nullopt;
    if (requested.empty())
        return runnable.back();
    // Names must match exactly, case included; an unknown name yields nothing rather than a
    // fallback.
    for (const LoopForm f : runnable)
        if (requested == loop_form_name(f))
            return f;
    return std::nullopt;
}

bool use_loop_form(LoopForm form)
{
    for (const LoopForm f : runnable_loop_forms())
        if (f == form) {
            current_loops() = loops_of(form);
            return true;
        }
    return false;
}

void use_starting_loop_form() { current_loops() = loops_of(starting_form()); }

} // namespace rt::display
