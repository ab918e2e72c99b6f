// Breakout: a paddle, a ball and a wall of bricks. Program-wide records,
// variables and procedures.
#pragma once

#include <array>
#include <string>
#include <vector>

namespace breakout {

// ---------------------------------------------------------------- Numbers

constexpr int SCREEN_WIDTH = 640;
constexpr int SCREEN_HEIGHT = 480;

// Object numbers.
constexpr int WINDOW = 0;
constexpr int SHEET = 1;       // sprite: breakout.bmp
constexpr int TITLE_FONT = 1;  // font
constexpr int BOUNCE = 1;      // sounds
constexpr int HIT = 2;
constexpr int JINGLE = 3;
constexpr int SAVE_FILE = 1;   // file

// The sprite sheet (made by the asset generator): six bricks side by side on
// the top row, then the paddle, the ball and a floor tile.
constexpr int BRICK_WIDTH = 48, BRICK_HEIGHT = 16;
constexpr int PADDLE_WIDTH = 80, PADDLE_HEIGHT = 16, PADDLE_PART_X = 0, PADDLE_PART_Y = 16;
constexpr int BALL_SIZE = 12, BALL_PART_X = 80, BALL_PART_Y = 16;
constexpr int TILE_SIZE = 32, TILE_PART_X = 96, TILE_PART_Y = 16;

// The playfield: a frame on three sides, open at the bottom, under a bar
// that shows the score, the wall's number and the lives.
constexpr int BAR_HEIGHT = 40;
constexpr int FIELD_LEFT = 16, FIELD_RIGHT = 624, FIELD_TOP = 56;
constexpr int PADDLE_Y = 440;

// The wall: ROWS x COLUMNS bricks, two pixels apart.
constexpr int ROWS = 6, COLUMNS = 12;
constexpr int WALL_LEFT = 21, WALL_TOP = 96, BRICK_STEP_X = 50, BRICK_STEP_Y = 18;
// Points of a brick by row, the top row worth most.
constexpr std::array<int, ROWS> ROW_POINTS = {60, 50, 40, 30, 20, 10};

// Positions and speeds are kept in sixteenths of a pixel.
constexpr int SUB = 16;
constexpr int START_SPEED = 4 * SUB;     // a frame, on the first wall
constexpr int WALL_SPEED_UP = SUB / 2;   // added on each later wall
constexpr int MAX_SPEED = 8 * SUB;
constexpr int KEY_STEP = 8;              // pixels a frame the paddle moves on the keys
constexpr int START_LIVES = 3;
constexpr int GAME_OVER_PAUSE = 45;      // frames before a restart is taken

// ---------------------------------------------------------------- Records

enum class Stage { title, serving, playing, game_over };

// What the player asks for in one frame, from the keys, the mouse or a pad.
struct Controls {
    int paddle_x = 0;    // where the paddle's left edge should go
    bool launch = false; // Space, the left button, or A or Start on a pad
};

struct Brick {
    int x = 0, y = 0; // top-left on the screen
    int colour = 0;   // its picture on the sheet, 0..5
    int points = 0;
    bool standing = true;
};

struct Ball {
    int x = 0, y = 0;   // top-left, in sixteenths of a pixel
    int vx = 0, vy = 0; // sixteenths of a pixel a frame
    int speed = 0;      // the length of (vx, vy), kept as bounces turn it
};

// A broken brick's burst of shards, drawn for a few frames.
struct Flash {
    int x = 0, y = 0, colour = 0;
    int age = 0; // frames since the brick broke
};

// ---------------------------------------------------------------- Program-wide state

extern Stage stage;
extern int stage_frames;     // frames since the stage began
extern int score;
extern int high_score;
extern bool high_score_unsaved; // a new high score waits for frame() to save it
extern int lives;
extern int wall_number;      // 1 for the first wall of a game
extern int paddle_x;         // left edge, in pixels
extern Ball ball;
extern std::vector<Brick> bricks;
extern int bricks_standing;
extern std::vector<Flash> flashes;
extern bool title_font_loaded;

// ---------------------------------------------------------------- Procedures

// program.cpp: start-up and one pass of the frame loop (false once the
// program should end: Escape or the window's close box).
bool start_up();
bool frame();

// game.cpp: the rules, one frame at a time, apart from the input and the
// drawing, so that a test can play them.
void enter_title();
void new_game();
void step(const Controls& controls);

// controls.cpp: this frame's Controls from the keys, the mouse and pad 0.
Controls read_controls();

// ball.cpp
void hold_ball_on_paddle();
void launch_ball();
// Moves the ball one frame; false when it fell out at the bottom.
bool move_ball();

// wall.cpp
void build_wall();
// Knocks down the first standing brick the ball (in pixels) overlaps; false when none.
bool hit_brick(int left, int top);
void draw_wall();
void draw_flashes();

// scores.cpp: the best score, kept as one line in the save folder.
std::string high_score_path();
void load_high_score();
void save_high_score();

// drawing.cpp: the floor, the frame, the paddle and ball, the bar.
void draw_playfield();
void draw_bar();

// screens.cpp: the title and game-over panels over the playfield.
void draw_title_screen();
void draw_serving_hint();
void draw_game_over_screen();

} // namespace breakout
