// Tank types: one per folder of Data, described by its Info.Tank.
#include "tanks.h"

#include "runtime/runtime.h"

#include <algorithm>

namespace tanks {

namespace {

constexpr int INFO_FILE = 0;
constexpr int DATA_LISTING = 0;

// Field 1 of the next line: all that is interpreted on every line but the first.
std::string next_value()
{
    return rt::string_field(rt::file_read_line(INFO_FILE), 1, "|");
}

int next_int() { return rt::string_to_int(next_value()); }

// A name that could leave Data, or that no tank folder can have where the data
// was made, is passed over.
bool usable_folder_name(const std::string& name)
{
    if (name == "." || name == "..")
        return false;
    return name.find('/') == std::string::npos && name.find('\\') == std::string::npos;
}

} // namespace

int read_tank_info(TankType& type)
{
    const std::string first = rt::file_read_line(INFO_FILE);
    type.name = rt::string_field(first, 1, "|");
    type.rank = rt::string_to_int(rt::string_field(first, 2, "|"));

    for (int line = 2; line <= 5; ++line)
        rt::file_read_line(INFO_FILE);

    // The pairs are not used, but the file always holds at least one.
    const int pairs = std::clamp(next_int(), 1, 4);
    for (int i = 0; i < pairs * 2; ++i)
        rt::file_read_line(INFO_FILE);

    type.max_speed = static_cast<float>(next_int());
    type.power = rt::string_to_float(next_value());
    type.exhaust_count = next_int();

    const int points = std::clamp(type.exhaust_count, 0, 4);
    for (int i = 0; i < points; ++i) {
        type.exhausts[i].distance = next_int();
        type.exhausts[i].angle = static_cast<float>(next_int());
    }
    next_int(); // a closing number that nothing uses
    return 0;
}

int load_catalogue()
{
    catalogue.clear();
    if (rt::dir_examine(DATA_LISTING, "Data\\", "*.*")) {
        while (rt::dir_next(DATA_LISTING)) {
            if (rt::dir_entry_type(DATA_LISTING) != 2)
                continue;
            const std::string name = rt::dir_entry_name(DATA_LISTING);
            if (!usable_folder_name(name))
                continue;
            // Past 256 types the hull numbers would run into the turret numbers.
            if (static_cast<int>(catalogue.size()) == MAX_TANK_TYPES)
                break;

            const std::string folder = "Data\\" + name + "\\";
            catalogue.push_back(TankType{});
            TankType& type = catalogue.back();
            rt::file_open_read(INFO_FILE, folder + "Info.Tank");
            read_tank_info(type);
            type.hull_sprite = static_cast<int>(catalogue.size());
            type.turret_sprite = type.hull_sprite + TURRET_SPRITE_OFFSET;
            rt::sprite_load(type.hull_sprite, folder + "Chassis.png", rt::SPRITE_TEXTURE);
            rt::quad_create(type.hull_sprite, type.hull_sprite);
            rt::sprite_load(type.turret_sprite, folder + "Tourelle.png", rt::SPRITE_TEXTURE);
            rt::quad_create(type.turret_sprite, type.turret_sprite);
            rt::file_close(INFO_FILE);
        }
        rt::dir_close(DATA_LISTING);
    }

    // Stable, so types of equal rank keep the order they were found in.
    std::stable_sort(catalogue.begin(), catalogue.end(),
                     [](const TankType& a, const TankType& b) { return a.rank > b.rank; });
    return 0;
}

} // namespace tanks
