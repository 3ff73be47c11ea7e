#include "factory_module_info.h"

#include "pluginterfaces/base/funknown.h"
#include "vst_text.h"

namespace HostTool {

using namespace Steinberg;

namespace {

std::vector<std::string> SplitAtBars(const std::string& text)
{
    std::vector<std::string> parts;
    size_t start = 0;
    while (!text.empty()) {
        const size_t bar = text.find('|', start);
        parts.push_back(text.substr(start, bar - start));
        if (bar == std::string::npos)
            break;
        start = bar + 1;
    }
    return parts;
}

ModuleInfoFactory FactoryInfoOf(IPluginFactory* factory)
{
    PFactoryInfo info{};
    if (factory->getFactoryInfo(&info) != kResultOk)
        return {};
    return {FieldText(info.vendor),
            FieldText(info.url),
            FieldText(info.email),
            (info.flags & PFactoryInfo::kUnicode) != 0,
            (info.flags & PFactoryInfo::kClassesDiscardable) != 0,
            (info.flags & PFactoryInfo::kComponentNonDiscardable) != 0};
}

ModuleInfoClass ClassOf(IPluginFactory* factory, IPluginFactory2* factory2, int32 index)
{
    ModuleInfoClass item;
    PClassInfo2 info2{};
    PClassInfo info{};
    if (factory2 && factory2->getClassInfo2(index, &info2) == kResultOk) {
        item.cid = ModuleInfoCid(info2.cid);
        item.category = FieldText(info2.category);
        item.name = FieldText(info2.name);
        item.vendor = FieldText(info2.vendor);
        item.version = FieldText(info2.version);
        item.sdkVersion = FieldText(info2.sdkVersion);
        item.subCategories = SplitAtBars(FieldText(info2.subCategories));
        item.classFlags = info2.classFlags;
        item.cardinality = info2.cardinality;
    } else if (factory->getClassInfo(index, &info) == kResultOk) {
        item.cid = ModuleInfoCid(info.cid);
        item.category = FieldText(info.category);
        item.name = FieldText(info.name);
        item.cardinality = info.cardinality;
    }
    return item;
}

}  // namespace

std::string ModuleInfoCid(const TUID cid)
{
    char8 text[40] = {};
    FUID::fromTUID(cid).toString(text);
    return text;
}

ModuleInfo ModuleInfoOfFactory(IPluginFactory* factory, const std::string& name)
{
    ModuleInfo info;
    info.name = name;
    info.factory = FactoryInfoOf(factory);
    FUnknownPtr<IPluginFactory2> factory2(factory);
    const int32 count = factory->countClasses();
    for (int32 i = 0; i < count; ++i)
        info.classes.push_back(ClassOf(factory, factory2, i));
    // As the SDK's hosting layer lists classes, and its tool writes them.
    for (ModuleInfoClass& item : info.classes)
        if (item.vendor.empty())
            item.vendor = info.factory.vendor;
    if (!info.classes.empty())
        info.version = info.classes.front().version;
    return info;
}

}  // namespace HostTool
