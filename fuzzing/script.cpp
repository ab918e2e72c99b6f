// Input scripts from anywhere: parsing must never crash, a refusal must name
// its line, and whatever is accepted must lie in the ranges the snapshots use.
#include "backend/script.h"

#include <cctype>
#include <cstdint>
#include <cstdlib>
#include <string>

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size)
{
    const std::string text(reinterpret_cast<const char*>(data), size);
    rt::backend::Script script;
    std::string error;
    if (!rt::backend::parse_script(text, script, error)) {
        if (error.empty() || !std::isdigit(static_cast<unsigned char>(error[0])))
            std::abort();
        return 0;
    }
    for (const auto& [frame, event] : script) {
        if (frame < 1)
            std::abort();
        using Kind = rt::backend::ScriptEvent::Kind;
        if (event.kind == Kind::key && (event.a < 0 || event.a > 255 || (event.b != 0 && event.b != 1)))
            std::abort();
        if (event.kind == Kind::button && (event.a < 1 || event.a > 3))
            std::abort();
        if (event.kind == Kind::time && event.a < 0)
            std::abort();
    }
    return 0;
}
