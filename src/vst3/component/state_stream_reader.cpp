#include "vst3/component/state_stream_reader.h"

#include "vst3/component/byte_cursor.h"

namespace {

constexpr uint32_t FourCharCode(const char (&text)[5])
{
    return uint32_t{uint8_t(text[0])} << 24 | uint32_t{uint8_t(text[1])} << 16 | uint32_t{uint8_t(text[2])} << 8 |
           uint32_t{uint8_t(text[3])};
}

constexpr uint32_t kWrapperMagic = FourCharCode("VstW");
constexpr uint32_t kChunkMagic = FourCharCode("CcnK");
constexpr uint32_t kBankMagic = FourCharCode("FxBk");
constexpr uint32_t kBankChunkMagic = FourCharCode("FBCh");
constexpr uint32_t kProgramMagic = FourCharCode("FxCk");
constexpr uint32_t kProgramChunkMagic = FourCharCode("FPCh");

constexpr uint64_t kWrapperFieldsSize = 3 * 4;  // header size, version, bypass: none is used
constexpr uint64_t kBankReservedSize = 124;
constexpr uint64_t kProgramNameSize = 28;
constexpr uint64_t kParameterValueSize = 4;

// A chunk that holds a blob of L bytes is at least L + 9 bytes long: the length field, the blob
// and five bytes after it.
constexpr uint64_t kBlobFraming = 9;

struct Bank {
    bool opaque;  // FBCh: one chunk for the whole bank
    int32_t programCount;
    int32_t currentProgram;
    // FBCh: the bank's chunk. FxBk: the chunk data of the current program, if it exists.
    std::optional<StateByteRange> source;
};

// An int32 size field followed by that many bytes; a negative size cannot be read.
std::optional<StateByteRange> ReadSizedBytes(ByteCursor& cursor)
{
    const std::optional<int32_t> size = cursor.readBigEndianInt32();
    if (!size || *size < 0)
        return std::nullopt;
    const StateByteRange range{static_cast<size_t>(cursor.position()), static_cast<size_t>(*size)};
    if (!cursor.skip(static_cast<uint64_t>(*size)))
        return std::nullopt;
    return range;
}

// One program chunk: its chunk data for FPCh, an empty stretch for FxCk.
std::optional<StateByteRange> ReadProgram(ByteCursor& cursor)
{
    if (cursor.readBigEndian32() != kChunkMagic || !cursor.skip(4))
        return std::nullopt;
    const std::optional<uint32_t> kind = cursor.readBigEndian32();
    if (kind != kProgramMagic && kind != kProgramChunkMagic)
        return std::nullopt;
    if (!cursor.skip(3 * 4))  // format version, plug-in identifier, plug-in version
        return std::nullopt;
    const std::optional<int32_t> parameterCount = cursor.readBigEndianInt32();
    if (!parameterCount || *parameterCount < 0 || !cursor.skip(kProgramNameSize))
        return std::nullopt;
    if (kind == kProgramChunkMagic)
        return ReadSizedBytes(cursor);
    const StateByteRange none{static_cast<size_t>(cursor.position()), 0};
    if (!cursor.skip(static_cast<uint64_t>(*parameterCount) * kParameterValueSize))
        return std::nullopt;
    return none;
}

// The bank from its kind field on; nothing if any field is missing or malformed.
std::optional<Bank> ReadBank(ByteCursor& cursor)
{
    const std::optional<uint32_t> kind = cursor.readBigEndian32();
    if (kind != kBankMagic && kind != kBankChunkMagic)
        return std::nullopt;
    const std::optional<int32_t> formatVersion = cursor.readBigEndianInt32();
    if (!formatVersion || !cursor.skip(2 * 4))  // plug-in identifier, plug-in version
        return std::nullopt;
    const std::optional<int32_t> programCount = cursor.readBigEndianInt32();
    if (!programCount)
        return std::nullopt;
    Bank bank{kind == kBankChunkMagic, *programCount, 0, std::nullopt};
    if (bank.programCount > 0 && *formatVersion >= 1) {
        const std::optional<int32_t> current = cursor.readBigEndianInt32();
        if (!current || !cursor.skip(kBankReservedSize))
            return std::nullopt;
        bank.currentProgram = *current;
    }
    if (bank.opaque) {
        bank.source = ReadSizedBytes(cursor);
        return bank.source ? std::optional<Bank>(bank) : std::nullopt;
    }
    for (int32_t index = 0; index < bank.programCount; ++index) {
        const std::optional<StateByteRange> chunk = ReadProgram(cursor);
        if (!chunk)
            return std::nullopt;
        if (index == bank.currentProgram)
            bank.source = chunk;
    }
    return bank;
}

std::optional<Bank> ReadVst2Bank(const uint8_t* bytes, size_t size)
{
    ByteCursor cursor(bytes, size);
    std::optional<uint32_t> magic = cursor.readBigEndian32();
    if (magic == kWrapperMagic) {
        if (!cursor.skip(kWrapperFieldsSize))
            return std::nullopt;
        magic = cursor.readBigEndian32();
    }
    if (magic != kChunkMagic || !cursor.skip(4))  // the chunk's byte size is not relied on
        return std::nullopt;
    return ReadBank(cursor);
}

// Within an FBCh chunk the current program's blob sits past 2 x C steps, each step the
// little-endian uint32 found where the previous one ended. A zero step leaves the offset where it
// is for every step after it, so the walk stops there; any other step moves forward, so the walk
// ends within the chunk's length whatever the current program claims.
std::optional<uint64_t> WalkToProgram(const uint8_t* source, uint64_t size, uint64_t steps)
{
    uint64_t offset = 0;
    for (uint64_t step = 0; step < steps; ++step) {
        if (size < offset + 4)
            return std::nullopt;
        const uint32_t advance = LittleEndian32At(source + offset);
        if (advance == 0)
            break;
        offset += advance;
    }
    return offset;
}

std::optional<StateByteRange> SelectFromBank(const uint8_t* bytes, const Bank& bank)
{
    // A program bank names its program among those it holds; an opaque bank with a negative
    // current program walks no step and hands on its first blob.
    if (!bank.source)
        return std::nullopt;
    const StateByteRange source = *bank.source;
    const uint8_t* sourceBytes = bytes + source.offset;
    const uint64_t steps = bank.opaque && bank.currentProgram > 0 ? 2 * static_cast<uint64_t>(bank.currentProgram) : 0;
    const std::optional<uint64_t> offset = WalkToProgram(sourceBytes, source.size, steps);
    if (!offset || source.size < *offset + 4)
        return std::nullopt;
    const uint64_t length = LittleEndian32At(sourceBytes);
    if (length + kBlobFraming + *offset > source.size)
        return std::nullopt;
    return StateByteRange{source.offset + static_cast<size_t>(*offset) + 4, static_cast<size_t>(length)};
}

}  // namespace

std::optional<StateByteRange> SelectStateBytes(const uint8_t* remaining, size_t size)
{
    const std::optional<Bank> bank = ReadVst2Bank(remaining, size);
    if (!bank)
        return StateByteRange{0, size};
    return SelectFromBank(remaining, *bank);
}
