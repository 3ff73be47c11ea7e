// The view's pure rules: the key table, the modifier bits, the host code told to the core at open
// time and the window class name.
#include <gtest/gtest.h>

#include <map>

#include "qvcore/editor_records.h"
#include "sdk/base/keycodes.h"
#include "vst3/view/editor_host_code.h"
#include "vst3/view/editor_window_class_name.h"
#include "vst3/view/key_translation.h"

using namespace qvcore;

using namespace Steinberg;

namespace {

// Sweeps a whole range of codes instead of sampling a few, so a code that is wrongly forwarded
// fails as surely as one that is wrongly dropped.
TEST(KeyTable, TranslatesEveryHostCodeAndNothingElse)
{
    // Two pairs share a result: KEY_RETURN and KEY_ENTER both give 13, KEY_HELP and KEY_F1 both
    // give 112. The host code therefore cannot be recovered from the translated one.
    const std::map<int32_t, int32_t> forwarded = {
        {KEY_BACK, 8},       {KEY_TAB, 9},       {KEY_RETURN, 13},    {KEY_ENTER, 13},     {KEY_ESCAPE, 27},
        {KEY_SPACE, 32},     {KEY_END, 35},      {KEY_HOME, 36},      {KEY_LEFT, 37},      {KEY_UP, 38},
        {KEY_RIGHT, 39},     {KEY_DOWN, 40},     {KEY_PAGEUP, 33},    {KEY_PAGEDOWN, 34},  {KEY_INSERT, 45},
        {KEY_DELETE, 46},    {KEY_HELP, 112},    {KEY_F1, 112},       {KEY_F2, 113},       {KEY_F3, 114},
        {KEY_F4, 115},       {KEY_F5, 116},      {KEY_F6, 117},       {KEY_F7, 118},       {KEY_F8, 119},
        {KEY_F9, 120},       {KEY_F10, 121},     {KEY_F11, 122},      {KEY_F12, 123},      {KEY_NUMLOCK, 52},
        {KEY_SCROLL, 53},    {KEY_EQUALS, 57},   {KEY_SHIFT, 16},     {KEY_CONTROL, 17},   {KEY_ALT, 18},
    };
    for (int32_t code = -300; code <= 300; ++code) {
        const auto found = forwarded.find(code);
        // A code missing from the map must come back as 0, and that includes 0 itself and the
        // negative codes of the sweep.
        EXPECT_EQ(WindowsVirtualKey(code), found != forwarded.end() ? found->second : 0) << "host code " << code;
    }
}

TEST(KeyModifiers, EachHostModifierHasItsOwnBit)
{
    struct Case {
        int32_t host;
        int32_t core;
    };
    // The last two rows cover combinations. All four host modifiers together must give 0x78, which
    // has exactly four bits set, so no two may fall on the same bit. Host bits 0x10, 0x20 and 0x40
    // stand for none of the four and must vanish instead of leaking through.
    for (const Case& check : {Case{0, 0}, Case{kShiftKey, kKeyModifierShift}, Case{kCommandKey, kKeyModifierCommand},
                              Case{kAlternateKey, kKeyModifierAlternate}, Case{kControlKey, kKeyModifierControl},
                              Case{kShiftKey | kAlternateKey | kCommandKey | kControlKey, 0x78},
                              Case{0x10 | 0x20 | 0x40, 0}})
        EXPECT_EQ(CoreKeyModifiers(check.host), check.core) << "host modifiers " << check.host;
}

struct HostCodeCase {
    const char* executable;
    HostKind kind;
    int32_t code;
};

class EditorHostCodeTable : public ::testing::TestWithParam<HostCodeCase> {};

TEST_P(EditorHostCodeTable, FollowsTheExecutableThenTheHostKind)
{
    EXPECT_EQ(EditorHostCode(GetParam().executable, GetParam().kind), GetParam().code);
}

// Several rows give the name and the kind conflicting clues to pin the precedence: "onestudio.exe"
// with Audition gives 2 and not 6, and an Ableton name with WaveLab7 gives 2 and not 1. With no
// clue at all, as for the empty name with Nuendo, the code is 0.
INSTANTIATE_TEST_SUITE_P(
    Hosts, EditorHostCodeTable,
    ::testing::Values(HostCodeCase{"studio one.exe", HostKind::Other, 2},
                      HostCodeCase{"onestudio.exe", HostKind::Audition, 2},  // the name wins, either order
                      HostCodeCase{"studio.exe", HostKind::Other, 0},        // both words are needed
                      HostCodeCase{"one.exe", HostKind::Other, 0},
                      HostCodeCase{"wavelab.exe", HostKind::WaveLab7, 2},
                      HostCodeCase{"ableton live.exe", HostKind::WaveLab7, 2},  // the kind comes before Ableton
                      HostCodeCase{"audition.exe", HostKind::Audition, 6},
                      HostCodeCase{"ableton live 11 suite.exe", HostKind::Other, 1},
                      HostCodeCase{"ableton.exe", HostKind::FruityWrapper, 1},
                      HostCodeCase{"Ableton.exe", HostKind::Other, 0},  // the caller lower-cases the name
                      HostCodeCase{"reaper.exe", HostKind::Reaper, 0},
                      HostCodeCase{"", HostKind::Nuendo, 0}));

TEST(EditorWindowClass, IsNamedForTheProductItsVersionAndTheModule)
{
    CachedCoreDescription product{};
    product.description.setText(DescriptionField::ProductName, "Tone Shaper");
    // Above the signed 32-bit maximum of 2147483647: formatted as a signed number this version
    // would read -294967173 in the class name.
    product.description.setUint32(DescriptionField::ProductVersion, 4000000123u);
    product.valid = 1;
    // The address is only printed, never read through. It needs 47 bits, so a suffix cut to 32
    // bits would show as C1B2D30.
    const void* marker = reinterpret_cast<const void*>(static_cast<uintptr_t>(0x7FFA0C1B2D30ull));
    EXPECT_EQ(EditorWindowClassName(product, marker), "Qv_Tone Shaper_v4000000123_f11_Window.7FFA0C1B2D30");

    // Whatever a failed description holds is not used.
    product.valid = 0;
    EXPECT_EQ(EditorWindowClassName(product, marker), "Qv_Unknown_v0_f11_Window.7FFA0C1B2D30");
    // A short address shows that the suffix is upper-case hexadecimal with neither a prefix nor
    // leading zeros.
    const void* otherMarker = reinterpret_cast<const void*>(static_cast<uintptr_t>(0xABCull));
    EXPECT_EQ(EditorWindowClassName(product, otherMarker), "Qv_Unknown_v0_f11_Window.ABC");
}

}  // namespace
