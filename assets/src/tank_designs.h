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
    {"Sanglier", "Sanglier", 90, 2, 6, "1.0", 1.0f, 2, {{30, 68}, {30, 112}}, 48, 64},
    {"Chacal", "Chacal", 80, 1, 9, "1.5", 1.5f, 1, {{27, 66}}, 40, 56},
    {"Mammouth", "Mammouth", 70, 4, 4, "0.625", 0.625f, 4, {{36, 66}, {35, 81}, {35, 99}, {36, 114}}, 60, 80},
    {"Taureau", "Taureau", 60, 3, 5, "0.75", 0.75f, 3, {{34, 70}, {33, 90}, {34, 110}}, 54, 72},
    {"Lynx", "Lynx", 50, 0, 8, "1.25", 1.25f, 2, {{29, 72}, {29, 108}}, 44, 60},
    {"Frelon", "Frelon", 40, 2, 7, "1.125", 1.125f, 4, {{31, 64}, {30, 80}, {30, 100}, {31, 116}}, 46, 62},
};

} // namespace gen
