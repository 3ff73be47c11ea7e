/*
 * Picks the texts to show for the host, falling back from version strings to the file name or the
 * numeric version.
 */
#include "util/host_identity.h"

#include "util/number_format.h"
#include "util/text.h"

namespace Util {

std::string HostDisplayName()
{
    std::string description = HostVersionString("FileDescription");
    return description.empty() ? HostExecutableName() : description;
}

std::string HostFileVersion()
{
    if (const std::string text = HostVersionString("FileVersion"); !text.empty())
        return ReplaceAll(text, ", ", ".");
    const std::optional<FixedFileVersion> fixed = HostFixedFileVersion();
    if (!fixed)
        return {};
    std::string version = "%1.%2.%3.%4";
    // Each 32-bit half packs two 16-bit numbers, high word first: 0x00020005 gives 2 and 5, so the
    // text starts "2.5.".
    for (const uint32_t part : {fixed->mostSignificant >> 16, fixed->mostSignificant & 0xFFFFu,
                                fixed->leastSignificant >> 16, fixed->leastSignificant & 0xFFFFu})
        version = Arg(version, ToString(part));
    return version;
}

}  // namespace Util
