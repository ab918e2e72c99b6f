// What the quad layer knows of a texture's texels (no key texel, alpha 255
// throughout, the box of the non-key texels) picks cheaper loops; every such
// draw must give the pixels of the loops its flags alone would pick, and the
// knowledge must not outlive a change of the texels.
#include "display/quad_state.h"
#include "loop_forms_fixture.h"
#include "quad_fixture.h"

#include <vector>

namespace quad_test {
namespace {

using rt::display::quad_layer;

// A picture with the two flags it is uploaded under. The flags say only what the texels may
// contain, so a name like "without key texels" describes what the picture itself adds to them.
struct Texture {
    const char* name;
    bool keyed, own_alpha;
    std::uint32_t (*texel)(int x, int y);
};

// A turret-like picture: key colour but for a small ring off the centre.
std::uint32_t ring(int x, int y)
{
    // Squared distance from (20, 13), so no root is needed: (25, 13) gives 25 and is drawn, the
    // centre gives 0 and (28, 13) gives 64, both key. The ring spans x 13 to 27 and y 6 to 20,
    // clear of every edge of the 32 by 24 texture.
    const int d = (x - 20) * (x - 20) + (y - 13) * (y - 13);
    return d > 20 && d < 60 ? 0xFF000000u | coded(x, y) : MAGENTA;
}

// Each entry pairs flags with texels that bear them out fully, partly or not at all. In the
// second, column 28 ORs in alpha 252 and column 29 wraps round to 5, so having no key texel does
// not make it opaque.
const Texture TEXTURES[] = {
    {"keyed without key texels", true, false, [](int x, int y) { return coded(x, y); }},
    {"keyed, own alpha, without key texels", true, true,
     [](int x, int y) { return static_cast<std::uint32_t>((x * 9) & 255) << 24 | coded(x, y); }},
    {"own alpha 255 throughout", false, true, [](int x, int y) { return 0xFF000000u | coded(x, y); }},
    {"keyed, a small ring of non-key texels", true, false, ring},
    {"keyed, own alpha 255, a ring of non-key texels", true, true, ring},
    {"keyed, every texel the key", true, false, [](int, int) { return MAGENTA; }},
    // Its non-key texels reach every edge, where turned spans clamp.
    {"keyed, a hole of key texels", true, false,
     [](int x, int y) { return x > 8 && x < 20 && y > 6 && y < 16 ? MAGENTA : coded(x, y); }},
    {"keyed, non-key texels along the left edge", true, false,
     [](int x, int y) { return x < 5 && y > 2 ? coded(x, y) : MAGENTA; }},
};

// The state for one draw; place sets the shape of the quad whose number it is given, before the
// quad is displayed.
struct Draw {
    const char* name;
    int filter, source, dest, opacity;
    void (*place)(int q);
};

const Draw DRAWS[] = {
    {"texel for texel", 0, rt::BLEND_SRC_ALPHA, rt::BLEND_INV_SRC_ALPHA, 255, [](int q) { rt::quad_zoom(q, 32, 24); }},
    {"zoomed, bilinear", 1, rt::BLEND_SRC_ALPHA, rt::BLEND_INV_SRC_ALPHA, 255, [](int q) { rt::quad_zoom(q, 45, 37); }},
    {"zoomed, nearest, opacity", 0, rt::BLEND_SRC_ALPHA, rt::BLEND_INV_SRC_ALPHA, 140,
     [](int q) { rt::quad_zoom(q, 50, 30); }},
    {"turned, bilinear", 1, rt::BLEND_SRC_ALPHA, rt::BLEND_INV_SRC_ALPHA, 255, [](int q) { rt::quad_rotate(q, 33, 0); }},
    {"turned, nearest, opacity", 0, rt::BLEND_SRC_ALPHA, rt::BLEND_INV_SRC_ALPHA, 90,
     [](int q) { rt::quad_rotate(q, -71, 0); }},
    {"perspective, bilinear", 1, rt::BLEND_SRC_ALPHA, rt::BLEND_INV_SRC_ALPHA, 255,
     [](int q) { rt::quad_transform(q, 3, 2, 40, 9, 44, 40, 1, 30); }},
    {"shadow, texel for texel", 0, rt::BLEND_ZERO, rt::BLEND_ZERO, 255, [](int q) { rt::quad_zoom(q, 32, 24); }},
    {"shadow, turned", 1, rt::BLEND_ZERO, rt::BLEND_ZERO, 255, [](int q) { rt::quad_rotate(q, 12, 0); }},
    {"additive, zoomed", 1, rt::BLEND_ONE, rt::BLEND_ONE, 200, [](int q) { rt::quad_zoom(q, 40, 41); }},
};

class TexelFacts : public QuadTest {
protected:
    // Uploads the texture afresh on each call, so both runs of a pair start from the same texels
    // and neither inherits what an earlier draw found out.
    std::vector<std::uint32_t> draw(const Texture& t, const Draw& d, bool ignore_facts)
    {
        clear(BACKGROUND);
        texture(1, 32, 24, t.texel, t.keyed, t.own_alpha);
        // The switch lives in the shared layer, so it must be set before the displays and put back
        // after them, or later draws would skip the shortcuts too.
        quad_layer().ignore_texel_facts = ignore_facts;
        rt::quad_begin();
        rt::quad_quality(d.filter);
        rt::quad_blend(d.source, d.dest);
        d.place(1);
        rt::quad_display(1, 7.0f, 9.0f, d.opacity);
        // A fractional position, offset by less than the texture's size, so at 32 by 24 this copy
        // also blends over part of the first.
        rt::quad_display(1, 20.25f, 14.5f, d.opacity);
        rt::quad_end();
        quad_layer().ignore_texel_facts = false;
        // Copied out because the next call clears and redraws the same screen.
        std::vector<std::uint32_t> out;
        for (int y = 0; y < H; ++y)
            out.insert(out.end(), screen().row(y), screen().row(y) + W);
        return out;
    }
};

// Both draws of a pair run under the same loop form, so a difference can come only from the texel
// facts, not from the form.
TEST_F(TexelFacts, CheaperLoopsDrawThePixelsOfTheFlagsAlone)
{
    loop_forms_test::for_each_loop_form([&](rt::display::LoopForm) {
        for (const Texture& t : TEXTURES)
            for (const Draw& d : DRAWS) {
                SCOPED_TRACE(testing::Message() << t.name << ", " << d.name);
                EXPECT_EQ(draw(t, d, false), draw(t, d, true));
            }
    });
}

// The first draw lets the layer learn that the texture has no key texel; painting a key-coloured
// box then makes that untrue. If the old knowledge survived, the box would show up in the second
// draw.
TEST_F(TexelFacts, KeyTexelsPaintedAfterADrawAreSkippedByTheNext)
{
    texture(1, 32, 24, coded, true);
    rt::quad_begin();
    rt::quad_display(1, 0, 0); // finds no key texel
    rt::quad_end();
    // Drawing must really go to the texture, or the box would miss it and the comparison would
    // prove nothing.
    ASSERT_EQ(rt::draw_begin(rt::sprite_output(1)), 1);
    rt::draw_box(4, 4, 10, 10, rt::display::colour_from_pixel(MAGENTA));
    rt::draw_end();
    clear(BACKGROUND);
    rt::quad_begin();
    rt::quad_rotate(1, 20, 0);
    rt::quad_display(1, 10, 10);
    rt::quad_end();
    std::vector<std::uint32_t> known;
    for (int y = 0; y < H; ++y)
        known.insert(known.end(), screen().row(y), screen().row(y) + W);

    // The texels and the turn of quad 1 are left as they were, so only the switch differs between
    // the two pictures.
    clear(BACKGROUND);
    quad_layer().ignore_texel_facts = true;
    rt::quad_begin();
    rt::quad_display(1, 10, 10);
    rt::quad_end();
    quad_layer().ignore_texel_facts = false;
    std::vector<std::uint32_t> by_flags;
    for (int y = 0; y < H; ++y)
        by_flags.insert(by_flags.end(), screen().row(y), screen().row(y) + W);
    EXPECT_EQ(known, by_flags);
}

} // namespace
} // namespace quad_test
