// The tank demo: tank types read from the Data folder, eleven tanks on a
// grass field, one driven at a time, with shadows, exhaust smoke and dust.
// Program-wide records, variables and procedures.
#pragma once

#include <array>
#include <cstdint>
#include <string>
#include <vector>

namespace tanks {

// ---------------------------------------------------------------- Numbers

// Sprite and quad numbers: hulls 1..256, turrets 257..512, then the pictures below.
constexpr int MAX_TANK_TYPES = 256;
constexpr int TURRET_SPRITE_OFFSET = 256;
constexpr int SMOKE_SPRITE = 513;     // exhaust puffs are 513, 514 or 515
constexpr int SMOKE_A_SPRITE = 514;
constexpr int SMOKE_B_SPRITE = 515;
constexpr int SMOKE_D_SPRITE = 516;   // loaded, never drawn
constexpr int DUST_SPRITE = 517;
constexpr int FUMIGENE_A_SPRITE = 518; // loaded, never drawn
constexpr int FUMIGENE_B_SPRITE = 519; // loaded, never drawn
constexpr int GRASS_SPRITE = 520;

constexpr int SCREEN_WIDTH = 1024;
constexpr int SCREEN_HEIGHT = 768;
constexpr int GRASS_TILE = 128;        // pixels a side
constexpr int GRASS_LAST_CELL = 100;   // rows and columns 0..100
constexpr float CAMERA_MAX_X = 11776;  // 12800 - 1024
constexpr float CAMERA_MAX_Y = 12032;  // 12800 - 768
constexpr int TANK_COUNT = 11;
constexpr int SHADOW_OFFSET = 16;

// The text shown when no tank folder is found.
inline const char* const NO_TANK_TITLE = "Erreur";
inline const char* const NO_TANK_TEXT = "Aucun char trouvé dans le dossier Data";

// ---------------------------------------------------------------- Records

// One exhaust outlet: an angle added to the hull heading and a distance from
// the turret image's centre.
struct ExhaustPoint {
    float angle = 0;
    int distance = 0;
};

// One tank type, read from a folder of Data.
struct TankType {
    int hull_sprite = 0;
    int turret_sprite = 0;
    std::string name;
    int rank = 0;
    int exhaust_count = 0;                 // as written in the file, may exceed 4
    std::array<ExhaustPoint, 4> exhausts{}; // entries past the count stay 0
    float max_speed = 0;
    float power = 0;
};

// One tank on the field. x, y is the top-left corner of the unrotated hull image.
struct Tank {
    std::string name;
    float x = 0;
    float y = 0;
    float power = 0;
    float speed = 0;
    float max_speed = 0;
    int hull_sprite = 0;
    int turret_sprite = 0;
    float hull_angle = 0;   // 0 points up the screen, clockwise
    float turret_angle = 0; // relative to the hull
    int key_forward = 0;
    int key_right = 0;
    int key_left = 0;
    int key_brake = 0;
    std::uint8_t accelerating = 0;
    std::uint8_t braking = 0;
    int exhaust_count = 0;
    std::array<ExhaustPoint, 4> exhausts{};
    int exhaust_due = 0; // time_ms after which the next puff may come
    int dust_due = 0;    // time_ms after which the next braking dust may come
    std::uint8_t moving = 0;
};

// One puff of smoke or dust, centred on x, y in the world.
struct Particle {
    int sprite = 0;
    int alive = 0;
    float x = 0;
    float y = 0;
    float drift = 0;
    int opacity = 0;
    int size = 0;
    float angle = 0; // hull heading at emission
};

// ---------------------------------------------------------------- Program-wide state

extern int selected_tank;
extern float camera_x;
extern float camera_y;
extern int shadow_pass;
extern std::vector<TankType> catalogue;
extern std::vector<Tank> tank_list;
extern std::vector<Particle> particle_list;

// ---------------------------------------------------------------- Procedures

// program.cpp: start-up and one pass of the frame loop. start_up sets up
// the runtime, screen, pictures, lists, catalogue and the eleven tanks; it is
// false when no tank type was found (the box saying so has then been shown).
// frame is false once Escape is held after the frame was presented.
bool start_up();
bool frame();
// Degrees to radians, with 3.14 standing for pi as everywhere in this program.
float radians(float degrees);
// Nearest integer, halves to the even neighbour.
int round_even(float value);

// catalogue.cpp
int read_tank_info(TankType& type); // the lines of Info.Tank from file 0
int load_catalogue();

// driving.cpp
int create_tank(int position, int x, int y, float hull_angle, float turret_angle);
int place_tanks();       // the eleven tanks
int change_selection();  // Page Up / Page Down, wrapping 0..10
int drive_tank(int index);

// terrain.cpp
int follow_camera(Tank& tank);
int render_grass();
std::string position_text(); // "camera_x:camera_y", both rounded
int draw_status();           // position text and the driven tank's name

// drawing.cpp
int render_tanks();

// particles.cpp
int emit_exhaust(Tank& tank, int width, int height);
int emit_dust(Tank& tank);
int update_particles();

} // namespace tanks
