// A vendor's own global names beside every header of the contract and the kit: none may clash,
// and each side keeps its meaning. Compiling this file is the check.
#include <cstdint>
#include <type_traits>

#include "qvcore/channel_count.h"
#include "qvcore/channel_layouts.h"
#include "qvcore/core_callback.h"
#include "qvcore/core_description.h"
#include "qvcore/core_opcodes.h"
#include "qvcore/editor_records.h"
#include "qvcore/extension_records.h"
#include "qvcore/hook_callback_records.h"
#include "qvcore/instance_records.h"
#include "qvcore/kit/core_dispatch.h"
#include "qvcore/kit/core_instance.h"
#include "qvcore/kit/hook_link.h"
#include "qvcore/kit/parameter_definition.h"
#include "qvcore/kit/state_blob_header.h"
#include "qvcore/parameter_records.h"
#include "qvcore/plain_record.h"
#include "qvcore/process_records.h"
#include "qvcore/record_sizes.h"
#include "qvcore/state_records.h"
#include "qvcore/text_field.h"

// Names a vendor's code, or another kit it uses, may well declare at global scope; the function
// has the very signature of the kit's.
struct ProcessRecord {
    int x;
};
class CoreInstance {};
class HookLink {};
enum class CoreOpcode { Start, Stop };
enum HookResult { HookOk, HookFailed };
struct CoreDescription {
    const char* name;
};
namespace DescriptionField {
inline constexpr int VendorName = 7;
}
namespace ChannelFormat {
inline constexpr int Stereo = 2;
}
inline constexpr int kHookMagic = 42;
inline constexpr size_t kMaxProcessBuses = 3;
constexpr uint32_t ChannelCount(int32_t code) { return static_cast<uint32_t>(code) + 100; }

static_assert(sizeof(ProcessRecord) == sizeof(int));
static_assert(!std::is_same_v<ProcessRecord, qvcore::ProcessRecord>);
static_assert(!std::is_same_v<CoreOpcode, qvcore::CoreOpcode>);
static_assert(!std::is_base_of_v<CoreInstance, qvcore::CoreInstance>);
static_assert(ChannelCount(1) == 101);
static_assert(ChannelFormat::Stereo == 2 && DescriptionField::VendorName == 7);
static_assert(kHookMagic == 42 && kMaxProcessBuses == 3);

// The kit's names, qualified, mean what the contract says.
static_assert(sizeof(qvcore::ProcessRecord) == 360);
static_assert(sizeof(qvcore::CoreDescription) == 9436);
static_assert(qvcore::ChannelCount(qvcore::ChannelFormat::Stereo) == 2);
static_assert(qvcore::DescriptionField::VendorName.offset == 0);
static_assert(qvcore::kHookMagic == 1100);
static_assert(qvcore::kMaxProcessBuses == 16);

// A vendor's core built on the kit in the same unit as its own names.
class VendorCore : public qvcore::CoreInstance {
public:
    using qvcore::CoreInstance::CoreInstance;

private:
    int32_t process(const qvcore::ProcessRecord& block) override { return block.frameCount >= 0 ? 0 : 1; }
};
static_assert(std::is_base_of_v<qvcore::CoreInstance, VendorCore>);
