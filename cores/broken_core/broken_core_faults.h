#pragma once
// The faults broken_core.dll can be told to have, each a way a vendor's core may break the
// contract.
#include <string_view>

enum class Fault {
    None,
    DescribeRefused,        // no description for the VST 3 format
    UnterminatedName,       // the plug-in name fills its field without a terminator
    LongName,               // a plug-in name hosts cut
    NoLayout,               // no channel layout offered
    InstrumentAndMidi,      // flagged both instrument and MIDI effect
    EffectAuxOutputs,       // auxiliary outputs on an effect
    TooManyAuxInputs,       // more auxiliary inputs than a block can carry
    DefaultFormatNotOffered,
    DefaultOutsideRange,    // a parameter's default beyond its maximum
    DefaultClampedOnLoad,   // the same default, and a state's values brought into their ranges on loading
    ListMismatch,           // a list parameter with fewer names than values
    UnterminatedUnit,
    ParametersOverrun,      // describes one parameter more than it was asked for
    RejectsMono,            // refuses the mono layout it offers
    WritesPastBlock,        // processes one frame more than the block has
    NanOutput,
    StateNotRestored,       // accepts a state and ignores it
    StateOverrun,           // writes more state bytes than it reported
    StateShortWrite,        // writes fewer state bytes than it reported
    NegativeLatency,
    NoController,             // parameters hosts cannot see without an edit controller
    EditorWithoutController,  // an editor, no parameters, no edit controller
    EditorOfNoSize,           // an editor described 0 x 0
    TakesNewerState,          // loads a state of a layout version it does not know
    Latin1Vendor,             // a vendor name in Latin-1, not UTF-8
    Latin1Name,               // a plug-in name in Latin-1, not UTF-8
    SilentAuxOutput,          // an instrument whose auxiliary output is declared and never written
    WritesAbsentAuxOutput,    // an instrument that writes its auxiliary output without looking for it
    StateFieldsReordered,     // a later build: its state's fields in another order, the layout version kept
    StateGrown,               // a later build: a field more in its state, the layout version kept
    StateVersion1,            // a later build: layout version 1, converting the states of version 0
    ParametersReordered,      // a later build: its parameters in another order, the payload as it was
    ParameterRenamed,         // a later build: Gain named Level, the payload as it was
    TwoParametersOneName,     // Mode named Gain too
    Latin1ParameterName,      // a parameter name in Latin-1, not UTF-8
    StateOverread,            // takes a shorter payload and reads its fields past its end
    StateShortTaken,          // takes a shorter payload, its missing fields left at a value outside their range
    ReadsAuxThroughChannels,   // an instrument that finds its auxiliary output at channels[2], as it may
    SilentWithoutNotes,        // a kick drum that writes nothing while its note does not play, as it may
    UnwrittenMainOutput,       // an instrument that never writes channel 1 of its main output
    MonoSideChainReadAsStereo,  // reads two side-chain channels when the host's side-chain is mono
    TrustsAuxInputCount,       // reads the side-chain below auxInputCount without looking for null
    SecondSideChainUnchecked,  // two side-chain buses, the second read without looking for null
    KeepsSideChainPointer,     // reads in a block a side-chain pointer kept from the last one
    AllocatesInProcess,        // std::vector::push_back in every block
    AssumesRate44100,          // its release counted at 44100 Hz, whatever the sample rate
    HangsInProcess,            // never returns from a block of 37 frames
    FaultsInGetLatency,        // reads through a null pointer when asked for its latency
    CrashesWhenDescribed,      // writes through a null pointer when asked for its description
    OverflowsTheStack,         // 16 MB of scratch on the stack in every block
};

// The faults that make the core an instrument with one auxiliary stereo output.
bool MakesAnInstrument(Fault fault);

// The fault named by a "fault=<name>" core configuration; None for anything else.
Fault FaultFromConfig(std::string_view coreConfig);
