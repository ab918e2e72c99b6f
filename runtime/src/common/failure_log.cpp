/*
 * Writes failures to stderr, one line each, and works out the reason text for files, folders and
 * pictures that could not be used. The why_ functions look at the disk again after the fact and
 * return plain text without logging it. An empty reason comes only from why_not_readable, and
 * why_picture_failed relies on that to go on to the file's contents.
 */
#include "common/failure_log.h"
#include "platform/platform.h"

#include <cctype>
#include <cstdio>
#include <filesystem>

namespace rt::common {
namespace {

// The text with control characters shown as \xNN, so that one failure is one line.
std::string printable(std::string_view text)
{
    std::string out;
    for (char c : text) {
        const auto u = static_cast<unsigned char>(c);
        // Bytes from 0x80 up pass through, so UTF-8 paths stay legible.
        if (u < 0x20 || u == 0x7F) {
            // Backslash, x, two digits and the closing null make five.
            char escaped[5];
            std::snprintf(escaped, sizeof escaped, "\\x%02X", u);
            out += escaped;
        } else {
            out += c;
        }
    }
    return out;
}

bool ends_with_tga(const std::string& path)
{
    if (path.size() < 4)
        return false;
    std::string tail = path.substr(path.size() - 4);
    for (char& c : tail)
        c = static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
    return tail == ".tga";
}

} // namespace

void log_failure(std::string_view operation, std::string_view path, std::string_view host_path,
                 std::string_view reason)
{
    std::string line = "atelier: " + std::string(operation) + " \"" + printable(path) + "\"";
    // The host path is added only when it tells the reader something new.
    if (!host_path.empty() && host_path != path)
        line += " (" + printable(host_path) + ")";
    line += ": " + printable(reason) + "\n";
    std::fputs(line.c_str(), stderr);
    std::fflush(stderr);
}

void log_failure(std::string_view operation, std::string_view reason)
{
    const std::string line = "atelier: " + std::string(operation) + ": " + printable(reason) + "\n";
    std::fputs(line.c_str(), stderr);
    std::fflush(stderr);
}

std::string why_not_readable(const std::string& host_path)
{
    namespace fs = std::filesystem;
    std::error_code error;
    // With an error_code, a failed status shows in the returned type and does not throw.
    const fs::file_status status = fs::status(platform::fs_path(host_path), error);
    if (host_path.empty() || status.type() == fs::file_type::not_found)
        return "no such file or folder";
    if (status.type() == fs::file_type::directory)
        return "a folder, not a file";
    if (status.type() != fs::file_type::regular)
        return "not a regular file";
    // Opening the file is the real test of access; the status alone does not prove it.
    std::FILE* file = platform::open_file(host_path, "rb");
    if (!file)
        return "cannot be read (no permission?)";
    std::fclose(file);
    return "";
}

std::string why_not_listable(const std::string& host_path)
{
    namespace fs = std::filesystem;
    std::error_code error;
    const fs::file_status status = fs::status(platform::fs_path(host_path), error);
    if (host_path.empty() || status.type() == fs::file_type::not_found)
        return "no such file or folder";
    if (status.type() != fs::file_type::directory)
        return "not a folder";
    // Listing is not tried here: an existing folder always gets this answer, so call it only after
    // a listing has failed.
    return "cannot be read (no permission?)";
}

std::string why_picture_failed(const std::string& host_path, bool png_enabled, bool tga_enabled)
{
    std::string reason = why_not_readable(host_path);
    if (!reason.empty())
        return reason;
    // Zero-filled, so a file shorter than eight bytes cannot match the PNG signature by leftover
    // memory.
    char head[8] = {};
    if (std::FILE* file = platform::open_file(host_path, "rb")) {
        (void)std::fread(head, 1, sizeof head, file);
        std::fclose(file);
    }
    // The length is given because head has no closing null.
    const bool png = std::string_view(head, 8) == std::string_view("\x89PNG\r\n\x1A\n", 8);
    if (png && !png_enabled)
        return "a PNG file, and image_use_png() has not been called";
    // TGA has no signature at its start, so the name decides. This comes before the BMP test: BMP
    // data named .tga gets this answer while TGA is off.
    if (!png && ends_with_tga(host_path) && !tga_enabled)
        return "named as a TGA file, and image_use_tga() has not been called";
    if (png)
        return "a PNG file that does not decode whole, or is over 16384 pixels a side";
    if (head[0] == 'B' && head[1] == 'M')
        return "a BMP file that does not decode whole, or is over 16384 pixels a side";
    return "not a whole picture of a known kind (BMP, PNG, TGA), or over 16384 pixels a side";
}

} // namespace rt::common
