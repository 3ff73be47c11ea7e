/*
 * Builds byte streams field by field: the writer's methods append and return the writer for
 * chaining, and the free functions combine them into wrapper, bank and program records. Integers
 * are written big-endian except through uint32LittleEndian.
 */
#include "support/stream_writer.h"

StreamWriter& StreamWriter::fourCharCode(const char* text)
{
    startField();
    // Copies exactly four characters without a terminator, so the text must have at least four.
    stream_.insert(stream_.end(), text, text + 4);
    return *this;
}

StreamWriter& StreamWriter::int32(int32_t value)
{
    startField();
    // Shifting the unsigned form keeps the bit pattern of negative values: -2 is written as FF FF
    // FF FE.
    const uint32_t bits = static_cast<uint32_t>(value);
    for (int shift = 24; shift >= 0; shift -= 8)
        stream_.push_back(static_cast<uint8_t>(bits >> shift));
    return *this;
}

StreamWriter& StreamWriter::uint32LittleEndian(uint32_t value)
{
    startField();
    for (int shift = 0; shift < 32; shift += 8)
        stream_.push_back(static_cast<uint8_t>(value >> shift));
    return *this;
}

StreamWriter& StreamWriter::bytes(const std::vector<uint8_t>& data)
{
    startField();
    stream_.insert(stream_.end(), data.begin(), data.end());
    return *this;
}

StreamWriter& StreamWriter::zeros(size_t count)
{
    // Leaves startField to bytes(), so a run of zeros counts as one field.
    return bytes(std::vector<uint8_t>(count, 0));
}

void WriteWrapper(StreamWriter& writer, int32_t bypass)
{
    writer.fourCharCode("VstW").int32(8).int32(1).int32(bypass);
}

void WriteBankHeader(StreamWriter& writer, const BankHeader& header)
{
    writer.fourCharCode("CcnK").int32(0).fourCharCode(header.kind).int32(header.formatVersion);
    writer.fourCharCode("QvTs").int32(1).int32(header.programCount);
    // The header is 28 bytes without this part and 28 + 4 + 124 = 156 with it. A bank without
    // programs, or of format version 0, ends after the program count.
    if (header.programCount > 0 && header.formatVersion >= 1)
        writer.int32(header.currentProgram).zeros(124);
}

namespace {
void WriteProgramHeader(StreamWriter& writer, const char* kind, int32_t parameterCount)
{
    // Together with the next line this writes seven 4-byte fields and 28 zeros, 56 bytes before
    // the program's own data.
    writer.fourCharCode("CcnK").int32(0).fourCharCode(kind).int32(1).fourCharCode("QvTs").int32(1);
    writer.int32(parameterCount).zeros(28);
}
}  // namespace

void WriteChunkProgram(StreamWriter& writer, const std::vector<uint8_t>& chunk)
{
    WriteProgramHeader(writer, "FPCh", 0);
    WriteSized(writer, chunk);
}

void WriteParameterProgram(StreamWriter& writer, int32_t parameterCount)
{
    WriteProgramHeader(writer, "FxCk", parameterCount);
    for (int32_t i = 0; i < parameterCount; ++i)
        writer.int32(0x3F000000);  // 0.5f
}

void WriteSized(StreamWriter& writer, const std::vector<uint8_t>& chunk)
{
    writer.int32(static_cast<int32_t>(chunk.size())).bytes(chunk);
}

std::vector<uint8_t> ChunkHolding(const std::vector<uint8_t>& blob)
{
    StreamWriter writer;
    // The size in here is little-endian, unlike the one WriteSized puts in front of a chunk. A
    // blob of 3 bytes gives 4 + 3 + 5 = 12 bytes.
    writer.uint32LittleEndian(static_cast<uint32_t>(blob.size())).bytes(blob).zeros(5);
    return writer.stream();
}

std::vector<uint8_t> Pattern(uint8_t first, size_t count)
{
    std::vector<uint8_t> bytes(count);
    for (size_t i = 0; i < count; ++i)
        bytes[i] = static_cast<uint8_t>(first + i);
    return bytes;
}
