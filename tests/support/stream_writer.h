#pragma once
// Builds VST 2 bank streams field by field, big-endian as the format stores them, and remembers
// where every field starts so that tests can cut a stream at each field boundary.
#include <cstddef>
#include <cstdint>
#include <vector>

class StreamWriter {
public:
    StreamWriter& fourCharCode(const char* text);
    StreamWriter& int32(int32_t value);
    StreamWriter& uint32LittleEndian(uint32_t value);
    StreamWriter& bytes(const std::vector<uint8_t>& data);
    StreamWriter& zeros(size_t count);

    const std::vector<uint8_t>& stream() const { return stream_; }
    const std::vector<size_t>& fieldStarts() const { return fieldStarts_; }

private:
    void startField() { fieldStarts_.push_back(stream_.size()); }

    std::vector<uint8_t> stream_;
    std::vector<size_t> fieldStarts_;
};

// The fields of one fxb bank, its programs and the wrapper some hosts put before it.
struct BankHeader {
    const char* kind;  // "FxBk" or "FBCh"
    int32_t formatVersion;
    int32_t programCount;
    int32_t currentProgram;  // written only when the format carries it
};
void WriteWrapper(StreamWriter& writer, int32_t bypass = 0);
void WriteBankHeader(StreamWriter& writer, const BankHeader& header);
void WriteChunkProgram(StreamWriter& writer, const std::vector<uint8_t>& chunk);
void WriteParameterProgram(StreamWriter& writer, int32_t parameterCount);
void WriteSized(StreamWriter& writer, const std::vector<uint8_t>& chunk);

// Chunk data as a VST 2 build stored its blob: the blob's length (little-endian), the blob, and
// five more bytes.
std::vector<uint8_t> ChunkHolding(const std::vector<uint8_t>& blob);
// `count` bytes counting up from `first`, so that different blobs differ.
std::vector<uint8_t> Pattern(uint8_t first, size_t count);
