/*
 * Holds the decisions about the core's path that need no system call: checking the resource's
 * bytes, listing the files they may name and filling in messages. The caller tests which candidate
 * exists.
 */
#include "hook/core_path_rules.h"

#include "util/number_format.h"
#include "util/text.h"

CorePathResourceText ReadCorePathResourceBytes(std::string_view bytes)
{
    if (bytes.empty())
        return {{}, "Empty core path resource [0x%1]"};
    // The empty case is handled first because back() needs at least one byte. Past this check a
    // NUL is certain to be found.
    if (bytes.back() != '\0')
        return {{}, "Invalid core path resource [0x%1]"};
    // A NUL first is an unfilled path whatever follows it: an empty name would name the folder.
    const std::string text(bytes.substr(0, bytes.find('\0')));
    if (text.empty())
        return {{}, "Attempting to load unprimed hook [0x%1]"};
    return {text, std::nullopt};
}

std::vector<Util::Path> CorePathCandidates(std::string_view text, std::string_view moduleDirectory)
{
    const auto inModuleDirectory = [&](std::string_view fileName) {
        return Util::Path(std::string(moduleDirectory) + "/" + std::string(fileName));
    };
    if (text.find_first_of("/\\") == std::string_view::npos)
        return {inModuleDirectory(text)};
    // With module folder "C:/P", the text "sub/core.dll" gives "sub/core.dll" and then
    // "C:/P/core.dll". A text without a file name gets no second candidate.
    std::vector<Util::Path> candidates{Util::Path(text)};
    if (const std::string fileName = Util::Path::FileName(text); !fileName.empty())
        candidates.push_back(inModuleDirectory(fileName));
    return candidates;
}

std::string CoreMessage(std::string_view messageTemplate, uint32_t errorCode, std::string_view path)
{
    std::string message = Util::Arg(messageTemplate, Util::ToString(errorCode, 16));
    if (!path.empty())
        message = Util::Arg(message, path);
    return message;
}
