// The raw input that the backends feed and the snapshots copy.
#include "backend/backend.h"

namespace rt::backend {

RawInput& raw_input()
{
    static RawInput input;
    return input;
}

} // namespace rt::backend
