// A test written in a folder that is none of its program's areas (see area_selection in
// tests/CMakeLists.txt): the program must refuse to run, since no area would ever run this test.
#include <gtest/gtest.h>

TEST(StrayTest, IsWrittenOutsideTheProgramsAreas)
{
    FAIL() << "a test outside the program's areas ran instead of being reported";
}
