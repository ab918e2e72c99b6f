// Tank descriptions from anywhere: reading an Info.Tank of any bytes must never
// crash, and the whole catalogue load over a Data folder holding it must end
// with one sane record.
#include "runtime/runtime.h"
#include "runtime/testing.h"
#include "tanks.h"
#include "input_file.h"

#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <memory>
#include <string>

namespace fs = std::filesystem;

namespace {

std::unique_ptr<fuzz_input::InputFile> input;

} // namespace

extern "C" int LLVMFuzzerInitialize(int*, char***)
{
    rt::testing::reset();
    input = std::make_unique<fuzz_input::InputFile>("atelier-fuzz-tank", "Data/Tigre/Info.Tank");
    fs::current_path(input->folder());
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size)
{
    input->write(data, size);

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
