// The breakout example's sprite sheet: six bricks in a row, then the paddle,
// the ball and a tile of the playfield's floor, on the see-through colour.
#pragma once

#include "picture.h"

namespace gen {

constexpr int BRICK_WIDTH = 48, BRICK_HEIGHT = 16, BRICK_COLOURS = 6;
constexpr int PADDLE_WIDTH = 80, PADDLE_HEIGHT = 16;
constexpr int BALL_SIZE = 12;
constexpr int FLOOR_TILE = 32;

// Where each picture lies on the sheet: bricks at (i x BRICK_WIDTH, 0); below
// them the paddle at (0, 16), the ball at (80, 16) and the floor tile at (96, 16).
constexpr int SHEET_WIDTH = BRICK_WIDTH * BRICK_COLOURS, SHEET_HEIGHT = BRICK_HEIGHT + FLOOR_TILE;

Picture breakout_sheet();

} // namespace gen
