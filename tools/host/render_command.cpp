/*
 * Turns command-line options into a RenderRequest, has RenderAudio play it through a plug-in and
 * writes the result as WAV. Files are read first, because they decide the sample rate that events,
 * length and start position are computed with. Settings and ramps are then resolved to parameter
 * ids, and nothing is rendered until all of that has succeeded. The request points into local
 * objects, which must stay in place until RenderAudio returns. ApplySettings takes the same path
 * with a single block and discards the audio.
 */
#include <cmath>
#include <optional>

#include "audio_renderer.h"
#include "commands.h"
#include "file_bytes.h"
#include "loaded_plugin.h"
#include "midi_file.h"
#include "notes_text.h"
#include "parameter_catalog.h"
#include "wav_reader.h"
#include "wav_writer.h"

namespace HostTool {

namespace {

constexpr double kDefaultSampleRate = 48000;
constexpr double kReleaseSeconds = 1.0;  // played after the last note when no length is given
constexpr double kProgressAboveSeconds = 10.0;

// Has three outcomes: a failure, success with nothing inside when neither path is given, and
// success with a schedule. If both paths are set, the notes file is used.
Parsed<std::optional<EventSchedule>> LoadEvents(const RenderOptions& options, double sampleRate)
{
    using Result = Parsed<std::optional<EventSchedule>>;
    const std::optional<std::string>& path = options.notesPath ? options.notesPath : options.midiPath;
    if (!path)
        return Result::Success(std::nullopt);
    const Parsed<std::vector<uint8_t>> bytes = ReadFileBytes(*path);
    if (!bytes.ok())
        return Result::Failure(bytes.error);
    if (options.notesPath) {
        // The view points into bytes without a copy, so bytes must live until the parsing is done.
        const Parsed<std::vector<Note>> notes =
            ParseNotes(std::string_view(reinterpret_cast<const char*>(bytes.value->data()), bytes.value->size()));
        if (!notes.ok())
            return Result::Failure(*path + ": " + notes.error);
        return Result::Success(EventSchedule::FromNotes(*notes.value, sampleRate));
    }
    const Parsed<std::vector<MidiMessage>> messages = ReadMidiFile(*bytes.value);
    if (!messages.ok())
        return Result::Failure(*path + ": " + messages.error);
    return Result::Success(EventSchedule::FromMidi(*messages.value, sampleRate));
}

// Resolves the settings against the plug-in's parameters and says what each became; returns an
// error text or "".
std::string ResolveSettings(const PluginInstance& plugin, const std::vector<ParameterSetting>& settings,
                            RenderRequest& request, std::ostream& out)
{
    const ParameterCatalog catalog(plugin.controller());
    // Settings are applied one at a time and the first bad one ends the loop, by which time the
    // controller already shows those before it. A parameter named twice is put in the request
    // twice, in the order given.
    for (const ParameterSetting& setting : settings) {
        const Parsed<ParameterEntry> parameter = catalog.find(setting.parameter);
        if (!parameter.ok())
            return parameter.error;
        const Parsed<double> value = catalog.normalizedValue(*parameter.value, setting.value);
        if (!value.ok())
            return value.error;
        request.settings.push_back({parameter.value->id, *value.value});
        // The controller shows what the processor is given.
        plugin.controller()->setParamNormalized(parameter.value->id, *value.value);
        const std::string units = parameter.value->units.empty() ? "" : " " + parameter.value->units;
        out << "set \"" << parameter.value->title << "\" (id " << parameter.value->id << ") to " << *value.value
            << " normalized: \"" << catalog.valueText(*parameter.value, *value.value) << "\"" << units << "\n";
    }
    return "";
}

// Resolves --automate against the plug-in's parameters; returns an error text or "".
std::string ResolveRamps(const PluginInstance& plugin, const RenderOptions& options, RenderRequest& request)
{
    const ParameterCatalog catalog(plugin.controller());
    for (const ParameterRamp& ramp : options.ramps) {
        const Parsed<ParameterEntry> parameter = catalog.find(ramp.parameter);
        if (!parameter.ok())
            return parameter.error;
        // The points go in as they were parsed. Unlike settings, their values do not pass through
        // normalizedValue, so step names and units are not understood here.
        request.automations.push_back({parameter.value->id, ramp.points});
    }
    return "";
}

Parsed<AudioData> ReadAudioFile(const std::string& path)
{
    const Parsed<std::vector<uint8_t>> bytes = ReadFileBytes(path);
    if (!bytes.ok())
        return Parsed<AudioData>::Failure(bytes.error);
    Parsed<AudioData> audio = ReadWav(*bytes.value);
    if (!audio.ok())
        return Parsed<AudioData>::Failure(path + ": " + audio.error);
    return audio;
}

// Callers take an empty text as success and anything else as the error. Encoding comes first, so
// audio that cannot be encoded never reaches WriteFileBytes.
std::string WriteAudio(const std::string& path, const AudioData& audio, SampleFormat format)
{
    const Parsed<std::vector<uint8_t>> bytes = EncodeWav(audio, format);
    return bytes.ok() ? WriteFileBytes(path, *bytes.value) : path + ": " + bytes.error;
}

int Fail(Console console, const std::string& error)
{
    console.err << "error: " << error << "\n";
    return 1;
}

}  // namespace

// The instance must be set up already, and options.outputPath must be set, since it is
// dereferenced without a check. Returns 0, or 1 after printing an error.
int RenderThrough(const PluginInstance& plugin, const RenderOptions& options, Console console)
{
    std::optional<AudioData> input;
    if (options.inputPath) {
        Parsed<AudioData> audio = ReadAudioFile(*options.inputPath);
        if (!audio.ok())
            return Fail(console, audio.error);
        input = std::move(*audio.value);
        // Audio is never resampled, so a given rate is accepted only when it equals the file's
        // own.
        if (options.sampleRate && *options.sampleRate != input->sampleRate)
            return Fail(console, "the input is at " + std::to_string(input->sampleRate) +
                                     " Hz; --rate cannot change it (no resampling)");
    }
    // All side-chains are loaded before the request takes the address of any. A push_back after
    // that could move the elements and leave those pointers dangling.
    std::vector<AudioData> sideChains;
    for (const std::string& path : options.sideChainPaths) {
        Parsed<AudioData> audio = ReadAudioFile(path);
        if (!audio.ok())
            return Fail(console, audio.error);
        sideChains.push_back(std::move(*audio.value));
    }
    RenderRequest request;
    request.input = input ? &*input : nullptr;
    request.inputPath = options.inputPath.value_or("");
    // The main input sets the pace, or else the first side-chain. Without either, the rate comes
    // from the options or is 48000. Every side-chain must then match the chosen rate, as the loop
    // below checks.
    const AudioData* timing = input ? &*input : sideChains.empty() ? nullptr : &sideChains.front();
    request.sampleRate = timing ? timing->sampleRate : options.sampleRate.value_or(kDefaultSampleRate);
    for (size_t i = 0; i < sideChains.size(); ++i) {
        if (sideChains[i].sampleRate != request.sampleRate)
            return Fail(console, "the side-chain " + options.sideChainPaths[i] + " is at " +
                                     std::to_string(sideChains[i].sampleRate) + " Hz, the render at " +
                                     std::to_string(request.sampleRate) + " Hz (no resampling)");
        request.sideChains.push_back({&sideChains[i], options.sideChainPaths[i]});
    }
    request.blockSize = options.blockSize;
    request.auxOutput = options.auxOutputPath.has_value();
    request.inLayout = options.inLayout;
    request.outLayout = options.outLayout;
    // Loaded only now because notes and messages are placed on samples, which needs the final
    // rate. The variable is not const since taking blocks from a schedule advances it.
    Parsed<std::optional<EventSchedule>> events = LoadEvents(options, request.sampleRate);
    if (!events.ok())
        return Fail(console, events.error);
    // The value is an optional within the result's optional: the first dereference reaches the
    // inner one, which may be empty, and the second reaches the schedule itself.
    if (*events.value)
        request.events = &**events.value;

    // A given length wins, then the length of the timing file, then the last event plus the
    // release time. Notes that end at 2.5 s give 3.5 s, which is 168000 frames at 48000 Hz. With
    // none of these, seconds stays 0 and the check below refuses the render.
    double seconds = 0;
    if (options.lengthSeconds)
        seconds = *options.lengthSeconds;
    else if (timing)
        seconds = timing->frames() / timing->sampleRate;
    else if (request.events)
        seconds = request.events->endSeconds() + kReleaseSeconds;
    // Rounded, not truncated, so that a product a hair below a whole number does not lose a frame.
    request.frames = std::llround(seconds * request.sampleRate);
    if (request.frames <= 0)
        return Fail(console, "nothing to render: the input is empty (give --length)");

    request.tempo = options.tempo;
    request.playing = options.playing;
    // Moves only the transport position: a start of 1.5 s at 48000 Hz is sample 72000, while the
    // number of frames stays as computed above.
    request.startSample = std::llround(options.startSeconds * request.sampleRate);
    console.out << "transport: " << request.tempo << " bpm, 4/4, " << (request.playing ? "playing" : "stopped")
                << " from " << options.startSeconds << " s (sample " << request.startSample << ")\n";
    std::string parameterError = ResolveSettings(plugin, options.settings, request, console.out);
    // Ramps are resolved only when the settings were accepted, so the first error is the one
    // reported.
    if (parameterError.empty())
        parameterError = ResolveRamps(plugin, options, request);
    if (!parameterError.empty())
        return Fail(console, parameterError);
    // Progress goes to err, which keeps the report on out free of it. The callbacks capture the
    // local console by reference, so they must not be called after this function returns.
    if (seconds > kProgressAboveSeconds)
        request.progress = [&](int percent) { console.err << "rendering: " << percent << "%\n" << std::flush; };
    request.warn = [&](const std::string& text) { console.err << "warning: " << text << "\n"; };

    const Parsed<RenderedAudio> rendered = RenderAudio(plugin, request);
    if (!rendered.ok())
        return Fail(console, rendered.error);
    // An explicit format wins, then the input file's own, then 32-bit float. The auxiliary file
    // gets the same format as the main one.
    const SampleFormat format = options.format.value_or(input ? input->format : SampleFormat::Float32);
    if (const std::string error = WriteAudio(*options.outputPath, rendered.value->main, format); !error.empty())
        return Fail(console, error);
    // The main file is already written at this point and stays on disk if the auxiliary one fails.
    if (options.auxOutputPath)
        if (const std::string error = WriteAudio(*options.auxOutputPath, rendered.value->aux, format); !error.empty())
            return Fail(console, error);
    console.out << "rendered " << rendered.value->main.frames() << " frames at " << request.sampleRate << " Hz, "
                << rendered.value->main.channels.size() << " channels, latency " << rendered.value->latency
                << " samples: " << *options.outputPath << "\n";
    return 0;
}

int ApplySettings(const PluginInstance& plugin, const std::vector<ParameterSetting>& settings, Console console)
{
    // With nothing to send, the plug-in is not run at all.
    if (settings.empty())
        return 0;
    RenderRequest request;
    // The block size still has its default here, so the render is exactly one block long.
    request.frames = request.blockSize;
    request.warn = [&](const std::string& text) { console.err << "warning: " << text << "\n"; };
    if (const std::string error = ResolveSettings(plugin, settings, request, console.out); !error.empty())
        return Fail(console, error);
    // The processor takes parameter changes with a block: one block of silence carries them.
    const Parsed<RenderedAudio> rendered = RenderAudio(plugin, request);
    return rendered.ok() ? 0 : Fail(console, rendered.error);
}

int RunRender(const CommandLine& command, Console console)
{
    // Holds both the module and its instance, so it has to live until RenderThrough is done with
    // the reference.
    const Parsed<LoadedPlugin> plugin = LoadPlugin(command.modulePath);
    if (!plugin.ok())
        return Fail(console, plugin.error);
    // command.render is dereferenced unchecked: the caller must pass a command whose render
    // options are filled in.
    return RenderThrough(*plugin.value->instance, *command.render, console);
}

}  // namespace HostTool
