/*
 * Passes a failed picture load or a refused size on to the failure log, and returns before
 * building any text when log_failures is off, so callers can report a failure without checking
 * that switch themselves.
 */
#include "display/failures.h"

#include "common/failure_log.h"
#include "display/state.h"

namespace rt::display {

void log_picture_failure(const char* operation, const std::string& path, const std::string& host_path)
{
    if (!state().log_failures)
        return;
    const State& d = state();
    common::log_failure(operation, path, host_path,
                        common::why_picture_failed(host_path, d.png_enabled, d.tga_enabled));
}

void log_size_failure(const char* operation, int n, int width, int height)
{
    if (!state().log_failures)
        return;
    common::log_failure(operation, std::to_string(n) + " of " + std::to_string(width) + " x " + std::to_string(height) +
                                       ": each side must be 1 to " + std::to_string(MAX_SURFACE_SIDE));
}

} // namespace rt::display
