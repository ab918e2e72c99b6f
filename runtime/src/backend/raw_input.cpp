#include "backend/backend.h"

namespace rt::backend {

RawInput& raw_input()
{
    static RawInput input;
    return input;
}

} // namespace rt::backend
