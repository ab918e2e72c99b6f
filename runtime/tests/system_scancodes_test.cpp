// SDL's keys as the DirectInput numbers that programs test.
#include "backend/sdl/scancodes.h"
#include "runtime/runtime.h"

#include <gtest/gtest.h>

#include <map>

namespace {

// Pins the numbers as literals, so a changed mapping fails here even if the KEY_ constants were
// changed along with it. The test of the constants further down relies on this.
TEST(ScanCodes, KeysGetTheirDirectInputNumbers)
{
    // The names are SDL's own key names. The digits 1 to 9 give the digit plus 1, and 0 follows
    // them at 11. The function keys are not one run: F10 is 68, but F11 is 87, as 69 and 70 belong
    // to Numlock and ScrollLock. Several keys are their twin's number plus 128: Keypad Enter is
    // Return's 28 + 128 = 156, and Right Ctrl is Left Ctrl's 29 + 128 = 157.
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
    // The name is added to the message because the two numbers alone would not tell which key
    // failed.
    for (const auto& [name, number] : keys)
        EXPECT_EQ(rt::backend::directinput_key_named(name), number) << name;
}

// Number 0 stands for a key without a mapping, so the letters and digits need just differ from it
// here. The scan of SDL's codes then counts how many of them lead to each number.
TEST(ScanCodes, EveryLetterAndDigitIsMappedAndNoTwoKeysShareANumber)
{
    for (char c = 'A'; c <= 'Z'; ++c)
        EXPECT_NE(rt::backend::directinput_key_named(std::string(1, c)), 0) << c;
    for (char c = '0'; c <= '9'; ++c)
        EXPECT_NE(rt::backend::directinput_key_named(std::string(1, c)), 0) << c;
    // Only keys that are one key on a PC keyboard share a number.
    std::map<int, int> owners;
    // Codes that map to 0 are skipped. Counted, they would pile up under one number and look like
    // keys that share it.
    for (int code = 0; code < rt::backend::sdl_scancode_count(); ++code)
        if (int key = rt::backend::directinput_key(code))
            ++owners[key];
    // The count is compared exactly: the two shared numbers must have both of their keys, so
    // losing one of the pair fails as well as gaining a third. Any other number must come from a
    // single code.
    for (const auto& [key, count] : owners) {
        const bool alias = key == 0x2B /* backslash, non-US hash */ || key == 0xB7 /* print screen, sys req */;
        EXPECT_EQ(count, alias ? 2 : 1) << "key " << key;
    }
    // The loop above passes on an empty map, so this makes sure that the table is well filled.
    EXPECT_GT(owners.size(), 100u);
    // Codes before the first and far past the last must read as unmapped, and not index outside
    // the table.
    EXPECT_EQ(rt::backend::directinput_key(-1), 0);
    EXPECT_EQ(rt::backend::directinput_key(100000), 0);
}

// Looks up each key by name and compares the result with the constant that programs use, so the
// table and the constants cannot drift apart. A constant added to the runtime is not checked until
// it gets a line here.
TEST(ScanCodes, NamedKeyConstantsAreTheNumbersOfTheirKeys)
{
    // Covers keys that the literal list above leaves out, such as PrintScreen and the letters and
    // digits between the ones sampled there. For those, a wrong number shared by the table and the
    // constant would go unseen by this comparison.
    const std::map<std::string, int> keys = {
        {"Escape", rt::KEY_ESCAPE}, {"Tab", rt::KEY_TAB}, {"Return", rt::KEY_RETURN}, {"Space", rt::KEY_SPACE},
        {"Backspace", rt::KEY_BACKSPACE}, {"-", rt::KEY_MINUS}, {"=", rt::KEY_EQUALS},
        {"[", rt::KEY_LEFT_BRACKET}, {"]", rt::KEY_RIGHT_BRACKET}, {";", rt::KEY_SEMICOLON},
        {"'", rt::KEY_APOSTROPHE}, {"`", rt::KEY_GRAVE}, {"\\", rt::KEY_BACKSLASH}, {",", rt::KEY_COMMA},
        {".", rt::KEY_PERIOD}, {"/", rt::KEY_SLASH},
        {"1", rt::KEY_1}, {"2", rt::KEY_2}, {"3", rt::KEY_3}, {"4", rt::KEY_4}, {"5", rt::KEY_5},
        {"6", rt::KEY_6}, {"7", rt::KEY_7}, {"8", rt::KEY_8}, {"9", rt::KEY_9}, {"0", rt::KEY_0},
        {"A", rt::KEY_A}, {"B", rt::KEY_B}, {"C", rt::KEY_C}, {"D", rt::KEY_D}, {"E", rt::KEY_E},
        {"F", rt::KEY_F}, {"G", rt::KEY_G}, {"H", rt::KEY_H}, {"I", rt::KEY_I}, {"J", rt::KEY_J},
        {"K", rt::KEY_K}, {"L", rt::KEY_L}, {"M", rt::KEY_M}, {"N", rt::KEY_N}, {"O", rt::KEY_O},
        {"P", rt::KEY_P}, {"Q", rt::KEY_Q}, {"R", rt::KEY_R}, {"S", rt::KEY_S}, {"T", rt::KEY_T},
        {"U", rt::KEY_U}, {"V", rt::KEY_V}, {"W", rt::KEY_W}, {"X", rt::KEY_X}, {"Y", rt::KEY_Y},
        {"Z", rt::KEY_Z},
        {"F1", rt::KEY_F1}, {"F2", rt::KEY_F2}, {"F3", rt::KEY_F3}, {"F4", rt::KEY_F4}, {"F5", rt::KEY_F5},
        {"F6", rt::KEY_F6}, {"F7", rt::KEY_F7}, {"F8", rt::KEY_F8}, {"F9", rt::KEY_F9}, {"F10", rt::KEY_F10},
        {"F11", rt::KEY_F11}, {"F12", rt::KEY_F12},
        {"Left Shift", rt::KEY_LEFT_SHIFT}, {"Right Shift", rt::KEY_RIGHT_SHIFT},
        {"Left Ctrl", rt::KEY_LEFT_CONTROL}, {"Right Ctrl", rt::KEY_RIGHT_CONTROL},
        {"Left Alt", rt::KEY_LEFT_ALT}, {"Right Alt", rt::KEY_RIGHT_ALT},
        {"Left GUI", rt::KEY_LEFT_GUI}, {"Right GUI", rt::KEY_RIGHT_GUI}, {"Application", rt::KEY_MENU},
        {"CapsLock", rt::KEY_CAPS_LOCK}, {"Numlock", rt::KEY_NUM_LOCK}, {"ScrollLock", rt::KEY_SCROLL_LOCK},
        {"Keypad 0", rt::KEY_PAD_0}, {"Keypad 1", rt::KEY_PAD_1}, {"Keypad 2", rt::KEY_PAD_2},
        {"Keypad 3", rt::KEY_PAD_3}, {"Keypad 4", rt::KEY_PAD_4}, {"Keypad 5", rt::KEY_PAD_5},
        {"Keypad 6", rt::KEY_PAD_6}, {"Keypad 7", rt::KEY_PAD_7}, {"Keypad 8", rt::KEY_PAD_8},
        {"Keypad 9", rt::KEY_PAD_9}, {"Keypad -", rt::KEY_PAD_MINUS}, {"Keypad +", rt::KEY_PAD_PLUS},
        {"Keypad *", rt::KEY_PAD_MULTIPLY}, {"Keypad /", rt::KEY_PAD_DIVIDE}, {"Keypad .", rt::KEY_PAD_PERIOD},
        {"Keypad Enter", rt::KEY_PAD_ENTER},
        {"PrintScreen", rt::KEY_PRINT_SCREEN}, {"Pause", rt::KEY_PAUSE},
        {"Home", rt::KEY_HOME}, {"End", rt::KEY_END}, {"Insert", rt::KEY_INSERT}, {"Delete", rt::KEY_DELETE},
        {"PageUp", rt::KEY_PAGE_UP}, {"PageDown", rt::KEY_PAGE_DOWN},
        {"Up", rt::KEY_UP}, {"Down", rt::KEY_DOWN}, {"Left", rt::KEY_LEFT}, {"Right", rt::KEY_RIGHT},
    };
    for (const auto& [name, constant] : keys)
        EXPECT_EQ(rt::backend::directinput_key_named(name), constant) << name;
}

} // namespace
