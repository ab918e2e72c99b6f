// Game pads as a backend feeds them: the raw state of each numbered pad,
// the changes every backend makes to it, the names the input script and
// recordings use, and the dead zone that turns a device's reading into the
// value programs read.
#pragma once

#include "runtime/runtime.h"

#include <array>
#include <cstdint>
#include <string_view>

namespace rt::backend {

constexpr int PAD_BUTTONS = PAD_RIGHT + 1;
constexpr int PAD_AXES = PAD_RIGHT_TRIGGER + 1;

// One pad between snapshots; axes already in program units (-1000..1000, triggers 0..1000).
struct RawPad {
    bool connected = false;
    std::array<bool, PAD_BUTTONS> buttons{};
    // Went down since the last pad snapshot, which reads them as held once.
    std::array<bool, PAD_BUTTONS> pressed{};
    std::array<int, PAD_AXES> axes{};
};
using RawPads = std::array<RawPad, PAD_LIMIT>;

// A pad comes or goes: either way it starts with nothing held and every axis at rest.
void pad_connect(RawPads& pads, int p);
void pad_disconnect(RawPads& pads, int p);
// A button of a connected pad goes down or up; a pad not connected ignores it.
void pad_set_button(RawPads& pads, int p, int b, bool down);
// An axis of a connected pad, already in program units; a pad not connected ignores it.
void pad_set_axis(RawPads& pads, int p, int a, int value);
// The lowest number no connected pad has, -1 when all PAD_LIMIT are taken.
int pad_free_number(const RawPads& pads);

// The script's names: "a", "left_shoulder", ...; "left_x", "right_trigger", ...
std::string_view pad_button_name(int b);
std::string_view pad_axis_name(int a);
// -1 for a name that is none.
int pad_button_by_name(std::string_view name);
int pad_axis_by_name(std::string_view name);
// The lowest value axis a takes: -1000 for a stick, 0 for a trigger.
int pad_axis_minimum(int a);

// The dead zones, in thousandths of the full travel.
constexpr int PAD_STICK_DEAD_ZONE = 200;
constexpr int PAD_TRIGGER_DEAD_ZONE = 100;
// A stick's two device readings (-32768..32767 each, + right and down) to
// program units: within the dead zone of the centre (a circle) both read 0;
// beyond it the distance from its edge is scaled to 0..1000, direction kept.
void pad_stick_from_device(int device_x, int device_y, int& x, int& y);
// A trigger's device reading (0..32767) to 0..1000, 0 within its dead zone.
int pad_trigger_from_device(int device);

} // namespace rt::backend
