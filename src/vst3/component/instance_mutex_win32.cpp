#include "vst3/component/instance_mutex.h"

#include <windows.h>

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
    // Every instance of the module reads the one cached description: one name, one handle.
    static Util::Mutex lock;
    static std::string heldName;
    static std::weak_ptr<void> held;  // expired when no instance holds it

    const std::string_view second =
        description.mutexNamePart().empty() ? description.productName() : description.mutexNamePart();
    const std::string name = Util::Arg(Util::Arg("%1%2Mutex", description.vendorName()), second);
    std::lock_guard<Util::Mutex> guard(lock);
    std::shared_ptr<void> mutex = heldName == name ? held.lock() : nullptr;
    if (!mutex) {
        mutex = NewNamedMutex(name);
        held = mutex;
        heldName = name;
    }
    return mutex;
}
