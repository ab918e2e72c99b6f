// The input script's pad and text lines: what good lines mean, every kind of
// bad line, and the quoting that recordings use read back byte for byte.
#include "runtime/runtime.h"
#include "runtime/testing.h"
#include "backend/script.h"
#include "backend/script_pads.h"

#include <gtest/gtest.h>

namespace {

using Kind = rt::backend::ScriptEvent::Kind;

// Checks the pad and text lines of an input script by parsing them from memory and comparing the
// events, or the error, with what is expected. Good scripts are flattened into plain records that
// compare as a whole; bad ones must fail with the right line number and reason. Another test sends
// text through the quoting and back through the parser, and the last runs a real program to see a
// bad line become its exit code and single message.
struct Flat {
    long long frame;
    Kind kind;
    int a, b, c;
    std::string text;
    bool operator==(const Flat&) const = default;
};

std::vector<Flat> parse(const std::string& text)
{
    rt::backend::Script script;
    std::string error;
    // EXPECT and not ASSERT, because ASSERT returns without a value and cannot stand in a function
    // that returns one. After a failure the events parsed so far, if any, are still returned.
    EXPECT_TRUE(rt::backend::parse_script(text, script, error)) << error;
    std::vector<Flat> out;
    for (const auto& [frame, e] : script)
        out.push_back({frame, e.kind, e.a, e.b, e.c, e.text});
    return out;
}

TEST(ScriptPads, GoodLines)
{
    // a is the pad, b the button or axis, and c is 1 for down, 0 for up, or the axis value. Text
    // events leave all three at 0 and carry their bytes in text.
    const std::vector<Flat> expected = {
        {1, Kind::pad_connect, 0, 0, 0, ""},
        {1, Kind::pad_button, 0, rt::PAD_LEFT_SHOULDER, 1, ""},
        {1, Kind::pad_axis, 7, rt::PAD_RIGHT_TRIGGER, 1000, ""},
        {2, Kind::pad_axis, 0, rt::PAD_LEFT_Y, -1000, ""},
        {2, Kind::pad_button, 3, rt::PAD_RIGHT, 0, ""},
        {2, Kind::text, 0, 0, 0, "a # b"},
        {3, Kind::pad_disconnect, 7, 0, 0, ""},
        {3, Kind::text, 0, 0, 0, "\"\\\x01\xc3\xa9\xff"},
        {3, Kind::text, 0, 0, 0, ""},
        {4, Kind::pad_axis, 1, rt::PAD_LEFT_TRIGGER, 0, ""},
    };
    // The lines also vary what must not matter: tabs or several spaces between words, CRLF ends, a
    // plus sign and trailing comments. A # inside quotes is text. In the quoted string, escapes
    // and raw UTF-8 bytes mix, and hex digits may be upper case.
    EXPECT_EQ(parse("1 pad 0 connect\n"
                    "1 pad 0 button left_shoulder down   # comment\n"
                    "1\tpad 7 axis right_trigger +1000\n"
                    "2 pad 0 axis left_y -1000\r\n"
                    "2 pad 3 button right up\n"
                    "2 text \"a # b\"  # the first # is text\n"
                    "3 pad 7 disconnect\n"
                    "3   text   \"\\\"\\\\\\x01\xc3\xa9\\xFF\"\r\n"
                    "3 text \"\"\n"
                    "4 pad 1 axis left_trigger 0\n"),
              expected);
}

TEST(ScriptPads, EachKindOfBadLineNamesItsLine)
{
    struct Case {
        const char* line;
        const char* says;
    };
    // Pads run from 0 to 7, sticks from -1000 to 1000 and triggers from 0 to 1000, so -1 is wrong
    // for a trigger but fine for a stick. Names are case-sensitive. A backslash before the last
    // quote makes it part of the text, which leaves the string unclosed; a # before the first
    // quote starts a comment, which leaves no string at all.
    const Case cases[] = {
        {"4 pad", "pad: expected 'pad P connect'"},
        {"4 pad 0", "pad: expected 'pad P connect'"},
        {"4 pad -1 connect", "pad number must be from 0 to 7, not '-1'"},
        {"4 pad 8 connect", "pad number must be from 0 to 7, not '8'"},
        {"4 pad one connect", "pad number"},
        {"4 pad 99999999999999999999 connect", "pad number"},
        {"4 pad 0 plug", "expected connect, disconnect, button or axis, not 'plug'"},
        {"4 pad 0 connect now", "pad connect: expected nothing after connect"},
        {"4 pad 0 disconnect 1", "pad disconnect: expected nothing"},
        {"4 pad 0 button", "pad button: expected 'pad P button NAME down'"},
        {"4 pad 0 button a", "pad button: expected 'pad P button NAME down'"},
        {"4 pad 0 button a down now", "pad button: expected 'pad P button NAME down'"},
        {"4 pad 0 button z down", "pad button: expected one of a, b, x, y, back, guide, start, left_stick"},
        {"4 pad 0 button A down", "not 'A'"},
        {"4 pad 0 button a held", "pad button: expected down or up, not 'held'"},
        {"4 pad 0 axis", "pad axis: expected 'pad P axis NAME V'"},
        {"4 pad 0 axis left_x", "pad axis: expected 'pad P axis NAME V'"},
        {"4 pad 0 axis left_z 5", "pad axis: expected one of left_x, left_y, right_x, right_y, left_trigger"},
        {"4 pad 0 axis left_x 1001", "left_x takes a whole number from -1000 to 1000, not '1001'"},
        {"4 pad 0 axis right_y -1001", "from -1000 to 1000"},
        {"4 pad 0 axis left_x 0.5", "not '0.5'"},
        {"4 pad 0 axis left_trigger -1", "left_trigger takes a whole number from 0 to 1000, not '-1'"},
        {"4 pad 0 axis right_trigger 1001", "from 0 to 1000"},
        {"4 text", "text: expected a double-quoted string"},
        {"4 text abc", "text: expected a double-quoted string"},
        {"4 text # \"x\"", "text: expected a double-quoted string"},
        {"4 text \"abc", "text: the string has no closing quote"},
        {"4 text \"abc\\\"", "no closing quote"},
        {"4 text \"a\\nb\"", "unknown escape '\\\\n'"},
        {"4 text \"a\\\"", "no closing quote"},
        {"4 text \"\\x4\"", "\\x takes two hex digits"},
        {"4 text \"\\xg0\"", "\\x takes two hex digits"},
        {"4 text \"\\x", "\\x takes two hex digits"},
        {"4 text \"a\tb\"", "control byte in the string: write it as \\x09"},
        {"4 text \"ab\" cd", "expected nothing but a comment after the closing quote, not 'cd'"},
        {"4 text \"ab\"\"cd\"", "after the closing quote"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.line);
        rt::backend::Script script;
        std::string error;
        // The bad line is the third, after a good line and a comment, so the "3: " expected below
        // also proves that comments count as lines.
        const std::string text = "1 pad 0 connect\n# fine so far\n" + std::string(c.line) + "\n5 close\n";
        ASSERT_FALSE(rt::backend::parse_script(text, script, error));
        EXPECT_EQ(error.rfind("3: ", 0), 0u) << error;
        EXPECT_NE(error.find(c.says), std::string::npos) << error;
    }
}

TEST(ScriptPads, QuotedTextReadsBackByteForByte)
{
    // Bytes 1 to 255 go in one string; byte 0 has a sample of its own, given a length of 2 because
    // a C string would end at it.
    std::string every_byte;
    for (int b = 1; b < 256; ++b)
        every_byte += static_cast<char>(b);
    for (const std::string& text : {std::string("plain"), std::string("\"#\\ é €"), std::string("\0x", 2), every_byte}) {
        const std::string line = "9 text " + rt::backend::quoted_text(text);
        // Byte 10 must come out as an escape: a raw newline would split the line and end the
        // string early.
        EXPECT_EQ(line.find('\n'), std::string::npos);
        const auto events = parse(line + "\n");
        // Stops here on a wrong count, since events[0] is read next.
        ASSERT_EQ(events.size(), 1u) << line;
        EXPECT_EQ(events[0].text, text) << line;
    }
}

TEST(ScriptPads, BadPadLineEndsTheRunWithExitCodeTwo)
{
    const rt::testing::Run run = rt::testing::run_program(std::string(ATELIER_BIN_DIR) + "/probe_frames", "",
                                                          "1 pad 0 connect\n2 pad 9 connect\n");
    EXPECT_EQ(run.exit_code, 2);
    // The parser reports only "2: "; in a real run the script's file name stands before it, giving
    // FILE:LINE.
    EXPECT_NE(run.stderr_text.find("input.script:2: pad: the pad number must be from 0 to 7, not '9'"),
              std::string::npos)
        << run.stderr_text;
    // The first newline is also the last byte, so the message is exactly one line.
    EXPECT_EQ(run.stderr_text.find('\n'), run.stderr_text.size() - 1) << run.stderr_text;
}

} // namespace
