// The check of a program that stops when the runtime cannot start: the one
// form shared by the programs' tests, so that each holds its program to the
// same rule.
#pragma once

#include "runtime/testing.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <map>
#include <string>

namespace rt::testing {

// The box a program shows when the screen, the mouse or the keyboard does not start.
inline constexpr char FAILED_START_BOX[] = "message_box: Erreur: Impossible d'initialiser DirectX\n";

// Runs bin_path headless in work_dir with the screen, then the mouse, then
// the keyboard failing to start, and checks each run: exit code 0, standard
// error exactly `before` (what the program shows ahead of its start-up)
// followed by the error box once, and no frame presented.
inline ::testing::AssertionResult stops_at_failed_start(const std::string& bin_path, const std::string& work_dir,
                                                        const std::string& before = "",
                                                        std::map<std::string, std::string> env = {})
{
    for (const char* facility : {"screen", "mouse", "keyboard"}) {
        env["ATELIER_FAIL"] = facility;
        env["ATELIER_FRAMES"] = "5";
        const Run run = run_program(bin_path, work_dir, "", env);
        if (run.exit_code != 0)
            return ::testing::AssertionFailure() << facility << " failing: exit code " << run.exit_code;
        if (run.stderr_text != before + FAILED_START_BOX)
            return ::testing::AssertionFailure() << facility << " failing: standard error was \""
                                                 << run.stderr_text << "\" instead of \""
                                                 << before + FAILED_START_BOX << "\"";
        std::error_code error;
        for (const auto& entry : std::filesystem::directory_iterator(run.capture_dir, error))
            return ::testing::AssertionFailure() << facility << " failing: a frame was presented ("
                                                 << entry.path().filename().string() << ")";
    }
    return ::testing::AssertionSuccess();
}

} // namespace rt::testing
