#include "sdk/vst/plain_message.h"

#include <algorithm>
#include <cstring>

namespace Steinberg {
namespace Vst {

IMPLEMENT_FUNKNOWN_METHODS(PlainAttributeList, IAttributeList, IAttributeList::iid)
IMPLEMENT_FUNKNOWN_METHODS(PlainMessage, IMessage, IMessage::iid)

namespace {

template <typename Map, typename Value>
tresult Set(Map& map, IAttributeList::AttrID id, Value value)
{
    if (id == nullptr)
        return kInvalidArgument;
    map[id] = std::move(value);
    return kResultOk;
}

template <typename Map>
const typename Map::mapped_type* Find(const Map& map, IAttributeList::AttrID id)
{
    if (id == nullptr)
        return nullptr;
    const auto found = map.find(id);
    return found == map.end() ? nullptr : &found->second;
}

template <typename Map, typename Value>
tresult Get(const Map& map, IAttributeList::AttrID id, Value& value)
{
    const Value* held = Find(map, id);
    if (!held)
        return kResultFalse;
    value = *held;
    return kResultOk;
}

}  // namespace

tresult PLUGIN_API PlainAttributeList::setInt(AttrID id, int64 value) { return Set(ints_, id, value); }

tresult PLUGIN_API PlainAttributeList::getInt(AttrID id, int64& value) { return Get(ints_, id, value); }

tresult PLUGIN_API PlainAttributeList::setFloat(AttrID id, double value) { return Set(floats_, id, value); }

tresult PLUGIN_API PlainAttributeList::getFloat(AttrID id, double& value) { return Get(floats_, id, value); }

tresult PLUGIN_API PlainAttributeList::setString(AttrID id, const TChar* string)
{
    if (string == nullptr)
        return kInvalidArgument;
    return Set(strings_, id, std::basic_string<TChar>(string));
}

tresult PLUGIN_API PlainAttributeList::getString(AttrID id, TChar* string, uint32 sizeInBytes)
{
    const std::basic_string<TChar>* held = Find(strings_, id);
    if (!held)
        return kResultFalse;
    const size_t room = sizeInBytes / sizeof(TChar);
    if (string == nullptr || room == 0)
        return kInvalidArgument;
    // Cut to the caller's buffer, always ended.
    const size_t units = std::min(held->size(), room - 1);
    std::memcpy(string, held->data(), units * sizeof(TChar));
    string[units] = 0;
    return kResultOk;
}

tresult PLUGIN_API PlainAttributeList::setBinary(AttrID id, const void* data, uint32 sizeInBytes)
{
    if (data == nullptr && sizeInBytes > 0)
        return kInvalidArgument;
    const char* bytes = static_cast<const char*>(data);
    return Set(binaries_, id, std::vector<char>(bytes, bytes + sizeInBytes));
}

tresult PLUGIN_API PlainAttributeList::getBinary(AttrID id, const void*& data, uint32& sizeInBytes)
{
    const std::vector<char>* held = Find(binaries_, id);
    if (!held)
        return kResultFalse;
    data = held->data();
    sizeInBytes = static_cast<uint32>(held->size());
    return kResultOk;
}

PlainMessage::PlainMessage() : attributes_(new PlainAttributeList) { FUNKNOWN_CTOR }

PlainMessage::~PlainMessage()
{
    attributes_->release();
    FUNKNOWN_DTOR
}

}  // namespace Vst
}  // namespace Steinberg
