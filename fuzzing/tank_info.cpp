// Tank descriptions from anywhere: reading an Info.Tank of any bytes must never
// crash, and the whole catalogue load over a Data folder holding it must end
// with one sane record.
#include "runtime/runtime.h"
#include "runtime/testing.h"
#include "tanks.h"

#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <memory>
#include <string>

namespace fs = std::filesystem;

namespace {

std::unique_ptr<rt::testing::ScratchFolder> scratch;
fs::path folder;

} // namespace

extern "C" int LLVMFuzzerInitialize(int*, char***)
{
    rt::testing::reset();
    scratch = std::make_unique<rt::testing::ScratchFolder>("atelier-fuzz-tank");
    if (scratch->path().empty())
        std::abort();
    folder = scratch->path();
    fs::create_directories(folder / "Data" / "Tigre");
    fs::current_path(folder);
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size)
{
    const fs::path info = folder / "Data" / "Tigre" / "Info.Tank";
    std::FILE* f = std::fopen(info.c_str(), "wb");
    if (!f)
        std::abort();
    if (size > 0)
        std::fwrite(data, 1, size, f);
    std::fclose(f);

    tanks::catalogue.clear();
    tanks::load_catalogue();
    if (tanks::catalogue.size() != 1)
        std::abort();
    const tanks::TankType& type = tanks::catalogue[0];
    if (type.hull_sprite != 1 || type.turret_sprite != 257)
        std::abort();
    if (type.name.size() > size)
        std::abort();
    return 0;
}
