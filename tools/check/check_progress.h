#pragma once
// What a check-core worker is doing, kept where the process that started it can read it after the
// worker crashed or was ended for not returning: the group of checks, the check and the last call
// the core was given. Outside a worker the notes go nowhere.
#include <cstdint>
#include <string>

#include "qvcore/core_opcodes.h"

namespace HostTool {

// Shared between check-core and its worker (one mapping of this size): the request on top, written
// before the worker starts, then the worker's notes.
struct CheckProgress {
    static constexpr int32_t kMostSkippedGroups = 256;
    char corePath[4096];
    char coreConfig[1024];
    char shortName[256];
    char saveStates[4096];
    char compareStates[4096];
    // Groups up to this one were run by earlier workers: they are not reported again.
    int32_t resumeAfter;
    // Groups an earlier worker did not finish: not run again, even for what later groups need.
    int32_t unfinishedCount;
    int32_t unfinished[kMostSkippedGroups];
    int32_t earlierFailures;  // FAIL lines of the run before this worker

    volatile int32_t group;     // the group running, -1 before the first
    volatile int32_t finished;  // 1 once the worker ran every group
    volatile int32_t unloading;  // 1 once it unloads the core, after every group
    char groupName[256];
    char check[256];
    char crashAdvice[1024];  // what a vendor does when the check's calls crash
    char lastCall[64];
    int32_t crashed;          // 1 once the worker recorded a crash
    uint32_t exceptionCode;
    char crashAddress[512];  // module+offset (nearest export+offset)
};

// The worker's notes go to this record from now on (null: nowhere).
void KeepProgressIn(CheckProgress* progress);
CheckProgress* KeptProgress();

void NoteGroup(int32_t index, const std::string& name);
// A check starts; advice says what to do when a call of the check crashes ("" for none).
void NoteCheck(const std::string& check, const std::string& crashAdvice = "");
void NoteCall(qvcore::CoreOpcode opcode);
// Every group ran: what follows is the core's unloading.
void NoteUnloading();
// The name of a request as the guide spells it ("Process", "HostMidiEvents").
const char* OpcodeName(qvcore::CoreOpcode opcode);

// Text into a fixed field, cut to fit and terminated.
template <size_t N>
void PutText(char (&field)[N], const std::string& text)
{
    const size_t length = text.size() < N - 1 ? text.size() : N - 1;
    for (size_t i = 0; i < length; ++i)
        field[i] = text[i];
    field[length] = '\0';
}

// A text field the worker wrote, read no further than the field's end: a core that wrote over the
// shared record (it lies in the worker's memory too) must not take check-core past it.
template <size_t N>
std::string FieldText(const char (&field)[N])
{
    size_t length = 0;
    while (length < N && field[length] != '\0')
        ++length;
    return std::string(field, length);
}

}  // namespace HostTool
