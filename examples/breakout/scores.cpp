// The best score: one line in highscore.txt of the program's save folder
// (on Linux ~/.local/share/atelier/breakout, or under $XDG_DATA_HOME),
// read at start and written when a game ends above it.
#include "breakout.h"

#include "runtime/runtime.h"

namespace breakout {

std::string high_score_path()
{
    const std::string folder = rt::save_folder();
    return folder.empty() ? "" : folder + "\\highscore.txt";
}

void load_high_score()
{
    high_score = 0;
    const std::string path = high_score_path();
    if (!path.empty() && rt::file_open_read(SAVE_FILE, path)) {
        high_score = rt::string_to_int(rt::file_read_line(SAVE_FILE));
        rt::file_close(SAVE_FILE);
    }
}

// file_close writes the file under a temporary name and renames it, so a
// crash or a full disk keeps the old score whole.
void save_high_score()
{
    high_score_unsaved = false;
    const std::string path = high_score_path();
    if (!path.empty() && rt::file_open_write(SAVE_FILE, path)) {
        rt::file_write_line(SAVE_FILE, rt::int_to_string(high_score));
        rt::file_close(SAVE_FILE);
    }
}

} // namespace breakout
