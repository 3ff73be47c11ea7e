// The entry of every test program. A program holds the tests of one or more areas (a folder under
// tests/ each); `--area=<folder>` runs only the tests written in that folder, so that each area gets
// a process of its own: a core description and a hook's start-up are cached per process.
#include <gtest/gtest.h>

#include <cstdio>
#include <cstring>
#include <set>
#include <string>

namespace {

constexpr char kAreaOption[] = "--area=";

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

std::string TakeAreaOption(int& argc, char** argv)
{
    std::string area;
    int kept = 1;
    for (int i = 1; i < argc; ++i) {
        if (std::strncmp(argv[i], kAreaOption, sizeof kAreaOption - 1) == 0)
            area = argv[i] + sizeof kAreaOption - 1;
        else
            argv[kept++] = argv[i];
    }
    argc = kept;
    argv[argc] = nullptr;
    return area;
}

// Keeps the user's own filter and adds every test of another area to its negative patterns.
bool SelectArea(const std::string& area)
{
    std::string excluded;
    std::set<std::string> areas;
    std::set<std::string> selected;
    std::set<std::string> others;
    const testing::UnitTest& unit = *testing::UnitTest::GetInstance();
    for (int s = 0; s < unit.total_test_suite_count(); ++s) {
        const testing::TestSuite& suite = *unit.GetTestSuite(s);
        for (int t = 0; t < suite.total_test_count(); ++t) {
            const testing::TestInfo& test = *suite.GetTestInfo(t);
            const std::string testArea = AreaOf(test);
            const std::string name = std::string(test.test_suite_name()) + '.' + test.name();
            areas.insert(testArea);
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
    const std::string area = TakeAreaOption(argc, argv);
    if (area.empty()) {
        std::fprintf(stderr, "Name the area to run: %s --area=<folder under tests/>\n", argv[0]);
        return 2;
    }
    if (!SelectArea(area))
        return 2;
    return RUN_ALL_TESTS();
}
