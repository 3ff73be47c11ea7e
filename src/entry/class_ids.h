#pragma once
// The module's three class identifiers, process-wide: zero until the factory is first built,
// then the identifiers derived from the core's description.
#include "entry/class_id.h"

#include "pluginterfaces/base/funknown.h"

const Steinberg::FUID& ProcessorClassId();
const Steinberg::FUID& ControllerClassId();
const Steinberg::FUID& AraFactoryClassId();

void StoreClassIds(const ClassIdBytes& controller, const ClassIdBytes& processor, const ClassIdBytes& araFactory);
