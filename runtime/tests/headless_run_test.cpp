// Whole headless runs of a small probe program: the frame limit and exit
// codes, capture names, selection and format, the clock as the program sees
// it, the requesters, ATELIER_FAIL, the seed, the no-display fallback and
// the runtime's use while the process ends.
#include "runtime/testing.h"

#include <gtest/gtest.h>
#include <png.h>

#include <cstdio>
#include <filesystem>
#include <set>
#include <sstream>
#include <utility>
#include <vector>

namespace fs = std::filesystem;

namespace {

std::string bin(const char* name) { return std::string(ATELIER_BIN_DIR) + "/" + name; }

// The frame lines the probe printed: frame number -> the rest of the line.
struct FrameLine {
    // Zeros stand until sscanf has filled all the fields; a line that matches just in part is
    // dropped whole.
    int time = 0, event = 0, random = 0;
};
// Lines of any other form, such as the runtime's own messages, are skipped. The map sorts by frame
// number, so rbegin() is the last frame, and a number printed twice keeps its later line.
std::map<int, FrameLine> frame_lines(const std::string& text)
{
    std::map<int, FrameLine> lines;
    std::istringstream in(text);
    for (std::string line; std::getline(in, line);) {
        int n = 0;
        FrameLine f;
        if (std::sscanf(line.c_str(), "frame %d time %d event %d random %d", &n, &f.time, &f.event, &f.random) == 4)
            lines[n] = f;
    }
    return lines;
}

std::set<std::string> captures(const std::string& dir)
{
    std::set<std::string> names;
    // With an error code the iterator does not throw on a folder that is missing; the result is
    // then an empty set, the same as for an empty folder.
    std::error_code ec;
    for (const auto& e : fs::directory_iterator(dir, ec))
        names.insert(e.path().filename().string());
    return names;
}

// The probe fills frame n with rgb(n & 255, n >> 8, 7), a pixel 0x00RRGGBB.
std::uint32_t probe_pixel(int n) { return (static_cast<std::uint32_t>(n & 255) << 16) | ((n >> 8) << 8) | 7u; }

// Frame 600, for example, must be 0x580207 throughout: 600 & 255 is 88 and 600 >> 8 is 2. A failed
// ASSERT here leaves this helper but not the test that called it.
void expect_probe_frame(const rt::testing::Run& run, int n)
{
    rt::testing::Picture pic;
    ASSERT_TRUE(run.frame(n, pic)) << "frame " << n;
    ASSERT_EQ(pic.width, 16);
    ASSERT_EQ(pic.height, 8);
    for (std::uint32_t p : pic.pixels)
        ASSERT_EQ(p, probe_pixel(n)) << "frame " << n;
}

TEST(HeadlessRun, FrameLimitEndsTheRunWithExitZeroAndCapturesTheLastFrame)
{
    rt::testing::Run run = rt::testing::run_program(bin("probe_frames"), "", "", {{"ATELIER_FRAMES", "5"}});
    EXPECT_EQ(run.exit_code, 0) << run.stderr_text;
    auto lines = frame_lines(run.stderr_text);
    // The size is asserted first, because rbegin() on an empty map would be undefined.
    ASSERT_EQ(lines.size(), 5u) << run.stderr_text;
    EXPECT_EQ(lines.rbegin()->first, 5);
    // No ATELIER_CAPTURE_FRAMES is given, so just the last frame is expected on disk, not all
    // five.
    EXPECT_EQ(captures(run.capture_dir), (std::set<std::string>{"frame-000005.png"}));
    expect_probe_frame(run, 5);
}

TEST(HeadlessRun, ItsScratchFolderGoesWithTheLastCopyOfTheRun)
{
    std::string folder;
    {
        // Declared outside the inner block, so this copy outlives the run it is assigned from and
        // must keep the folder in being.
        rt::testing::Run kept;
        {
            rt::testing::Run run = rt::testing::run_program(bin("probe_frames"), "", "", {{"ATELIER_FRAMES", "2"}});
            ASSERT_EQ(run.exit_code, 0) << run.stderr_text;
            // The captures lie in a subfolder; its parent is the scratch folder whose life is
            // tested.
            folder = fs::path(run.capture_dir).parent_path().string();
            kept = run;
        }
        // The copy still reads its captures.
        expect_probe_frame(kept, 2);
    }
    // Both copies are gone by here, and with the last of them the folder.
    EXPECT_FALSE(fs::exists(folder)) << folder;

    // A scratch folder goes with whatever was put in it, read-only files and
    // folders included.
    {
        rt::testing::ScratchFolder scratch("atelier-scratch-test");
        ASSERT_FALSE(scratch.path().empty());
        folder = scratch.path();
        fs::create_directories(folder + "/a/b");
        std::FILE* f = std::fopen((folder + "/a/b/file").c_str(), "wb");
        ASSERT_NE(f, nullptr);
        std::fclose(f);
        // On POSIX systems removing an entry needs write permission on the folder that holds it,
        // so taking that from a/b is the harder half: the destructor has to get past it to delete
        // the file.
        fs::permissions(folder + "/a/b/file", fs::perms::owner_read);
        fs::permissions(folder + "/a/b", fs::perms::owner_read | fs::perms::owner_exec);
    }
    EXPECT_FALSE(fs::exists(folder)) << folder;
}

TEST(HeadlessRun, DefaultLengthIsSixHundredFrames)
{
    // No frame limit is set, and the other settings are left to run_program, so the runtime's own
    // default length ends this run.
    rt::testing::Run run = rt::testing::run_program(bin("probe_frames"), "", "");
    EXPECT_EQ(run.exit_code, 0);
    auto lines = frame_lines(run.stderr_text);
    ASSERT_FALSE(lines.empty());
    EXPECT_EQ(lines.rbegin()->first, 600);
    EXPECT_EQ(captures(run.capture_dir), (std::set<std::string>{"frame-000600.png"}));
}

TEST(HeadlessRun, EscapeEndsTheRunAfterItsFrameIsPresented)
{
    // The script presses key 1 at frame 3. That frame must still be printed and captured, so the
    // end comes after its presentation and not at the key press.
    rt::testing::Run run = rt::testing::run_program(bin("probe_frames"), "", "3 key 1 down\n");
    EXPECT_EQ(run.exit_code, 0);
    EXPECT_EQ(frame_lines(run.stderr_text).rbegin()->first, 3);
    EXPECT_EQ(captures(run.capture_dir), (std::set<std::string>{"frame-000003.png"}));
    expect_probe_frame(run, 3);
}

// Objects of the program that use the runtime from their destructors, before
// and after the runtime is released at the end, whichever way the run ends.
TEST(HeadlessRun, ObjectsUsingTheRuntimeWhileTheProcessEndsAreServedSafely)
{
    struct Case {
        const char* how;
        const char* script;
        const char* frames;
    };
    // The two ways of ending are tried with the same program, since the order in which the runtime
    // and the program's objects are torn down must hold for both.
    for (const Case& c : {Case{"Escape", "3 key 1 down\n", "0"}, Case{"frame limit", "", "4"}}) {
        rt::testing::Run run =
            rt::testing::run_program(bin("probe_exit"), "", c.script, {{"ATELIER_FRAMES", c.frames}});
        EXPECT_EQ(run.exit_code, 0) << c.how << "\n" << run.stderr_text;
        const std::size_t after = run.stderr_text.find("made after destroyed");
        const std::size_t before = run.stderr_text.find("made before destroyed");
        // Both lines are looked for on their own before they are compared: npos is the largest
        // value, so a missing "before" line would let the comparison below pass.
        EXPECT_NE(after, std::string::npos) << c.how << "\n" << run.stderr_text;
        EXPECT_NE(before, std::string::npos) << c.how << "\n" << run.stderr_text;
        // Objects are destroyed in the reverse order of their making, so the one made later
        // reports first.
        EXPECT_LT(after, before) << c.how;
    }
    // The frame shown by a destructor after the last frame is not captured.
    rt::testing::Run run = rt::testing::run_program(bin("probe_exit"), "", "", {{"ATELIER_FRAMES", "4"}});
    EXPECT_EQ(captures(run.capture_dir), (std::set<std::string>{"frame-000004.png"}));
    expect_probe_frame(run, 4);
}

TEST(HeadlessRun, CaptureFramesSelectsFramesByListAndRange)
{
    struct Case {
        const char* frames;
        std::set<std::string> files;
    };
    // The run has four frames, so "3-9" shows that a range may reach past the end: it gives the
    // frames that exist and is no error.
    const Case cases[] = {
        {"all", {"frame-000001.png", "frame-000002.png", "frame-000003.png", "frame-000004.png"}},
        {"2", {"frame-000002.png"}},
        {"1,3-4", {"frame-000001.png", "frame-000003.png", "frame-000004.png"}},
        {"3-9", {"frame-000003.png", "frame-000004.png"}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.frames);
        rt::testing::Run run = rt::testing::run_program(
            bin("probe_frames"), "", "", {{"ATELIER_FRAMES", "4"}, {"ATELIER_CAPTURE_FRAMES", c.frames}});
        EXPECT_EQ(run.exit_code, 0) << run.stderr_text;
        EXPECT_EQ(captures(run.capture_dir), c.files);
        // The digits follow the six letters of "frame-", six of them; stoi reads in base 10, so
        // the leading zeros of 000003 do no harm.
        for (const std::string& name : c.files)
            expect_probe_frame(run, std::stoi(name.substr(6, 6)));
    }
}

TEST(HeadlessRun, CaptureIsAnEightBitRgbPng)
{
    rt::testing::Run run = rt::testing::run_program(bin("probe_frames"), "", "", {{"ATELIER_FRAMES", "1"}});
    std::string path = run.capture_dir + "/frame-000001.png";
    std::FILE* file = std::fopen(path.c_str(), "rb");
    ASSERT_NE(file, nullptr);
    // With null handlers libpng uses its default error handling, which jumps back to the setjmp
    // below.
    png_structp png = png_create_read_struct(PNG_LIBPNG_VER_STRING, nullptr, nullptr, nullptr);
    png_infop info = png_create_info_struct(png);
    // setjmp returns 0 the first time. An error inside libpng comes back here with another value
    // and takes the else branch, so a broken file is a test failure and not a crash.
    if (setjmp(png_jmpbuf(png)) == 0) {
        png_init_io(png, file);
        // Reads the chunks before the pixel data, which is enough for the header fields checked
        // here.
        png_read_info(png, info);
        // EXPECT lets the function run on to the clean-up below; an ASSERT would return and leave
        // the file and the PNG structures open.
        EXPECT_EQ(png_get_bit_depth(png, info), 8);
        EXPECT_EQ(png_get_color_type(png, info), PNG_COLOR_TYPE_RGB);
        EXPECT_EQ(png_get_image_width(png, info), 16u);
        EXPECT_EQ(png_get_image_height(png, info), 8u);
    } else {
        ADD_FAILURE() << "not a PNG";
    }
    png_destroy_read_struct(&png, &info, nullptr);
    std::fclose(file);
}

TEST(HeadlessRun, BadSettingsEndWithExitCodeTwo)
{
    // Several values sit right at a limit. 4294967296 is one more than 32 bits hold and 4294967297
    // would wrap round to 1, so both must be refused instead of cut down. "4-2" is a range
    // backwards, and "screen,music" has a good name before the bad one, so the whole list has to
    // be checked.
    const std::vector<std::pair<std::string, std::string>> bad = {
        {"ATELIER_FRAMES", "many"},      {"ATELIER_CAPTURE_FRAMES", "4-2"}, {"ATELIER_BACKEND", "vga"},
        {"ATELIER_FAIL", "screen,music"}, {"ATELIER_SEED", "twelve"},       {"ATELIER_SEED", "4294967296"},
        {"ATELIER_SEED", "4294967297"},   {"ATELIER_SEED", "-1"},          {"ATELIER_LOG", "yes"},
        {"ATELIER_SCALE", "big"},         {"ATELIER_THREADS", "0"},        {"ATELIER_THREADS", "eight"},
        {"ATELIER_THREADS", "257"},       {"ATELIER_THREADS", "-3"},       {"ATELIER_WINDOWED", "yes"},
        {"ATELIER_WINDOWED", "2"},
    };
    for (const auto& [name, value] : bad) {
        rt::testing::Run run = rt::testing::run_program(bin("probe_frames"), "", "", {{name, value}});
        EXPECT_EQ(run.exit_code, 2) << name << "=" << value;
        // The message must name the setting at fault, not just end the run.
        EXPECT_NE(run.stderr_text.find(name), std::string::npos) << run.stderr_text;
    }
}

// The value is echoed cut short and escaped: one line, nothing for the terminal to obey.
TEST(HeadlessRun, BadSettingIsEchoedCutAndEscaped)
{
    // The first value tests the cutting, the second the escaping: it holds a terminal control
    // sequence and a newline that would start a second line if echoed as it is.
    for (const std::string& value : {std::string(100000, 'x'), std::string("\x1b]0;title\x07\nheadless")}) {
        rt::testing::Run run = rt::testing::run_program(bin("probe_frames"), "", "", {{"ATELIER_BACKEND", value}});
        EXPECT_EQ(run.exit_code, 2);
        const std::string& err = run.stderr_text;
        EXPECT_LT(err.size(), 200u) << err.substr(0, 200);
        // The first newline being the last character means that the message is a single line.
        EXPECT_EQ(err.find('\n'), err.size() - 1) << err.substr(0, 200);
        EXPECT_EQ(err.find('\x1b'), std::string::npos) << err.substr(0, 200);
    }
}

// An empty value is the same as no value, for every setting.
TEST(HeadlessRun, EmptySettingsMeanUnset)
{
    for (const char* name : {"ATELIER_BACKEND", "ATELIER_SCRIPT", "ATELIER_FRAMES", "ATELIER_CAPTURE_FRAMES",
                             "ATELIER_OPEN_FILE", "ATELIER_FAIL", "ATELIER_SEED", "ATELIER_WINDOWED"}) {
        SCOPED_TRACE(name);
        std::map<std::string, std::string> env = {{name, ""}};
        // ATELIER_FRAMES itself has to stay empty when it is the setting under test, and then
        // gives the default 600 frames; the other settings run for two frames to keep the test
        // short.
        const bool frames_unset = std::string(name) == "ATELIER_FRAMES";
        if (!frames_unset)
            env["ATELIER_FRAMES"] = "2";
        rt::testing::Run run = rt::testing::run_program(bin("probe_frames"), "", "", env);
        EXPECT_EQ(run.exit_code, 0) << run.stderr_text.substr(0, 200);
        const auto lines = frame_lines(run.stderr_text);
        ASSERT_EQ(lines.size(), frames_unset ? 600u : 2u);
        EXPECT_TRUE(fs::exists(run.capture_dir + (frames_unset ? "/frame-000600.png" : "/frame-000002.png")));
    }
}

TEST(HeadlessRun, ClockAndWindowEventsAsTheProgramSeesThem)
{
    rt::testing::Run run = rt::testing::run_program(bin("probe_frames"), "", "4 close\n", {{"ATELIER_FRAMES", "8"}});
    auto lines = frame_lines(run.stderr_text);
    ASSERT_EQ(lines.size(), 8u);
    // Sixtieths of a second counted from 10000 and cut to whole milliseconds: frame 2 is 16.67 on,
    // so 10016, and frame 5 is 66.67 on, so 10066. Adding a cut 16 each time would drift, reaching
    // 10112 at frame 8 instead of 10116.
    const int times[] = {10000, 10016, 10033, 10050, 10066, 10083, 10100, 10116};
    for (int n = 1; n <= 8; ++n) {
        EXPECT_EQ(lines[n].time, times[n - 1]) << "frame " << n;
        EXPECT_NE(lines[n].event, 0);
        // Compares two truths, so it checks both that event 16 comes at frame 4, where the script
        // closes the window, and that it comes at no other frame.
        EXPECT_EQ(lines[n].event == 16, n == 4) << "frame " << n;
    }
}

TEST(HeadlessRun, FailedInitialisationShowsTheMessageOnStderr)
{
    for (const char* facility : {"screen", "mouse", "keyboard"}) {
        rt::testing::Run run = rt::testing::run_program(bin("probe_frames"), "", "", {{"ATELIER_FAIL", facility}});
        EXPECT_EQ(run.exit_code, 0);
        // The whole of stderr is compared, so the run must also end without printing a single
        // frame line.
        EXPECT_EQ(run.stderr_text, "message_box: Erreur: Impossible d'initialiser\n") << facility;
        // No frame is presented, so not even the capture folder may be made.
        EXPECT_FALSE(fs::exists(run.capture_dir));
    }
}

TEST(HeadlessRun, SeedRepeatsAndDefaultsToOne)
{
    // Gives the random value of every frame of a three-frame run, in frame order. The environment
    // is taken by value, so adding the frame limit does not touch the caller's map.
    auto first_random = [](std::map<std::string, std::string> env) {
        env["ATELIER_FRAMES"] = "3";
        auto lines = frame_lines(rt::testing::run_program(bin("probe_frames"), "", "", env).stderr_text);
        std::vector<int> values;
        for (auto& [n, f] : lines)
            values.push_back(f.random);
        return values;
    };
    std::vector<int> unset = first_random({});
    // Without this, two runs that printed nothing would count as equal below.
    ASSERT_EQ(unset.size(), 3u);
    EXPECT_EQ(first_random({{"ATELIER_SEED", "1"}}), unset);
    EXPECT_EQ(first_random({}), unset);
    EXPECT_NE(first_random({{"ATELIER_SEED", "12345"}}), unset);
    // The largest seed that fits 32 bits is accepted; BadSettingsEndWithExitCodeTwo has the next
    // number refused.
    EXPECT_EQ(first_random({{"ATELIER_SEED", "4294967295"}}).size(), 3u);
}

TEST(HeadlessRun, OpenFileAnswerComesFromTheSetting)
{
    // The answer holds a slash and a space and must reach the program unchanged. The brackets
    // printed by the probe show its exact ends, and the empty choice when the setting is missing.
    rt::testing::Run given =
        rt::testing::run_program(bin("probe_requester"), "", "", {{"ATELIER_OPEN_FILE", "Maps/island 2.bmp"}});
    EXPECT_EQ(given.stderr_text, "chosen [Maps/island 2.bmp]\n");
    rt::testing::Run unset = rt::testing::run_program(bin("probe_requester"), "", "");
    EXPECT_EQ(unset.stderr_text, "chosen []\n");
}

TEST(HeadlessRun, WithoutADisplayTheRunFallsBackToHeadlessAndSaysWhereTheCaptureGoes)
{
    fs::path work = fs::path(ATELIER_TEST_OUTPUT_DIR) / "HeadlessRun.Fallback";
    // Captures left by an earlier run would satisfy the checks at the end, so the folder starts
    // empty.
    fs::remove_all(work);
    fs::create_directories(work);
    // No backend chosen, no display reachable, no capture folder given.
    rt::testing::Run run = rt::testing::run_program(bin("probe_frames"), work.string(), "",
                                                    {{"ATELIER_BACKEND", ""},
                                                     {"ATELIER_CAPTURE", ""},
                                                     {"ATELIER_FRAMES", "2"},
                                                     {"DISPLAY", ""},
                                                     {"WAYLAND_DISPLAY", ""},
                                                     {"SDL_VIDEODRIVER", "x11"}});
    EXPECT_EQ(run.exit_code, 0) << run.stderr_text;
    std::istringstream in(run.stderr_text);
    std::string first;
    // The notice must be the first line, ahead of the frame lines that the program prints.
    std::getline(in, first);
    EXPECT_NE(first.find("headless"), std::string::npos) << first;
#if defined(_WIN32)
    // The folder in the system's own spelling, which under Wine is a drive letter's.
    const std::string said = first.substr(std::min(first.size(), first.find("captures go to ") + 15));
    // Asks whether both paths lead to the same folder, since their spellings may differ. This
    // needs the folder to exist, which it does once the run has captured a frame.
    EXPECT_TRUE(fs::equivalent(said, work / "atelier-capture")) << first;
#else
    EXPECT_NE(first.find((work / "atelier-capture").string()), std::string::npos) << first;
#endif
    EXPECT_EQ(frame_lines(run.stderr_text).size(), 2u);
    // With no capture folder given, the frames land in atelier-capture under the working folder
    // handed to run_program.
    EXPECT_TRUE(fs::exists(work / "atelier-capture" / "frame-000002.png"));
}

#if !defined(_WIN32)
// Without a display, sdl asked for by name is refused, while an unset backend
// falls back; either way the one line on stderr is the runtime's, not the
// complaint of a window system's probe (Wayland's about XDG_RUNTIME_DIR).
TEST(HeadlessRun, WithoutADisplayANamedSdlIsRefusedAndOnlyTheRuntimeSpeaks)
{
    struct Case {
        const char* backend;
        int exit_code;
        const char* says;
    };
    // An explicit choice that cannot be met is an error with exit code 2, while the same lack of a
    // display with no choice made is just a notice and the run goes on.
    for (const Case& c : {Case{"sdl", 2, "atelier: ATELIER_BACKEND=sdl cannot start here (no display can be opened)"},
                          Case{"", 0, "atelier: no display can be opened, running headless"}}) {
        SCOPED_TRACE(c.backend);
        rt::testing::Run run = rt::testing::run_program(bin("probe_frames"), "", "",
                                                        {{"ATELIER_BACKEND", c.backend},
                                                         {"ATELIER_FRAMES", "2"},
                                                         {"DISPLAY", ""},
                                                         {"WAYLAND_DISPLAY", ""},
                                                         {"SDL_VIDEODRIVER", ""},
                                                         {"XDG_RUNTIME_DIR", ""}});
        EXPECT_EQ(run.exit_code, c.exit_code) << run.stderr_text;
        std::istringstream in(run.stderr_text);
        std::vector<std::string> others;
        // Sets the program's own frame lines aside, so what is left is what the runtime, or a
        // library under it, has written.
        for (std::string line; std::getline(in, line);)
            if (line.rfind("frame ", 0) != 0)
                others.push_back(line);
        // Exactly one line: a second would be a library's complaint leaking through, and none
        // would mean that the runtime kept silent.
        ASSERT_EQ(others.size(), 1u) << run.stderr_text;
        // Matches the start of the line only, so the text after it may change without breaking the
        // test.
        EXPECT_EQ(others[0].rfind(c.says, 0), 0u) << others[0];
        // The refusal must come before the first frame, so that run prints none; the fallback
        // prints both of its frames.
        EXPECT_EQ(frame_lines(run.stderr_text).size(), c.exit_code == 0 ? 2u : 0u);
    }
}
#endif

} // namespace
