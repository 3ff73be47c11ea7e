#include "entry/plugin_factory_builder.h"

#include "entry/ara_factory.h"
#include "entry/class_ids.h"
#include "entry/fixed_text.h"
#include "entry/subcategory.h"

#include <cstring>

using namespace Steinberg;

namespace {

constexpr char kVendorUrl[] = "https://www.quorvel.com";
constexpr char kSupportEmail[] = "mailto:support@quorvel.com";
constexpr char kSdkVersion[] = "VST 3.7.8";

PFactoryInfo MakeFactoryInfo(const FactoryFields& fields)
{
    PFactoryInfo info;
    CopyCutText(info.vendor, fields.vendor);
    CopyCutText(info.url, kVendorUrl);
    CopyCutText(info.email, kSupportEmail);
    info.flags = PFactoryInfo::kUnicode;
    return info;
}

PClassInfo2 MakeClassInfo(const FactoryFields& fields, const FUID& cid, const char* category,
                          std::string_view nameSuffix, const std::string& subcategories)
{
    PClassInfo2 info;
    cid.toTUID(info.cid);
    info.cardinality = PClassInfo::kManyInstances;
    CopyCutText(info.category, category);
    CopyCutText(info.name, fields.pluginName + std::string(nameSuffix));
    info.classFlags = 0;
    CopyCutText(info.subCategories, subcategories);
    // An empty vendor makes hosts show the factory's.
    CopyCutText(info.vendor, "");
    CopyCutText(info.version, fields.version);
    CopyCutText(info.sdkVersion, kSdkVersion);
    return info;
}

}  // namespace

CPluginFactory* BuildPluginFactory(const FactoryFields& fields, const ClassCreators& creators,
                                   std::function<void()> onDestroyed)
{
    auto* factory = new CPluginFactory(MakeFactoryInfo(fields), std::move(onDestroyed));

    const ClassIdBytes controllerId = DeriveClassId(kControllerClassPrefix, fields.classCode, fields.identifierName);
    const ClassIdBytes processorId = DeriveClassId(kProcessorClassPrefix, fields.classCode, fields.identifierName);
    const ClassIdBytes araFactoryId = DeriveClassId(kAraFactoryClassPrefix, fields.classCode, fields.identifierName);
    StoreClassIds(controllerId, processorId, araFactoryId);

    const std::string subcategories = SubcategoryText(fields.subcategoryMask, fields.instrument);
    factory->registerClass(MakeClassInfo(fields, ProcessorClassId(), "Audio Module Class", "", subcategories),
                           creators.component);
    if (fields.separateController)
        factory->registerClass(
            MakeClassInfo(fields, ControllerClassId(), "Component Controller Class", " Controller", subcategories),
            creators.controller);
    if (fields.offersAra)
        factory->registerClass(
            MakeClassInfo(fields, AraFactoryClassId(), "ARA Main Factory Class", " ARAFactory", subcategories),
            ARAFactory::createInstance);
    return factory;
}
