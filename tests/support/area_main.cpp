// The entry of every test program. A program holds the tests of one or more areas (a folder under
// tests/ each); `--area=<folder>` runs only the tests written in that folder, so that each area gets
// a process of its own: a core description and a hook's start-up are cached per process.
// `--program-areas=<folder>,...` names all of the program's areas: a test written in any other
// folder (a helper folder, say) would run in none of them.
#include <gtest/gtest.h>

#include <cstdio>
#include <cstring>
#include <set>
#include <string>
#include <vector>

#include "util/text.h"

namespace {

constexpr char kAreaOption[] = "--area=";
constexpr char kProgramAreasOption[] = "--program-areas=";

// The folder a test was written in: the last directory of its source file's path.
std::string AreaOf(const testing::TestInfo& test)
{
    std::string path = test.file();
    for (char& c : path)
        if (c == '\\')
            c = '/';
    const size_t fileStart = path.rfind('/');
    if (fileStart == std::string::npos)
        return {};
    const size_t folderStart = path.rfind('/', fileStart - 1);
    return path.substr(folderStart == std::string::npos ? 0 : folderStart + 1,
                       fileStart - (folderStart == std::string::npos ? 0 : folderStart + 1));
}

// Removes `<option><value>` from the arguments and returns the value (empty if absent).
std::string TakeOption(int& argc, char** argv, const char* option)
{
    const size_t length = std::strlen(option);
    std::string value;
    int kept = 1;
    for (int i = 1; i < argc; ++i) {
        if (std::strncmp(argv[i], option, length) == 0)
            value = argv[i] + length;
        else
            argv[kept++] = argv[i];
    }
    argc = kept;
    argv[argc] = nullptr;
    return value;
}

// Keeps the user's own filter and adds every test of another area to its negative patterns.
bool SelectArea(const std::string& area, const std::set<std::string>& programAreas)
{
    std::string excluded;
    std::set<std::string> areas;
    std::set<std::string> selected;
    std::set<std::string> others;
    std::set<std::string> unrun;
    const testing::UnitTest& unit = *testing::UnitTest::GetInstance();
    for (int s = 0; s < unit.total_test_suite_count(); ++s) {
        const testing::TestSuite& suite = *unit.GetTestSuite(s);
        for (int t = 0; t < suite.total_test_count(); ++t) {
            const testing::TestInfo& test = *suite.GetTestInfo(t);
            const std::string testArea = AreaOf(test);
            const std::string name = std::string(test.test_suite_name()) + '.' + test.name();
            areas.insert(testArea);
            if (!programAreas.empty() && programAreas.count(testArea) == 0)
                unrun.insert(name + " (tests/" + testArea + ")");
            if (testArea == area) {
                selected.insert(name);
                continue;
            }
            others.insert(name);
            if (!excluded.empty())
                excluded += ':';
            excluded += name;
        }
    }
    if (!unrun.empty()) {
        std::fprintf(stderr, "Tests written outside the areas of this program, run by none of them:\n");
        for (const std::string& test : unrun)
            std::fprintf(stderr, "  %s\n", test.c_str());
        return false;
    }
    // A filter selects by name: a name written in two areas of one program would hide the other.
    for (const std::string& name : selected) {
        if (others.count(name)) {
            std::fprintf(stderr, "Test %s is written in area \"%s\" and in another area of this program\n",
                         name.c_str(), area.c_str());
            return false;
        }
    }
    if (selected.empty()) {
        std::fprintf(stderr, "No test is written in area \"%s\". Areas of this program:", area.c_str());
        for (const std::string& known : areas)
            std::fprintf(stderr, " %s", known.c_str());
        std::fprintf(stderr, "\n");
        return false;
    }
    if (excluded.empty())
        return true;
    std::string filter = GTEST_FLAG_GET(filter);
    filter += filter.find('-') == std::string::npos ? "-" : ":";
    GTEST_FLAG_SET(filter, filter + excluded);
    return true;
}

}  // namespace

int main(int argc, char** argv)
{
    testing::InitGoogleTest(&argc, argv);
    const std::string area = TakeOption(argc, argv, kAreaOption);
    const std::vector<std::string> areaList = Util::Split(TakeOption(argc, argv, kProgramAreasOption), ',');
    const std::set<std::string> programAreas(areaList.begin(), areaList.end());
    if (area.empty()) {
        std::fprintf(stderr, "Name the area to run: %s --area=<folder under tests/>\n", argv[0]);
        return 2;
    }
    if (!SelectArea(area, programAreas))
        return 2;
    return RUN_ALL_TESTS();
}
