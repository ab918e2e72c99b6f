/*
 * Forwards the start-up repair of closed standard descriptors to the platform layer.
 */
#include "system/standard_streams.h"

#include "platform/platform.h"

namespace rt::system {

void open_closed_standard_streams() { platform::open_closed_standard_streams(); }

} // namespace rt::system
