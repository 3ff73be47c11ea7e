#include "broken_core_faults.h"

#include <iterator>

namespace {

struct NamedFault {
    std::string_view name;
    Fault fault;
};

constexpr NamedFault kFaults[] = {
    {"describe-refused", Fault::DescribeRefused},
    {"unterminated-name", Fault::UnterminatedName},
    {"long-name", Fault::LongName},
    {"no-layout", Fault::NoLayout},
    {"instrument-and-midi", Fault::InstrumentAndMidi},
    {"effect-aux-outputs", Fault::EffectAuxOutputs},
    {"too-many-aux-inputs", Fault::TooManyAuxInputs},
    {"default-format-not-offered", Fault::DefaultFormatNotOffered},
    {"default-outside-range", Fault::DefaultOutsideRange},
    {"default-clamped-on-load", Fault::DefaultClampedOnLoad},
    {"list-mismatch", Fault::ListMismatch},
    {"unterminated-unit", Fault::UnterminatedUnit},
    {"parameters-overrun", Fault::ParametersOverrun},
    {"rejects-mono", Fault::RejectsMono},
    {"writes-past-block", Fault::WritesPastBlock},
    {"nan-output", Fault::NanOutput},
    {"state-not-restored", Fault::StateNotRestored},
    {"state-overrun", Fault::StateOverrun},
    {"state-short-write", Fault::StateShortWrite},
    {"negative-latency", Fault::NegativeLatency},
    {"no-controller", Fault::NoController},
    {"editor-without-controller", Fault::EditorWithoutController},
    {"editor-of-no-size", Fault::EditorOfNoSize},
    {"takes-newer-state", Fault::TakesNewerState},
    {"latin1-vendor", Fault::Latin1Vendor},
    {"latin1-name", Fault::Latin1Name},
    {"silent-aux-output", Fault::SilentAuxOutput},
    {"writes-absent-aux-output", Fault::WritesAbsentAuxOutput},
    {"state-fields-reordered", Fault::StateFieldsReordered},
    {"state-grown", Fault::StateGrown},
    {"state-version-1", Fault::StateVersion1},
    {"parameters-reordered", Fault::ParametersReordered},
    {"parameter-renamed", Fault::ParameterRenamed},
    {"two-parameters-one-name", Fault::TwoParametersOneName},
    {"latin1-parameter-name", Fault::Latin1ParameterName},
    {"state-overread", Fault::StateOverread},
    {"state-short-taken", Fault::StateShortTaken},
    {"reads-aux-through-channels", Fault::ReadsAuxThroughChannels},
    {"silent-without-notes", Fault::SilentWithoutNotes},
    {"unwritten-main-output", Fault::UnwrittenMainOutput},
    {"mono-side-chain-read-as-stereo", Fault::MonoSideChainReadAsStereo},
    {"trusts-aux-input-count", Fault::TrustsAuxInputCount},
    {"second-side-chain-unchecked", Fault::SecondSideChainUnchecked},
    {"keeps-side-chain-pointer", Fault::KeepsSideChainPointer},
    {"allocates-in-process", Fault::AllocatesInProcess},
    {"assumes-rate-44100", Fault::AssumesRate44100},
    {"hangs-in-process", Fault::HangsInProcess},
    {"faults-in-get-latency", Fault::FaultsInGetLatency},
    {"crashes-when-described", Fault::CrashesWhenDescribed},
    {"overflows-the-stack", Fault::OverflowsTheStack},
};

}  // namespace

Fault FaultFromConfig(std::string_view coreConfig)
{
    constexpr std::string_view kPrefix = "fault=";
    // substr() shortens its count to what is there, so a configuration of fewer than six
    // characters, even an empty one, just compares unequal. Passing this test also makes the
    // substr() below start within the string.
    if (coreConfig.substr(0, kPrefix.size()) != kPrefix)
        return Fault::None;
    const std::string_view name = coreConfig.substr(kPrefix.size());
    for (const NamedFault& named : kFaults)
        if (named.name == name)
            return named.fault;
    return Fault::None;
}

bool MakesAnInstrument(Fault fault) { return fault == Fault::SilentAuxOutput || fault == Fault::WritesAbsentAuxOutput; }
