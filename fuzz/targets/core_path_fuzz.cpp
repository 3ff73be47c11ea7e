// The bytes of the core's "PATH" resource, the candidate files named by its text, and the
// messages about them.
#include <fuzzer/FuzzedDataProvider.h>

#include <string>

#include "fuzz_check.h"
#include "hook/core_path_rules.h"
#include "util/number_format.h"
#include "util/text.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    FuzzedDataProvider input(data, size);
    const uint32_t errorCode = input.ConsumeIntegral<uint32_t>();
    const std::string moduleDirectory = input.ConsumeRandomLengthString(300);
    const std::string bytes = input.ConsumeRemainingBytesAsString();

    const CorePathResourceText resource = ReadCorePathResourceBytes(bytes);
    FUZZ_CHECK(resource.problem.has_value() == resource.text.empty());
    if (!resource.problem) {
        FUZZ_CHECK(bytes.back() == '\0');
        FUZZ_CHECK(resource.text.find('\0') == std::string::npos);
        FUZZ_CHECK(bytes.compare(0, resource.text.size() + 1, resource.text + '\0') == 0);
    }

    const std::string code = Util::ToString(errorCode, 16);
    if (resource.problem)
        FUZZ_CHECK(CoreMessage(*resource.problem, errorCode) == Util::Arg(*resource.problem, code));

    // The candidates are built from any text, also one a registry value might hold.
    const std::string text = resource.problem ? bytes : resource.text;
    const std::vector<Util::Path> candidates = CorePathCandidates(text, moduleDirectory);
    const bool hasFolders = text.find_first_of("/\\") != std::string::npos;
    FUZZ_CHECK(candidates.size() == 1 || (hasFolders && candidates.size() == 2));
    if (hasFolders)
        FUZZ_CHECK(candidates.front().String() == Util::Path(text).String());
    if (!hasFolders || candidates.size() == 2) {
        // The fallback lies in the module's folder and keeps the file name.
        const std::string& inFolder = candidates.back().String();
        const std::string fileName = hasFolders ? Util::Path::FileName(text) : text;
        FUZZ_CHECK(Util::EndsWith(inFolder, "/" + fileName));
    }

    const std::string message = CoreMessage(kCoreLoadFailedMessage, errorCode, text);
    FUZZ_CHECK(message.find("[0x" + code + "]") != std::string::npos);
    FUZZ_CHECK(text.empty() || message.find("(attempting to load " + text + ")") != std::string::npos);
    const std::string invalid = CoreMessage(kCoreInvalidMessage, errorCode, text);
    FUZZ_CHECK(invalid.find("[0x" + code + "]") != std::string::npos);
    return 0;
}
