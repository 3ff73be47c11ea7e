// Automation ramps and note schedules placed on the samples of processing blocks.
#include <gtest/gtest.h>

#include "event_schedule.h"
#include "ramp_schedule.h"

using namespace HostTool;

namespace {

const std::vector<RampPoint> kRamp = {{1.0, 0.0}, {2.0, 1.0}, {3.0, 0.5}};

TEST(RampSchedule, ValueHoldsOutsideThePointsAndIsLinearBetween)
{
    struct Case {
        double seconds;
        double value;
    };
    const Case cases[] = {{0.0, 0.0}, {1.0, 0.0}, {1.25, 0.25}, {2.0, 1.0}, {2.5, 0.75}, {3.0, 0.5}, {9.0, 0.5}};
    for (const Case& c : cases)
        EXPECT_DOUBLE_EQ(RampValueAt(kRamp, c.seconds), c.value) << c.seconds;
    EXPECT_DOUBLE_EQ(RampValueAt({{0.5, 0.3}, {0.5, 0.9}}, 0.5), 0.9);  // a jump takes the later value at its time
}

TEST(RampSchedule, BlockPointsAtItsEdgesAndAtBreakpointsInside)
{
    // 10 samples per second: the breakpoint at 2 s is sample 20.
    struct Case {
        int64_t start;
        int32_t length;
        std::vector<BlockPoint> points;
    };
    const Case cases[] = {
        {0, 8, {{0, 0.0}, {7, 0.0}}},
        {15, 10, {{0, 0.5}, {5, 1.0}, {9, 0.8}}},
        {20, 10, {{0, 1.0}, {9, 0.55}}},          // a breakpoint on the first sample is the first point
        {11, 9, {{0, 0.1}, {8, 0.9}}},            // the breakpoint after the block is not in it
        {40, 1, {{0, 0.5}}},                      // a one-sample block has one point
    };
    for (const Case& c : cases) {
        const std::vector<BlockPoint> points = RampPointsInBlock(kRamp, c.start, c.length, 10.0);
        ASSERT_EQ(points.size(), c.points.size()) << c.start;
        for (size_t i = 0; i < points.size(); ++i) {
            EXPECT_EQ(points[i].offset, c.points[i].offset) << c.start << " #" << i;
            EXPECT_NEAR(points[i].value, c.points[i].value, 1e-12) << c.start << " #" << i;
        }
    }
}

TEST(EventSchedule, NotesBecomeNoteOnAndOffOnTheirSamples)
{
    EventSchedule schedule = EventSchedule::FromNotes({{0.5, 0.25, 60, 1.0}, {0.0, 0.5, 62, 0.5}}, 100.0);
    EXPECT_DOUBLE_EQ(schedule.endSeconds(), 0.75);
    const std::vector<ScheduledMessage> first = schedule.takeBlock(0, 50);
    ASSERT_EQ(first.size(), 1u);
    EXPECT_EQ(first[0].sample, 0);
    EXPECT_EQ(first[0].message.status, 0x90);
    EXPECT_EQ(first[0].message.data1, 62);
    EXPECT_EQ(first[0].message.data2, 64);  // 0.5 of 127, rounded
    const std::vector<ScheduledMessage> second = schedule.takeBlock(50, 50);
    ASSERT_EQ(second.size(), 3u);
    // The ending note stops before the next starts on the same sample.
    EXPECT_EQ(second[0].message.status, 0x80);
    EXPECT_EQ(second[0].message.data1, 62);
    EXPECT_EQ(second[1].message.status, 0x90);
    EXPECT_EQ(second[1].message.data2, 127);
    EXPECT_EQ(second[2].sample, 75);
    EXPECT_EQ(second[2].message.status, 0x80);
    EXPECT_TRUE(schedule.takeBlock(100, 50).empty());
}

TEST(EventSchedule, ANoteOffWrittenAsVelocityZeroAlsoGoesFirst)
{
    EventSchedule schedule = EventSchedule::FromMidi(
        {{0.1, 0x90, 60, 100}, {0.2, 0x90, 61, 100}, {0.2, 0x90, 60, 0}, {0.2, 0xB0, 7, 5}}, 10.0);
    const std::vector<ScheduledMessage> block = schedule.takeBlock(0, 4);
    ASSERT_EQ(block.size(), 4u);
    EXPECT_EQ(block[0].sample, 1);
    EXPECT_EQ(block[1].sample, 2);
    EXPECT_EQ(block[1].message.data1, 60);  // the note-off of 60
    EXPECT_EQ(block[1].message.data2, 0);
    EXPECT_EQ(block[2].message.data1, 61);  // then the rest in file order
    EXPECT_EQ(block[3].message.status, 0xB0);
}

}  // namespace
