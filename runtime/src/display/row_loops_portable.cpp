// The row loops in plain C++: they define what each loop does, and run on
// any processor.
#include "display/row_runs.h"

#include <algorithm>
#include <cstring>

namespace rt::display {

namespace {

void fill_portable(std::uint32_t* dst, std::size_t count, std::uint32_t value)
{
    // A value of four equal bytes is memset's, which the C library does fastest.
    if ((value >> 8 & 0x00FFFFFFu) == (value & 0x00FFFFFFu)) {
        std::memset(dst, static_cast<int>(value & 255u), count * sizeof(std::uint32_t));
        return;
    }
    std::fill_n(dst, count, value);
}

void copy_opaque_portable(std::uint32_t* dst, const std::uint32_t* src, std::size_t count)
{
    for (std::size_t i = 0; i < count; ++i)
        dst[i] = src[i] & COLOUR_BITS;
}

void copy_keyed_portable(std::uint32_t* dst, const std::uint32_t* src, std::size_t count, std::uint32_t key)
{
    key &= COLOUR_BITS;
    for (std::size_t i = 0; i < count; ++i) {
        const std::uint32_t s = src[i] & COLOUR_BITS;
        if (s != key)
            dst[i] = s;
    }
}

void fill_unkeyed_portable(std::uint32_t* dst, const std::uint32_t* src, std::size_t count, std::uint32_t key,
                           std::uint32_t value)
{
    key &= COLOUR_BITS;
    for (std::size_t i = 0; i < count; ++i)
        if ((src[i] & COLOUR_BITS) != key)
            dst[i] = value;
}

__attribute__((flatten)) void copy_opaque_rows_portable(std::uint32_t* dst, std::ptrdiff_t dst_pitch,
                                                         const std::uint32_t* src, std::ptrdiff_t src_pitch,
                                                         std::size_t count, int rows)
{
    copy_rows<copy_opaque_portable>(dst, dst_pitch, src, src_pitch, count, rows);
}

// The runs' pixels are stored without alpha, so a plain copy serves. Copies
// of a fixed size, which compilers turn into a few wide moves, the last one
// ending at the run's end and overlapping pixels already copied (harmless:
// the source is not the target).
void copy_as_is_portable(std::uint32_t* dst, const std::uint32_t* src, std::size_t count)
{
    if (count >= 16) {
        std::size_t i = 0;
        for (; i + 16 <= count; i += 16)
            std::memcpy(dst + i, src + i, 16 * sizeof *dst);
        if (i < count)
            std::memcpy(dst + count - 16, src + count - 16, 16 * sizeof *dst);
    } else if (count >= 8) {
        std::memcpy(dst, src, 8 * sizeof *dst);
        std::memcpy(dst + count - 8, src + count - 8, 8 * sizeof *dst);
    } else if (count >= 4) {
        std::memcpy(dst, src, 4 * sizeof *dst);
        std::memcpy(dst + count - 4, src + count - 4, 4 * sizeof *dst);
    } else if (count >= 2) {
        std::memcpy(dst, src, 2 * sizeof *dst);
        std::memcpy(dst + count - 2, src + count - 2, 2 * sizeof *dst);
    } else if (count == 1) {
        dst[0] = src[0];
    }
}

// flatten: the copies are inlined into the loop over the runs.
__attribute__((flatten)) void run_rows_portable(const RunJob& j) { run_rows<copy_as_is_portable, copy_keyed_portable>(j); }

} // namespace

const RowLoops row_loops_portable = {fill_portable,   copy_opaque_portable,      copy_keyed_portable,
                                     fill_unkeyed_portable, copy_opaque_rows_portable, run_rows_portable};

} // namespace rt::display
