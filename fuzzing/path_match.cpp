// Program paths from anywhere: resolving, opening and listing must never crash,
// and any spelling of an existing path that differs only in letter case and
// separators must find it.
#include "common/paths.h"
#include "runtime/runtime.h"
#include "runtime/testing.h"

#include <cstdint>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <memory>
#include <string>

namespace fs = std::filesystem;

namespace {

std::unique_ptr<rt::testing::ScratchFolder> scratch;
fs::path tree;

const char* const tree_files[] = {
    "Gfx/Gui/Command.bmp", "Gfx/smoke.png", "Data/Tiger/Info.Tank", "Data/tiger/Info.Tank", "Data/.../Info.Tank",
    "samples/hills.bmp",
};

std::string lower(std::string s)
{
    for (auto& c : s)
        if (c >= 'A' && c <= 'Z')
            c = static_cast<char>(c - 'A' + 'a');
    return s;
}

} // namespace

extern "C" int LLVMFuzzerInitialize(int*, char***)
{
    rt::testing::reset();
    scratch = std::make_unique<rt::testing::ScratchFolder>("atelier-fuzz-paths");
    if (scratch->path().empty())
        std::abort();
    tree = scratch->path();
    for (const char* f : tree_files) {
        fs::create_directories((tree / f).parent_path());
        std::ofstream(tree / f) << "line one\r\nline two\n";
    }
    fs::current_path(tree);
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size)
{
    const std::string path(reinterpret_cast<const char*>(data), size);

    const std::string resolved = rt::common::resolve_path(path);
    (void)resolved;

    if (rt::file_open_read(3, path)) {
        for (int i = 0; i < 4 && !rt::file_eof(3); ++i)
            (void)rt::file_read_line(3);
        rt::file_close(3);
    }
    if (rt::dir_examine(4, path, "*.*")) {
        for (int i = 0; i < 16 && rt::dir_next(4); ++i)
            (void)rt::dir_entry_name(4);
        rt::dir_close(4);
    }

    // A spelling of a known file that differs only in case and separators must be found.
    if (size > 0 && path.find('\0') == std::string::npos) {
        for (const char* f : tree_files) {
            std::string spelled = path;
            for (auto& c : spelled)
                if (c == '\\')
                    c = '/';
            if (lower(spelled) == lower(f) && !fs::exists(rt::common::resolve_path(path)))
                std::abort();
        }
    }
    return 0;
}
