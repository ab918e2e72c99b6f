// A tiny program for the headless tests: asks for a file and reports the
// answer on stderr as "chosen [PATH]".
#include "runtime/runtime.h"

#include <cstdio>

int main()
{
    std::string chosen = rt::open_file_dialog("Ouvrir un *.bmp", "\\", "Fichiers bitmap|*.bmp", 0);
    std::fprintf(stderr, "chosen [%s]\n", chosen.c_str());
    return 0;
}
