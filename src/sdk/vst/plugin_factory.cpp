/*
 * Holds the classes a module registers and answers a host that lists them by index or creates one
 * by identifier. Registration comes first: the interface methods read the same vector without a
 * lock, so it must not change while a host is using the factory. The factory counts its own
 * references, and the last release deletes it, which runs the owner's notification.
 */
#include "sdk/vst/plugin_factory.h"

#include "sdk/vst/failure_answer.h"
#include "util/utf.h"

#include <algorithm>
#include <cstring>
#include <string>

namespace Steinberg {
namespace {

// Copies UTF-8 text into a UTF-16 field, cut so that the terminator fits and never between the
// halves of a surrogate pair.
template <size_t N>
void CopyAsUtf16(char16 (&field)[N], const char8* utf8)
{
    // Reads at most N bytes, so a source field of that size is not overrun even when its text
    // fills it without a terminator.
    const std::wstring wide = Util::ToUtf16(std::string(utf8, strnlen(utf8, N)));
    size_t length = std::min(wide.size(), N - 1);
    if (length < wide.size() && length > 0 && wide[length - 1] >= 0xD800 && wide[length - 1] <= 0xDBFF)
        --length;
    // Clearing the whole field supplies the terminator and leaves no stale units after the text.
    std::memset(field, 0, sizeof(field));
    for (size_t i = 0; i < length; ++i)
        field[i] = static_cast<char16>(wide[i]);
}

}  // namespace

CPluginFactory::CPluginFactory(const PFactoryInfo& info, std::function<void()> onDestroyed)
    : factoryInfo(info), onDestroyed(std::move(onDestroyed))
{
}

CPluginFactory::~CPluginFactory()
{
    // The callback is optional, and calling an empty std::function would throw out of the
    // destructor.
    if (onDestroyed)
        onDestroyed();
}

void CPluginFactory::registerClass(const PClassInfo2& info, CreateInstanceFunc create, void* context)
{
    // Growing the vector can move its entries, so a pointer from classAt holds only until the next
    // registration.
    classes.push_back({info, create, context});
}

const CPluginFactory::RegisteredClass* CPluginFactory::classAt(int32 index) const
{
    if (index < 0 || static_cast<size_t>(index) >= classes.size())
        return nullptr;
    return &classes[static_cast<size_t>(index)];
}

tresult PLUGIN_API CPluginFactory::queryInterface(const TUID iid, void** obj)
{
    if (!obj)
        return kInvalidArgument;
    // The four interfaces form one inheritance chain, so the same pointer serves whichever of them
    // is asked for.
    for (const TUID* known : {&FUnknown_iid, &IPluginFactory_iid, &IPluginFactory2_iid, &IPluginFactory3_iid}) {
        if (FUnknownPrivate::iidEqual(iid, *known)) {
            addRef();
            *obj = static_cast<IPluginFactory3*>(this);
            return kResultOk;
        }
    }
    *obj = nullptr;
    return kNoInterface;
}

uint32 PLUGIN_API CPluginFactory::addRef() { return ++refCount; }

uint32 PLUGIN_API CPluginFactory::release()
{
    // The result comes from the decrement itself: reading refCount again could see another
    // thread's change, or an object already deleted.
    const uint32 remaining = --refCount;
    if (remaining == 0)
        delete this;
    return remaining;
}

tresult PLUGIN_API CPluginFactory::getFactoryInfo(PFactoryInfo* info)
try {
    if (!info)
        return kInvalidArgument;
    *info = factoryInfo;
    return kResultOk;
} catch (...) {
    return FailureForCurrentException();
}

int32 PLUGIN_API CPluginFactory::countClasses() { return static_cast<int32>(classes.size()); }

tresult PLUGIN_API CPluginFactory::getClassInfo(int32 index, PClassInfo* info)
try {
    const RegisteredClass* entry = classAt(index);
    if (!entry || !info)
        return kInvalidArgument;
    *info = PClassInfo(entry->info.cid, entry->info.cardinality, entry->info.category, entry->info.name);
    return kResultOk;
} catch (...) {
    return FailureForCurrentException();
}

tresult PLUGIN_API CPluginFactory::getClassInfo2(int32 index, PClassInfo2* info)
try {
    const RegisteredClass* entry = classAt(index);
    if (!entry || !info)
        return kInvalidArgument;
    *info = entry->info;
    return kResultOk;
} catch (...) {
    return FailureForCurrentException();
}

tresult PLUGIN_API CPluginFactory::getClassInfoUnicode(int32 index, PClassInfoW* info)
try {
    const RegisteredClass* entry = classAt(index);
    if (!entry || !info)
        return kInvalidArgument;
    const PClassInfo2& source = entry->info;
    *info = PClassInfoW();
    // The identifier and the fields that stay char8 are copied as bytes; only the texts that
    // PClassInfoW holds in UTF-16 go through the conversion.
    std::memcpy(info->cid, source.cid, sizeof(TUID));
    info->cardinality = source.cardinality;
    std::memcpy(info->category, source.category, sizeof(info->category));
    CopyAsUtf16(info->name, source.name);
    info->classFlags = source.classFlags;
    std::memcpy(info->subCategories, source.subCategories, sizeof(info->subCategories));
    CopyAsUtf16(info->vendor, source.vendor);
    CopyAsUtf16(info->version, source.version);
    CopyAsUtf16(info->sdkVersion, source.sdkVersion);
    return kResultOk;
} catch (...) {
    return FailureForCurrentException();
}

tresult PLUGIN_API CPluginFactory::createInstance(FIDString cid, FIDString iid, void** obj)
try {
    if (!obj)
        return kInvalidArgument;
    *obj = nullptr;
    // The caller's pointer is already null at this point, so the refusals from here on leave
    // nothing stale in it.
    if (!cid || !iid)
        return kInvalidArgument;
    // Both identifiers are typed as strings but point to 16 raw bytes, which may contain zeros, so
    // they are compared as identifiers and not as text. If a class identifier was registered
    // twice, the first entry answers.
    for (const RegisteredClass& entry : classes) {
        if (!FUnknownPrivate::iidEqual(entry.info.cid, cid))
            continue;
        if (!entry.create)
            return kNotImplemented;
        FUnknown* instance = entry.create(entry.context);
        if (!instance)
            return kOutOfMemory;
        // The creation reference is dropped either way: on success the caller holds the one
        // queryInterface added, on failure the object goes.
        const tresult result = instance->queryInterface(iid, obj);
        instance->release();
        // The object's own failure code is not passed on; the host sees kNoInterface whatever the
        // reason was.
        if (result != kResultOk) {
            *obj = nullptr;
            return kNoInterface;
        }
        return kResultOk;
    }
    return kNoInterface;
} catch (...) {
    return FailureForCurrentException();
}

// The module's classes receive what they need of the host in their own initialize.
tresult PLUGIN_API CPluginFactory::setHostContext(FUnknown* /*context*/) { return kNotImplemented; }

}  // namespace Steinberg
