#include "vst3/component/instance_mutex.h"

#include <windows.h>

#include <map>
#include <mutex>
#include <string>

#include "util/mutex.h"
#include "util/text.h"
#include "util/utf.h"

using namespace qvcore;

namespace {

std::shared_ptr<void> NewNamedMutex(const std::string& name)
{
    HANDLE mutex = CreateMutexW(nullptr, TRUE, Util::ToUtf16(name).c_str());
    if (!mutex)
        return nullptr;
    return std::shared_ptr<void>(mutex, CloseHandle);
}

}  // namespace

std::shared_ptr<void> CreateInstanceMutex(const CoreDescription& description)
{
    static Util::Mutex lock;
    static std::map<std::string, std::weak_ptr<void>> held;  // by name; expired when none holds it

    const std::string_view second =
        description.mutexNamePart().empty() ? description.productName() : description.mutexNamePart();
    const std::string name = Util::Arg(Util::Arg("%1%2Mutex", description.vendorName()), second);
    std::lock_guard<Util::Mutex> guard(lock);
    std::weak_ptr<void>& entry = held[name];
    std::shared_ptr<void> mutex = entry.lock();
    if (!mutex) {
        mutex = NewNamedMutex(name);
        entry = mutex;
    }
    return mutex;
}
