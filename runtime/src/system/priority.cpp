// The process's scheduling priority, through the platform layer.
#include "platform/platform.h"
#include "runtime/runtime.h"

namespace rt {

void process_raise_priority() { platform::raise_priority(); }

} // namespace rt
