/*
 * Checks the packing of host input into 32-bit MIDI words with the status in the top byte.
 * ControllerProxyWord takes a proxy number and a normalised value, and HostEventWord takes a VST3
 * event. The two signal refusal differently: an unknown proxy gives a zero word, while an event
 * that cannot be expressed gives an empty optional. BytesOf splits a word so that the tables can
 * be read byte by byte.
 */
#include <gtest/gtest.h>

#include <array>
#include <cmath>
#include <cstdint>
#include <optional>
#include <vector>

#include "vst3/component/midi_words.h"

namespace {

using Bytes = std::array<uint8_t, 4>;

// The word's bytes from the top: status, first data byte, second data byte, zero.
Bytes BytesOf(uint32_t word)
{
    return {static_cast<uint8_t>(word >> 24), static_cast<uint8_t>(word >> 16), static_cast<uint8_t>(word >> 8),
            static_cast<uint8_t>(word)};
}

struct ProxyCase {
    uint32_t proxy;
    double value;
    Bytes expected;
};

TEST(ControllerProxyWord, ControlChangePressureAndPitchBend)
{
    // Scaled values are truncated, not rounded: 0.5 * 127 = 63.5 becomes 0x3F. Proxies 128 and 129
    // use 14 bits: 0.25 * 16383 = 4095.75 becomes 4095, split into 0x7F for the low seven bits and
    // 0x1F for the high ones.
    const ProxyCase cases[] = {
        {7, 1.0, {0xB0, 0x07, 0x7F, 0x00}},
        {0, 0.0, {0xB0, 0x00, 0x00, 0x00}},
        {127, 0.5, {0xB0, 0x7F, 0x3F, 0x00}},
        {129, 0.5, {0xE0, 0x7F, 0x3F, 0x00}},  // 8191: low seven bits first
        {129, 1.0, {0xE0, 0x7F, 0x7F, 0x00}},
        {129, 0.0, {0xE0, 0x00, 0x00, 0x00}},
        {128, 1.0, {0xD0, 0x7F, 0x7F, 0x00}},
        {128, 0.25, {0xD0, 0x7F, 0x1F, 0x00}},  // 4095
        {130, 1.0, {0x00, 0x00, 0x00, 0x00}},
        {1000, 0.5, {0x00, 0x00, 0x00, 0x00}},
    };
    for (const ProxyCase& c : cases) {
        EXPECT_EQ(BytesOf(ControllerProxyWord(c.proxy, c.value)), c.expected) << "proxy " << c.proxy << " value " << c.value;
    }
}

TEST(ControllerProxyWord, ValuesOutsideTheRangeCountAsTheNearerEnd)
{
    for (uint32_t proxy : {3u, 128u, 129u}) {
        EXPECT_EQ(ControllerProxyWord(proxy, 2.0), ControllerProxyWord(proxy, 1.0)) << proxy;
        // A value this large has to be limited before it is converted, because converting a double
        // that does not fit the integer type is undefined.
        EXPECT_EQ(ControllerProxyWord(proxy, 1e300), ControllerProxyWord(proxy, 1.0)) << proxy;
        EXPECT_EQ(ControllerProxyWord(proxy, -0.5), ControllerProxyWord(proxy, 0.0)) << proxy;
        // NaN has no nearer end, and ordinary comparisons with it are false, so a plain clamp can
        // let it through. It must count as 0.
        EXPECT_EQ(ControllerProxyWord(proxy, std::nan("")), ControllerProxyWord(proxy, 0.0)) << proxy;
    }
}

// The type selects which member of the event's union is read, so it has to agree with the member
// filled in. Signed parameters let the tests pass channels and pitches below 0.
Steinberg::Vst::Event NoteOn(int16_t channel, int16_t pitch, float velocity)
{
    Steinberg::Vst::Event event{};
    event.type = Steinberg::Vst::Event::kNoteOnEvent;
    event.noteOn.channel = channel;
    event.noteOn.pitch = pitch;
    event.noteOn.velocity = velocity;
    return event;
}

Steinberg::Vst::Event NoteOff(int16_t channel, int16_t pitch, float velocity)
{
    Steinberg::Vst::Event event{};
    event.type = Steinberg::Vst::Event::kNoteOffEvent;
    event.noteOff.channel = channel;
    event.noteOff.pitch = pitch;
    event.noteOff.velocity = velocity;
    return event;
}

// The event only points at the vector's bytes. The vector must outlive it and must not grow
// meanwhile, which is why the callers keep named vectors.
Steinberg::Vst::Event Data(const std::vector<uint8_t>& bytes)
{
    Steinberg::Vst::Event event{};
    event.type = Steinberg::Vst::Event::kDataEvent;
    event.data.size = static_cast<Steinberg::uint32>(bytes.size());
    event.data.bytes = bytes.data();
    return event;
}

// An empty expected value means that the event must yield no word at all, which is not the same as
// a word of zeros.
struct EventCase {
    const char* what;
    Steinberg::Vst::Event event;
    std::optional<Bytes> expected;
};

TEST(HostEventWord, NotesAndDataEvents)
{
    const std::vector<uint8_t> controlChange = {0x0B, 0xB0, 0x40, 0x7F};
    const std::vector<uint8_t> longer = {0xF0, 0x01, 0x02, 0x90, 0x3C, 0x64};
    const std::vector<uint8_t> three = {0x90, 0x3C, 0x64};
    Steinberg::Vst::Event nullBytes = Data(controlChange);
    nullBytes.data.bytes = nullptr;
    Steinberg::Vst::Event polyPressure{};
    polyPressure.type = Steinberg::Vst::Event::kPolyPressureEvent;

    // Out-of-range channels are refused because they would alter the status: 0x90 | 0x20 is 0xB0,
    // a control change. Accepted data events yield their last three bytes, so 0x0B is dropped from
    // the first and F0 01 02 from the longer one. Three bytes alone are too few.
    const EventCase cases[] = {
        {"note on", NoteOn(2, 60, 1.0f), Bytes{0x92, 0x3C, 0x7F, 0x00}},
        {"note on, half velocity", NoteOn(15, 127, 0.5f), Bytes{0x9F, 0x7F, 0x3F, 0x00}},
        {"note off", NoteOff(0, 64, 0.0f), Bytes{0x80, 0x40, 0x00, 0x00}},
        {"note off with velocity", NoteOff(9, 36, 1.0f), Bytes{0x89, 0x24, 0x7F, 0x00}},
        {"velocity above 1", NoteOn(0, 60, 1.5f), Bytes{0x90, 0x3C, 0x7F, 0x00}},
        {"negative velocity", NoteOn(0, 60, -1.0f), Bytes{0x90, 0x3C, 0x00, 0x00}},
        {"channel beyond 15", NoteOn(16, 60, 1.0f), std::nullopt},
        {"channel turning a note into a controller", NoteOn(0x20, 60, 1.0f), std::nullopt},
        {"negative channel", NoteOff(-1, 60, 1.0f), std::nullopt},
        {"pitch beyond 127", NoteOn(0, 128, 1.0f), std::nullopt},
        {"negative pitch", NoteOff(0, -1, 1.0f), std::nullopt},
        {"4-byte data event", Data(controlChange), Bytes{0xB0, 0x40, 0x7F, 0x00}},
        {"6-byte data event", Data(longer), Bytes{0x90, 0x3C, 0x64, 0x00}},
        {"3-byte data event", Data(three), std::nullopt},
        {"data event without bytes", nullBytes, std::nullopt},
        {"poly pressure", polyPressure, std::nullopt},
    };
    for (const EventCase& c : cases) {
        const std::optional<uint32_t> word = HostEventWord(c.event);
        // Has to be an ASSERT: if a word came back where none was expected, the comparison below
        // would dereference an empty optional.
        ASSERT_EQ(word.has_value(), c.expected.has_value()) << c.what;
        if (word) {
            EXPECT_EQ(BytesOf(*word), *c.expected) << c.what;
        }
    }
}

TEST(HostEventWord, VelocityScalesInSinglePrecision)
{
    // 90/127 in float times 127 rounds to exactly 90 in float arithmetic.
    const float velocity = 90.0f / 127.0f;
    // The expectation repeats the single-precision product and its truncation. With a wider type a
    // difference in the last bits could move the result by one step.
    const int expected = static_cast<int>(velocity * 127.0f);
    const std::optional<uint32_t> word = HostEventWord(NoteOn(0, 60, velocity));
    ASSERT_TRUE(word.has_value());
    EXPECT_EQ(BytesOf(*word)[2], expected);
}

}  // namespace
