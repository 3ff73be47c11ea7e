/*
 * Checks how a host's reported name is turned into a HostKind. RecognizeHost searches a UTF-16
 * buffer for known words, and NameOf prepares such buffers with the text at a chosen position. The
 * cases cover precedence between words, the length limit and the narrowing of each unit to one
 * byte.
 */
#include <gtest/gtest.h>

#include <array>
#include <string>

#include "vst3/component/host_kind.h"

namespace {

// The 128-unit buffer IHostApplication::getName fills, from an ASCII name placed at an offset.
using HostName = std::array<Steinberg::char16, 128>;

// Units in front of the text are filled with x, since a zero there would end the name early. Text
// that runs past the buffer is dropped.
HostName NameOf(const std::string& ascii, size_t at = 0)
{
    HostName name{};
    for (size_t i = 0; i < ascii.size() && at + i < name.size(); ++i) {
        name[at + i] = static_cast<Steinberg::char16>(ascii[i]);
    }
    if (at > 0) {
        for (size_t i = 0; i < at; ++i) {
            name[i] = u'x';
        }
    }
    return name;
}

struct NameCase {
    std::string name;
    HostKind kind;
};

TEST(RecognizeHost, NamesAreMatchedWithoutRegardToCase)
{
    // The last three cases fix the precedence when two words occur: Nuendo and Audition each win
    // over Reaper, wherever they stand in the name.
    const NameCase cases[] = {
        {"REAPER", HostKind::Reaper},
        {"Reaper64 v6.83", HostKind::Reaper},
        {"Steinberg Nuendo", HostKind::Nuendo},
        {"Fruity Wrapper", HostKind::FruityWrapper},
        {"WaveLab 7.2", HostKind::WaveLab7},
        {"WaveLab 8", HostKind::Other},
        {"Adobe Audition CC", HostKind::Audition},
        {"Cubase", HostKind::Other},
        {"FruityWrapper", HostKind::Other},
        {"", HostKind::Other},
        {"nuendo via reaper", HostKind::Nuendo},
        {"reaper via nuendo", HostKind::Nuendo},
        {"audition in reaper", HostKind::Audition},
    };
    for (const NameCase& c : cases) {
        const HostName name = NameOf(c.name);
        EXPECT_EQ(RecognizeHost(name.data()), c.kind) << c.name;
    }
}

TEST(RecognizeHost, NullNameIsOther)
{
    EXPECT_EQ(RecognizeHost(nullptr), HostKind::Other);
}

TEST(RecognizeHost, OnlyTheFirst127UnitsCount)
{
    // At offset 121 the word fills units 121 to 126 and is found. At 122 its final r lands on unit
    // 127, which is not read.
    EXPECT_EQ(RecognizeHost(NameOf("reaper", 121).data()), HostKind::Reaper);
    EXPECT_EQ(RecognizeHost(NameOf("reaper", 122).data()), HostKind::Other);
}

TEST(RecognizeHost, UnitsAreNarrowedToTheirLowByte)
{
    HostName name = NameOf("reaper");
    // The unit becomes 0x4152, whose low byte 0x52 is R again.
    name[0] = static_cast<Steinberg::char16>(0x4100 | 'R');
    EXPECT_EQ(RecognizeHost(name.data()), HostKind::Reaper);

    HostName cut = NameOf("xreaper");
    cut[0] = static_cast<Steinberg::char16>(0x0100);  // narrows to NUL: the name ends there
    EXPECT_EQ(RecognizeHost(cut.data()), HostKind::Other);
}

}  // namespace
