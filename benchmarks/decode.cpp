// Loading PNG files: a 512x512 picture of noise (the cost of decoding rows),
// and a 1x1 picture whose compressed stream goes on after its row with the
// given megabytes of zeros (what the decoder does with data it does not need).
#include "runtime/runtime.h"
#include "runtime/testing.h"
#include "png_chunks.h"

#include <benchmark/benchmark.h>
#include <zlib.h>

#include <cstdint>
#include <cstdio>
#include <random>
#include <string>
#include <unistd.h>
#include <vector>

namespace {

using Bytes = std::vector<std::uint8_t>;

// An RGB PNG of width x height whose compressed rows are followed by tail zero bytes.
Bytes png_with_tail(int width, int height, std::size_t tail)
{
    Bytes raw;
    std::mt19937 noise(5);
    for (int y = 0; y < height; ++y) {
        raw.push_back(0);
        for (int x = 0; x < width * 3; ++x)
            raw.push_back(static_cast<std::uint8_t>(noise()));
    }
    z_stream z{};
    deflateInit(&z, 6);
    Bytes stream(deflateBound(&z, static_cast<uLong>(raw.size())) + tail / 500 + 4096);
    z.next_out = stream.data();
    z.avail_out = static_cast<uInt>(stream.size());
    z.next_in = raw.data();
    z.avail_in = static_cast<uInt>(raw.size());
    deflate(&z, Z_NO_FLUSH);
    const Bytes zeros(1 << 20, 0);
    for (std::size_t done = 0; done < tail; done += zeros.size()) {
        z.next_in = const_cast<Bytef*>(zeros.data());
        z.avail_in = static_cast<uInt>(std::min(zeros.size(), tail - done));
        deflate(&z, Z_NO_FLUSH);
    }
    deflate(&z, Z_FINISH);
    stream.resize(z.total_out);
    deflateEnd(&z);
    Bytes file = {0x89, 'P', 'N', 'G', '\r', '\n', 0x1A, '\n'};
    const auto w = static_cast<std::uint32_t>(width), h = static_cast<std::uint32_t>(height);
    png_chunks::append_chunk(file, "IHDR", {std::uint8_t(w >> 24), std::uint8_t(w >> 16), std::uint8_t(w >> 8), std::uint8_t(w),
                         std::uint8_t(h >> 24), std::uint8_t(h >> 16), std::uint8_t(h >> 8), std::uint8_t(h), 8, 2,
                         0, 0, 0});
    png_chunks::append_chunk(file, "IDAT", stream);
    png_chunks::append_chunk(file, "IEND", {});
    return file;
}

std::string write_scratch(const Bytes& bytes, const char* name)
{
    const std::string path = "/tmp/atelier-bench-" + std::to_string(getpid()) + "-" + name + ".png";
    std::FILE* f = std::fopen(path.c_str(), "wb");
    std::fwrite(bytes.data(), 1, bytes.size(), f);
    std::fclose(f);
    return path;
}

void load_each_time(benchmark::State& state, const std::string& path)
{
    rt::testing::reset();
    rt::image_use_png();
    for (auto _ : state) {
        if (!rt::image_load(1, path))
            state.SkipWithError("the picture did not load");
        rt::image_free(1);
    }
    std::remove(path.c_str());
}

void BM_PngNoise512(benchmark::State& state) { load_each_time(state, write_scratch(png_with_tail(512, 512, 0), "noise")); }
BENCHMARK(BM_PngNoise512)->Unit(benchmark::kMillisecond);

void BM_PngTailOfZeros(benchmark::State& state)
{
    const auto tail = static_cast<std::size_t>(state.range(0)) << 20;
    load_each_time(state, write_scratch(png_with_tail(1, 1, tail), "tail"));
}
BENCHMARK(BM_PngTailOfZeros)->Arg(64)->Arg(1024)->Unit(benchmark::kMillisecond);

} // namespace

BENCHMARK_MAIN();
