#pragma once
// The calls the test core made back into the hook, with records and results as the hook left them.
#include <vector>

#include "component_support/component_harness.h"

namespace SetupTest {

inline std::vector<TestCoreCall> CallsToHook(qvcore::HookOpcode opcode)
{
    std::vector<TestCoreCall> calls;
    TestCoreCall call{};
    for (int32_t i = 0; i < Core().journalSize(); ++i)
        if (Core().journalEntry(i, &call) && call.direction == TestCoreDirection::ToHook &&
            call.opcode == static_cast<int32_t>(opcode))
            calls.push_back(call);
    return calls;
}

// Has the core make the call when the component initialises (the one request every component
// sends there once), and returns the calls of that opcode as the hook left them.
template <typename Record, typename Initialise>
std::vector<TestCoreCall> CallHookDuringInitialize(qvcore::HookOpcode opcode, const Record& record,
                                                   Initialise initialise)
{
    Core().clearJournal();
    Core().addCallback(qvcore::CoreOpcode::Initialize, opcode, 0, &record, sizeof record, false);
    initialise();
    return CallsToHook(opcode);
}

}  // namespace SetupTest
