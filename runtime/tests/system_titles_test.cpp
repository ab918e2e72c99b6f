// A window or screen opened without a title is titled with the program's name.
#include "system/system.h"

#include <gtest/gtest.h>

TEST(ProgramName, IsTheExecutablesFileNameAndStandsInForAnEmptyTitle)
{
    EXPECT_EQ(rt::system::program_name(), "runtime_tests");
    EXPECT_EQ(rt::system::title_or_program_name(""), "runtime_tests");
    EXPECT_EQ(rt::system::title_or_program_name("Exemple 01"), "Exemple 01");
}
