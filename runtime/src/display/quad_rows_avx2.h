// The AVX2 form of the filtered loops along one pair of texture rows, which
// the AVX2 form of the quad loops calls. Same formulas as the SSE2 and plain
// forms, so the same pixels.
#pragma once

#include "display/loop_forms.h"

#include <cstdint>

namespace rt::display {

enum class RowBlend { opaque, constant_alpha, own_alpha };

// Where each pixel of a span on one pair of texture rows reads: the left texel
// of its pair and the horizontal weights (fx << 16 | 128 - fx). Filled once
// per unturned quad (or band of one) and shared by its rows; each drawing
// thread has its own.
//
// Where the span is several times wider than the columns it reads, each row
// first mixes its two texture rows once per column, and every pixel then
// mixes two of those: first_column and mixed_columns say which columns (the
// one after the last included), mixed_columns being 0 where pixels are
// filtered one by one. mixed holds one row's mixes, four 16-bit channels a
// column (AVX2 form only).
constexpr int COLUMN_TABLE_SIZE = 2048;
struct ColumnTable {
    std::int32_t index[COLUMN_TABLE_SIZE];
    std::uint32_t weight[COLUMN_TABLE_SIZE];
    int first_column = 0, mixed_columns = 0;
    std::uint16_t mixed[4 * COLUMN_TABLE_SIZE];
};

// Columns from..to of a mixed row (see ColumnTable) from the texel rows t
// and b, one channel at a time: the form that every loop form ends with.
inline void mix_columns_plain(const std::uint32_t* t, const std::uint32_t* b, std::uint32_t fy,
                              std::uint16_t* mixed, int from, int to)
{
    for (int c = from; c < to; ++c)
        for (int k = 0; k < 4; ++k) {
            const int tc = static_cast<int>((t[c] >> (8 * k)) & 255u), bc = static_cast<int>((b[c] >> (8 * k)) & 255u);
            mixed[4 * c + k] = static_cast<std::uint16_t>((tc << 7) + (bc - tc) * static_cast<int>(fy));
        }
}

// What a turned span reads, for the AVX2 loops below.
struct TurnedSource {
    const std::uint32_t* texels;
    int pitch, width, height;     // pitch in pixels
    bool keyed;
    std::uint32_t key;            // compared with the low 24 bits of a texel
    RowBlend blend;
    std::uint32_t alpha;          // the opacity, 0..255
};

// Homogeneous texel coordinates of a perspective span at its current pixel,
// their steps to the next pixel and the texture's border the divided ones
// are kept within.
struct PerspectiveSteps {
    double ns, nt, w, dns, dnt, dw;
    double s_max, t_max;
};

#if defined(ATELIER_AVX2_LOOPS)
// Pixels from..to of a turned span whose every texel pair lies inside the
// texture, coordinates s, t (16.16) advancing by ds, dt. Draws groups of four
// and returns the first pixel not drawn, with s and t advanced to it. Only for
// processors with AVX2.
int bilinear_turned_avx2(const TurnedSource& src, std::uint32_t* dst, int from, int to, std::int32_t& s,
                         std::int32_t& t, std::int32_t ds, std::int32_t dt);

// The same for a perspective span, its texels clamped to the texture's edge;
// c is advanced to the first pixel not drawn. Only for processors with AVX2.
int bilinear_perspective_avx2(const TurnedSource& src, std::uint32_t* dst, int from, int to, PerspectiveSteps& c);

// Pixels from..to of a turned span sampled at the nearest texel, every one
// inside, coordinates as for bilinear_turned_avx2; black where shadow (the
// blend then unused). Only for processors with AVX2.
int nearest_turned_avx2(const TurnedSource& src, bool shadow, std::uint32_t* dst, int from, int to,
                        std::int32_t& s, std::int32_t& t, std::int32_t ds, std::int32_t dt);

// Pixels from..to of a span on texture rows top and bottom (vertical fraction
// fy of 128), texel coordinate s advancing by ds, every texel pair inside the
// row. Draws groups of four and returns the first pixel not drawn, with s
// advanced to it. Only for processors with AVX2.
int bilinear_along_rows_avx2(const std::uint32_t* top, const std::uint32_t* bottom, std::uint32_t fy,
                             std::uint32_t* dst, int from, int to, std::int32_t& s, std::int32_t ds, RowBlend blend,
                             std::uint32_t alpha);

// The first count pixels (rounded down to a multiple of four) of a span read
// through the table (and its mixed row, where it has one); returns how many
// were drawn. Only for processors with AVX2.
int bilinear_by_table_avx2(const std::uint32_t* top, const std::uint32_t* bottom, std::uint32_t fy,
                           std::uint32_t* dst, int count, const ColumnTable& table, RowBlend blend,
                           std::uint32_t alpha);

// Fills the table's mixed row from texture rows top and bottom. Only for
// processors with AVX2.
void mix_columns_avx2(const std::uint32_t* top, const std::uint32_t* bottom, std::uint32_t fy, ColumnTable& table);
#endif

} // namespace rt::display
