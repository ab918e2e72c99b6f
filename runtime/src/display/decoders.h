// The image decoders behind decode_image_file. Each takes the whole file in
// memory and fills out only on success.
#pragma once

#include "display/state.h"

#include <cstddef>
#include <cstdint>

namespace rt::display {

bool is_png(const std::uint8_t* data, std::size_t size);
bool is_bmp(const std::uint8_t* data, std::size_t size);
// TGA has no signature: true when the header's fields are ones a TGA can have.
bool is_tga(const std::uint8_t* data, std::size_t size);

bool decode_png(const std::uint8_t* data, std::size_t size, bool keep_alpha, Surface& out);
bool decode_bmp(const std::uint8_t* data, std::size_t size, bool keep_alpha, Surface& out);
// BMP with run-length compression (decode_bmp sends it there).
bool is_bmp_run_length(const std::uint8_t* data, std::size_t size);
bool decode_bmp_run_length(const std::uint8_t* data, std::size_t size, bool keep_alpha, Surface& out);
bool decode_tga(const std::uint8_t* data, std::size_t size, bool keep_alpha, Surface& out);

// Fills a surface from 8-bit RGBA rows (4 bytes a pixel, stride bytes apart).
void surface_from_rgba(const std::uint8_t* rgba, int width, int height, std::size_t stride, bool keep_alpha,
                       Surface& out);

} // namespace rt::display
