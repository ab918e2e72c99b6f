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
    for (int y = 0; y < s.height; ++y) {
        const std::uint32_t* row = s.row(y);
        int first = s.width, last = -1;
        std::uint32_t all_alpha = 0xFF000000u;
        for (int x = 0; x < s.width; ++x) {
            all_alpha &= row[x];
            if ((row[x] & COLOUR_BITS) != f.key) {
                first = std::min(first, x);
                last = x;
            } else {
                f.any_key = true;
            }
        }
        f.opaque = f.opaque && all_alpha == 0xFF000000u;
        if (last >= 0) {
            f.left = std::min(f.left, first);
            f.right = std::max(f.right, last + 1);
            f.top = std::min(f.top, y);
            f.bottom = y + 1;
        }
    }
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
