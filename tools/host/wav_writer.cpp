#include "wav_writer.h"

#include <cmath>
#include <cstring>
#include <limits>

#include "byte_order.h"

namespace HostTool {
namespace {

int BytesPerSample(SampleFormat format)
{
    switch (format) {
    case SampleFormat::Pcm16:
        return 2;
    case SampleFormat::Pcm24:
        return 3;
    default:
        return 4;
    }
}

// Full scale is 2^(bits-1), the same factor the reader divides by, so PCM samples round-trip.
uint32_t EncodePcm(float sample, int bits)
{
    // At 16 bits the scale is 32768: -1.0 becomes -32768, while 1.0 becomes 32768 and is clipped
    // to 32767. NaN and infinity become silence.
    const double scale = std::ldexp(1.0, bits - 1);
    const double value = std::isfinite(sample) ? std::nearbyint(sample * scale) : 0.0;
    const double clipped = std::fmin(std::fmax(value, -scale), scale - 1);
    // Going through a signed integer keeps negative values in two's complement: -1 becomes
    // 0xFFFFFFFF, whose low bytes are right for each sample size.
    return static_cast<uint32_t>(static_cast<int64_t>(clipped));
}

void AppendSample(std::vector<uint8_t>& out, float sample, SampleFormat format)
{
    if (format == SampleFormat::Float32) {
        // The same rule as for PCM: a value that is not finite is written as 0. Finite values are
        // not clipped.
        const float finite = std::isfinite(sample) ? sample : 0.0f;
        uint32_t bits;
        std::memcpy(&bits, &finite, sizeof bits);
        AppendLe(out, bits, 4);
        return;
    }
    const int bytes = BytesPerSample(format);
    AppendLe(out, EncodePcm(sample, bytes * 8), bytes);
}

// The fmt chunk. 32-bit float (format 3) carries the extension size field, 0, that a format
// other than plain PCM has, as sox and the format's own writers give it.
void AppendFormatChunk(std::vector<uint8_t>& out, SampleFormat format, size_t channels, uint32_t rate,
                       uint64_t blockAlign)
{
    const bool pcm = format != SampleFormat::Float32;
    out.insert(out.end(), {'f', 'm', 't', ' '});
    AppendLe(out, pcm ? 16 : 18, 4);
    AppendLe(out, pcm ? 1 : 3, 2);
    AppendLe(out, static_cast<uint32_t>(channels), 2);
    AppendLe(out, rate, 4);
    AppendLe(out, static_cast<uint32_t>(rate * blockAlign), 4);
    AppendLe(out, static_cast<uint32_t>(blockAlign), 2);
    AppendLe(out, BytesPerSample(format) * 8, 2);
    if (!pcm)
        AppendLe(out, 0, 2);  // no extension
}

}  // namespace

Parsed<std::vector<uint8_t>> EncodeWav(const AudioData& audio, SampleFormat format)
{
    using Result = Parsed<std::vector<uint8_t>>;
    if (audio.channels.empty())
        return Result::Failure("there is no audio channel to write");
    const bool pcm = format != SampleFormat::Float32;
    const uint64_t blockAlign = audio.channels.size() * BytesPerSample(format);
    const uint64_t dataSize = blockAlign * audio.frames();
    // WAVE, the fmt chunk, a fact chunk for a format that is not PCM, the data chunk's header.
    const uint64_t headerSize = 4 + (8 + (pcm ? 16 : 18)) + (pcm ? 0 : 12) + 8;
    if (blockAlign > std::numeric_limits<uint16_t>::max() ||
        headerSize + dataSize > std::numeric_limits<uint32_t>::max())
        return Result::Failure("the audio is too long for a WAV file");

    std::vector<uint8_t> out;
    out.reserve(8 + headerSize + dataSize);
    out.insert(out.end(), {'R', 'I', 'F', 'F'});
    AppendLe(out, static_cast<uint32_t>(headerSize + dataSize), 4);
    out.insert(out.end(), {'W', 'A', 'V', 'E'});
    AppendFormatChunk(out, format, audio.channels.size(), static_cast<uint32_t>(std::lround(audio.sampleRate)),
                      blockAlign);
    if (!pcm) {
        out.insert(out.end(), {'f', 'a', 'c', 't'});
        AppendLe(out, 4, 4);
        AppendLe(out, static_cast<uint32_t>(audio.frames()), 4);  // frames per channel
    }
    out.insert(out.end(), {'d', 'a', 't', 'a'});
    AppendLe(out, static_cast<uint32_t>(dataSize), 4);
    for (size_t i = 0; i < audio.frames(); ++i)
        for (const std::vector<float>& channel : audio.channels)
            AppendSample(out, channel[i], format);
    return Result::Success(std::move(out));
}

}  // namespace HostTool
