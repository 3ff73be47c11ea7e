#include "sample_rate_check.h"

#include <algorithm>
#include <cmath>
#include <optional>
#include <string>
#include <vector>

#include "check_blocks.h"
#include "check_progress.h"

using namespace qvcore;

namespace HostTool {
namespace {

constexpr double kReferenceRate = 48000.0;
constexpr double kOtherRates[] = {44100.0, 96000.0};
constexpr int32_t kBlockFrames = 512;
constexpr double kSeconds = 0.6;
constexpr double kWindowSeconds = 0.01;
// The input: a tone, loud until kStepSeconds and softer after, so that a gain that follows the
// level shows its release; a side-chain key that sounds until kKeySeconds; an instrument's note
// held until kStepSeconds.
constexpr double kStepSeconds = 0.2;
constexpr double kKeySeconds = 0.05;
constexpr double kPi = 3.14159265358979323846;
// Windows quieter than this share of the loudest are left out of the comparison.
constexpr double kQuietShare = 0.01;
// Two courses farther apart than this, window by window, do not follow the rate; the same core
// at another rate comes within a few per cent.
constexpr double kLargestDifference = 0.05;

// The output level in windows of kWindowSeconds; none when the core refused the rate or left a
// sample that is not a finite number.
struct Course {
    std::vector<double> levels;
    std::string problem;
};

Course RenderCourse(const CoreConnection& core, const CoreDescription& product, double rate)
{
    const int32_t format = product.defaultChannelFormat();
    ActiveInstance instance(core, product, static_cast<float>(rate), format);
    if (instance.formatAnswer() != 0)
        return {{}, "answered " + std::to_string(instance.formatAnswer()) + " to sample rate " +
                        std::to_string(static_cast<int>(rate))};
    const auto totalFrames = static_cast<int64_t>(kSeconds * rate);
    const auto windowFrames = static_cast<int64_t>(kWindowSeconds * rate);
    const auto noteOffFrame = static_cast<int64_t>(kStepSeconds * rate);
    std::vector<double> energy(static_cast<size_t>(totalFrames / windowFrames), 0.0);
    for (int64_t first = 0; first < totalFrames; first += kBlockFrames) {
        const auto frames = static_cast<int32_t>(std::min<int64_t>(kBlockFrames, totalFrames - first));
        BlockChannels block(product, format, frames);
        for (int32_t frame = 0; frame < frames; ++frame) {
            const double t = static_cast<double>(first + frame) / rate;
            const auto tone = static_cast<float>((t < kStepSeconds ? 0.5 : 0.2) * std::sin(2.0 * kPi * 440.0 * t));
            const auto key = static_cast<float>(t < kKeySeconds ? 0.5 * std::sin(2.0 * kPi * 220.0 * t) : 0.0);
            for (size_t channel = 0; channel < block.channels.channelCount(); ++channel)
                block.channels.samples(channel)[frame] = product.isInstrument() ? 0.0f : tone;
            for (size_t channel = 0; channel < block.sideChain.channelCount(); ++channel)
                block.sideChain.samples(channel)[frame] = key;
        }
        std::vector<uint32_t> words;
        std::vector<uint32_t> offsets;
        // The notes of the usual blocks, held until kStepSeconds.
        for (const uint32_t word : MidiForBlock(1))
            if (first == 0 && (word >> 28) == 0x9u) {
                words.push_back(word);
                offsets.push_back(0);
            }
        for (const uint32_t word : MidiForBlock(3))
            if (noteOffFrame >= first && noteOffFrame < first + frames && (word >> 28) == 0x8u) {
                words.push_back(word);
                offsets.push_back(static_cast<uint32_t>(noteOffFrame - first));
            }
        instance.process(block, frames, words, offsets);
        if (!block.channels.samplesFinite(frames))
            return {{}, "left a sample that is not a finite number"};
        for (size_t channel = 0; channel < block.mainSlots; ++channel)
            for (int32_t frame = 0; frame < frames; ++frame) {
                const auto window = static_cast<size_t>((first + frame) / windowFrames);
                const double sample = block.channels.samples(channel)[frame];
                if (window < energy.size())
                    energy[window] += sample * sample;
            }
    }
    for (double& level : energy)
        level = std::sqrt(level / static_cast<double>(windowFrames));
    return {energy, ""};
}

// How far the course is from the reference: the mean, over the windows that are not quiet in
// either, of the difference as a share of the louder of the two.
double Difference(const std::vector<double>& course, const std::vector<double>& reference)
{
    const size_t windows = std::min(course.size(), reference.size());
    double loudest = 0.0;
    for (size_t window = 0; window < windows; ++window)
        loudest = std::max({loudest, course[window], reference[window]});
    double apart = 0.0;
    size_t compared = 0;
    for (size_t window = 0; window < windows; ++window) {
        const double louder = std::max(course[window], reference[window]);
        if (louder <= kQuietShare * loudest || louder < 1e-6)
            continue;
        apart += std::abs(course[window] - reference[window]) / louder;
        ++compared;
    }
    return compared > 0 ? apart / static_cast<double>(compared) : 0.0;
}

std::string Percent(double share) { return std::to_string(static_cast<int>(std::lround(share * 100))) + " %"; }

std::string Hertz(double rate) { return std::to_string(static_cast<int>(rate)) + " Hz"; }

}  // namespace

void CheckSampleRates(const CoreConnection& core, const CoreDescription& product, Report& report)
{
    const std::string check = "sample rates";
    NoteCheck(check);
    const Course reference = RenderCourse(core, product, kReferenceRate);
    if (!reference.problem.empty()) {
        report.fail(check, "at " + Hertz(kReferenceRate) + " the core " + reference.problem);
        return;
    }
    std::vector<std::string> problems;
    std::vector<std::string> differing;
    double largest = 0.0;
    for (double rate : kOtherRates) {
        const Course course = RenderCourse(core, product, rate);
        if (!course.problem.empty()) {
            problems.push_back("at " + Hertz(rate) + " the core " + course.problem);
            continue;
        }
        const double difference = Difference(course.levels, reference.levels);
        largest = std::max(largest, difference);
        if (difference > kLargestDifference)
            differing.push_back(Hertz(rate) + " by " + Percent(difference));
    }
    if (!problems.empty()) {
        std::string joined;
        for (const std::string& problem : problems)
            joined += (joined.empty() ? "" : "; ") + problem;
        report.fail(check, joined + ": hosts run at 44100 and 96000 Hz as well as at 48000 Hz");
        return;
    }
    if (differing.empty()) {
        report.pass(check, "44100, 48000 and 96000 Hz: the same course over time, at most " + Percent(largest) + " apart");
        return;
    }
    std::string which;
    for (const std::string& rate : differing)
        which += (which.empty() ? "" : ", ") + rate;
    report.warn(check, "the same input, timed in seconds, gives an output whose level over time differs from that at " +
                           Hertz(kReferenceRate) + " at " + which +
                           ": count every time (attack, release, delay, a rate) from the sampleRate of "
                           "SetSampleRateAndFormat, never from a fixed rate");
}

}  // namespace HostTool
