// make_assets OUTPUT: writes every picture and data file the programs read
// into OUTPUT/PROGRAM/..., the same bytes on every run.
#include "breakout_sheet.h"
#include "cube_maps.h"
#include "editor_pieces.h"
#include "files.h"
#include "height_samples.h"
#include "sounds.h"
#include "tank_pieces.h"
#include "walk_sheet.h"

#include <cstdio>
#include <exception>
#include <filesystem>
#include <string>

namespace fs = std::filesystem;
using namespace gen;

namespace {

// The loop bounds here are part of the contract with grass_tile, road_tile and coast_tile: grass
// and road pieces count from 1, coast pieces from 0, and the same number ends up in the file name.
void editor_files(const fs::path& root)
{
    const fs::path gfx = root / "Gfx";
    write_bmp(gfx / "Cursor.bmp", cursor_picture());
    for (int v = 1; v <= 6; ++v) write_png_rgb(gfx / ("Grass_" + std::to_string(v) + ".png"), grass_tile(v));
    write_bmp(gfx / "Petrol.bmp", petrol_tile());
    write_bmp(gfx / "Building.bmp", building_tile());
    for (int r = 1; r <= 11; ++r) write_bmp(gfx / ("Road" + std::to_string(r) + ".bmp"), road_tile(r));
    for (int k = 0; k < 4; ++k) write_png_rgb(gfx / ("Coast_" + std::to_string(k) + ".png"), coast_tile(k));
    write_png_rgb(gfx / "Water_0.png", water_tile());
    write_bmp(gfx / "Forest1.bmp", forest_tile());
    write_bmp(gfx / "Gui" / "MiniMap_Support.bmp", minimap_frame());
    write_bmp(gfx / "Gui" / "Command.bmp", command_panel());
}

// Writes the shared puffs and field grass once, then one folder per entry of tank_designs holding
// its description and two pictures.
void tank_files(const fs::path& root)
{
    const fs::path gfx = root / "Gfx";
    write_png_rgba(gfx / "smoke.png", puff_picture(Puff::smoke));
    write_png_rgba(gfx / "smoke_a.png", puff_picture(Puff::smoke_a));
    write_png_rgba(gfx / "smoke_b.png", puff_picture(Puff::smoke_b));
    // The letter case is irregular, smoke_a beside smoke_D, and it matters on file systems that
    // tell upper from lower case.
    write_png_rgba(gfx / "smoke_D.png", puff_picture(Puff::soot));
    write_png_rgba(gfx / "smoke_E.png", puff_picture(Puff::dust));
    // UTF-8 names, whatever the system's narrow encoding.
    write_png_rgba(gfx / u8"Fumig\u00E8ne_A.png", puff_picture(Puff::green_signal));
    write_png_rgba(gfx / u8"Fumig\u00E8ne_b.png", puff_picture(Puff::red_signal));
    write_png_rgb(gfx / "grass.png", field_grass());
    // Hull and turret pictures are looked up by position, the description by the design itself, so
    // index has to advance in step with the loop or a folder would get another tank's pictures.
    int index = 0;
    for (const TankDesign& d : tank_designs) {
        // Two designs with the same folder would aim at the same three paths, so folder names have
        // to differ.
        const fs::path folder = root / "Data" / d.folder;
        write_text(folder / "Info.Tank", tank_description(d));
        write_png_rgb(folder / "Chassis.png", hull_picture(index));
        write_png_rgb(folder / "Tourelle.png", turret_picture(index));
        ++index;
    }
}

void cube_files(const fs::path& root)
{
    // Both pictures come out of a single cube_maps call, so the bump and diffuse files belong to
    // the same result.
    const CubeMaps maps = cube_maps();
    write_png_rgb(root / "Bump.png", maps.bump);
    write_png_rgb(root / "Diffuse.png", maps.diffuse);
}

void heightmap_files(const fs::path& root)
{
    write_bmp(root / "samples" / "hills.bmp", hills_sample());
    write_bmp(root / "samples" / "crater.bmp", crater_sample());
    write_bmp(root / "samples" / "ripples.bmp", ripples_sample());
}

// The sound effects of examples/sound (which keeps a copy of them beside its
// main.cpp, checked against these) and of the template.
void sound_files(const fs::path& root)
{
    write_wav(root / "bounce.wav", bounce_sound());
    write_wav(root / "hit.wav", hit_sound());
    write_wav(root / "hum.wav", hum_sound());
    write_wav(root / "jingle.wav", jingle_sound());
}

// A DejaVu font from Debian's fonts-dejavu-core with its licence, which asks
// that its notices go wherever the font goes: copied into an example's data
// folder, so that its browser page, whose files are that folder's, has the
// font too. Without the package, nothing.
void dejavu_font(const fs::path& root, const std::string& stem)
{
    const fs::path font = "/usr/share/fonts/truetype/dejavu/" + stem + ".ttf";
    const fs::path licence = "/usr/share/doc/fonts-dejavu-core/copyright";
    if (!fs::is_regular_file(font) || !fs::is_regular_file(licence))
        return;
    fs::create_directories(root);
    fs::copy_file(font, root / (stem + ".ttf"), fs::copy_options::overwrite_existing);
    fs::copy_file(licence, root / (stem + "-licence.txt"), fs::copy_options::overwrite_existing);
}

// The breakout example's sheet, the three sound effects it plays and its title's font.
void breakout_files(const fs::path& root)
{
    write_bmp(root / "breakout.bmp", breakout_sheet());
    write_wav(root / "bounce.wav", bounce_sound());
    write_wav(root / "hit.wav", hit_sound());
    write_wav(root / "jingle.wav", jingle_sound());
    dejavu_font(root, "DejaVuSans-Bold");
}

} // namespace

int main(int argc, char** argv)
{
    if (argc != 2) {
        std::fprintf(stderr, "usage: make_assets OUTPUT_FOLDER\n");
        return 2;
    }
    try {
        const fs::path out = argv[1];
        editor_files(out / "isoedit");
        tank_files(out / "tanks");
        cube_files(out / "bumpcube");
        heightmap_files(out / "heightwire");
        sound_files(out / "sound");
        // The examples' pictures; a copy of each lies beside the example, which starts there.
        write_bmp(out / "sprites" / "walk.bmp", walk_sheet());
        breakout_files(out / "breakout");
        // The text example's TrueType font, DejaVu Sans.
        dejavu_font(out / "text", "DejaVuSans");
        // Programs that read no files still start in a folder of their own.
        for (const char* name : {"isomap", "heightedit", "wavegrid"}) fs::create_directories(out / name);
    } catch (const std::exception& e) {
        std::fprintf(stderr, "make_assets: %s\n", e.what());
        return 1;
    }
    return 0;
}
