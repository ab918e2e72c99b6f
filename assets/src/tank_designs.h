// The tank types written under tanks/Data: what each Info.Tank says and the
// size of its pictures. The tests read the same table back through the
// program's own reader.
#pragma once

namespace gen {

struct ExhaustDesign {
    int distance;   // pixels from the turret picture's centre (= the hull's centre)
    int angle;      // degrees added to the hull heading; 90 is straight behind
};

struct TankDesign {
    const char* folder;
    const char* name;
    int rank;
    int pair_count;       // gear pairs listed in the file (not used by the program)
    int max_speed;        // pixels per frame
    const char* power_text;
    float power;
    int exhaust_count;
    ExhaustDesign exhausts[4];
    int hull_width, hull_height;   // the turret picture is twice as large
};

inline constexpr TankDesign tank_designs[] = {
    {"Sanglier", "Sanglier", 90, 2, 6, "1.0", 1.0f, 2, {{39, 72}, {39, 108}}, 64, 84},
    {"Chacal", "Chacal", 80, 1, 9, "1.5", 1.5f, 1, {{33, 70}}, 52, 72},
    {"Mammouth", "Mammouth", 70, 4, 4, "0.625", 0.625f, 4, {{51, 67}, {48, 82}, {48, 98}, {51, 113}}, 76, 104},
    {"Taureau", "Taureau", 60, 3, 5, "0.75", 0.75f, 3, {{44, 72}, {42, 90}, {44, 108}}, 70, 94},
    {"Lynx", "Lynx", 50, 0, 8, "1.25", 1.25f, 2, {{36, 72}, {36, 108}}, 58, 78},
    {"Frelon", "Frelon", 40, 2, 7, "1.125", 1.125f, 4, {{39, 66}, {36, 81}, {36, 99}, {39, 114}}, 60, 82},
};

} // namespace gen
