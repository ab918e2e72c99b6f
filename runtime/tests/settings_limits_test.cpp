// Each setting at the limits of what it accepts: the value at a limit is
// taken as it is meant, the value just past it ends the process with exit
// code 2 and names the setting.
#include "system/system.h"

#include <gtest/gtest.h>

#include <functional>
#include <string>

namespace {

using rt::system::parse_settings;
using rt::system::Settings;

// A null gives marks a refused row, so each row states one value and its whole outcome.
struct Limit {
    const char* name;
    const char* value;
    // What the accepted value must give; null where the value is refused.
    std::function<bool(const Settings&)> gives;
};

// Rows of one setting sit together, accepted values beside refused ones. The number limits include
// the ends of the types: 9223372036854775807 is the largest signed 64-bit value and 4294967295 the
// largest unsigned 32-bit one, so one more must be refused, not wrapped.
const Limit LIMITS[] = {
    {"ATELIER_THREADS", "1", [](const Settings& s) { return s.threads == 1u; }},
    {"ATELIER_THREADS", "0", nullptr},
    {"ATELIER_THREADS", "256", [](const Settings& s) { return s.threads == 256u; }},
    {"ATELIER_THREADS", "257", nullptr},
    {"ATELIER_FRAMES", "0", [](const Settings& s) { return s.frames == 0; }},
    {"ATELIER_FRAMES", "-1", nullptr},
    {"ATELIER_FRAMES", "9223372036854775807", [](const Settings& s) { return s.frames == 9223372036854775807LL; }},
    {"ATELIER_FRAMES", "9223372036854775808", nullptr},
    {"ATELIER_SEED", "0", [](const Settings& s) { return s.seed == 0u; }},
    {"ATELIER_SEED", "-1", nullptr},
    {"ATELIER_SEED", "4294967295", [](const Settings& s) { return s.seed == 4294967295u; }},
    {"ATELIER_SEED", "4294967296", nullptr},
    {"ATELIER_CAPTURE_FRAMES", "1", [](const Settings& s) {
         // The neighbours 0 and 2 show that a lone number picks that frame alone.
         return s.capture_frames.contains(1) && !s.capture_frames.contains(2) && !s.capture_frames.contains(0);
     }},
    {"ATELIER_CAPTURE_FRAMES", "0", nullptr},
    {"ATELIER_CAPTURE_FRAMES", "5-5", [](const Settings& s) {
         // A range includes both ends, so equal ends hold one frame; the reversed 5-4 is refused.
         return s.capture_frames.contains(5) && !s.capture_frames.contains(4) && !s.capture_frames.contains(6);
     }},
    {"ATELIER_CAPTURE_FRAMES", "5-4", nullptr},
    {"ATELIER_CAPTURE_FRAMES", "0-3", nullptr},
    {"ATELIER_LOG", "0", [](const Settings& s) { return !s.log; }},
    {"ATELIER_LOG", "1", [](const Settings& s) { return s.log; }},
    {"ATELIER_LOG", "2", nullptr},
    {"ATELIER_SCALE", "integer", [](const Settings& s) { return s.whole_scale; }},
    {"ATELIER_SCALE", "fit", [](const Settings& s) { return !s.whole_scale; }},
    {"ATELIER_SCALE", "Fit", nullptr},
    {"ATELIER_FAIL", "screen, mouse", [](const Settings& s) {
         // The space after the comma is not part of the name, and the order is kept.
         return s.fail == std::vector<std::string>{"screen", "mouse"};
     }},
    {"ATELIER_FAIL", "mice", nullptr},
    {"ATELIER_BACKEND", "headless", [](const Settings& s) { return s.backend == "headless"; }},
    {"ATELIER_BACKEND", "headles", nullptr},
};

TEST(SettingsLimits, TheValueAtEachLimitIsTakenAndTheOnePastItRefused)
{
    // In this style each death test runs the test program again, and the child walks this loop
    // from the start to its own row. The rows must therefore come in the same order in every run.
    GTEST_FLAG_SET(death_test_style, "threadsafe");
    for (const Limit& limit : LIMITS) {
        // All rows fail at the same source lines, so the trace tells which one it was.
        SCOPED_TRACE(std::string(limit.name) + "=" + limit.value);
        const std::map<std::string, std::string> values = {{limit.name, limit.value}};
        // A std::function made from nullptr tests false. The refusal runs in a child process, so
        // its exit leaves the loop going; the setting's name serves as the pattern its error
        // output must match.
        if (limit.gives)
            EXPECT_TRUE(limit.gives(parse_settings(values)));
        else
            EXPECT_EXIT(parse_settings(values), ::testing::ExitedWithCode(2), limit.name);
    }
}

} // namespace
