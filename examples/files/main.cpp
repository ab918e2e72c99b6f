// files: a text file read line by line and a folder listed, as a chart and a
// list, and a best score saved between runs; Space scores, Escape quits.
//
// Files and folder listings are numbered like sprites. Paths are written
// with backslashes, relative to the folder the program starts in (here its
// own), and match names in any letter case: "LEVELS\Level1.TXT" opens
// levels/level1.txt. A listing gives "." and ".." first, then the names in
// byte order. Saves go in save_folder(), the program's own folder of the
// user's data (~/.local/share/atelier/files on Linux); a file written with
// file_open_write appears, whole, only at file_close.
#include "runtime/runtime.h"

#include <string>
#include <vector>

namespace {

constexpr int WINDOW = 0;
constexpr int SCREEN_WIDTH = 640;
constexpr int SCREEN_HEIGHT = 480;

constexpr int SCORES_FILE = 1; // file numbers
constexpr int LEVEL_FILE = 2;
constexpr int BEST_FILE = 3;
constexpr int LEVELS_LISTING = 1;

struct Score {
    std::string name;
    int points = 0;
};
struct Entry {
    std::string name;
    int type = 0;      // 1 file, 2 folder
    std::string title; // a level's first line
};

std::vector<Score> scores;
std::vector<Entry> entries;
std::string mixed_case_line;
std::string best_path; // "" when the system gives no save folder
int best = 0;          // the best score saved by an earlier run
int score = 0;         // this run's: 10 for each press of Space

// One "name;points" a line; reading stops at the end of the file.
void read_scores()
{
    if (!rt::file_open_read(SCORES_FILE, "scores.txt"))
        return;
    while (!rt::file_eof(SCORES_FILE)) {
        const std::string line = rt::file_read_line(SCORES_FILE);
        if (!line.empty())
            scores.push_back({rt::string_field(line, 1, ";"), rt::string_to_int(rt::string_field(line, 2, ";"))});
    }
    rt::file_close(SCORES_FILE);
}

std::string first_line(const std::string& path)
{
    if (!rt::file_open_read(LEVEL_FILE, path))
        return "";
    std::string line = rt::file_read_line(LEVEL_FILE);
    rt::file_close(LEVEL_FILE);
    return line;
}

void list_levels()
{
    if (!rt::dir_examine(LEVELS_LISTING, "levels\\", "*.*"))
        return;
    while (rt::dir_next(LEVELS_LISTING)) {
        Entry e{rt::dir_entry_name(LEVELS_LISTING), rt::dir_entry_type(LEVELS_LISTING), ""};
        if (e.type == 1 && e.name.size() > 4 && e.name.compare(e.name.size() - 4, 4, ".txt") == 0)
            e.title = first_line("levels\\" + e.name);
        entries.push_back(e);
    }
    rt::dir_close(LEVELS_LISTING);
    mixed_case_line = first_line("LEVELS\\Level1.TXT");
}

// The best score: one line in best.txt of the save folder.
void read_best()
{
    const std::string folder = rt::save_folder();
    if (folder.empty())
        return;
    best_path = folder + "\\best.txt";
    if (rt::file_open_read(BEST_FILE, best_path)) {
        best = rt::string_to_int(rt::file_read_line(BEST_FILE));
        rt::file_close(BEST_FILE);
    }
}

// Written under a temporary name and renamed by file_close: a crash or a
// full disk leaves the last best score, never half a file.
void save_best()
{
    if (best_path.empty() || score <= best)
        return;
    if (rt::file_open_write(BEST_FILE, best_path)) {
        rt::file_write_line(BEST_FILE, rt::int_to_string(score));
        rt::file_close(BEST_FILE);
    }
}

void draw_best()
{
    rt::draw_colour(rt::rgb(255, 255, 255));
    rt::draw_text(20, 400, "Space scores 10: " + rt::int_to_string(score) + "   best of earlier runs: " +
                               rt::int_to_string(best));
    rt::draw_colour(rt::rgb(150, 230, 150));
    rt::draw_text(20, 418, best_path.empty() ? "(no save folder on this system)" : "saved in save_folder() + \"\\\\best.txt\"");
}

void draw_scores()
{
    rt::draw_text(20, 60, "scores.txt, one \"name;points\" a line:");
    int y = 90;
    for (const Score& s : scores) {
        rt::draw_text(20, y, s.name);
        rt::draw_box(100, y + 1, s.points / 10, 10, rt::rgb(80, 170, 255));
        rt::draw_text(104 + s.points / 10, y, rt::int_to_string(s.points));
        y += 20;
    }
}

void draw_listing()
{
    rt::draw_text(360, 60, "dir_examine(\"levels\\\", \"*.*\"):");
    int y = 90;
    for (const Entry& e : entries) {
        rt::draw_colour(e.type == 2 ? rt::rgb(255, 200, 80) : rt::rgb(255, 255, 255));
        rt::draw_text(360, y, (e.type == 2 ? "folder " : "file   ") + e.name);
        if (!e.title.empty()) {
            rt::draw_colour(rt::rgb(150, 230, 150));
            rt::draw_text(380, y + 14, "\"" + e.title + "\"");
            y += 14;
        }
        y += 18;
    }
    rt::draw_colour(rt::rgb(255, 255, 255));
    rt::draw_text(20, 330, "file_open_read(\"LEVELS\\Level1.TXT\") reads levels/level1.txt:");
    rt::draw_colour(rt::rgb(150, 230, 150));
    rt::draw_text(40, 348, "\"" + mixed_case_line + "\"");
}

void draw_frame()
{
    rt::draw_begin(rt::screen_output());
    rt::draw_mode(rt::DRAW_TRANSPARENT_TEXT);
    rt::draw_colour(rt::rgb(255, 255, 0));
    rt::draw_text(8, 8, "Files and folders - Escape quits");
    rt::draw_colour(rt::rgb(255, 255, 255));
    draw_scores();
    draw_listing();
    draw_best();
    rt::draw_end();
}

} // namespace

int main()
{
    if (!rt::screen_init() || !rt::keyboard_init())
        return 1;
    rt::window_open(WINDOW, 0, 0, SCREEN_WIDTH, SCREEN_HEIGHT, "",
                    rt::WINDOW_TITLE_BAR | rt::WINDOW_CLOSE_BOX | rt::WINDOW_CENTRED);
    rt::screen_open_windowed(rt::window_handle(WINDOW), 0, 0, SCREEN_WIDTH, SCREEN_HEIGHT, 1, 0, 0);
    read_scores();
    list_levels();
    read_best();
    do {
        if (rt::window_event() == rt::EVENT_CLOSE)
            break;
        rt::key_examine();
        if (rt::key_pressed(rt::KEY_SPACE))
            score += 10;
        rt::screen_clear(rt::rgb(25, 25, 35));
        draw_frame();
        rt::screen_flip();
    } while (!rt::key_down(rt::KEY_ESCAPE));
    save_best();
    return 0;
}
