// qvprime passes check-core's lines on through a LineStream: each line must reach the handler the
// moment its end is written, whole, however the writer splits it, and not one line sooner.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "line_stream.h"

namespace {

TEST(LineStream, HandsOnEachLineWhenItsEndIsWrittenAndTheRestAtTheEnd)
{
    std::vector<std::string> lines;
    {
        LineStream out([&](const std::string& line) { lines.push_back(line); });
        out << "PASS load";
        out.flush();
        EXPECT_TRUE(lines.empty()) << "a line went on before its end";
        out << " (0 ms)\nFAIL moving";
        EXPECT_EQ(lines, std::vector<std::string>({"PASS load (0 ms)"}));
        out << ' ' << "buffers: crashed" << '\n';
        EXPECT_EQ(lines, std::vector<std::string>({"PASS load (0 ms)", "FAIL moving buffers: crashed"}));
        out << "\n\nWARN cut";
        EXPECT_EQ(lines.size(), 4u);
        EXPECT_EQ(lines[2], "");
        EXPECT_EQ(lines[3], "");
    }
    // A writer that ended within a line still gives what it wrote of it.
    ASSERT_EQ(lines.size(), 5u);
    EXPECT_EQ(lines[4], "WARN cut");
}

}  // namespace
