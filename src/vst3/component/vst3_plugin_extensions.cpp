// The NKS and ARA entry points of the component.
#include "entry/ara_factory.h"
#include "qvcore/extension_records.h"
#include "sdk/vst/failure_answer.h"
#include "vst3/component/nks_request.h"
#include "vst3/component/vst3_plugin.h"

using namespace qvcore;

using namespace Steinberg;

int32 PLUGIN_API VST3Plugin::nksRequest(int32 code, uint64 size, void* data)
try {
    return AnswerNksRequest(description_.nksMode(), code, static_cast<int64_t>(size), data);
} catch (...) {
    return 0;
}

const void* PLUGIN_API VST3Plugin::getFactory()
try {
    return araOffered_ ? SharedAraFactoryDescription() : nullptr;
} catch (...) {
    return nullptr;
}

const void* PLUGIN_API VST3Plugin::bindToDocumentController(ARA::ARADocumentControllerRef)
{
    // Only the binding with roles is offered.
    return nullptr;
}

const void* PLUGIN_API VST3Plugin::bindToDocumentControllerWithRoles(ARA::ARADocumentControllerRef documentController,
                                                                    ARA::ARAPlugInInstanceRoleFlags knownRoles,
                                                                    ARA::ARAPlugInInstanceRoleFlags assignedRoles)
try {
    // Claiming the flag before the core call lets one binding at a time reach the core even
    // when two arrive together; a failed binding gives the claim back so the host may retry.
    if (!araOffered_ || araBound_.exchange(true))
        return nullptr;
    BindingRecord record{nullptr, documentController, knownRoles, assignedRoles};
    if (callCore(CoreOpcode::BindDocumentController, 1, &record) != 0) {
        araBound_.store(false);
        return nullptr;
    }
    return record.extension;
} catch (...) {
    return nullptr;
}
