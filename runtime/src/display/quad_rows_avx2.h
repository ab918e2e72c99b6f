// The AVX2 form of the filtered loops along one pair of texture rows, which
// the AVX2 form of the quad loops calls (quad_rows_avx2.cpp, compiled for
// AVX2). Same formulas as the SSE2 and plain forms, so the same pixels.
#pragma once

#include "display/quad_types.h"

#include <cstdint>

namespace rt::display {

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
