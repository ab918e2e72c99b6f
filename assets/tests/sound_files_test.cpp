// The sound effects: the copies that examples/sound, the template and breakout keep
// beside their main.cpp are the generator's files, and each is a 16-bit mono
// WAV of the length its description gives, loud enough to hear, never clipped.
#include "picture_files.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <string>

namespace {

std::string generated(const std::string& name) { return std::string(ATELIER_ASSETS_DIR) + "/sound/" + name; }
std::string example(const std::string& path) { return std::string(ATELIER_SOURCE_DIR) + "/examples/" + path; }

TEST(SoundFiles, TheExamplesCopiesAreTheGeneratorsFiles)
{
    for (const char* name : {"bounce.wav", "hit.wav", "hum.wav", "jingle.wav"}) {
        const std::string made = assets_test::read_bytes(generated(name));
        ASSERT_FALSE(made.empty()) << name;
        EXPECT_TRUE(assets_test::read_bytes(example(std::string("sound/") + name)) == made)
            << "examples/sound/" << name << " differs from the generator's: copy BUILD/assets/sound/" << name;
    }
    EXPECT_TRUE(assets_test::read_bytes(example("template/bounce.wav")) == assets_test::read_bytes(generated("bounce.wav")));
    // breakout keeps three of them, and its data folder has the same.
    for (const char* name : {"bounce.wav", "hit.wav", "jingle.wav"}) {
        const std::string made = assets_test::read_bytes(generated(name));
        EXPECT_TRUE(assets_test::read_bytes(example(std::string("breakout/") + name)) == made) << "examples/breakout/" << name;
        EXPECT_TRUE(assets_test::read_bytes(std::string(ATELIER_ASSETS_DIR) + "/breakout/" + name) == made) << name;
    }
}

TEST(SoundFiles, EachIsMono16BitAtTheStatedLength)
{
    struct Case {
        const char* name;
        std::size_t frames; // at 22050 Hz
    };
    const Case cases[] = {{"bounce.wav", 5512}, {"hit.wav", 6615}, {"hum.wav", 11025}, {"jingle.wav", 4 * 6615}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        const std::string file = assets_test::read_bytes(generated(c.name));
        ASSERT_EQ(file.size(), 44 + 2 * c.frames);
        EXPECT_EQ(file.substr(0, 4), "RIFF");
        EXPECT_EQ(file.substr(20, 4), std::string("\x01\x00\x01\x00", 4)); // PCM, mono
        EXPECT_EQ(file.substr(24, 4), std::string("\x22\x56\x00\x00", 4)); // 22050 Hz
        EXPECT_EQ(file.substr(34, 2), std::string("\x10\x00", 2));         // 16 bits
        int loudest = 0;
        for (std::size_t i = 44; i + 1 < file.size(); i += 2) {
            const int v = static_cast<std::int16_t>(static_cast<std::uint8_t>(file[i]) | static_cast<std::uint8_t>(file[i + 1]) << 8);
            loudest = std::max(loudest, std::abs(v));
        }
        EXPECT_GT(loudest, 8000);
        EXPECT_LT(loudest, 32767);
    }
}

} // namespace
