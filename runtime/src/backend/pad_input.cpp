/*
 * Keeps the raw state of the numbered pads, translates between numbers and the script's names, and
 * turns device readings into program units. The functions that change a pad take the caller's
 * RawPads and ignore a number out of range, so a bad pad, button or axis number leaves the state
 * untouched. A pad has to be connected before its buttons and axes take effect, and connecting it
 * again clears what it held. The stick and trigger conversions touch no pad: their results are
 * values fit to pass to pad_set_axis.
 */
#include "backend/pad_input.h"

#include <algorithm>
#include <cmath>

namespace rt::backend {
namespace {

// A name's position is its button number, so the order here has to follow the PAD_ constants.
constexpr std::string_view BUTTON_NAMES[PAD_BUTTONS] = {
    "a", "b", "x", "y", "back", "guide", "start", "left_stick", "right_stick", "left_shoulder", "right_shoulder",
    "up", "down", "left", "right"};
constexpr std::string_view AXIS_NAMES[PAD_AXES] = {"left_x", "left_y", "right_x", "right_y", "left_trigger",
                                                   "right_trigger"};

bool valid_pad(int p) { return p >= 0 && p < PAD_LIMIT; }

// A reading of -32768 divided by this falls just below -1, which is why the results are clamped.
constexpr double DEVICE_FULL = 32767.0;

} // namespace

void pad_connect(RawPads& pads, int p)
{
    if (valid_pad(p))
        pads[static_cast<std::size_t>(p)] = RawPad{true, {}, {}, {}};
}

void pad_disconnect(RawPads& pads, int p)
{
    if (valid_pad(p))
        pads[static_cast<std::size_t>(p)] = RawPad{};
}

void pad_set_button(RawPads& pads, int p, int b, bool down)
{
    if (!valid_pad(p) || b < 0 || b >= PAD_BUTTONS)
        return;
    RawPad& pad = pads[static_cast<std::size_t>(p)];
    if (!pad.connected)
        return;
    pad.buttons[static_cast<std::size_t>(b)] = down;
    // A release leaves this mark standing, so a short press still shows at the next snapshot.
    if (down)
        pad.pressed[static_cast<std::size_t>(b)] = true;
}

void pad_set_axis(RawPads& pads, int p, int a, int value)
{
    if (!valid_pad(p) || a < 0 || a >= PAD_AXES)
        return;
    RawPad& pad = pads[static_cast<std::size_t>(p)];
    if (pad.connected)
        pad.axes[static_cast<std::size_t>(a)] = std::clamp(value, pad_axis_minimum(a), 1000);
}

int pad_free_number(const RawPads& pads)
{
    for (int p = 0; p < PAD_LIMIT; ++p)
        if (!pads[static_cast<std::size_t>(p)].connected)
            return p;
    return -1;
}

std::string_view pad_button_name(int b) { return b >= 0 && b < PAD_BUTTONS ? BUTTON_NAMES[b] : ""; }
std::string_view pad_axis_name(int a) { return a >= 0 && a < PAD_AXES ? AXIS_NAMES[a] : ""; }

int pad_button_by_name(std::string_view name)
{
    for (int b = 0; b < PAD_BUTTONS; ++b)
        if (BUTTON_NAMES[b] == name)
            return b;
    return -1;
}

int pad_axis_by_name(std::string_view name)
{
    for (int a = 0; a < PAD_AXES; ++a)
        if (AXIS_NAMES[a] == name)
            return a;
    return -1;
}

int pad_axis_minimum(int a) { return a == PAD_LEFT_TRIGGER || a == PAD_RIGHT_TRIGGER ? 0 : -1000; }

void pad_stick_from_device(int device_x, int device_y, int& x, int& y)
{
    const double fx = std::clamp(device_x / DEVICE_FULL, -1.0, 1.0);
    const double fy = std::clamp(device_y / DEVICE_FULL, -1.0, 1.0);
    const double distance = std::sqrt(fx * fx + fy * fy);
    const double dead = PAD_STICK_DEAD_ZONE / 1000.0;
    // This also catches a centred stick, whose distance of 0 would otherwise be a divisor below.
    if (distance <= dead) {
        x = y = 0;
        return;
    }
    // Corners of a square stick's travel lie past 1: the distance is capped there.
    const double scale = (std::min(distance, 1.0) - dead) / (1.0 - dead) / distance * 1000.0;
    // A reading of 16384, 0 gives fx about 0.5; (0.5 - 0.2) / 0.8 is 0.375, so x becomes 375 and y
    // 0.
    x = static_cast<int>(std::clamp(std::lround(fx * scale), -1000L, 1000L));
    y = static_cast<int>(std::clamp(std::lround(fy * scale), -1000L, 1000L));
}

int pad_trigger_from_device(int device)
{
    const double f = std::clamp(device / DEVICE_FULL, 0.0, 1.0);
    const double dead = PAD_TRIGGER_DEAD_ZONE / 1000.0;
    if (f <= dead)
        return 0;
    // Travel starts again from 0 at the dead zone's edge: 16384 is about 0.5, and (0.5 - 0.1) /
    // 0.9 gives 444.
    return static_cast<int>(std::lround((f - dead) / (1.0 - dead) * 1000.0));
}

} // namespace rt::backend
