// The bytes left in a restored component state: the stream's own blob, or a VST 2 bank (fxb,
// optionally behind a VstW wrapper) holding it. The selection is compared with a second reader
// that follows the bank layout field by field on absolute offsets.
#include <cstring>
#include <optional>
#include <vector>

#include "fuzz_check.h"
#include "vst3/component/state_stream_reader.h"

namespace {

constexpr uint32_t Code(const char (&text)[5])
{
    return uint32_t{uint8_t(text[0])} << 24 | uint32_t{uint8_t(text[1])} << 16 | uint32_t{uint8_t(text[2])} << 8 |
           uint32_t{uint8_t(text[3])};
}

// Reads fields at absolute offsets; the first read past the end spoils every later one.
class FieldReader {
public:
    FieldReader(const uint8_t* data, uint64_t size) : data_(data), size_(size) {}

    uint32_t bigEndian()
    {
        if (!ok_ || at_ + 4 > size_) {
            ok_ = false;
            return 0;
        }
        const uint8_t* b = data_ + at_;
        at_ += 4;
        return uint32_t{b[0]} << 24 | uint32_t{b[1]} << 16 | uint32_t{b[2]} << 8 | b[3];
    }
    int32_t signedBigEndian() { return static_cast<int32_t>(bigEndian()); }
    void skip(uint64_t count)
    {
        if (!ok_ || at_ + count > size_)
            ok_ = false;
        else
            at_ += count;
    }
    bool ok() const { return ok_; }
    uint64_t at() const { return at_; }

private:
    const uint8_t* data_;
    uint64_t size_;
    uint64_t at_ = 0;
    bool ok_ = true;
};

uint32_t LittleEndianAt(const uint8_t* b)
{
    return uint32_t{b[0]} | uint32_t{b[1]} << 8 | uint32_t{b[2]} << 16 | uint32_t{b[3]} << 24;
}

struct Range {
    uint64_t offset;
    uint64_t size;
};

// nullopt: not a readable bank. A bank's answer is the inner optional: nullopt when it names no
// usable blob.
std::optional<std::optional<Range>> ReferenceBank(const uint8_t* data, uint64_t size)
{
    FieldReader r(data, size);
    uint32_t magic = r.bigEndian();
    if (magic == Code("VstW")) {
        r.skip(12);
        magic = r.bigEndian();
    }
    r.skip(4);
    if (!r.ok() || magic != Code("CcnK"))
        return std::nullopt;
    const uint32_t kind = r.bigEndian();
    if (kind != Code("FxBk") && kind != Code("FBCh"))
        return std::nullopt;
    const int32_t formatVersion = r.signedBigEndian();
    r.skip(8);
    const int32_t programCount = r.signedBigEndian();
    int32_t current = 0;
    if (programCount > 0 && formatVersion >= 1) {
        current = r.signedBigEndian();
        r.skip(124);
    }
    if (!r.ok())
        return std::nullopt;

    std::optional<Range> source;
    if (kind == Code("FBCh")) {
        const int32_t chunkSize = r.signedBigEndian();
        if (!r.ok() || chunkSize < 0)
            return std::nullopt;
        source = Range{r.at(), uint64_t(chunkSize)};
        r.skip(uint64_t(chunkSize));
        if (!r.ok())
            return std::nullopt;
    } else {
        for (int32_t index = 0; index < programCount; ++index) {
            const uint32_t programMagic = r.bigEndian();
            r.skip(4);
            const uint32_t programKind = r.bigEndian();
            r.skip(12);
            const int32_t parameterCount = r.signedBigEndian();
            r.skip(28);
            if (!r.ok() || programMagic != Code("CcnK") ||
                (programKind != Code("FxCk") && programKind != Code("FPCh")) || parameterCount < 0)
                return std::nullopt;
            Range chunk{r.at(), 0};
            if (programKind == Code("FPCh")) {
                const int32_t chunkSize = r.signedBigEndian();
                if (!r.ok() || chunkSize < 0)
                    return std::nullopt;
                chunk = Range{r.at(), uint64_t(chunkSize)};
                r.skip(uint64_t(chunkSize));
            } else {
                r.skip(4 * uint64_t(parameterCount));
            }
            if (!r.ok())
                return std::nullopt;
            if (index == current)
                source = chunk;
        }
    }

    // A program bank must name one of its programs; an opaque bank with a negative current
    // program walks no step and hands on its first blob.
    if (kind == Code("FxBk") && (current < 0 || current >= programCount))
        return std::optional<Range>();
    const uint8_t* bytes = data + source->offset;
    uint64_t offset = 0;
    const uint64_t steps = kind == Code("FBCh") && current > 0 ? 2 * uint64_t(current) : 0;
    for (uint64_t step = 0; step < steps; ++step) {
        if (source->size < offset + 4)
            return std::optional<Range>();
        const uint32_t advance = LittleEndianAt(bytes + offset);
        if (advance == 0)
            break;  // every later step repeats this one
        offset += advance;
    }
    if (source->size < offset + 4)
        return std::optional<Range>();
    const uint64_t length = LittleEndianAt(bytes);
    if (length + 9 + offset > source->size)
        return std::optional<Range>();
    return std::optional<Range>(Range{source->offset + offset + 4, length});
}

bool Same(const std::optional<StateByteRange>& chosen, const std::optional<Range>& expected)
{
    if (!chosen || !expected)
        return !chosen && !expected;
    return chosen->offset == expected->offset && chosen->size == expected->size;
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    const std::optional<StateByteRange> chosen = SelectStateBytes(data, size);

    // Whatever is chosen lies inside the bytes the stream had.
    if (chosen) {
        FUZZ_CHECK(chosen->offset <= size);
        FUZZ_CHECK(chosen->size <= size - chosen->offset);
    }

    const std::optional<std::optional<Range>> bank = ReferenceBank(data, size);
    if (!bank) {
        // Not a bank: the stream's bytes go on whole.
        FUZZ_CHECK(chosen && chosen->offset == 0 && chosen->size == size);
        return 0;
    }
    FUZZ_CHECK(Same(chosen, *bank));
    // A bank that did not start with one of the two magic codes cannot exist.
    FUZZ_CHECK(size >= 4 && (std::memcmp(data, "VstW", 4) == 0 || std::memcmp(data, "CcnK", 4) == 0));

    // Bytes after a complete bank are not part of it.
    std::vector<uint8_t> longer(data, data + size);
    longer.insert(longer.end(), {0x43, 0x63, 0x6E, 0x4B, 0xFF, 0xFF, 0xFF, 0xFF});
    FUZZ_CHECK(Same(SelectStateBytes(longer.data(), longer.size()), *bank));
    return 0;
}
