// Recording the game pads and the typed text: each pad snapshot is written as
// the pad lines that make the headless raw input give that very snapshot
// (a connect or disconnect first, then the buttons and axes that changed),
// and each key snapshot's text as one text line.
#include "backend/script_pads.h"
#include "system/recorder.h"
#include "system/system.h"

namespace rt::system {

void record_pads(const PadSnapshots& pads)
{
    Recorder& r = state().recorder;
    if (!r.file)
        return;
    for (int p = 0; p < PAD_LIMIT; ++p) {
        const PadSnapshot& now = pads[static_cast<std::size_t>(p)];
        PadSnapshot& written = r.pads[static_cast<std::size_t>(p)];
        const std::string pad = "pad " + std::to_string(p) + " ";
        if (now.connected != written.connected) {
            record_line(pad + (now.connected ? "connect" : "disconnect"));
            // Either way the replay's pad starts from nothing held and its axes at rest.
            written = PadSnapshot{now.connected, {}, {}};
        }
        if (!now.connected)
            continue;
        for (int b = 0; b < backend::PAD_BUTTONS; ++b) {
            const auto i = static_cast<std::size_t>(b);
            if (now.buttons[i] != written.buttons[i])
                record_line(pad + "button " + std::string(backend::pad_button_name(b)) +
                            (now.buttons[i] ? " down" : " up"));
        }
        for (int a = 0; a < backend::PAD_AXES; ++a) {
            const auto i = static_cast<std::size_t>(a);
            if (now.axes[i] != written.axes[i])
                record_line(pad + "axis " + std::string(backend::pad_axis_name(a)) + " " + std::to_string(now.axes[i]));
        }
        written = now;
    }
}

void record_text(const std::string& text)
{
    if (state().recorder.file && !text.empty())
        record_line("text " + backend::quoted_text(text));
}

} // namespace rt::system
