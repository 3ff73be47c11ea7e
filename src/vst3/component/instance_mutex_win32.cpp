#include "vst3/component/instance_mutex.h"

#include <windows.h>

#include "util/text.h"
#include "util/utf.h"

using namespace qvcore;

std::shared_ptr<void> CreateInstanceMutex(const CoreDescription& description)
{
    const std::string_view second =
        description.mutexNamePart().empty() ? description.productName() : description.mutexNamePart();
    const std::string name = Util::Arg(Util::Arg("%1%2Mutex", description.vendorName()), second);
    HANDLE mutex = CreateMutexW(nullptr, TRUE, Util::ToUtf16(name).c_str());
    if (!mutex)
        return nullptr;
    return std::shared_ptr<void>(mutex, CloseHandle);
}
