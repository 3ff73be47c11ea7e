// check-core's checks, in the groups its worker runs.
#include "core_check_groups.h"

#include <algorithm>
#include <cmath>
#include <cstring>
#include <functional>
#include <memory>
#include <vector>

#include "audio_thread_check.h"
#include "check_blocks.h"
#include "core_library.h"
#include "core_session.h"
#include "description_check.h"
#include "description_summary.h"
#include "guarded_memory.h"
#include "check_report.h"
#include "output_checks.h"
#include "sample_rate_check.h"
#include "state_archive.h"
#include "state_cut_check.h"
#include "state_transfer.h"
#include "hook/process_record_builder.h"
#include "parameter_check.h"
#include "qvcore/channel_count.h"
#include "qvcore/kit/parameter_definition.h"
#include "qvcore/parameter_records.h"
#include "qvcore/process_records.h"
#include "qvcore/state_records.h"

using namespace qvcore;

namespace HostTool {
namespace {

// Instances that are only opened, described or saved use this rate; the processing checks run at
// kCheckRate, so both common rates are met.
constexpr float kOpeningRate = 44100.0f;
constexpr float kCheckRate = 48000.0f;
// Bounds the memory reserved from a count that the core itself reports.
constexpr int32_t kMostParameters = 100000;
// One frame, an odd size, the largest block hosts commonly announce, and none at all, among usual
// sizes.
constexpr int32_t kBlockFrames[] = {1, 64, 512, 37, 0, 8192, 256};
// The two prefills are bitwise complements (00111100 and 11000011). A payload byte that the core
// leaves unwritten therefore differs between the first and the second save, and shows up when they
// are compared.
constexpr uint8_t kFirstSavePrefill = 0x3C;
constexpr uint8_t kSecondSavePrefill = 0xC3;

std::string FormatName(PluginFormat format)
{
    switch (format) {
    case PluginFormat::Vst3: return "VST3 (11)";
    case PluginFormat::Vst: return "VST (2)";
    default: return "Unknown (12)";
    }
}

// Format 11 is the product's own description: without it the module offers nothing. The other
// two are asked for by the editor's window class and the ARA factory; a core may decline them.
bool CheckDescriptions(const CoreConnection& core, Report& report, CoreDescription& product)
{
    // Tells whether there is a product to check at all, not whether its description is good:
    // product is filled, and the later groups run, even when the verdict on format 11 lists
    // problems.
    bool productDescribed = false;
    for (PluginFormat format : {PluginFormat::Vst3, PluginFormat::Vst, PluginFormat::Unknown}) {
        const std::string check = "describe " + FormatName(format);
        NoteCheck(check);
        // Made anew for each format, so fields that one answer leaves unset cannot hold what an
        // earlier answer wrote.
        CoreDescription description;
        const int32_t answer = core.describe(format, description);
        if (answer != 0) {
            if (format == PluginFormat::Vst3)
                report.fail(check, "answered " + std::to_string(answer) + ", the module then offers no product");
            else
                report.pass(check, "declined");
            continue;
        }
        report.verdict(check, DescriptionProblems(description));
        if (format == PluginFormat::Vst3) {
            product = description;
            productDescribed = true;
        }
    }
    return productDescribed;
}

// Opens two instances side by side, then a third after both have closed, so a core that handles
// only one instance or cannot reopen gets exercised.
void CheckOpening(const CoreConnection& core, const CoreDescription& product, Report& report)
{
    NoteCheck("open and close");
    std::vector<std::string> problems;
    {
        CoreInstanceSession first(core, kOpeningRate, product.defaultChannelFormat());
        CoreInstanceSession second(core, kOpeningRate, product.defaultChannelFormat());
        // Equal handles count as a problem only when they are not null: a core without instance
        // handles gives null for both, and that is merely noted.
        if (first.handle() != nullptr && first.handle() == second.handle())
            problems.push_back("two open instances got the same handle");
    }
    CoreInstanceSession again(core, kOpeningRate, product.defaultChannelFormat());
    report.verdict("open and close", problems, again.handle() == nullptr ? "no instance handle" : "");
}

// A parameter whose default is outside its range, and the range's end the module gives it.
struct ClampedDefault {
    int32_t index;
    std::string name;
    float value;
};

// The position in sound is the parameter's index in the core. That holds because the list is
// either complete or empty, never filtered.
struct ParameterFindings {
    std::vector<ParameterDescription> sound;  // every description, when all of them passed; else none
    std::vector<ClampedDefault> clampedDefaults;
};

// Asks for the count, then for all descriptions at once, then for the current value of each
// parameter whose description is in order. The problems are gathered into a single verdict, so one
// bad parameter does not hide the next.
ParameterFindings CheckParameters(const CoreInstanceSession& instance, Report& report)
{
    const std::string check = "parameters";
    NoteCheck(check);
    ParameterCountRecord count{};
    if (instance.call(CoreOpcode::GetParameterCount, 1, &count) != 0) {
        report.pass(check, "none");
        return {};
    }
    // Must come before the count is used as a size: the allocation below trusts it.
    if (count.count < 0 || count.count > kMostParameters) {
        report.fail(check, "count " + std::to_string(count.count) + " is outside 0 .. " + std::to_string(kMostParameters));
        return {};
    }
    // One record more than asked for, to see that the core stops at the count, then a no-access
    // page for a core that writes on.
    const size_t records = static_cast<size_t>(count.count) + 1;
    GuardedMemory handedOut(records * sizeof(ParameterDescription));
    auto* described = reinterpret_cast<ParameterDescription*>(handedOut.data());
    std::memset(handedOut.data(), 0, handedOut.size());
    // For a count of 3, four records are reserved: 0 to 2 start as zeros for the core to fill, and
    // record 3 holds the guard pattern that must survive the call.
    std::memset(static_cast<void*>(described + count.count), kGuardByte, sizeof(ParameterDescription));
    const ParameterDescription guard = described[count.count];
    ParameterDescriptionsRecord request{count.count, {}, described};
    // With a count of 0 the core is not asked for descriptions; the check then passes with "0
    // parameters".
    if (count.count > 0)
        instance.call(CoreOpcode::GetParameterDescriptions, 1, &request);
    std::vector<std::string> problems;
    std::vector<ClampedDefault> clampedDefaults;
    if (std::memcmp(described + count.count, &guard, sizeof guard) != 0)
        problems.push_back("wrote past the " + std::to_string(count.count) + " records it was given");
    // Copied out because the guarded memory is gone once this method returns.
    std::vector<ParameterDescription> parameters(described, described + count.count);
    for (int32_t index = 0; index < count.count; ++index) {
        const ParameterDescription& parameter = parameters[index];
        const std::string which = "parameter " + std::to_string(index) + " \"" + ParameterName(parameter) + "\": ";
        if (const std::optional<std::string> problem = ParameterProblem(parameter)) {
            problems.push_back(which + *problem);
            // A default that can be brought into range is remembered apart from the problem text:
            // the state check uses it to tell this fault from a fault in the state itself.
            if (const std::optional<float> end = DefaultBroughtIntoRange(parameter))
                clampedDefaults.push_back({index, ParameterName(parameter), *end});
            continue;
        }
        ParameterValueRecord value{index, 0.0f};
        // Written as a negated "inside" test so that NaN is caught: both comparisons are false for
        // NaN and the negation reports it, whereas "below or above" would let it pass. A core that
        // refuses the request is not faulted.
        if (instance.call(CoreOpcode::GetParameterValue, 1, &value) == 0 &&
            !(value.value >= parameter.minimum && value.value <= parameter.maximum))
            problems.push_back(which + "value " + std::to_string(value.value) + " is outside its range");
    }
    report.verdict(check, problems, std::to_string(count.count) + " parameters");
    // A single problem empties the whole list, and later checks then leave the parameters
    // untouched instead of setting values from a description that failed.
    if (!problems.empty())
        parameters.clear();
    return {parameters, clampedDefaults};
}

// Only the first line can fail; the editor line always passes and just tells which editor a user
// will see.
void CheckController(const CoreDescription& product, int32_t parameterCount, Report& report)
{
    const std::string note = product.hasSeparateController() ? "separate controller" : "none: no parameters, no editor";
    report.verdict("edit controller", ControllerProblems(product, parameterCount), note);
    report.pass("editor", product.hasEditor() ? "the core's own" : "none: hosts show their own parameter panel");
}

// The latency limit is 10 * 44100 = 441000 samples, ten seconds at the opening rate. The tail has
// no upper limit, and declining either request is no problem.
void CheckSizes(const CoreInstanceSession& instance, Report& report)
{
    NoteCheck("latency and tail");
    std::vector<std::string> problems;
    SampleCountRecord latency{};
    if (instance.call(CoreOpcode::GetLatency, 1, &latency) == 0 &&
        (latency.samples < 0 || latency.samples > 10 * static_cast<int32_t>(kOpeningRate)))
        problems.push_back("latency " + std::to_string(latency.samples) + " samples is outside 0 .. 10 s");
    SampleCountRecord tail{};
    if (instance.call(CoreOpcode::GetTailLength, 1, &tail) == 0 && tail.samples < 0)
        problems.push_back("tail " + std::to_string(tail.samples) + " samples is negative");
    report.verdict("latency and tail", problems);
}

// Plays seven blocks of different sizes through one instance in the given layout and looks at the
// buffers after each. Format and processing are reported separately, and a refused format ends the
// check before any block is sent.
void CheckProcessing(const CoreConnection& core, const CoreDescription& product,
                     const std::vector<ParameterDescription>& parameters, const OfferedLayout& layout, Report& report)
{
    const std::string name = std::string(layout.name) + " (code " + std::to_string(layout.channelFormat) + ")";
    NoteCheck("format " + name);
    ActiveInstance instance(core, product, kCheckRate, layout.channelFormat);
    if (instance.formatAnswer() != 0) {
        report.fail("format " + name, "answered " + std::to_string(instance.formatAnswer()) + " to sample rate " +
                                          std::to_string(static_cast<int>(kCheckRate)) + " with this format");
        return;
    }
    report.pass("format " + name);
    NoteCheck("process " + name, "a block of the sizes hosts pass (1 frame, an odd size, 8192 frames, 0 frames) "
                                 "with MIDI and parameter changes: read and write only frameCount frames of each "
                                 "channel (none in a block of 0 frames), and only the channels and buses this "
                                 "block's record counts, never a pointer kept from an earlier block");

    const bool instrument = product.isInstrument();
    std::string problem;
    // One entry per output slot, gathered over all blocks; it stays empty for an effect, which
    // skips the marker test altogether.
    std::vector<bool> written;
    // Earlier blocks' buffers stay readable here: moving buffers have a check of their own.
    std::vector<std::unique_ptr<BlockChannels>> blocks;
    // Stops at the first problem, since the blocks after a stray write say little about their own
    // handling.
    for (size_t block = 0; block < std::size(kBlockFrames) && problem.empty(); ++block) {
        const int32_t frames = kBlockFrames[block];
        blocks.push_back(std::make_unique<BlockChannels>(product, layout.channelFormat, frames));
        BlockChannels& channels = *blocks.back();
        // The slot count is the same for every block of a layout, so after the first round this
        // keeps the entries already set.
        written.resize(instrument ? channels.channels.channelCount() : 0, false);
        // An effect's outputs are its inputs, in place; an instrument's start marked, so that an
        // output its core never writes shows.
        if (instrument)
            channels.channels.fill(kUnwrittenMarker);
        else
            channels.channels.fillSignal(static_cast<uint32_t>(block));
        channels.sideChain.fillSignal(static_cast<uint32_t>(block));
        if (!parameters.empty()) {
            // Goes round the parameters, one per block: with three of them, the seven blocks set
            // 0, 1, 2, 0, 1, 2, 0.
            const auto index = static_cast<int32_t>(block % parameters.size());
            SetParameter(instance.session(), index, ValueAt(parameters[index], 0.5f), 0);
        }
        const std::vector<uint32_t> words = MidiForBlock(block);
        // MIDI comes only in blocks 1 and 3, of 64 and 37 frames, so the offsets are 32 and 18 and
        // lie inside the block. The block of 0 frames carries no events.
        instance.process(channels, frames, words, std::vector<uint32_t>(words.size(), static_cast<uint32_t>(frames / 2)));
        const std::string which = "block " + std::to_string(block + 1) + " of " + std::to_string(frames) + " frames ";
        // The guards are looked at first: once the core has written outside its buffers, that is
        // the fault to name, whatever the samples hold. The side-chain's guards count too, though
        // it is an input.
        if (!channels.channels.guardsIntact() || !channels.sideChain.guardsIntact())
            problem = which + "wrote outside its channel buffers";
        else if (!channels.channels.samplesFinite(frames))
            problem = which + "left a sample that is not a finite number";
        // Only blocks while the note sounds count: with none, an instrument may write nothing.
        const bool noteSounds = block >= 1 && block <= 3;
        // A slot counts as written once any sounding block left something other than the marker in
        // its frames; a later block that leaves it alone does not take that back.
        for (size_t slot = 0; slot < written.size() && noteSounds; ++slot)
            written[slot] = written[slot] || !channels.channels.holdsOnly(slot, frames, kUnwrittenMarker);
    }
    if (problem.empty())
        report.pass("process " + name, std::to_string(std::size(kBlockFrames)) + " blocks with MIDI and parameter changes");
    else
        report.fail("process " + name, problem);
    // Judged only after a full run: a loop cut short by a problem may have ended before the note
    // sounded, and would accuse outputs that had no chance to be written.
    if (instrument && problem.empty())
        ReportUnwrittenOutputs(written, ChannelCount(layout.channelFormat),
                               MainChannelSlots(instrument, layout.channelFormat), "outputs " + name, report);
}

// For two states already known to differ. The sizes are compared first, which also keeps
// std::mismatch from running past the end of b. With 10 bytes in a and 12 in b the text is "12
// bytes instead of 10".
std::string FirstDifference(const std::vector<uint8_t>& a, const std::vector<uint8_t>& b)
{
    if (a.size() != b.size())
        return std::to_string(b.size()) + " bytes instead of " + std::to_string(a.size());
    const auto mismatch = std::mismatch(a.begin(), a.end(), b.begin());
    return "bytes differ from offset " + std::to_string(mismatch.first - a.begin());
}

// A state saved by a later release of the core, whose payload this one cannot know: the module
// hands it over whole, and taking it means playing with settings it may misread.
void CheckNewerLayout(const CoreConnection& core, const CoreDescription& product, const std::vector<uint8_t>& payload,
                      Report& report)
{
    // With the core's own layout version at 3, the state offered here claims to be version 4.
    const uint32_t newer = product.stateLayoutVersion() + 1;
    const std::string check = "state of layout version " + std::to_string(newer);
    NoteCheck(check);
    // The layout id, the size and the payload are all the core's own, so the version number is the
    // only ground for refusing this state.
    const StateBlobHeader header{product.stateLayoutId(), newer, static_cast<uint32_t>(payload.size())};
    std::vector<uint8_t> blob(kStateBlobHeaderSize + payload.size());
    std::memcpy(blob.data(), &header, sizeof header);
    std::copy(payload.begin(), payload.end(), blob.begin() + kStateBlobHeaderSize);
    CoreInstanceSession instance(core, kOpeningRate, product.defaultChannelFormat());
    RawStateRecord raw{};
    raw.size = static_cast<int32_t>(blob.size());
    raw.bytes = blob.data();
    instance.call(CoreOpcode::LoadRawState, 1, &raw);
    // The verdict rests on the failed flag, which starts at zero, and not on the answer to the
    // call. A core that ignores the request therefore counts as having taken the state.
    if (raw.failed)
        report.pass(check, "refused");
    else
        report.warn(check, "taken, though the core's own layout version is " +
                               std::to_string(product.stateLayoutVersion()) +
                               "; refuse a state of a newer layout version in LoadRawState (set failed)");
}

// The state of an instance given the settings, whether a new instance took it, and why that
// instance's state differs from it, if it does.
struct RoundTrip {
    SavedState first;
    bool taken;
    std::string problem;
};

// Saves one instance, loads the payload into a second and saves that one as well; equal bytes mean
// that nothing was lost. Both instances are open at the same time, so the second cannot simply be
// the first one reused.
RoundTrip SaveAndRestore(const CoreConnection& core, const CoreDescription& product,
                         const std::vector<ParameterValueRecord>& settings)
{
    CoreInstanceSession saved(core, kOpeningRate, product.defaultChannelFormat());
    for (const ParameterValueRecord& setting : settings)
        SetParameter(saved, setting.index, setting.value, 1);
    const SavedState first = SaveState(saved, kFirstSavePrefill);
    // Without a usable first save there is nothing to restore. The trip counts as not taken, which
    // also keeps the newer-layout check from running on a broken payload.
    if (!first.problem.empty())
        return {first, false, first.problem};
    CoreInstanceSession restored(core, kOpeningRate, product.defaultChannelFormat());
    // An empty payload is not handed over. The second instance is then simply a new one, and its
    // state must be empty as well.
    if (!first.payload.empty()) {
        // The record takes a writable pointer. A copy keeps the saved payload as it was, so a core
        // that writes into the buffer cannot alter what the second save is compared with.
        std::vector<uint8_t> bytes = first.payload;
        StateTransferRecord read{};
        read.request = static_cast<int32_t>(StateTransferRequest::ReadPayload);
        read.payloadSize = static_cast<int32_t>(bytes.size());
        read.payload = bytes.data();
        read.layoutVersion = static_cast<int32_t>(product.stateLayoutVersion());
        restored.call(CoreOpcode::StateTransfer, 1, &read);
        if (read.failed)
            return {first, false, "a new instance refused the state the first one saved"};
    }
    const SavedState second = SaveState(restored, kSecondSavePrefill);
    // Taken is true from here on, as the core accepted the payload, even if what it saves
    // afterwards is faulty.
    if (!second.problem.empty())
        return {first, true, "the restored instance " + second.problem};
    if (second.payload != first.payload)
        return {first, true,
                "the restored instance saves other bytes: " + FirstDifference(first.payload, second.payload)};
    return {first, true, ""};
}

// Makes one round trip with settings away from the defaults, so that a core which restores nothing
// is noticed. If that fails and some defaults lie outside their range, a second trip finds out
// whether they alone are to blame.
void CheckState(const CoreConnection& core, const CoreDescription& product, const ParameterFindings& parameters,
                Report& report)
{
    const std::string check = "state round trip";
    NoteCheck(check);
    // Stays empty when a parameter has failed its check, because sound is empty then. The second
    // trip below thus sets only the parameters whose defaults are out of range.
    std::vector<ParameterValueRecord> settings;
    for (size_t index = 0; index < parameters.sound.size(); ++index)
        settings.push_back({static_cast<int32_t>(index), ValueAt(parameters.sound[index], 0.25f)});
    RoundTrip trip = SaveAndRestore(core, product, settings);
    std::string note = std::to_string(trip.first.payload.size()) + " bytes";
    // Saved at a default outside its range, a value comes back at the range's end, a fault the
    // parameters check names. Set at that end first, a state that then comes back whole has no
    // fault of its own.
    if (!trip.problem.empty() && !parameters.clampedDefaults.empty()) {
        std::string names;
        for (const ClampedDefault& parameter : parameters.clampedDefaults) {
            settings.push_back({parameter.index, parameter.value});
            names += (names.empty() ? "" : ", ") + ("parameter " + std::to_string(parameter.index) + " \"" +
                                                     parameter.name + "\"");
        }
        RoundTrip clamped = SaveAndRestore(core, product, settings);
        // The second trip replaces the first only when it came back whole; otherwise the first
        // trip's problem is the one reported.
        if (clamped.problem.empty()) {
            trip = clamped;
            const bool one = parameters.clampedDefaults.size() == 1;
            note = std::to_string(trip.first.payload.size()) + " bytes, with " + names + " set to the end of " +
                   (one ? "its range" : "their ranges") + " first: saved at " + (one ? "its default" : "their defaults") +
                   " outside the range, " + (one ? "it comes" : "they come") + " back clamped";
        }
    }
    if (trip.problem.empty())
        report.pass(check, note);
    else
        report.fail(check, trip.problem);
    // Also runs when the restored bytes differed, since the core did accept its own payload. After
    // a refusal it would prove nothing: the newer version could not be told apart as the reason.
    if (trip.taken)
        CheckNewerLayout(core, product, trip.first.payload, report);
}

// The core's own count; a refused count is none, as the module takes it.
int32_t ParameterCount(const CoreInstanceSession& instance)
{
    // The count is returned as the core gives it, without the range check that CheckParameters
    // makes, so it should not be used to size memory.
    ParameterCountRecord count{};
    return instance.call(CoreOpcode::GetParameterCount, 1, &count) == 0 ? count.count : 0;
}

// What the product description says, before any check judges it.
void PrintSummary(const CoreConnection& core, std::ostream& out)
{
    out << "core: " << core.corePath << "\n";
    CoreDescription product;
    if (core.describe(PluginFormat::Vst3, product) != 0) {
        out << "  no description of the product\n";
        return;
    }
    // Opened just to ask for the parameter count, and closed again before the first check opens
    // its own instances.
    const CoreInstanceSession instance(core, kOpeningRate, product.defaultChannelFormat());
    for (const std::string& line : DescriptionSummary(product, ParameterCount(instance)))
        out << "  " << line << "\n";
}

// Runs the groups in order, each under its index; which are reported, run silently or left out
// follows the request.
class GroupRunner {
public:
    // The request is kept by reference and read again for each group, so the record has to outlive
    // the runner.
    GroupRunner(const CheckProgress& request, Report& report, std::ostream& out)
        : request_(request), report_(report), out_(out), silentReport_(silent_)
    {
    }

    // needed: a later group uses what this one finds, so it also runs, silently, after a restart.
    void run(const std::string& name, bool needed, const std::function<void(Report&, std::ostream&)>& body)
    {
        // Counted up even for a group that is then left out. The indexes mean the same group in
        // each worker only if the calls to run come in the same order each time.
        const int32_t index = next_++;
        const bool unfinished =
            std::find(request_.unfinished, request_.unfinished + request_.unfinishedCount, index) !=
            request_.unfinished + request_.unfinishedCount;
        // With resumeAfter at 4, groups 0 and 2, which are needed, run again silently, groups 1, 3
        // and 4 are left out, and reporting starts at group 5. A group listed as unfinished is
        // skipped even when it is needed.
        if (unfinished || (index <= request_.resumeAfter && !needed))
            return;
        // Noted for silent runs too, so a crash in a repeated group is put down to that group and
        // not to the one after it.
        NoteGroup(index, name);
        if (index <= request_.resumeAfter)
            body(silentReport_, silent_);
        else
            body(report_, out_);
    }

private:
    const CheckProgress& request_;
    Report& report_;
    std::ostream& out_;
    // A stream without a buffer drops what is written to it. It is declared ahead of
    // silentReport_, which holds a reference to it.
    std::ostream silent_{nullptr};
    // Has a failure count of its own, so failures met again in a silent run are not added to the
    // reported total.
    Report silentReport_;
    int32_t next_ = 0;
};

}  // namespace

// Runs the checks from loading the core to the note that it is being unloaded. The groups share
// what the first ones find through the variables below. Without a description of the product the
// run ends after the first group.
void RunCheckGroups(const CheckProgress& request, Report& report, std::ostream& out)
{
    GroupRunner groups(request, report, out);
    const std::string corePath = request.corePath;
    // Declared before the connection, and so destroyed after it. The library has to outlive
    // everything that calls into the core; the instances are opened inside the groups and closed
    // when each of them ends.
    std::unique_ptr<CoreLibrary> library;
    std::unique_ptr<CoreConnection> connection;
    CoreDescription product;
    bool described = false;
    groups.run("load", true, [&](Report& lines, std::ostream& text) {
        Parsed<std::unique_ptr<CoreLibrary>> loaded = CoreLibrary::Load(corePath);
        if (!loaded.ok()) {
            lines.fail("load", loaded.error);
            return;
        }
        library = std::move(*loaded.value);
        // The callback belongs to the loaded library and is usable only as long as library holds
        // it.
        connection = std::make_unique<CoreConnection>(
            CoreConnection{library->callback(), corePath, request.coreConfig, request.shortName});
        PrintSummary(*connection, text);
        lines.pass("load");
        described = CheckDescriptions(*connection, lines, product);
    });
    // True of a failed load, of a core that declines format 11 and of a first group left out as
    // unfinished. In each case connection or product may be unset, so nothing below may run.
    if (!described) {
        NoteUnloading();
        return;
    }
    const CoreConnection& core = *connection;
    groups.run("open and close", false, [&](Report& lines, std::ostream&) { CheckOpening(core, product, lines); });
    // Filled by the "parameters" group and read by later ones. If that group is skipped as
    // unfinished it stays empty, and the later checks run without setting parameters.
    ParameterFindings parameters;
    groups.run("parameters", true, [&](Report& lines, std::ostream&) {
        CoreInstanceSession instance(core, kOpeningRate, product.defaultChannelFormat());
        parameters = CheckParameters(instance, lines);
        CheckController(product, ParameterCount(instance), lines);
        CheckSizes(instance, lines);
    });
    // Each layout is a group with its own index, so after a crash in one the next worker can go on
    // with the next. Capturing the loop variable by reference is sound because run calls the body
    // before it returns.
    for (const OfferedLayout& layout : OfferedLayouts(product))
        groups.run("process " + std::string(layout.name), false,
                   [&](Report& lines, std::ostream&) { CheckProcessing(core, product, parameters.sound, layout, lines); });
    for (const BusCase& busCase : BusCases(product))
        groups.run(busCase.check, false,
                   [&](Report& lines, std::ostream&) { CheckBusCase(core, product, busCase, lines); });
    groups.run("moving buffers", false, [&](Report& lines, std::ostream&) { CheckMovingBuffers(core, product, lines); });
    groups.run("audio thread", false, [&](Report& lines, std::ostream&) { CheckAudioThreadCalls(core, product, lines); });
    groups.run("sample rates", false, [&](Report& lines, std::ostream&) { CheckSampleRates(core, product, lines); });
    groups.run("state round trip", false,
               [&](Report& lines, std::ostream&) { CheckState(core, product, parameters, lines); });
    // The checks of states go here, one group each (a group is what the time limit counts and
    // what a new worker goes on after).
    const StateFolders states{request.saveStates, request.compareStates};
    // Always run: the comparison folder is handed on even when it is empty, unlike the two groups
    // below, which need their folder.
    groups.run("cut states", false, [&](Report& lines, std::ostream&) {
        CheckCutStates(core, product, parameters.sound, states.compareWith, lines);
    });
    // The optional groups stand at the end, so leaving one out does not shift the index of the
    // groups above. Comparing goes ahead of saving: with one folder given for both, the comparison
    // is done before new states are written.
    if (!states.compareWith.empty())
        groups.run("compare states", false, [&](Report& lines, std::ostream&) {
            CompareStates(core, product, parameters.sound, states.compareWith, lines);
        });
    if (!states.saveTo.empty())
        groups.run("save states", false, [&](Report& lines, std::ostream&) {
            SaveStates(core, product, parameters.sound, states.saveTo, lines);
        });
    // Noted before the return, because the library is released when the local variables go. A
    // crash or hang at that point is then put down to the unloading and not to the last group.
    NoteUnloading();
}

}  // namespace HostTool
