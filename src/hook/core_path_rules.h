#pragma once
// Where the plug-in core's file may lie, from the texts that name it, and the messages about it.
// Free of Win32.
#include <cstddef>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "qvcore/text_field.h"
#include "util/path.h"


inline constexpr std::string_view kCoreNotFoundMessage =
    "One of the files this plug-in needs cannot be found, please reinstall or contact technical support for "
    "assistance [0x%1]";
inline constexpr std::string_view kCoreLoadFailedMessage =
    "One of the files this plug-in needs cannot be found, please reinstall or contact technical support for "
    "assistance [0x%1] (attempting to load %2)";
// Both "%1" are filled in turn: the code first, then the path.
inline constexpr std::string_view kCoreInvalidMessage =
    "One of the files this plug-in needs is corrupt or invalid, please reinstall or contact technical support for "
    "assistance [0x%1] (attempting to load %1)";
inline constexpr std::string_view kCorePathTooLongMessage = "Core path length limit exceeded";
inline constexpr std::string_view kCorePathResourceCantLoadMessage = "Can't load core path resource [0x%1]";
inline constexpr std::string_view kCorePathResourceCantLockMessage = "Can't lock core path resource [0x%1]";

// The text of a found "PATH" resource, or the message template saying why it names no file: an
// empty resource, one whose last byte is not a NUL, or an unprimed one (no text before the NUL).
struct CorePathResourceText {
    std::string text;
    std::optional<std::string_view> problem;
};
CorePathResourceText ReadCorePathResourceBytes(std::string_view bytes);

// The files the resource's text may name, in the order they are tried: a bare file name lies in
// the hook module's folder; a path with folders is tried as given, then as its file name in the
// hook module's folder.
std::vector<Util::Path> CorePathCandidates(std::string_view text, std::string_view moduleDirectory);

// The registry key (current user, then machine) and the value that name the core of a module
// without a "PATH" resource; "{}" is the product's short name.
inline constexpr char kCoreRegistryKeyTemplate[] = "SOFTWARE\\Quorvel\\{}";
inline constexpr char kCorePathValueName[] = "CorePath";

// The message with the error code (upper-case hexadecimal) and then the path filled in.
std::string CoreMessage(std::string_view messageTemplate, uint32_t errorCode, std::string_view path = {});
