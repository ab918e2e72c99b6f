/*
 * Scans a surface's pixels once for its key colour, its alpha and the box of its non-key texels,
 * and keeps the answer in the surface itself. The kept answer serves until it is marked unknown or
 * the key changes.
 */
#include "display/texel_facts.h"

#include "display/row_loops.h"

#include <algorithm>

namespace rt::display {

namespace {

TexelFacts find_facts(const Surface& s)
{
    TexelFacts f;
    f.known = true;
    f.key = s.key & COLOUR_BITS;
    f.opaque = true;
    f.left = s.width;
    f.top = s.height;
    const std::uint32_t key = f.key;
    for (int y = 0; y < s.height; ++y) {
        const std::uint32_t* row = s.row(y);
        // Two sums over the row that vectorise; where the non-key texels begin
        // and end is looked for only in a row that has some.
        std::uint32_t all_alpha = 0xFF000000u;
        int keys = 0;
        for (int x = 0; x < s.width; ++x) {
            all_alpha &= row[x];
            keys += (row[x] & COLOUR_BITS) == key ? 1 : 0;
        }
        f.opaque = f.opaque && all_alpha == 0xFF000000u;
        f.any_key = f.any_key || keys > 0;
        if (keys == s.width)
            continue;
        // Some texel here is not the key, so both searches stop inside the row. With keys at x =
        // 0, 1 and 3 of 4, first and last are both 2, giving [2, 3).
        int first = 0, last = s.width - 1;
        while ((row[first] & COLOUR_BITS) == key)
            ++first;
        while ((row[last] & COLOUR_BITS) == key)
            --last;
        f.left = std::min(f.left, first);
        f.right = std::max(f.right, last + 1);
        f.top = std::min(f.top, y);
        f.bottom = y + 1;
    }
    // No non-key texel was met: left is still the width and right still 0.
    if (f.left >= f.right)
        f.left = f.right = f.top = f.bottom = 0;
    return f;
}

} // namespace

TexelFacts texel_facts(Surface& s)
{
    if (draw_state().target == &s)
        return find_facts(s);
    if (!s.facts.known || s.facts.key != (s.key & COLOUR_BITS))
        s.facts = find_facts(s);
    return s.facts;
}

} // namespace rt::display
