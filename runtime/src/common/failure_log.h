// ATELIER_LOG=1: each load, open or initialisation that fails is said on
// standard error, one line with what was asked, the path it became and why:
//   atelier: sprite_load "Gfx\Tile.png" (gfx/Tile.png): no such file or folder
// Failures are otherwise silent, as programs expect: the parts that fail ask
// their own state whether the setting is on before they say anything.
#pragma once

#include <string>
#include <string_view>

namespace rt::common {

// Says that OPERATION failed for the program's PATH, found as HOST_PATH
// ("" when it is the same or there is none), because of REASON.
void log_failure(std::string_view operation, std::string_view path, std::string_view host_path,
                 std::string_view reason);
// The same for a failure that concerns no file.
void log_failure(std::string_view operation, std::string_view reason);

// Why a file could not be opened for reading: no such file or folder, a
// folder, not a regular file, not readable; "" when it opens.
std::string why_not_readable(const std::string& host_path);

// Why a folder could not be listed: no such folder, a file, not readable.
std::string why_not_listable(const std::string& host_path);

// Why a picture file did not load, knowing which optional decoders are on:
// why_not_readable's reasons, a PNG or TGA file whose decoder was not enabled,
// or a file that is not a whole picture of a known kind.
std::string why_picture_failed(const std::string& host_path, bool png_enabled, bool tga_enabled);

} // namespace rt::common
