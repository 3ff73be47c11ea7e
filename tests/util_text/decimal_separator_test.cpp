/*
 * Checks that the decimal separator used for numbers comes from the user's Windows setting when a
 * program starts. Since it is read once per process, the test changes the setting in the registry,
 * runs a separate probe program and compares the answers it reports. The guard object puts the
 * user's real setting back afterwards.
 */
#include "util/number_format.h"

#include "probe_runner.h"
#include "util/utf.h"

#include <gtest/gtest.h>

#include <windows.h>

#include <memory>
#include <optional>

namespace {

// Lets unique_ptr close the registry key on every way out.
struct KeyCloser {
    void operator()(HKEY key) const { RegCloseKey(key); }
};
using OwnedKey = std::unique_ptr<std::remove_pointer_t<HKEY>, KeyCloser>;

// Sets the user's decimal separator override for processes started from now on, and puts the
// previous state back when it ends.
class UserDecimalSeparatorOverride {
public:
    explicit UserDecimalSeparatorOverride(const std::wstring& separator)
    {
        HKEY key = nullptr;
        if (RegCreateKeyExW(HKEY_CURRENT_USER, L"Control Panel\\International", 0, nullptr, 0,
                            KEY_QUERY_VALUE | KEY_SET_VALUE, nullptr, &key, nullptr) != ERROR_SUCCESS)
            return;
        key_.reset(key);
        wchar_t previous[64] = {};
        DWORD size = sizeof previous;
        // A setting that cannot be read leaves previous_ empty, which tells the destructor to
        // delete the value instead of writing one back.
        if (RegGetValueW(key_.get(), nullptr, kValueName, RRF_RT_REG_SZ, nullptr, previous, &size) == ERROR_SUCCESS)
            previous_ = previous;
        applied_ = Write(separator);
    }
    ~UserDecimalSeparatorOverride()
    {
        // With no key opened, nothing was changed and there is nothing to restore.
        if (!key_)
            return;
        if (previous_)
            Write(*previous_);
        else
            RegDeleteValueW(key_.get(), kValueName);
    }
    bool applied() const { return applied_; }

private:
    static constexpr const wchar_t* kValueName = L"sDecimal";

    // The size counts bytes and includes the terminator: "," is (1 + 1) * 2 = 4 bytes.
    bool Write(const std::wstring& value)
    {
        return RegSetValueExW(key_.get(), kValueName, 0, REG_SZ, reinterpret_cast<const BYTE*>(value.c_str()),
                              static_cast<DWORD>((value.size() + 1) * sizeof(wchar_t))) == ERROR_SUCCESS;
    }

    OwnedKey key_;
    std::optional<std::wstring> previous_;
    bool applied_ = false;
};

struct SeparatorCase {
    std::wstring userSetting;
    std::string separator;
    std::string onePointFive;
};

// Found by GoogleTest through the argument's namespace, so a failing case is named by its setting.
void PrintTo(const SeparatorCase& c, std::ostream* out) { *out << "setting \"" << Util::ToUtf8(c.userSetting.c_str()) << '"'; }

class DecimalSeparatorTest : public testing::TestWithParam<SeparatorCase> {};

TEST_P(DecimalSeparatorTest, ReadOnceFromTheUserLocaleAtStartUp)
{
    std::map<std::string, std::string> answers;
    {
        UserDecimalSeparatorOverride setting(GetParam().userSetting);
        ASSERT_TRUE(setting.applied());
        // Must run while the override is alive; the block then ends it before the answers are
        // judged.
        answers = RunProbe(L"util_text_probe_none.exe");
    }
    ASSERT_FALSE(answers.empty()) << "probe did not run";
    EXPECT_EQ(answers["separator"], GetParam().separator);
    EXPECT_EQ(answers["onePointFive"], GetParam().onePointFive);
}

INSTANTIATE_TEST_SUITE_P(Settings, DecimalSeparatorTest,
    testing::Values(SeparatorCase{L",", ",", "1,5"},
                    SeparatorCase{L".", ".", "1.5"},
                    // Only the first character counts.
                    SeparatorCase{L"::", ":", "1:5"},
                    // An empty setting must not put NUL bytes into numbers.
                    SeparatorCase{L"", ".", "1.5"}));

}  // namespace
