/*
 * Decodes a WAV file held in memory into one float vector per channel. ReadWav walks the chunks to
 * locate the format and the data, has ReadFormat check the format, and then decodes the
 * interleaved frames sample by sample. The later steps lean on the earlier checks: chunk bounds
 * are verified before a body is read, and the block alignment is known to be right and nonzero
 * before it is used as divisor and stride. Each refusal returns a reason instead of partial audio.
 */
#include "wav_reader.h"

#include <cstring>
#include <string>

#include "byte_order.h"

namespace HostTool {
namespace {

constexpr uint16_t kFormatPcm = 1;
constexpr uint16_t kFormatFloat = 3;
constexpr uint16_t kFormatExtensible = 0xFFFE;
// Surround files up to 9.1 and beyond; more channels than any layout the host asks for.
constexpr uint16_t kMaxChannels = 24;
// The GUID tail shared by the extensible sub-formats; its first two bytes are the plain format tag.
constexpr uint8_t kSubFormatTail[14] = {0x00, 0x00, 0x00, 0x00, 0x10, 0x00, 0x80,
                                        0x00, 0x00, 0xAA, 0x00, 0x38, 0x9B, 0x71};

// A chunk is kept as a position in the file's bytes, not as a copy. The size is the declared one,
// without the padding byte.
struct Chunk {
    size_t offset = 0;  // of the body
    size_t size = 0;
};

// After ReadFormat succeeds the tag is plain PCM or float, even for an extensible file.
struct FormatChunk {
    uint16_t tag = 0;
    uint16_t channels = 0;
    uint32_t sampleRate = 0;
    uint16_t blockAlign = 0;
    uint16_t bitsPerSample = 0;
};

// Checks the fields in an order that lets later code rely on them: encoding, channel count, rate,
// sample size, then alignment.
Parsed<FormatChunk> ReadFormat(const uint8_t* body, size_t size)
{
    using Result = Parsed<FormatChunk>;
    if (size < 16)
        return Result::Failure("the fmt chunk is too short (" + std::to_string(size) + " bytes)");
    FormatChunk format;
    format.tag = static_cast<uint16_t>(ReadLe(body, 2));
    format.channels = static_cast<uint16_t>(ReadLe(body + 2, 2));
    format.sampleRate = ReadLe(body + 4, 4);
    format.blockAlign = static_cast<uint16_t>(ReadLe(body + 12, 2));
    format.bitsPerSample = static_cast<uint16_t>(ReadLe(body + 14, 2));
    if (format.tag == kFormatExtensible) {
        // The sub-format GUID fills bytes 24 to 39 of the body, so all 40 must be there before it
        // is read.
        if (size < 40)
            return Result::Failure("the extensible fmt chunk is too short (" + std::to_string(size) + " bytes)");
        const uint8_t* subFormat = body + 24;
        if (std::memcmp(subFormat + 2, kSubFormatTail, sizeof kSubFormatTail) != 0)
            return Result::Failure("unsupported extensible sub-format");
        // From here on an extensible file is treated like a plain one with this tag.
        format.tag = static_cast<uint16_t>(ReadLe(subFormat, 2));
    }
    if (format.tag != kFormatPcm && format.tag != kFormatFloat)
        return Result::Failure("unsupported sample encoding (format tag " + std::to_string(format.tag) +
                               "): only PCM and 32-bit float are read");
    if (format.channels < 1 || format.channels > kMaxChannels)
        return Result::Failure("unsupported channel count " + std::to_string(format.channels) + ": 1 to " +
                               std::to_string(kMaxChannels) + " are read");
    if (format.sampleRate == 0)
        return Result::Failure("the sample rate is 0");
    const bool pcmBits = format.bitsPerSample == 16 || format.bitsPerSample == 24 || format.bitsPerSample == 32;
    if ((format.tag == kFormatPcm && !pcmBits) || (format.tag == kFormatFloat && format.bitsPerSample != 32))
        return Result::Failure("unsupported sample size of " + std::to_string(format.bitsPerSample) + " bits for " +
                               (format.tag == kFormatPcm ? "PCM (16, 24 or 32)" : "float (32)"));
    // Stereo at 24 bits must give 2 * 24 / 8 = 6. As channels and bits are already checked, a
    // matching value cannot be zero.
    if (format.blockAlign != format.channels * format.bitsPerSample / 8)
        return Result::Failure("the block alignment " + std::to_string(format.blockAlign) +
                               " does not match the channels and sample size");
    return Result::Success(format);
}

// Expects a format that ReadFormat has accepted, which is why the default case can only mean
// 32-bit PCM.
SampleFormat SampleFormatOf(const FormatChunk& format)
{
    if (format.tag == kFormatFloat)
        return SampleFormat::Float32;
    switch (format.bitsPerSample) {
    case 16:
        return SampleFormat::Pcm16;
    case 24:
        return SampleFormat::Pcm24;
    default:
        return SampleFormat::Pcm32;
    }
}

// Integer samples are divided by 2^(bits-1), which puts them in the range from -1 up to just below
// 1. The 16-bit value 0xC000 is -16384 and becomes -0.5; the 24-bit value 0x800000 is shifted to
// 0x80000000 and becomes -1.
float DecodeSample(const uint8_t* bytes, SampleFormat format)
{
    switch (format) {
    case SampleFormat::Pcm16:
        return static_cast<float>(static_cast<int16_t>(ReadLe(bytes, 2)) / 32768.0);
    case SampleFormat::Pcm24:
        // Shift into the top of a 32-bit word so the sign comes with it.
        return static_cast<float>(static_cast<int32_t>(ReadLe(bytes, 3) << 8) / 2147483648.0);
    case SampleFormat::Pcm32:
        return static_cast<float>(static_cast<int32_t>(ReadLe(bytes, 4)) / 2147483648.0);
    case SampleFormat::Float32: {
        // Float samples are taken bit for bit, so values beyond full scale are not clipped. The
        // memcpy reinterprets the bits without breaking the aliasing rules.
        const uint32_t bits = ReadLe(bytes, 4);
        float value;
        std::memcpy(&value, &bits, sizeof value);
        return value;
    }
    }
    return 0;
}

}  // namespace

Parsed<AudioData> ReadWav(const std::vector<uint8_t>& bytes)
{
    using Result = Parsed<AudioData>;
    // Twelve bytes hold the RIFF tag, its size field and the WAVE tag. That size field is not
    // consulted; all bounds come from the number of bytes present.
    if (bytes.size() < 12)
        return Result::Failure("not a WAV file: only " + std::to_string(bytes.size()) + " bytes");
    if (std::memcmp(bytes.data(), "RIFF", 4) != 0 || std::memcmp(bytes.data() + 8, "WAVE", 4) != 0)
        return Result::Failure("not a WAV file: no RIFF/WAVE header");

    std::optional<Chunk> formatChunk;
    std::optional<Chunk> dataChunk;
    size_t position = 12;
    // The two chunks may come in either order with others between them. The walk stops once both
    // are found, so whatever follows them is not examined.
    while (position < bytes.size() && !(formatChunk && dataChunk)) {
        if (bytes.size() - position < 8)
            return Result::Failure("truncated file: a chunk header is cut off at byte " + std::to_string(position));
        const std::string id(reinterpret_cast<const char*>(bytes.data() + position), 4);
        const Chunk chunk{position + 8, ReadLe(bytes.data() + position + 4, 4)};
        // The header check above keeps chunk.offset within the file, so the subtraction cannot
        // wrap. Adding the declared size to the offset instead could overflow where size_t has 32
        // bits.
        if (chunk.size > bytes.size() - chunk.offset)
            return Result::Failure("truncated file: the '" + id + "' chunk declares " + std::to_string(chunk.size) +
                                   " bytes, " + std::to_string(bytes.size() - chunk.offset) + " are present");
        if (id == "fmt ")
            formatChunk = chunk;
        else if (id == "data")
            dataChunk = chunk;
        // A 5-byte body is followed by one padding byte, so the next header starts 6 bytes after
        // the body does. If the last padding byte is missing, the position ends one past the file
        // and the loop condition stops there.
        position = chunk.offset + chunk.size + (chunk.size & 1);  // bodies are padded to even sizes
    }
    if (!formatChunk)
        return Result::Failure("no fmt chunk");
    if (!dataChunk)
        return Result::Failure("no data chunk");

    // Parsed only after the walk, because the data chunk may come before the format chunk.
    const Parsed<FormatChunk> format = ReadFormat(bytes.data() + formatChunk->offset, formatChunk->size);
    if (!format.ok())
        return Result::Failure(format.error);
    // A partial last frame is refused, not dropped, so the division below is exact.
    if (dataChunk->size % format.value->blockAlign != 0)
        return Result::Failure("the data chunk (" + std::to_string(dataChunk->size) +
                               " bytes) does not hold whole frames of " + std::to_string(format.value->blockAlign) +
                               " bytes");

    AudioData audio;
    audio.sampleRate = format.value->sampleRate;
    audio.format = SampleFormatOf(*format.value);
    const size_t frames = dataChunk->size / format.value->blockAlign;
    const size_t sampleBytes = format.value->bitsPerSample / 8;
    // An empty data chunk is valid and gives channels with no samples.
    audio.channels.assign(format.value->channels, std::vector<float>(frames));
    const uint8_t* frame = bytes.data() + dataChunk->offset;
    // In 16-bit stereo a frame is 4 bytes, so the second channel's sample in frame 2 lies at 2 * 4
    // + 2 = byte 10 of the data.
    for (size_t i = 0; i < frames; ++i, frame += format.value->blockAlign)
        for (size_t channel = 0; channel < audio.channels.size(); ++channel)
            audio.channels[channel][i] = DecodeSample(frame + channel * sampleBytes, audio.format);
    return Result::Success(std::move(audio));
}

}  // namespace HostTool
