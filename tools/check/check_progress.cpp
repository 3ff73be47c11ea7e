/*
 * Writes down what the worker is doing in a record that outlives a crash. KeepProgressIn names the
 * record once; from then on the notes overwrite its fixed text fields, from group to check to
 * single call, so the record shows the latest state and no history. While no record is set, each
 * note returns without effect.
 */
#include "check_progress.h"

using namespace qvcore;

namespace HostTool {
namespace {

// Not owned: the record must stay mapped for as long as notes are taken. The pointer has no lock
// of its own, so set it before other threads can take notes.
CheckProgress* kept = nullptr;

}  // namespace

void KeepProgressIn(CheckProgress* progress) { kept = progress; }
CheckProgress* KeptProgress() { return kept; }

// The group's name also stands in as the check until the first NoteCheck. Advice and last call are
// emptied, so a crash early in this group is not blamed on the previous group's call. The index is
// stored after the texts that belong to it.
void NoteGroup(int32_t index, const std::string& name)
{
    if (!kept)
        return;
    PutText(kept->groupName, name);
    PutText(kept->check, name);
    kept->crashAdvice[0] = '\0';
    kept->lastCall[0] = '\0';
    kept->group = index;
}

// The advice is overwritten even when it is empty, so that of an earlier check never lingers.
void NoteCheck(const std::string& check, const std::string& crashAdvice)
{
    if (!kept)
        return;
    PutText(kept->check, check);
    PutText(kept->crashAdvice, crashAdvice);
}

void NoteCall(CoreOpcode opcode)
{
    if (kept)
        PutText(kept->lastCall, OpcodeName(opcode));
}

// Leaves the group index and name as they were; the unloading flag, set last, tells this phase
// from a crash inside that group.
void NoteUnloading()
{
    if (!kept)
        return;
    PutText(kept->check, "unload");
    PutText(kept->crashAdvice, "a core's DllMain must return when the library is freed, its own threads ended first");
    PutText(kept->lastCall, "FreeLibrary (its DllMain)");
    kept->unloading = 1;
}

const char* OpcodeName(CoreOpcode opcode)
{
    switch (opcode) {
    case CoreOpcode::Describe: return "Describe";
    case CoreOpcode::OpenInstance: return "OpenInstance";
    case CoreOpcode::Initialize: return "Initialize";
    case CoreOpcode::Terminate: return "Terminate";
    case CoreOpcode::CloseInstance: return "CloseInstance";
    case CoreOpcode::GetParameterCount: return "GetParameterCount";
    case CoreOpcode::GetParameterDescriptions: return "GetParameterDescriptions";
    case CoreOpcode::GetParameterValue: return "GetParameterValue";
    case CoreOpcode::SetParameterValue: return "SetParameterValue";
    case CoreOpcode::SetSampleRateAndFormat: return "SetSampleRateAndFormat";
    case CoreOpcode::GetLatency: return "GetLatency";
    case CoreOpcode::GetTailLength: return "GetTailLength";
    case CoreOpcode::SetActive: return "SetActive";
    case CoreOpcode::Process: return "Process";
    case CoreOpcode::HostMidiEvents: return "HostMidiEvents";
    case CoreOpcode::EditorRequest: return "EditorRequest";
    case CoreOpcode::KeyEvent: return "KeyEvent";
    case CoreOpcode::WheelEvent: return "WheelEvent";
    case CoreOpcode::StateTransfer: return "StateTransfer";
    case CoreOpcode::LoadRawState: return "LoadRawState";
    case CoreOpcode::GetIndexedValue: return "GetIndexedValue";
    case CoreOpcode::GetIndexedText: return "GetIndexedText";
    case CoreOpcode::ChannelNameChanged: return "ChannelNameChanged";
    case CoreOpcode::BindDocumentController: return "BindDocumentController";
    case CoreOpcode::DebugTransportData: return "DebugTransportData";
    case CoreOpcode::DebugTransportBuffer: return "DebugTransportBuffer";
    case CoreOpcode::PresetRequest: return "PresetRequest";
    }
    // Reached by values without a case above. The switch has no default, which lets compilers warn
    // when a new opcode is left out. The result is never null and needs no freeing.
    return "an unnamed request";
}

}  // namespace HostTool
