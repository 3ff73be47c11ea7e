// WAV files: what the writer produces the reader takes back, and every malformed or unsupported
// file is refused with its reason.
#include <gtest/gtest.h>

#include <cmath>
#include <cstring>
#include <string>

#include "byte_order.h"
#include "wav_reader.h"
#include "wav_writer.h"

using namespace HostTool;

namespace {

// Builds one RIFF chunk: the four id characters, the body size as 32 bits little-endian, then the
// body. Exactly four characters are read from id, which is why the format chunk is spelled "fmt "
// with a trailing space.
std::vector<uint8_t> Chunk(const char* id, const std::vector<uint8_t>& body)
{
    std::vector<uint8_t> chunk(id, id + 4);
    AppendLe(chunk, static_cast<uint32_t>(body.size()), 4);
    chunk.insert(chunk.end(), body.begin(), body.end());
    // An odd body is followed by one zero byte that the size field does not count: a 3-byte body
    // declares 3 but takes 8 + 3 + 1 = 12 bytes in the file.
    if (body.size() % 2)
        chunk.push_back(0);
    return chunk;
}

// Lays out the 16-byte fmt body: tag at byte 0, channels at 2, rate at 4, bytes per second at 8,
// block alignment at 12, bits at 14. The derived fields always agree with the arguments, so a test
// that wants a wrong one patches the returned bytes.
std::vector<uint8_t> FormatBody(uint16_t tag, uint16_t channels, uint32_t rate, uint16_t bits)
{
    std::vector<uint8_t> body;
    AppendLe(body, tag, 2);
    AppendLe(body, channels, 2);
    AppendLe(body, rate, 4);
    // Multiplying before dividing keeps the result whole: 8000 Hz, 2 channels and 16 bits give
    // 256000 / 8 = 32000 bytes per second, and a block alignment of 32 / 8 = 4.
    AppendLe(body, rate * channels * bits / 8, 4);
    AppendLe(body, channels * bits / 8, 2);
    AppendLe(body, bits, 2);
    return body;
}

// Extends the plain body to the 40 bytes of an extensible format, where the outer tag is 0xFFFE
// and the real sample type moves into the sub-format at the end.
std::vector<uint8_t> ExtensibleBody(uint16_t subTag, uint16_t channels, uint32_t rate, uint16_t bits)
{
    std::vector<uint8_t> body = FormatBody(0xFFFE, channels, rate, bits);
    // The extension size counts what follows it: 2 bytes of valid bits, 4 of channel mask and 16
    // of sub-format (the 2-byte tag plus the 14-byte tail).
    AppendLe(body, 22, 2);
    AppendLe(body, bits, 2);
    AppendLe(body, channels == 2 ? 3 : 4, 4);
    AppendLe(body, subTag, 2);
    const uint8_t tail[14] = {0x00, 0x00, 0x00, 0x00, 0x10, 0x00, 0x80, 0x00, 0x00, 0xAA, 0x00, 0x38, 0x9B, 0x71};
    body.insert(body.end(), tail, tail + 14);
    return body;
}

// Joins finished chunks, in the order given, into a file. Nothing is added between them, so each
// must already carry its header and padding.
std::vector<uint8_t> Riff(const std::vector<std::vector<uint8_t>>& chunks)
{
    std::vector<uint8_t> body{'W', 'A', 'V', 'E'};
    for (const auto& chunk : chunks)
        body.insert(body.end(), chunk.begin(), chunk.end());
    std::vector<uint8_t> file{'R', 'I', 'F', 'F'};
    // The size covers "WAVE" and the chunks but not the 8 bytes of "RIFF" and the size itself, so
    // it is the file length minus 8.
    AppendLe(file, static_cast<uint32_t>(body.size()), 4);
    file.insert(file.end(), body.begin(), body.end());
    return file;
}

// The channel number shifts the phase of the sine, so swapped or repeated channels show up as
// wrong samples. The peak of 0.9 stays below full scale, which keeps PCM clipping out of the round
// trip.
AudioData TestSignal(size_t channels, size_t frames)
{
    AudioData audio;
    audio.sampleRate = 44100;
    audio.channels.assign(channels, std::vector<float>(frames));
    for (size_t c = 0; c < channels; ++c)
        for (size_t i = 0; i < frames; ++i)
            audio.channels[c][i] = static_cast<float>(std::sin(0.1 * i + c) * 0.9);
    return audio;
}

struct RoundTripCase {
    SampleFormat format;
    size_t channels;
    double tolerance;  // one step of the format
};

class WavRoundTrip : public ::testing::TestWithParam<RoundTripCase> {};

// Encodes, decodes and encodes again. The ASSERT lines stop the test before a missing value is
// dereferenced or a channel or frame that was not read is indexed.
TEST_P(WavRoundTrip, ReadsBackWhatWasWritten)
{
    const RoundTripCase& c = GetParam();
    const AudioData original = TestSignal(c.channels, 37);
    const Parsed<std::vector<uint8_t>> bytes = EncodeWav(original, c.format);
    ASSERT_TRUE(bytes.ok()) << bytes.error;
    const Parsed<AudioData> read = ReadWav(*bytes.value);
    ASSERT_TRUE(read.ok()) << read.error;
    EXPECT_EQ(read.value->sampleRate, 44100);
    EXPECT_EQ(read.value->format, c.format);
    ASSERT_EQ(read.value->channels.size(), c.channels);
    ASSERT_EQ(read.value->frames(), 37u);
    for (size_t ch = 0; ch < c.channels; ++ch)
        for (size_t i = 0; i < 37; ++i)
            EXPECT_NEAR(read.value->channels[ch][i], original.channels[ch][i], c.tolerance) << ch << "," << i;
    // Writing what was read gives the same bytes: PCM values survive the float stage exactly.
    const Parsed<std::vector<uint8_t>> again = EncodeWav(*read.value, c.format);
    // The whole file is compared, so the header and chunk layout must repeat as well as the
    // samples.
    EXPECT_EQ(*again.value, *bytes.value);
}

// Tolerances are absolute. Float32 must come back exactly, hence 0. For Pcm32 the limit is 1e-7,
// close to the spacing of float values just below 1 (about 6e-8), which is far coarser than a
// 32-bit integer step.
INSTANTIATE_TEST_SUITE_P(Formats, WavRoundTrip,
                         ::testing::Values(RoundTripCase{SampleFormat::Pcm16, 1, 1.0 / 32768},
                                           RoundTripCase{SampleFormat::Pcm16, 2, 1.0 / 32768},
                                           RoundTripCase{SampleFormat::Pcm24, 2, 1.0 / 8388608},
                                           RoundTripCase{SampleFormat::Pcm32, 1, 1e-7},
                                           RoundTripCase{SampleFormat::Float32, 2, 0.0},
                                           RoundTripCase{SampleFormat::Float32, 6, 0.0},
                                           RoundTripCase{SampleFormat::Pcm24, 10, 1.0 / 8388608}));

// Samples are little-endian and divided by the negative full scale: {0x00, 0x40} is 0x4000 =
// 16384, and 16384 / 32768 = 0.5. The lowest integer therefore gives exactly -1, while the highest
// stays one step below 1.
TEST(WavReader, DecodesSignedSamplesOfEachSize)
{
    struct Case {
        uint16_t tag;
        uint16_t bits;
        std::vector<uint8_t> frame;
        float expected;
    };
    const Case cases[] = {
        {1, 16, {0x00, 0x80}, -1.0f},
        {1, 16, {0x00, 0x40}, 0.5f},
        {1, 24, {0x00, 0x00, 0xC0}, -0.5f},
        {1, 24, {0xFF, 0xFF, 0x7F}, 8388607.0f / 8388608.0f},
        {1, 32, {0x00, 0x00, 0x00, 0x80}, -1.0f},
        {3, 32, {0x00, 0x00, 0x40, 0x40}, 3.0f},  // float samples are not clipped on reading
    };
    for (const Case& c : cases) {
        // Each file holds a single mono frame. A 24-bit frame is 3 bytes, so Chunk pads it and the
        // reader has to go by the declared size, not by the bytes up to the end of the file.
        const Parsed<AudioData> read = ReadWav(Riff({Chunk("fmt ", FormatBody(c.tag, 1, 8000, c.bits)), Chunk("data", c.frame)}));
        ASSERT_TRUE(read.ok()) << read.error;
        EXPECT_FLOAT_EQ(read.value->channels[0][0], c.expected) << c.bits << " bits";
    }
}

// The 3-byte LIST chunk comes before fmt, so a reader that skips only the declared 3 bytes lands
// on the padding byte and misreads the next chunk id.
TEST(WavReader, TakesExtensibleFormatsAndSkipsOtherChunksWithTheirPadding)
{
    std::vector<uint8_t> data;
    AppendLe(data, 0x4000, 2);  // left 0.5
    AppendLe(data, 0xC000, 2);  // right -0.5
    const Parsed<AudioData> read = ReadWav(
        Riff({Chunk("LIST", {'a', 'b', 'c'}), Chunk("fmt ", ExtensibleBody(1, 2, 96000, 16)), Chunk("data", data)}));
    ASSERT_TRUE(read.ok()) << read.error;
    EXPECT_EQ(read.value->sampleRate, 96000);
    ASSERT_EQ(read.value->channels.size(), 2u);
    EXPECT_FLOAT_EQ(read.value->channels[0][0], 0.5f);
    EXPECT_FLOAT_EQ(read.value->channels[1][0], -0.5f);
}

TEST(WavReader, RefusesMalformedAndUnsupportedFilesWithTheirReason)
{
    // Four bytes are one stereo or two mono frames of 16 bits, so in most rows the data is whole
    // and the fault lies elsewhere.
    const std::vector<uint8_t> frame16 = {1, 0, 2, 0};
    std::vector<uint8_t> truncatedData = Riff({Chunk("fmt ", FormatBody(1, 2, 8000, 16)), Chunk("data", frame16)});
    // Only the last byte goes; the sizes in the headers stay, so the data chunk still declares 4
    // bytes with 3 left.
    truncatedData.resize(truncatedData.size() - 1);
    std::vector<uint8_t> cutHeader = Riff({Chunk("fmt ", FormatBody(1, 2, 8000, 16))});
    // Three bytes are too few for the 8-byte header of a chunk.
    cutHeader.insert(cutHeader.end(), {'d', 'a', 't'});
    std::vector<uint8_t> badExtensible = ExtensibleBody(1, 2, 8000, 16);
    // The tag inside the sub-format still says 1; only the tail differs, so the reader has to
    // compare the tail too.
    badExtensible.back() ^= 0xFF;
    std::vector<uint8_t> badAlign = FormatBody(1, 2, 8000, 16);
    // Byte 12 is the low byte of the block alignment, which is 4 for 16-bit stereo.
    badAlign[12] = 3;
    std::vector<uint8_t> zeroRate = FormatBody(1, 1, 0, 16);

    struct Case {
        const char* name;
        std::vector<uint8_t> bytes;
        const char* reason;
    };
    // Each row should fail for its own reason only. 25 channels of 16 bits get 50 bytes, one whole
    // frame, so just the count is wrong. With zero channels the block alignment is 0 too, yet the
    // message has to name the channel count.
    const Case cases[] = {
        {"empty", {}, "not a WAV file"},
        {"not riff", std::vector<uint8_t>(16, 'x'), "no RIFF/WAVE header"},
        {"no fmt", Riff({Chunk("data", frame16)}), "no fmt chunk"},
        {"no data", Riff({Chunk("fmt ", FormatBody(1, 2, 8000, 16))}), "no data chunk"},
        {"data cut off", truncatedData, "truncated file: the 'data' chunk declares 4 bytes, 3 are present"},
        {"chunk header cut off", cutHeader, "truncated file: a chunk header is cut off"},
        {"short fmt", Riff({Chunk("fmt ", {1, 0, 1, 0}), Chunk("data", frame16)}), "fmt chunk is too short"},
        {"adpcm", Riff({Chunk("fmt ", FormatBody(2, 2, 8000, 16)), Chunk("data", frame16)}), "format tag 2"},
        {"8 bit", Riff({Chunk("fmt ", FormatBody(1, 1, 8000, 8)), Chunk("data", frame16)}), "sample size of 8 bits"},
        {"64-bit float", Riff({Chunk("fmt ", FormatBody(3, 1, 8000, 64)), Chunk("data", std::vector<uint8_t>(8))}),
         "sample size of 64 bits"},
        {"more channels than any layout",
         Riff({Chunk("fmt ", FormatBody(1, 25, 8000, 16)), Chunk("data", std::vector<uint8_t>(50))}), "channel count 25"},
        {"zero channels", Riff({Chunk("fmt ", FormatBody(1, 0, 8000, 16)), Chunk("data", frame16)}), "channel count 0"},
        {"zero rate", Riff({Chunk("fmt ", zeroRate), Chunk("data", frame16)}), "sample rate is 0"},
        {"block align", Riff({Chunk("fmt ", badAlign), Chunk("data", frame16)}), "block alignment 3"},
        {"partial frame", Riff({Chunk("fmt ", FormatBody(1, 2, 8000, 16)), Chunk("data", {1, 0, 2})}),
         "does not hold whole frames"},
        {"unknown sub-format", Riff({Chunk("fmt ", badExtensible), Chunk("data", frame16)}),
         "unsupported extensible sub-format"},
    };
    for (const Case& c : cases) {
        const Parsed<AudioData> read = ReadWav(c.bytes);
        EXPECT_FALSE(read.ok()) << c.name;
        // The reason only has to occur somewhere in the message, so the wording around it can
        // change without breaking a row.
        EXPECT_NE(read.error.find(c.reason), std::string::npos) << c.name << ": " << read.error;
    }
}

// Finite values beyond full scale clip to the nearest end, but infinity becomes 0 like NaN instead
// of clipping to 32767. In range, 0.25 * 32768 = 8192.
TEST(WavWriter, ClipsPcmAndSilencesNonFiniteSamples)
{
    AudioData audio;
    audio.sampleRate = 48000;
    audio.channels = {{2.0f, -2.0f, NAN, INFINITY, 0.25f}};
    const Parsed<std::vector<uint8_t>> pcm = EncodeWav(audio, SampleFormat::Pcm16);
    ASSERT_TRUE(pcm.ok());
    // Plain PCM samples start at byte 44: 12 bytes of RIFF header, 8 + 16 of fmt chunk and 8 of
    // data header. An additional chunk before the data would shift every offset used here.
    const uint8_t* data = pcm.value->data() + 44;
    const int16_t expected[] = {32767, -32768, 0, 0, 8192};
    // The cast to int16_t restores the sign: the bytes of 0x8000 read back as -32768.
    for (size_t i = 0; i < 5; ++i)
        EXPECT_EQ(static_cast<int16_t>(ReadLe(data + 2 * i, 2)), expected[i]) << i;
    EXPECT_EQ(ReadLe(pcm.value->data() + 40, 4), 10u);  // data size
    EXPECT_EQ(ReadLe(pcm.value->data() + 4, 4), pcm.value->size() - 8);

    // Float output keeps 2.0 and -2.0 unclipped, but non-finite samples are still written as 0.
    const Parsed<std::vector<uint8_t>> floats = EncodeWav(audio, SampleFormat::Float32);
    const Parsed<AudioData> read = ReadWav(*floats.value);
    ASSERT_TRUE(read.ok());
    EXPECT_EQ(read.value->channels[0], (std::vector<float>{2.0f, -2.0f, 0.0f, 0.0f, 0.25f}));
}

// 32-bit float (format 3) with the fields a reader looks for in a format that is not plain PCM:
// the fmt chunk's extension size (0) and a fact chunk with the frame count, as sox writes them.
TEST(WavWriter, WritesFloatsWithTheExtensionSizeAndAFactChunk)
{
    AudioData audio;
    audio.sampleRate = 44100;
    audio.channels = {{0.5f, -0.5f, 0.25f}, {0.1f, 0.2f, 0.3f}};
    const Parsed<std::vector<uint8_t>> file = EncodeWav(audio, SampleFormat::Float32);
    ASSERT_TRUE(file.ok());
    const std::vector<uint8_t>& bytes = *file.value;
    // The terms are the RIFF header, the fmt header and its 18-byte body, the whole fact chunk (8
    // + 4), the data header, and 3 frames of 2 channels at 4 bytes: 82 bytes in all.
    ASSERT_EQ(bytes.size(), 12u + 8 + 18 + 12 + 8 + 3 * 2 * 4);
    EXPECT_EQ(std::string(bytes.begin() + 12, bytes.begin() + 16), "fmt ");
    EXPECT_EQ(ReadLe(bytes.data() + 16, 4), 18u);
    EXPECT_EQ(ReadLe(bytes.data() + 20, 2), 3u);         // IEEE float
    EXPECT_EQ(ReadLe(bytes.data() + 22, 2), 2u);         // channels
    EXPECT_EQ(ReadLe(bytes.data() + 28, 4), 44100u * 8);  // bytes per second
    EXPECT_EQ(ReadLe(bytes.data() + 32, 2), 8u);         // block align
    EXPECT_EQ(ReadLe(bytes.data() + 34, 2), 32u);        // bits per sample
    EXPECT_EQ(ReadLe(bytes.data() + 36, 2), 0u);         // extension size
    // The fmt body starts at 20 and is 18 bytes long, so the next chunk begins at 38; fact takes
    // 12 bytes, which puts data at 50.
    EXPECT_EQ(std::string(bytes.begin() + 38, bytes.begin() + 42), "fact");
    EXPECT_EQ(ReadLe(bytes.data() + 42, 4), 4u);
    EXPECT_EQ(ReadLe(bytes.data() + 46, 4), 3u);  // frames
    EXPECT_EQ(std::string(bytes.begin() + 50, bytes.begin() + 54), "data");
    EXPECT_EQ(ReadLe(bytes.data() + 54, 4), 24u);
    EXPECT_EQ(ReadLe(bytes.data() + 4, 4), bytes.size() - 8);
    const Parsed<AudioData> read = ReadWav(bytes);
    ASSERT_TRUE(read.ok()) << read.error;
    EXPECT_EQ(read.value->channels, audio.channels);
}

// The sample rate is set to a usable value, so that the absence of channels is what gets refused.
TEST(WavWriter, RefusesAudioWithoutChannels)
{
    AudioData audio;
    audio.sampleRate = 48000;
    EXPECT_FALSE(EncodeWav(audio, SampleFormat::Pcm16).ok());
}

}  // namespace
