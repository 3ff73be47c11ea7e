/*
 * Turns a core description into the factory a VST 3 host enumerates. The class identifiers are
 * derived and stored first, then the processor class is registered, followed by the controller and
 * ARA classes where the description calls for them. The class records draw on the same description
 * and differ in identifier, category and name suffix.
 */
#include "entry/plugin_factory_builder.h"

#include "entry/ara_factory.h"
#include "entry/class_ids.h"
#include "entry/fixed_text.h"
#include "entry/subcategory.h"

#include <string>

using namespace qvcore;

using namespace Steinberg;

namespace {

constexpr char kSdkVersion[] = "VST 3.7.8";

PFactoryInfo MakeFactoryInfo(const CoreDescription& description, const VendorContacts& contacts)
{
    PFactoryInfo info;
    CopyCutText(info.vendor, description.vendorName());
    CopyCutText(info.url, contacts.url);
    CopyCutText(info.email, FactoryEmail(contacts.email));
    // Tells the host that the classes use Unicode strings.
    info.flags = PFactoryInfo::kUnicode;
    return info;
}

// The suffix keeps the names apart: a plug-in named Gain has a controller class named Gain
// Controller. Texts too long for their SDK field are cut by CopyCutText.
PClassInfo2 MakeClassInfo(const CoreDescription& description, const FUID& cid, const char* category,
                          std::string_view nameSuffix, const std::string& subcategories)
{
    PClassInfo2 info;
    cid.toTUID(info.cid);
    info.cardinality = PClassInfo::kManyInstances;
    CopyCutText(info.category, category);
    CopyCutText(info.name, std::string(description.pluginName()) + std::string(nameSuffix));
    // No flag is set, so the processor is not declared able to run on a different computer from
    // its controller.
    info.classFlags = 0;
    CopyCutText(info.subCategories, subcategories);
    // An empty vendor makes hosts show the factory's.
    CopyCutText(info.vendor, "");
    CopyCutText(info.version, description.versionText());
    CopyCutText(info.sdkVersion, kSdkVersion);
    return info;
}

}  // namespace

CPluginFactory* BuildPluginFactory(const CoreDescription& description, const VendorContacts& contacts,
                                   const ClassCreators& creators, std::function<void()> onDestroyed)
{
    // onDestroyed goes to the factory; GetPluginFactory uses it to forget its pointer, so that the
    // next call builds a new one.
    auto* factory = new CPluginFactory(MakeFactoryInfo(description, contacts), std::move(onDestroyed));

    const uint32_t classCode = description.classCode();
    const std::string_view identifierName = description.identifierName();
    // The three identifiers differ only in their prefix. A changed class code, or a change in the
    // first 9 bytes of the identifier name, gives new identifiers, and hosts would no longer find
    // the plug-in for existing projects.
    const ClassIdBytes controllerId = DeriveClassId(kControllerClassPrefix, classCode, identifierName);
    const ClassIdBytes processorId = DeriveClassId(kProcessorClassPrefix, classCode, identifierName);
    const ClassIdBytes araFactoryId = DeriveClassId(kAraFactoryClassPrefix, classCode, identifierName);
    // Has to precede the registrations, which read the identifiers back through ProcessorClassId
    // and its siblings; before this they are zero.
    StoreClassIds(controllerId, processorId, araFactoryId);

    const std::string subcategories = SubcategoryText(description.subcategoryMask(), description.isInstrument());
    factory->registerClass(MakeClassInfo(description, ProcessorClassId(), "Audio Module Class", "", subcategories),
                           creators.component);
    // Without a separate controller the class is not listed, though its identifier has been stored
    // all the same.
    if (description.hasSeparateController())
        factory->registerClass(MakeClassInfo(description, ControllerClassId(), "Component Controller Class",
                                             " Controller", subcategories),
                               creators.controller);
    // SharedAraFactoryDescription tests offersAra again, on the description it fetches through its
    // own source.
    if (description.offersAra())
        factory->registerClass(MakeClassInfo(description, AraFactoryClassId(), "ARA Main Factory Class",
                                             " ARAFactory", subcategories),
                               ARAFactory::createInstance);
    return factory;
}
