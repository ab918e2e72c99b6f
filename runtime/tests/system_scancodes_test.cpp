// SDL's keys as the DirectInput numbers that programs test.
#include "backend/scancodes.h"

#include <gtest/gtest.h>

#include <map>

namespace {

TEST(ScanCodes, KeysGetTheirDirectInputNumbers)
{
    const std::map<std::string, int> keys = {
        {"Escape", 1},       {"1", 2},           {"9", 10},          {"0", 11},          {"-", 12},
        {"=", 13},           {"Backspace", 14},  {"Tab", 15},        {"Q", 16},          {"P", 25},
        {"[", 26},           {"]", 27},          {"Return", 28},     {"Left Ctrl", 29},  {"A", 30},
        {"L", 38},           {";", 39},          {"'", 40},          {"`", 41},          {"Left Shift", 42},
        {"\\", 43},          {"Z", 44},          {"M", 50},          {",", 51},          {".", 52},
        {"/", 53},           {"Right Shift", 54}, {"Keypad *", 55},  {"Left Alt", 56},   {"Space", 57},
        {"CapsLock", 58},    {"F1", 59},         {"F10", 68},        {"Numlock", 69},    {"ScrollLock", 70},
        {"Keypad 7", 71},    {"Keypad 8", 72},   {"Keypad 9", 73},   {"Keypad -", 74},   {"Keypad 4", 75},
        {"Keypad 5", 76},    {"Keypad 6", 77},   {"Keypad +", 78},   {"Keypad 1", 79},   {"Keypad 2", 80},
        {"Keypad 3", 81},    {"Keypad 0", 82},   {"Keypad .", 83},   {"F11", 87},        {"F12", 88},
        {"Keypad Enter", 156}, {"Right Ctrl", 157}, {"Keypad /", 181}, {"Right Alt", 184}, {"Pause", 197},
        {"Home", 199},       {"Up", 200},        {"PageUp", 201},    {"Left", 203},      {"Right", 205},
        {"End", 207},        {"Down", 208},      {"PageDown", 209},  {"Insert", 210},    {"Delete", 211},
        {"Left GUI", 219},   {"Right GUI", 220}, {"Application", 221},
    };
    for (const auto& [name, number] : keys)
        EXPECT_EQ(rt::backend::directinput_key_named(name), number) << name;
}

TEST(ScanCodes, EveryLetterAndDigitIsMappedAndNoTwoKeysShareANumber)
{
    for (char c = 'A'; c <= 'Z'; ++c)
        EXPECT_NE(rt::backend::directinput_key_named(std::string(1, c)), 0) << c;
    for (char c = '0'; c <= '9'; ++c)
        EXPECT_NE(rt::backend::directinput_key_named(std::string(1, c)), 0) << c;
    // Only keys that are one key on a PC keyboard share a number.
    std::map<int, int> owners;
    for (int code = 0; code < rt::backend::sdl_scancode_count(); ++code)
        if (int key = rt::backend::directinput_key(code))
            ++owners[key];
    for (const auto& [key, count] : owners) {
        const bool alias = key == 0x2B /* backslash, non-US hash */ || key == 0xB7 /* print screen, sys req */;
        EXPECT_EQ(count, alias ? 2 : 1) << "key " << key;
    }
    EXPECT_GT(owners.size(), 100u);
    EXPECT_EQ(rt::backend::directinput_key(-1), 0);
    EXPECT_EQ(rt::backend::directinput_key(100000), 0);
}

} // namespace
