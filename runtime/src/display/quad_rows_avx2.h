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
constexpr int COLUMN_TABLE_SIZE = 2048;
struct ColumnTable {
    std::int32_t index[COLUMN_TABLE_SIZE];
    std::uint32_t weight[COLUMN_TABLE_SIZE];
};

#if defined(ATELIER_AVX2_LOOPS)
// Pixels from..to of a span on texture rows top and bottom (vertical fraction
// fy of 128), texel coordinate s advancing by ds, every texel pair inside the
// row. Draws groups of four and returns the first pixel not drawn, with s
// advanced to it. Only for processors with AVX2.
int bilinear_along_rows_avx2(const std::uint32_t* top, const std::uint32_t* bottom, std::uint32_t fy,
                             std::uint32_t* dst, int from, int to, std::int32_t& s, std::int32_t ds, RowBlend blend,
                             std::uint32_t alpha);

// The first count pixels (rounded down to a multiple of four) of a span read
// through the table; returns how many were drawn. Only for processors with AVX2.
int bilinear_by_table_avx2(const std::uint32_t* top, const std::uint32_t* bottom, std::uint32_t fy,
                           std::uint32_t* dst, int count, const ColumnTable& table, RowBlend blend,
                           std::uint32_t alpha);
#endif

} // namespace rt::display
