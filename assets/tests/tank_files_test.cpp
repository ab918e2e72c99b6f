// The tank demo's files: hull and turret pictures of every type, the smoke
// and dust puffs with their own alpha, the grass tile, and the Info.Tank
// descriptions read back through the program's own reader.
#include "picture_files.h"
#include "tank_designs.h"

#include "runtime/runtime.h"
#include "runtime/testing.h"
#include "tanks.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <cstdlib>
#include <filesystem>
#include <set>
#include <string>

using namespace assets_test;

namespace {

std::string tank_file(const std::string& name) { return assets_dir("tanks") + "/" + name; }

// Starts inside out, so the first pixel found sets all four edges. With no pixel found, right and
// bottom stay -1 and left and top stay huge.
struct Box {
    int left = 1 << 30, top = 1 << 30, right = -1, bottom = -1;
};

// The smallest box around every pixel that is not the magenta key; all its edges are inclusive.
Box opaque_box(const FilePicture& p)
{
    Box b;
    for (int y = 0; y < p.height; ++y)
        for (int x = 0; x < p.width; ++x)
            if (!p.at(x, y).magenta()) {
                b.left = std::min(b.left, x);
                b.right = std::max(b.right, x);
                b.top = std::min(b.top, y);
                b.bottom = std::max(b.bottom, y);
            }
    return b;
}

} // namespace

// The hull files carry no alpha, so magenta marks the see-through part: two opposite corners must
// have it and the centre must not.
TEST(TankPictures, HullsAreKeyedRgbPicturesOfTheirDesignedSize)
{
    for (const gen::TankDesign& d : gen::tank_designs) {
        const FilePicture hull = read_png(tank_file(std::string("Data/") + d.folder + "/Chassis.png"));
        // ASSERT rather than EXPECT, because at() does no bounds check and a failed read leaves no
        // pixels.
        ASSERT_TRUE(hull.ok) << d.folder;
        EXPECT_EQ(hull.bits_per_pixel, 24) << d.folder;
        EXPECT_EQ(hull.width, d.hull_width) << d.folder;
        EXPECT_EQ(hull.height, d.hull_height) << d.folder;
        EXPECT_TRUE(hull.at(0, 0).magenta() && hull.at(hull.width - 1, hull.height - 1).magenta()) << d.folder;
        EXPECT_FALSE(hull.at(hull.width / 2, hull.height / 2).magenta()) << d.folder;
    }
}

TEST(TankPictures, TurretIsTwiceTheHullWithItsPivotCentredAndBarrelUp)
{
    for (const gen::TankDesign& d : gen::tank_designs) {
        const FilePicture turret = read_png(tank_file(std::string("Data/") + d.folder + "/Tourelle.png"));
        ASSERT_TRUE(turret.ok) << d.folder;
        EXPECT_EQ(turret.bits_per_pixel, 24);
        ASSERT_EQ(turret.width, 2 * d.hull_width) << d.folder;
        ASSERT_EQ(turret.height, 2 * d.hull_height) << d.folder;
        // The turret picture is twice the hull in both directions, so its centre is the pivot and
        // the hull would cover the middle half of it.
        const int cx = turret.width / 2, cy = turret.height / 2;
        EXPECT_FALSE(turret.at(cx, cy).magenta()) << d.folder;
        // Inclusive edges of a centred shape add up to width - 1: in a picture 80 wide, columns 20
        // to 59 give 79. An odd-width shape cannot be centred exactly in an even width, hence the
        // tolerance of one.
        const Box b = opaque_box(turret);
        // Symmetric across, within a pixel.
        EXPECT_LE(std::abs((b.left + b.right) - (turret.width - 1)), 1) << d.folder;
        // The barrel reaches past the hull's front (half a hull above the
        // centre); behind the pivot the turret stays within the hull.
        EXPECT_LT(b.top, cy - d.hull_height / 2) << d.folder;
        // y grows downwards, so the bottom of the box is the part behind the pivot.
        EXPECT_LT(b.bottom, cy + d.hull_height / 2) << d.folder;
        EXPECT_LT(b.right, cx + d.hull_width / 2) << d.folder;
    }
}

TEST(TankPictures, ExhaustPointsLieOnTheRearOfTheHull)
{
    // At heading 0 an exhaust point lies at the hull's centre plus distance
    // times (cos, sin) of its angle, 0 degrees pointing right and 90 down.
    for (const gen::TankDesign& d : gen::tank_designs) {
        const FilePicture hull = read_png(tank_file(std::string("Data/") + d.folder + "/Chassis.png"));
        ASSERT_TRUE(hull.ok);
        for (int i = 0; i < d.exhaust_count; ++i) {
            const double a = d.exhausts[i].angle * 3.14159265358979 / 180.0;
            // Rounding down gives the pixel that contains the point. For a 40x60 hull, distance 25
            // at 90 degrees gives x = 20 and y = 30 + 25 = 55, which is below the three-quarter
            // line at 45.
            const int x = static_cast<int>(std::floor(d.hull_width / 2.0 + d.exhausts[i].distance * std::cos(a)));
            const int y = static_cast<int>(std::floor(d.hull_height / 2.0 + d.exhausts[i].distance * std::sin(a)));
            // Must stop the test on failure, since the next line indexes the picture with x and y.
            ASSERT_TRUE(x >= 0 && x < hull.width && y >= 0 && y < hull.height) << d.folder << " exhaust " << i;
            EXPECT_FALSE(hull.at(x, y).magenta()) << d.folder << " exhaust " << i << " is off the hull";
            EXPECT_GT(y, hull.height * 3 / 4) << d.folder << " exhaust " << i << " is not at the rear";
        }
    }
}

TEST(TankPictures, PuffsCarryAnAlphaThatFadesToNothingAtTheRim)
{
    for (const char* name : {"smoke.png", "smoke_a.png", "smoke_b.png", "smoke_D.png", "smoke_E.png",
                             "Fumig\xC3\xA8ne_A.png", "Fumig\xC3\xA8ne_b.png"}) {
        const FilePicture p = read_png(tank_file(std::string("Gfx/") + name));
        ASSERT_TRUE(p.ok) << name;
        EXPECT_TRUE(p.has_alpha) << name;
        EXPECT_EQ(p.bits_per_pixel, 32) << name;
        // Alphas are not negative, so a rim sum of 0 proves that every edge pixel is fully
        // transparent. One index walks all four edges, which relies on the puffs being square;
        // corners are counted twice, which does no harm to a zero test.
        int rim = 0, magenta = 0;
        for (int i = 0; i < p.width; ++i)
            rim += p.at(i, 0).a + p.at(i, p.height - 1).a + p.at(0, i).a + p.at(p.width - 1, i).a;
        // Counts key-coloured pixels even where alpha is 0, since a puff must rely on its alpha
        // and not on the colour key.
        for (const Rgba& px : p.pixels) magenta += px.magenta();
        EXPECT_EQ(rim, 0) << name;
        EXPECT_EQ(magenta, 0) << name;
        EXPECT_GT(p.at(p.width / 2, p.height / 2).a, 120) << name;
    }
}

TEST(TankPictures, GrassIsASeamless128PixelTile)
{
    const FilePicture g = read_png(tank_file("Gfx/grass.png"));
    ASSERT_TRUE(g.ok);
    EXPECT_EQ(g.bits_per_pixel, 24);
    ASSERT_EQ(g.width, 128);
    ASSERT_EQ(g.height, 128);
    // The step across the wrap-around seam is no larger than an ordinary step
    // between neighbouring pixels.
    auto diff = [](const Rgba& a, const Rgba& b) { return std::abs(a.r - b.r) + std::abs(a.g - b.g) + std::abs(a.b - b.b); };
    // Each sum runs over 128 pixel pairs: seam_x joins the right edge to the left, seam_y the
    // bottom to the top, and inner takes the middle pair of columns and of rows.
    double seam_x = 0, seam_y = 0, inner = 0;
    for (int i = 0; i < 128; ++i) {
        seam_x += diff(g.at(127, i), g.at(0, i));
        seam_y += diff(g.at(i, 127), g.at(i, 0));
        inner += diff(g.at(63, i), g.at(64, i)) + diff(g.at(i, 63), g.at(i, 64));
    }
    // Halved because inner gathered two lines while each seam is one. The limit then allows half
    // as much again plus one level per pixel: an inner sum of 1280 permits a seam below 2048, or
    // 16 per pixel against 10.
    inner /= 2;
    EXPECT_LT(seam_x, inner * 1.5 + 128);
    EXPECT_LT(seam_y, inner * 1.5 + 128);
    for (const Rgba& px : g.pixels) ASSERT_FALSE(px.magenta());
}

// Loads the catalogue from the generated files and compares each entry with the design of the same
// name, then checks the sprites loaded for it.
TEST(TankCatalogue, EveryDescriptionReadsBackToItsDesign)
{
    std::filesystem::current_path(assets_dir("tanks"));
    rt::testing::reset();
    rt::image_use_png();
    rt::sprite_set_transparent(-1, rt::rgb(255, 0, 255));
    // The catalogue is a global that outlives a test, so it is emptied first to keep earlier
    // entries out of the count.
    tanks::catalogue.clear();
    tanks::load_catalogue();
    const auto& cat = tanks::catalogue;
    ASSERT_EQ(cat.size(), std::size(gen::tank_designs));
    // Strictly falling, so equal ranks fail too. Together with the equal sizes and the rank check
    // below, this means no design is read twice and none is left out.
    for (std::size_t i = 1; i < cat.size(); ++i) EXPECT_GT(cat[i - 1].rank, cat[i].rank) << "not sorted by rank";
    std::set<int> hulls;
    for (const tanks::TankType& t : cat) {
        // Matched by name, because the catalogue is ordered by rank and the design table need not
        // be.
        const gen::TankDesign* d = nullptr;
        for (const gen::TankDesign& candidate : gen::tank_designs)
            if (t.name == candidate.name) d = &candidate;
        ASSERT_NE(d, nullptr) << "unknown tank " << t.name;
        SCOPED_TRACE(t.name);
        EXPECT_EQ(t.rank, d->rank);
        // Exact float comparison is intended: the design's number is converted to float in the
        // same way, with no arithmetic in between.
        EXPECT_EQ(t.max_speed, static_cast<float>(d->max_speed));
        EXPECT_EQ(t.power, d->power);
        EXPECT_EQ(t.exhaust_count, d->exhaust_count);
        // All four slots are checked, so those past exhaust_count must read as zero. With two
        // exhausts, slots 2 and 3 are compared with 0 and not with the design.
        for (int e = 0; e < 4; ++e) {
            EXPECT_EQ(t.exhausts[e].distance, e < d->exhaust_count ? d->exhausts[e].distance : 0);
            EXPECT_EQ(t.exhausts[e].angle, e < d->exhaust_count ? static_cast<float>(d->exhausts[e].angle) : 0.0f);
        }
        // insert reports false for a number already present, so two types sharing a hull sprite
        // fail here.
        EXPECT_TRUE(hulls.insert(t.hull_sprite).second);
        // A turret's sprite number is its hull's plus 256, so hull 3 would go with turret 259.
        EXPECT_EQ(t.turret_sprite, t.hull_sprite + 256);
        EXPECT_EQ(rt::sprite_width(t.hull_sprite), d->hull_width);
        EXPECT_EQ(rt::sprite_height(t.turret_sprite), 2 * d->hull_height);
    }
}

TEST(TankCatalogue, DesignsSpanTheKindsTheDemoShows)
{
    // Distinct names, ranks, speeds and powers; exhaust counts 1 to 4 with
    // two and four among them; a heavy slow type and a light fast one.
    std::set<std::string> names;
    // Sets drop duplicates, so a set as large as the table proves that all its values differ. They
    // are also sorted, which the speed checks at the end use.
    std::set<int> ranks, speeds, exhausts;
    std::set<float> powers;
    for (const gen::TankDesign& d : gen::tank_designs) {
        names.insert(d.name);
        ranks.insert(d.rank);
        speeds.insert(d.max_speed);
        powers.insert(d.power);
        exhausts.insert(d.exhaust_count);
    }
    const std::size_t n = std::size(gen::tank_designs);
    EXPECT_GE(n, 4u);
    EXPECT_EQ(names.size(), n);
    EXPECT_EQ(ranks.size(), n);
    EXPECT_EQ(speeds.size(), n);
    EXPECT_EQ(powers.size(), n);
    EXPECT_TRUE(exhausts.count(2) && exhausts.count(4));
    // Hull area stands in for weight, as the comparison needs only a size order.
    const auto area = [](const gen::TankDesign& d) { return d.hull_width * d.hull_height; };
    const auto heavy = std::max_element(std::begin(gen::tank_designs), std::end(gen::tank_designs),
                                        [&](const auto& a, const auto& b) { return area(a) < area(b); });
    const auto light = std::min_element(std::begin(gen::tank_designs), std::end(gen::tank_designs),
                                        [&](const auto& a, const auto& b) { return area(a) < area(b); });
    // The first speed in the set is the lowest and the last the highest, so the largest hull must
    // be the slowest type and the smallest the fastest.
    EXPECT_EQ(heavy->max_speed, *speeds.begin());
    EXPECT_EQ(light->max_speed, *speeds.rbegin());
}
