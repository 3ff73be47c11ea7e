#include "state_transfer.h"

#include <algorithm>
#include <cmath>

#include "qvcore/kit/parameter_definition.h"
#include "qvcore/state_records.h"

using namespace qvcore;

namespace HostTool {
namespace {

constexpr int32_t kLargestState = 64 * 1024 * 1024;
constexpr size_t kStateGuardBytes = 64;

}  // namespace

float ValueAt(const ParameterDescription& parameter, float share)
{
    const float plain = parameter.minimum + share * (parameter.maximum - parameter.minimum);
    return parameter.valueKind == static_cast<int32_t>(ParameterKind::Continuous) ? plain : std::round(plain);
}

void SetParameter(const CoreInstanceSession& instance, int32_t index, float plain, uint32_t uiThread)
{
    ParameterValueRecord record{index, plain};
    instance.call(CoreOpcode::SetParameterValue, uiThread, &record);
}

std::optional<float> ParameterValue(const CoreInstanceSession& instance, int32_t index)
{
    ParameterValueRecord value{index, 0.0f};
    if (instance.call(CoreOpcode::GetParameterValue, 1, &value) != 0)
        return std::nullopt;
    return value.value;
}

SavedState SaveState(const CoreInstanceSession& instance, uint8_t prefill)
{
    StateTransferRecord size{};
    size.request = static_cast<int32_t>(StateTransferRequest::ReportSize);
    instance.call(CoreOpcode::StateTransfer, 1, &size);
    if (size.failed)
        return {{}, "refused to report its state size"};
    if (size.payloadSize < 0 || size.payloadSize > kLargestState)
        return {{}, "state size " + std::to_string(size.payloadSize) + " is outside 0 .. " + std::to_string(kLargestState)};
    const auto payloadSize = static_cast<size_t>(size.payloadSize);
    std::vector<uint8_t> buffer(payloadSize + kStateGuardBytes, kGuardByte);
    std::fill_n(buffer.begin(), payloadSize, prefill);
    if (payloadSize == 0)
        return {{}, ""};  // the module asks for no payload then
    StateTransferRecord write{};
    write.request = static_cast<int32_t>(StateTransferRequest::WritePayload);
    write.payloadSize = size.payloadSize;
    write.payload = buffer.data();
    instance.call(CoreOpcode::StateTransfer, 1, &write);
    if (write.failed)
        return {{}, "refused to write its state"};
    if (write.payloadSize != size.payloadSize)
        return {{}, "wrote " + std::to_string(write.payloadSize) + " state bytes after reporting " +
                        std::to_string(size.payloadSize)};
    if (std::any_of(buffer.begin() + static_cast<std::ptrdiff_t>(payloadSize), buffer.end(),
                    [](uint8_t byte) { return byte != kGuardByte; }))
        return {{}, "wrote past the " + std::to_string(payloadSize) + " state bytes it reported"};
    buffer.resize(payloadSize);
    return {buffer, ""};
}

}  // namespace HostTool
