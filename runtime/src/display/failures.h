// The display's failures as ATELIER_LOG says them (common/failure_log.h),
// when the display state's log_failures is on.
#pragma once

#include <string>

namespace rt::display {

// A picture that did not load from the program's path, found as host_path.
void log_picture_failure(const char* operation, const std::string& path, const std::string& host_path);
// A sprite or image asked for with a side out of 1 to MAX_SURFACE_SIDE.
void log_size_failure(const char* operation, int n, int width, int height);

} // namespace rt::display
