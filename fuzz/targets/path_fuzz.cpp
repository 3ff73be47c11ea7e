// Path lexing on arbitrary text: Simplified, AsDirectory, FileName, IsRelative and the expansion
// with a given home folder and working directory.
#include <fuzzer/FuzzedDataProvider.h>

#include <string>

#include "fuzz_check.h"
#include "util/path.h"
#include "util/text.h"

namespace {

bool IsSeparator(char c) { return c == '/' || c == '\\'; }

void CheckSimplified(const std::string& text)
{
    const std::string simplified = Util::Path::Simplified(text);
    // Only folding ".." (or a bare long-path prefix) can leave nothing of a non-empty text.
    if (!text.empty() && text.find("..") == std::string::npos && text != "\\\\?\\")
        FUZZ_CHECK(!simplified.empty());
    FUZZ_CHECK(simplified.find('\\') == std::string::npos);
    // A trailing "/" only in a text of slashes (the root).
    if (!simplified.empty() && simplified.back() == '/')
        FUZZ_CHECK(simplified.find_first_not_of('/') == std::string::npos);
    // Runs of separators are collapsed after a leading UNC "//".
    FUZZ_CHECK(simplified.size() < 3 || simplified.find("//", 2) == std::string::npos);

    const std::string directory = Util::Path::AsDirectory(text);
    FUZZ_CHECK(!directory.empty() && directory.back() == '/');
    FUZZ_CHECK(!Util::EndsWith(directory, "//"));
    FUZZ_CHECK(directory.find('\\') == std::string::npos);
}

void CheckFileName(const std::string& text)
{
    const std::string name = Util::Path::FileName(text);
    FUZZ_CHECK(name.find_first_of("/\\") == std::string::npos);
    const size_t end = text.find_last_not_of("/\\");
    if (end == std::string::npos) {
        FUZZ_CHECK(name.empty());
        return;
    }
    const std::string stripped = text.substr(0, end + 1);
    FUZZ_CHECK(Util::EndsWith(stripped, name) && name.size() <= stripped.size());
    if (stripped.find_first_of("/\\") == std::string::npos && !(stripped.size() >= 2 && stripped[1] == ':'))
        FUZZ_CHECK(name == stripped);
}

void CheckIsRelative(const std::string& text)
{
    const bool drive = text.size() >= 2 && text[1] == ':';
    const bool unc = text.size() >= 3 && IsSeparator(text[0]) && IsSeparator(text[1]);
    FUZZ_CHECK(Util::Path::IsRelative(text) == (!text.empty() && !drive && !unc));
}

void CheckExpandPath(const std::string& text, const std::optional<std::string>& home, const std::string& currentDirectory)
{
    const std::optional<std::string_view> homeView = home ? std::optional<std::string_view>(*home) : std::nullopt;
    const std::string expanded = Util::ExpandPath(text, homeView, currentDirectory);
    const std::string homeFolder = home.value_or("");
    if (text == "~") {
        FUZZ_CHECK(expanded == homeFolder + "/");
    } else if (text.size() >= 2 && text[0] == '~' && IsSeparator(text[1])) {
        FUZZ_CHECK(expanded == homeFolder + "/" + text.substr(2));
    } else if (Util::Path::IsRelative(text)) {
        FUZZ_CHECK(expanded == currentDirectory + text);
    } else {
        FUZZ_CHECK(expanded == text);
    }
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    FuzzedDataProvider input(data, size);
    const bool homeSet = input.ConsumeBool();
    const std::string home = input.ConsumeRandomLengthString(64);
    const std::string currentDirectory = input.ConsumeRandomLengthString(64) + "/";
    const std::string text = input.ConsumeRemainingBytesAsString();

    CheckSimplified(text);
    CheckFileName(text);
    CheckIsRelative(text);
    CheckExpandPath(text, homeSet ? std::optional<std::string>(home) : std::nullopt, currentDirectory);
    // Blank text gives the empty path, any other text a non-empty one.
    FUZZ_CHECK(Util::Path(text).String().empty() == Util::SimplifyWhitespace(text).empty());
    return 0;
}
