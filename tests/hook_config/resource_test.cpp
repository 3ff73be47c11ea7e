/*
 * Loads small DLLs named after each table row, runs a resource reader on them and compares both
 * the returned text and the fatal error messages with that row. One helper serves both readers, so
 * each parameterised suite adds just a table and a reader. The last test needs no DLL: it asks for
 * the short name from several threads of this program.
 */
#include <gtest/gtest.h>

#include <thread>

#include "fatal_error_boxes.h"
#include "hook/hook_config_resource.h"
#include "hook/short_name.h"
#include "hook/short_name_resource.h"
#include "loaded_library.h"

namespace {

using Messages = std::vector<std::string>;

struct ResourceCase {
    const char* name;  // also the DLL's base name after "hookres_"
    std::optional<std::string> value;
    Messages messages;
};

void PrintTo(const ResourceCase& c, std::ostream* os) { *os << c.name; }


// These lengths sit on the limit both tables expect: 1023 characters come back whole, while 1024
// give no value and one message.
const std::string k1023(1023, 'c');
const std::string kName1023(1023, 'n');
const std::string kName1024(1024, 'n');

const ResourceCase kConfigCases[] = {
    {"shortname_only", "", {}},  // no "CONFIG" resource
    {"empty", "", {}},
    {"config_valid", "FixedChannelConfig:mono|CoreConfig:abc", {}},
    {"config_1023", k1023, {}},
    {"config_1024", std::nullopt, {"Invalid hook config resource"}},
    {"config_no_nul", std::nullopt, {"Invalid hook config resource"}},
    {"config_inner_nul", "abc", {}},
};

// The same DLL can suit one reader and not the other: "empty" gives the config reader an empty
// string, but gives this one no value at all.
const ResourceCase kShortNameCases[] = {
    {"shortname_only", "Acme Synth", {}},
    {"config_valid", std::nullopt, {}},  // no "SHORTNAME" resource
    {"empty", std::nullopt, {}},
    {"shortname_nul_only", std::nullopt, {}},
    {"shortname_no_nul", "Acme", {}},
    {"shortname_1023", kName1023, {}},
    {"shortname_1024", std::nullopt, {"Short name too long: " + kName1024}},
};

LoadedLibrary LoadCase(const ResourceCase& c)
{
    // The name is widened character by character below, which is right as long as case names stay
    // plain ASCII.
    const std::string file = std::string("hookres_") + c.name + ".dll";
    return LoadLibraryNamed(std::wstring(file.begin(), file.end()));
}

template <typename Reader>
void ExpectRead(const ResourceCase& c, Reader read)
{
    const LoadedLibrary module = LoadCase(c);
    ASSERT_TRUE(module) << c.name << ": error " << GetLastError();
    std::optional<std::string> value;
    // The helper returns the messages, so the value has to leave the lambda through the captured
    // variable.
    const Messages shown = FatalErrorBoxesShownBy([&] { value = read(module.get()); });
    EXPECT_EQ(value, c.value);
    EXPECT_EQ(shown, c.messages);
}

class HookConfigResource : public testing::TestWithParam<ResourceCase> {};

TEST_P(HookConfigResource, ReadsTextOrReportsIt) { ExpectRead(GetParam(), ReadHookConfigResource); }

INSTANTIATE_TEST_SUITE_P(Dlls, HookConfigResource, testing::ValuesIn(kConfigCases),
                         [](const auto& info) { return std::string(info.param.name); });

class ShortNameResource : public testing::TestWithParam<ResourceCase> {};

TEST_P(ShortNameResource, ReadsNameOrReportsIt) { ExpectRead(GetParam(), ReadShortNameResource); }

INSTANTIATE_TEST_SUITE_P(Dlls, ShortNameResource, testing::ValuesIn(kShortNameCases),
                         [](const auto& info) { return std::string(info.param.name); });

// The code that asks is linked into this program, so its own module is the program, whose
// resources name it.
TEST(ShortName, ComesFromTheModuleHoldingTheCodeOnEveryThread)
{
    // Sized before the threads start, so the references they hold stay valid; each thread writes
    // its own element, and the elements are read after the joins.
    std::vector<std::optional<std::string>> seen(4);
    {
        std::vector<std::thread> threads;
        for (auto& slot : seen)
            threads.emplace_back([&slot] { slot = ShortName(); });
        for (auto& thread : threads)
            thread.join();
    }
    for (const auto& name : seen)
        EXPECT_EQ(name, std::optional<std::string>("Hook Config Tests"));
}

}  // namespace
