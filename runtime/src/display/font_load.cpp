// Loading fonts: the file is read whole and handed to FreeType, which must
// read every glyph of it, so that a font that loads never fails later; any
// other file loads as absent, with its reason under ATELIER_LOG.
#include "common/failure_log.h"
#include "common/paths.h"
#include "display/font_face.h"
#include "display/font_glyph_flags.h"
#include "display/pending_drawing.h"
#include "display/state.h"
#include "platform/platform.h"

#include <ft2build.h>
#include FT_FREETYPE_H

#include <algorithm>
#include <cstdio>
#include <string>

namespace rt::display {

Fonts::Fonts() = default;

Fonts::~Fonts()
{
    // The faces go before the instance that made them.
    loaded = common::Registry<Font>();
    if (library)
        FT_Done_FreeType(library);
}

Font::~Font()
{
    if (face)
        FT_Done_Face(face);
}

Font* current_font()
{
    const int f = draw_state().font;
    return f == 0 ? nullptr : state().fonts.loaded.get(f);
}

namespace {

// Larger files are no font a game would hand over.
constexpr std::uint64_t MAX_FONT_BYTES = 64u << 20;

// The first four bytes of a TrueType or OpenType file, or of a collection of them.
bool font_signature(const std::vector<unsigned char>& file)
{
    if (file.size() < 4)
        return false;
    const std::string tag(file.begin(), file.begin() + 4);
    return tag == std::string("\0\1\0\0", 4) || tag == "true" || tag == "OTTO" || tag == "ttcf";
}

std::string freetype_error(const char* what, FT_Error error)
{
    char number[16];
    std::snprintf(number, sizeof number, "0x%02X", static_cast<unsigned>(error));
    return std::string(what) + " (FreeType error " + number + ")";
}

// Reads the file, opens its first face at the size and checks each glyph;
// "" when the font is whole, else why not.
std::string open_font(const std::string& host, int pixel_height, Font& font)
{
    std::uint64_t size = 0;
    std::string why;
    std::FILE* in = platform::open_regular_file(host, &size, &why);
    if (!in) {
        why = common::why_not_readable(host);
        return why.empty() ? "cannot be opened" : why;
    }
    if (size > MAX_FONT_BYTES) {
        std::fclose(in);
        return "larger than 64 MiB";
    }
    font.file.resize(static_cast<std::size_t>(size));
    const bool read = std::fread(font.file.data(), 1, font.file.size(), in) == font.file.size();
    std::fclose(in);
    if (!read)
        return "cannot be read";
    if (!font_signature(font.file))
        return "not a TrueType or OpenType font";

    Fonts& fonts = state().fonts;
    if (!fonts.library) {
        if (const FT_Error e = FT_Init_FreeType(&fonts.library)) {
            fonts.library = nullptr;
            return freetype_error("FreeType cannot start", e);
        }
    }
    if (const FT_Error e = FT_New_Memory_Face(fonts.library, font.file.data(), static_cast<FT_Long>(font.file.size()), 0,
                                              &font.face)) {
        font.face = nullptr;
        return freetype_error("not a font FreeType reads", e);
    }
    FT_Face face = font.face;
    if (!FT_IS_SCALABLE(face))
        return "has no outlines";
    if (const FT_Error e = FT_Set_Pixel_Sizes(face, 0, static_cast<FT_UInt>(pixel_height)))
        return freetype_error("cannot be set to that size", e);
    for (FT_Long g = 0; g < face->num_glyphs; ++g)
        if (const FT_Error e = FT_Load_Glyph(face, static_cast<FT_UInt>(g), GLYPH_LOAD_FLAGS))
            return freetype_error(("glyph " + std::to_string(g) + " cannot be read").c_str(), e);

    // The line: from the highest ascender to the lowest descender the font
    // gives, kept within a few times its size whatever the file says.
    const long long most = 8LL * pixel_height;
    const long long ascent = (static_cast<long long>(face->size->metrics.ascender) + 63) / 64;
    const long long descent = (63 - static_cast<long long>(face->size->metrics.descender)) / 64;
    font.ascent = static_cast<int>(std::clamp(ascent, 0LL, most));
    font.height = static_cast<int>(std::clamp(static_cast<long long>(font.ascent) + std::clamp(descent, 0LL, most), 0LL, most));
    if (font.height == 0) {
        font.ascent = pixel_height;
        font.height = pixel_height;
    }
    font.pixel_height = pixel_height;
    return {};
}

void log_font_failure(const std::string& path, const std::string& host, const std::string& reason)
{
    if (state().log_failures)
        common::log_failure("font_load", path, host, reason);
}

} // namespace

} // namespace rt::display

namespace rt {

int font_load(int f, const std::string& path, int pixel_height)
{
    display::Fonts& fonts = display::state().fonts;
    // Recorded text may still name the font this replaces.
    display::finish_pending_drawing();
    fonts.loaded.erase(f);
    if (f <= 0 || f > common::MAX_OBJECT_NUMBER) {
        display::log_font_failure(path, "", "font " + std::to_string(f) + ": fonts are numbered from 1");
        return 0;
    }
    if (pixel_height < 1 || pixel_height > display::MAX_FONT_PIXELS) {
        display::log_font_failure(path, "", "a size of " + std::to_string(pixel_height) + " pixels: it must be 1 to " +
                                                std::to_string(display::MAX_FONT_PIXELS));
        return 0;
    }
    const std::string host = common::resolve_path(path);
    if (host.empty()) {
        display::log_font_failure(path, host, "no such file or folder");
        return 0;
    }
    const std::string why = display::open_font(host, pixel_height, *fonts.loaded.make(f));
    if (!why.empty()) {
        fonts.loaded.erase(f);
        display::log_font_failure(path, host, why);
        return 0;
    }
    return 1;
}

void draw_font(int f) { display::draw_state().font = f; }

void font_free(int f)
{
    display::finish_pending_drawing();
    display::state().fonts.loaded.erase(f);
}

} // namespace rt
