#pragma once
// A message of the module's own, for hosts whose application object makes none: the component
// and the controller still reach each other through their connection points.
#include <map>
#include <string>
#include <vector>

#include "pluginterfaces/vst/ivstattributes.h"
#include "pluginterfaces/vst/ivstmessage.h"

namespace Steinberg {
namespace Vst {

class PlainAttributeList : public IAttributeList {
public:
    PlainAttributeList() { FUNKNOWN_CTOR }
    virtual ~PlainAttributeList() { FUNKNOWN_DTOR }

    tresult PLUGIN_API setInt(AttrID id, int64 value) SMTG_OVERRIDE;
    tresult PLUGIN_API getInt(AttrID id, int64& value) SMTG_OVERRIDE;
    tresult PLUGIN_API setFloat(AttrID id, double value) SMTG_OVERRIDE;
    tresult PLUGIN_API getFloat(AttrID id, double& value) SMTG_OVERRIDE;
    tresult PLUGIN_API setString(AttrID id, const TChar* string) SMTG_OVERRIDE;
    tresult PLUGIN_API getString(AttrID id, TChar* string, uint32 sizeInBytes) SMTG_OVERRIDE;
    tresult PLUGIN_API setBinary(AttrID id, const void* data, uint32 sizeInBytes) SMTG_OVERRIDE;
    tresult PLUGIN_API getBinary(AttrID id, const void*& data, uint32& sizeInBytes) SMTG_OVERRIDE;

    DECLARE_FUNKNOWN_METHODS

private:
    std::map<std::string, int64> ints_;
    std::map<std::string, double> floats_;
    std::map<std::string, std::basic_string<TChar>> strings_;
    std::map<std::string, std::vector<char>> binaries_;
};

class PlainMessage : public IMessage {
public:
    PlainMessage();
    virtual ~PlainMessage();

    FIDString PLUGIN_API getMessageID() SMTG_OVERRIDE { return id_.c_str(); }
    void PLUGIN_API setMessageID(FIDString id) SMTG_OVERRIDE { id_ = id ? id : ""; }
    IAttributeList* PLUGIN_API getAttributes() SMTG_OVERRIDE { return attributes_; }

    DECLARE_FUNKNOWN_METHODS

private:
    std::string id_;
    IAttributeList* attributes_;  // one reference, the message's
};

}  // namespace Vst
}  // namespace Steinberg
