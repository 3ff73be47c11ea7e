// Primed copies of the module with damaged resources, and products whose registry "CorePath"
// has another type or an absurd length: each copy loads, scans and unloads, and whatever goes
// wrong is told in "Fatal Error" boxes, never by a crash.
#include <windows.h>

#include <gtest/gtest.h>

#include <random>
#include <string>
#include <vector>

#include "qvcore/core_description.h"
#include "qvcore/core_opcodes.h"
#include "loaded_copy.h"
#include "support/message_box_watcher.h"
#include "support/registry_sandbox.h"
#include "test_core_client.h"

using namespace qvcore;

namespace {

// Holds the test core and the watcher for message boxes around every scan. The description set
// here is what a copy of the module gets if it finds its way to this core, so a rise in the
// describe count shows that the core was reached.
class HostileModule : public ::testing::Test {
protected:
    void SetUp() override
    {
        // Without the core there is no control to describe the product through, so the test ends
        // here.
        ASSERT_TRUE(core.loaded());
        CoreDescription description{};
        description.setText(DescriptionField::VendorName, "Quorvel Test");
        description.setText(DescriptionField::PluginName, "Hostile Plug");
        description.setInt32(DescriptionField::StereoLayout, 1);
        core.control().setDescription(static_cast<int32_t>(PluginFormat::Vst3), &description);
    }

    // A running total that the tests do not reset: compare it before and after a scan.
    int describeRequests() const { return core.control().callCount(CoreOpcode::Describe); }
    // Passes when there are no boxes at all; a test that needs one has to check for it separately.
    void expectOnlyFatalErrorBoxes(const std::string& what) const
    {
        for (const CapturedBox& box : boxes.boxes())
            EXPECT_EQ(box.caption, "Fatal Error") << what << ": " << box.text;
    }

    TestCoreClient core;
    MessageBoxWatcher boxes;
};

// Puts random bytes behind the given start until the length is reached. The start is never cut: a
// length of 5 with the 19 characters of "FixedChannelConfig:" still gives all 19.
std::vector<unsigned char> RandomBytes(std::mt19937& random, size_t length, const std::string& start)
{
    std::vector<unsigned char> bytes(start.begin(), start.end());
    while (bytes.size() < length)
        bytes.push_back(static_cast<unsigned char>(random()));
    // About half the results end in a zero byte beyond the requested length, so text both with and
    // without a terminator is read.
    if (random() % 2)
        bytes.push_back(0);
    return bytes;
}

TEST_F(HostileModule, RandomResourceBytesAreToldOrIgnoredAndTheCopyStillUnloads)
{
    // The fixed seed repeats the same cases on every run of one build. Arguments of a single call
    // may draw their numbers in either order, so another compiler can give a case number other
    // bytes.
    std::mt19937 random(1512);
    const char* configStarts[] = {"", "FixedChannelConfig:", "CoreConfig:", "MediaNames:", "|||"};
    for (int i = 0; i < 24; ++i) {
        const std::string what = "case " + std::to_string(i);
        std::vector<PrimedResource> resources{
            {L"QVHOOK", L"CONFIG", RandomBytes(random, random() % 1500, configStarts[random() % 5])},
            {L"QVHOOK", L"SHORTNAME", RandomBytes(random, random() % 1100, "")},
        };
        // Half the copies keep a usable core path so that the damaged configuration is read.
        resources.push_back({L"QVCORE", L"PATH",
                             random() % 2 ? TextResourceBytes("test_core.dll") : RandomBytes(random, random() % 600, "")});
        // Boxes left from the previous copy would otherwise be blamed on this case.
        boxes.clear();
        const ScanResult scan = ScanPrimedCopy(L"hostile_resources_" + std::to_wstring(i), resources);
        // A copy that was not primed or loaded says nothing about the damaged resources, so these
        // two end the test while the later checks only record a failure.
        ASSERT_TRUE(scan.primed) << what << ": " << scan.error;
        ASSERT_TRUE(scan.loaded) << what;
        EXPECT_TRUE(scan.unloaded) << what;
        expectOnlyFatalErrorBoxes(what);
        // A scan that offered a component made it; one that told of a problem may offer none.
        if (scan.classes > 0)
            EXPECT_TRUE(scan.componentCreated) << what;
    }
}

TEST_F(HostileModule, ACorePathOfAnotherTypeOrAnAbsurdLengthIsNotLoaded)
{
    // The file name is appended directly, so the folder has to end in a separator. Characters are
    // narrowed one by one, which keeps an ASCII path intact.
    const std::string corePath = [] {
        const std::wstring folder = TestProgramDirectory();
        return std::string(folder.begin(), folder.end()) + "test_core.dll";
    }();
    const std::wstring wide(corePath.begin(), corePath.end());
    // Gives the raw registry bytes of a text: three characters make 6 bytes, or 8 with the
    // terminator, which c_str() guarantees is there to be copied.
    auto utf16 = [](const std::wstring& text, bool terminated) {
        const auto* first = reinterpret_cast<const uint8_t*>(text.c_str());
        return std::vector<uint8_t>(first, first + (text.size() + (terminated ? 1 : 0)) * sizeof(wchar_t));
    };
    // A multi-string ends with an empty string, hence one more two-byte zero after the path's own
    // terminator.
    std::vector<uint8_t> multi = utf16(wide, true);
    multi.push_back(0);
    multi.push_back(0);
    const DWORD dword = 0x12345678;
    // With its terminator this makes 131074 bytes of registry data.
    const std::wstring huge(1 << 16, L'A');

    const struct {
        const char* what;
        DWORD type;
        std::vector<uint8_t> bytes;
        // One flag decides three checks: whether the core is asked for its description, whether a
        // component is made, and whether no box appears.
        bool loads;
    } cases[] = {
        {"string", REG_SZ, utf16(wide, true), true},
        {"string without its terminator", REG_SZ, utf16(wide, false), true},
        {"string with an odd byte count", REG_SZ, [&] { auto b = utf16(wide, true); b.push_back('x'); return b; }(), true},
        {"number", REG_DWORD, {reinterpret_cast<const uint8_t*>(&dword), reinterpret_cast<const uint8_t*>(&dword) + 4}, false},
        {"binary holding the path", REG_BINARY, utf16(wide, true), false},
        {"multi-string holding the path", REG_MULTI_SZ, multi, false},
        {"empty binary", REG_BINARY, {}, false},
        {"string of 65536 characters", REG_SZ, utf16(huge, true), false},
    };
    int copy = 0;
    for (const auto& c : cases) {
        // The same name goes into the registry key and the SHORTNAME resource, which is how the
        // copy finds this case's value and no other.
        const std::string shortName = RegistrySandbox::UniqueName("HostileModule");
        const RegistrySandbox product("SOFTWARE\\Quorvel\\" + shortName);
        product.setValue(HKEY_CURRENT_USER, {}, "CorePath", c.type, c.bytes);
        boxes.clear();
        const int describedBefore = describeRequests();
        // No PATH resource: the core is found through the product's registry key.
        const ScanResult scan = ScanPrimedCopy(L"hostile_registry_" + std::to_wstring(copy++),
                                               {{L"QVHOOK", L"SHORTNAME", TextResourceBytes(shortName)},
                                                {L"QVHOOK", L"CONFIG", TextResourceBytes("FixedChannelConfig:stereo")}});
        ASSERT_TRUE(scan.primed && scan.loaded) << c.what << ": " << scan.error;
        EXPECT_TRUE(scan.unloaded) << c.what;
        // Any rise counts, since a single scan may ask for the description more than once.
        EXPECT_EQ(describeRequests() > describedBefore, c.loads) << c.what;
        EXPECT_EQ(scan.componentCreated, c.loads) << c.what;
        // A core path that cannot be used is told; a usable one is not.
        EXPECT_EQ(boxes.boxes().empty(), c.loads) << c.what;
        expectOnlyFatalErrorBoxes(c.what);
    }
}

}  // namespace
