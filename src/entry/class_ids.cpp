/*
 * Holds the three identifiers in unlocked globals that the accessors return by reference, so they
 * must be stored before other threads read them.
 */
#include "entry/class_ids.h"

#include <algorithm>

namespace {

Steinberg::FUID processorClassId;
Steinberg::FUID controllerClassId;
Steinberg::FUID araFactoryClassId;

Steinberg::FUID ToFuid(const ClassIdBytes& bytes)
{
    Steinberg::TUID tuid;
    std::copy(bytes.begin(), bytes.end(), reinterpret_cast<uint8_t*>(tuid));
    return Steinberg::FUID::fromTUID(tuid);
}

}  // namespace

const Steinberg::FUID& ProcessorClassId() { return processorClassId; }
const Steinberg::FUID& ControllerClassId() { return controllerClassId; }
const Steinberg::FUID& AraFactoryClassId() { return araFactoryClassId; }

// All three parameters share one type, so swapped arguments would compile unnoticed; the
// controller comes first.
void StoreClassIds(const ClassIdBytes& controller, const ClassIdBytes& processor, const ClassIdBytes& araFactory)
{
    controllerClassId = ToFuid(controller);
    processorClassId = ToFuid(processor);
    araFactoryClassId = ToFuid(araFactory);
}
