// The test helpers: resetting the runtime in-process and running a program
// headless as a child process.
#include "runtime/testing.h"
#include "context.h"
#include "platform/platform.h"

#include <png.h>

#include <chrono>
#include <cstdio>
#include <cstring>
#include <filesystem>
#include <fstream>

namespace rt::testing {
namespace {

// A child that runs longer than this is killed, so a hung program cannot hang a test.
constexpr auto CHILD_TIME_LIMIT = std::chrono::seconds(120);

} // namespace

// Restarts the whole context from a settings map built here, so a test gets the given values on
// top of two forced or defaulted ones and nothing from an earlier test's settings.
void reset(const std::map<std::string, std::string>& settings)
{
    std::map<std::string, std::string> values = settings;
    // Written after the copy, so a caller cannot choose another backend; ATELIER_FRAMES below is
    // only a default, and a caller's {"ATELIER_FRAMES", "5"} stays.
    values["ATELIER_BACKEND"] = "headless";
    if (!values.count("ATELIER_FRAMES"))
        values["ATELIER_FRAMES"] = "0";
    restart_context(system::parse_settings(values));
}

bool read_png(const std::string& path, Picture& out)
{
    std::FILE* file = platform::open_file(path, "rb");
    if (!file)
        return false;
    // With null handlers libpng reports an error by its default, a jump back to the setjmp below,
    // so every call that can fail after creation has to come after that setjmp.
    png_structp png = png_create_read_struct(PNG_LIBPNG_VER_STRING, nullptr, nullptr, nullptr);
    png_infop info = png ? png_create_info_struct(png) : nullptr;
    if (!info) {
        png_destroy_read_struct(&png, nullptr, nullptr);
        std::fclose(file);
        return false;
    }
    // Filled in a local and moved to out only on success, so a file that breaks off halfway leaves
    // the caller's picture as it was.
    Picture picture;
    std::vector<png_byte> row;
    volatile bool ok = false; // survives a longjmp from libpng
    if (setjmp(png_jmpbuf(png)) == 0) {
        png_init_io(png, file);
        png_read_info(png, info);
        int depth = png_get_bit_depth(png, info);
        int type = png_get_color_type(png, info);
        // Palette, grey and 16-bit files skip the block and leave ok false, as a failed read does.
        if (depth == 8 && (type == PNG_COLOR_TYPE_RGB || type == PNG_COLOR_TYPE_RGB_ALPHA)) {
            picture.width = static_cast<int>(png_get_image_width(png, info));
            picture.height = static_cast<int>(png_get_image_height(png, info));
            const int channels = type == PNG_COLOR_TYPE_RGB ? 3 : 4;
            row.resize(png_get_rowbytes(png, info));
            picture.pixels.resize(static_cast<std::size_t>(picture.width) * picture.height);
            for (int y = 0; y < picture.height; ++y) {
                png_read_row(png, row.data(), nullptr);
                for (int x = 0; x < picture.width; ++x) {
                    const png_byte* p = &row[static_cast<std::size_t>(x) * channels];
                    // Alpha, the fourth byte of an RGBA pixel, is dropped: bytes 10 20 30 80 (hex)
                    // become 0x00102030.
                    picture.pixels[static_cast<std::size_t>(y) * picture.width + x] =
                        (std::uint32_t{p[0]} << 16) | (std::uint32_t{p[1]} << 8) | p[2];
                }
            }
            // Reads on to the end chunk, so a file cut off after its last row still fails.
            png_read_end(png, nullptr);
            ok = true;
        }
    }
    png_destroy_read_struct(&png, &info, nullptr);
    std::fclose(file);
    if (ok)
        out = std::move(picture);
    return ok;
}

namespace {

// libpng hands over the file in pieces through this callback; the io pointer is the string that
// png_bytes registered, and the pieces join up in order.
void append_to_string(png_structp png, png_bytep data, png_size_t length)
{
    static_cast<std::string*>(png_get_io_ptr(png))->append(reinterpret_cast<const char*>(data), length);
}

// Has to be given even though it does nothing: with a null flush function libpng would fall back
// to its own, which treats the io pointer as a FILE.
void flush_nothing(png_structp) {}

} // namespace

std::string png_bytes(const Picture& picture)
{
    std::string bytes;
    png_structp png = png_create_write_struct(PNG_LIBPNG_VER_STRING, nullptr, nullptr, nullptr);
    png_infop info = png ? png_create_info_struct(png) : nullptr;
    if (!info) {
        png_destroy_write_struct(&png, nullptr);
        return {};
    }
    std::vector<png_byte> row(static_cast<std::size_t>(picture.width) * 3);
    if (setjmp(png_jmpbuf(png)) == 0) {
        png_set_write_fn(png, &bytes, append_to_string, flush_nothing);
        png_set_IHDR(png, info, static_cast<png_uint_32>(picture.width), static_cast<png_uint_32>(picture.height), 8,
                     PNG_COLOR_TYPE_RGB, PNG_INTERLACE_NONE, PNG_COMPRESSION_TYPE_DEFAULT, PNG_FILTER_TYPE_DEFAULT);
        png_write_info(png, info);
        for (int y = 0; y < picture.height; ++y) {
            for (int x = 0; x < picture.width; ++x) {
                const std::uint32_t p = picture.at(x, y);
                // The casts keep the low byte, so 0x00102030 gives 10, 20, 30 (hex), the order
                // read_png expects; the top byte is never written.
                row[static_cast<std::size_t>(x) * 3] = static_cast<png_byte>(p >> 16);
                row[static_cast<std::size_t>(x) * 3 + 1] = static_cast<png_byte>(p >> 8);
                row[static_cast<std::size_t>(x) * 3 + 2] = static_cast<png_byte>(p);
            }
            png_write_row(png, row.data());
        }
        png_write_end(png, nullptr);
    } else {
        // Reached by the jump from a libpng error, such as a zero width or height; what was
        // already appended is thrown away so that no partial file is returned.
        bytes.clear();
    }
    png_destroy_write_struct(&png, &info);
    return bytes;
}

// The number is padded to six digits, so frame 7 is frame-000007.png.
bool Run::frame(int n, Picture& out) const
{
    char name[32];
    std::snprintf(name, sizeof name, "frame-%06d.png", n);
    return read_png(capture_dir + "/" + name, out);
}

Run run_program(const std::string& bin_path, const std::string& work_dir, const std::string& script,
                const std::map<std::string, std::string>& env)
{
    Run run;
    // Held by shared pointer in the result, so copies of the Run share one folder and the captures
    // can be read after this function returns.
    run.scratch = std::make_shared<const ScratchFolder>("atelier-run");
    const std::string& scratch = run.scratch->path();
    if (scratch.empty()) {
        // The exit code keeps its initial -1 here and when the child does not start, so a test
        // expecting 0 fails with the reason in stderr_text.
        run.stderr_text = "run_program: cannot make a scratch folder";
        return run;
    }
    run.capture_dir = scratch + "/capture";
    std::string script_path = scratch + "/input.script";
    // The temporary stream closes at the end of this statement, so the script is complete on disk
    // before the child starts.
    std::ofstream(platform::fs_path(script_path), std::ios::binary) << script;

    // The child sees this process's environment without its ATELIER_* settings
    // (the tests' own ATELIER_FRAMES=0 must not reach it), then ours, then env.
    std::map<std::string, std::string> settings;
    // Only a name that begins with the prefix is left out: MY_ATELIER_X=1 would still be passed
    // on.
    std::vector<std::string> entries;
    for (const std::string& e : platform::environment())
        if (e.rfind("ATELIER_", 0) != 0)
            entries.push_back(e);
    settings["ATELIER_BACKEND"] = "headless";
    settings["ATELIER_SCRIPT"] = script_path;
    settings["ATELIER_CAPTURE"] = run.capture_dir;
    // The map keeps one value a name, so an entry of env replaces ours instead of appearing twice
    // in the child's environment.
    for (const auto& [name, value] : env)
        settings[name] = value;
    for (const auto& [name, value] : settings)
        entries.push_back(name + "=" + value);

    platform::Child child;
    child.arguments = {bin_path};
    child.work_dir = work_dir;
    child.environment = std::move(entries);
    // Stream 2 is standard error, which becomes stderr_text.
    child.captured_stream = 2;
    child.time_limit = CHILD_TIME_LIMIT;
    platform::ChildResult result = platform::run_child(child);
    run.stderr_text = std::move(result.output);
    if (!result.started) {
        run.stderr_text = "run_program: cannot start " + bin_path + ": " + result.error;
        return run;
    }
    run.exit_code = result.exit_code;
    // The added text makes an exact comparison of standard error fail for a hung program.
    if (result.killed)
        run.stderr_text += "\nrun_program: killed after the time limit\n";
    return run;
}

} // namespace rt::testing
