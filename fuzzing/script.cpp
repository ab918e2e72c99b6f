// Input scripts from anywhere: parsing must never crash, a refusal must name
// its line, and whatever is accepted must lie in the ranges the snapshots use.
#include "backend/script.h"
#include "backend/script_pads.h"
#include "runtime/runtime.h"

#include <cctype>
#include <cstdint>
#include <cstdlib>
#include <string>

// Aborts on a broken rule, which libFuzzer reports as a crash with the input that caused it;
// refused and accepted scripts alike return 0.
extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size)
{
    // Built from pointer and length, so zero bytes inside the input reach the parser too.
    const std::string text(reinterpret_cast<const char*>(data), size);
    rt::backend::Script script;
    std::string error;
    if (!rt::backend::parse_script(text, script, error)) {
        // The message has to open with a digit. The cast matters because isdigit is undefined for
        // a negative char.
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
        // These four kinds all carry the pad number in a, so one range check serves them.
        const bool pad = event.kind == Kind::pad_connect || event.kind == Kind::pad_disconnect ||
                         event.kind == Kind::pad_button || event.kind == Kind::pad_axis;
        if (pad && (event.a < 0 || event.a >= rt::PAD_LIMIT))
            std::abort();
        if (event.kind == Kind::pad_button && (event.b < 0 || event.b > rt::PAD_RIGHT || (event.c != 0 && event.c != 1)))
            std::abort();
        // The lower bound depends on the axis: from PAD_LEFT_TRIGGER up it is 0, below that -1000.
        // So c = -1 passes on a stick axis but aborts on a trigger.
        if (event.kind == Kind::pad_axis &&
            (event.b < 0 || event.b > rt::PAD_RIGHT_TRIGGER || event.c > 1000 ||
             event.c < (event.b >= rt::PAD_LEFT_TRIGGER ? 0 : -1000)))
            std::abort();
        // What a text line types is quoted back to the very same line.
        if (event.kind == Kind::text) {
            // Starts empty, so a size of 1 proves the quoted text stayed one event and did not
            // split into more lines.
            rt::backend::Script again;
            if (!rt::backend::parse_script("1 text " + rt::backend::quoted_text(event.text), again, error) ||
                again.size() != 1 || again.begin()->second.text != event.text)
                std::abort();
        }
    }
    return 0;
}
