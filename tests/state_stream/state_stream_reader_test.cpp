/*
 * Checks which bytes of a saved stream SelectStateBytes picks for the hook. A stream that is no
 * bank, or whose bank structure is cut or malformed, is handed on whole. A well-formed bank yields
 * the blob of its current program, and a bank whose current program is absent or holds no readable
 * blob yields nothing. The tests build streams with StreamWriter and its helpers, damage one thing
 * at a time and compare the result of Handed, which turns the selected range into bytes.
 */
#include <gtest/gtest.h>

#include <algorithm>
#include <optional>
#include <string>
#include <vector>

#include "support/stream_writer.h"
#include "vst3/component/state_stream_reader.h"

namespace {

using Bytes = std::vector<uint8_t>;

// Keeps the outcomes apart: nullopt when nothing was selected, an empty vector for a selected blob
// of length 0, otherwise a copy of the bytes.
std::optional<Bytes> Handed(const Bytes& stream)
{
    const std::optional<StateByteRange> range = SelectStateBytes(stream.data(), stream.size());
    if (!range)
        return std::nullopt;
    // The offset is checked first so that the subtraction cannot go below zero. Adding offset and
    // size instead could wrap and let a bad range through.
    if (range->offset > stream.size() || range->size > stream.size() - range->offset) {
        ADD_FAILURE() << "range " << range->offset << "+" << range->size << " past " << stream.size() << " bytes";
        return Bytes{};
    }
    return Bytes(stream.begin() + range->offset, stream.begin() + range->offset + range->size);
}

// Overwrites four bytes in place, low byte first, so the caller must already have offset + 4 bytes
// in the vector.
void PutLittleEndian32(Bytes& bytes, size_t offset, uint32_t value)
{
    for (int i = 0; i < 4; ++i)
        bytes[offset + i] = static_cast<uint8_t>(value >> (8 * i));
}

// The header states one program whatever currentProgram is. Tests below still get a blob for
// program 1, so for this kind of bank the stated count does not limit the choice.
Bytes BankChunkStream(int32_t formatVersion, int32_t currentProgram, const Bytes& chunk)
{
    StreamWriter writer;
    WriteBankHeader(writer, {"FBCh", formatVersion, 1, currentProgram});
    WriteSized(writer, chunk);
    return writer.stream();
}

// The blobs differ in both content and length, so picking the wrong program cannot go unnoticed.
const Bytes kBlobs[] = {Pattern(0x10, 7), Pattern(0x40, 12), Pattern(0x80, 3)};

Bytes ThreeChunkPrograms(bool wrapped, int32_t formatVersion, int32_t currentProgram)
{
    StreamWriter writer;
    if (wrapped)
        WriteWrapper(writer, 1);
    WriteBankHeader(writer, {"FxBk", formatVersion, 3, currentProgram});
    for (const Bytes& blob : kBlobs)
        WriteChunkProgram(writer, ChunkHolding(blob));
    return writer.stream();
}

TEST(StateStreamReader, StreamsThatAreNoBankAreHandedOnWhole)
{
    StreamWriter wrapperWithoutBank;
    WriteWrapper(wrapperWithoutBank);
    // A wrapper alone does not make a bank. The result must include the wrapper's own bytes, not
    // just what follows them.
    wrapperWithoutBank.fourCharCode("QVLY").bytes(Pattern(1, 20));
    StreamWriter programKindAsBank;
    programKindAsBank.fourCharCode("CcnK").int32(0).fourCharCode("FxCk").bytes(Pattern(1, 40));
    StreamWriter unknownKind;
    // Differs from the real bank kind only in the case of its last letter, so kinds must be
    // compared exactly.
    unknownKind.fourCharCode("CcnK").int32(0).fourCharCode("FxBK").bytes(Pattern(1, 40));
    StreamWriter magicLittleEndian;
    magicLittleEndian.fourCharCode("KncC").int32(0).fourCharCode("FxBk").bytes(Pattern(1, 40));

    const struct {
        const char* what;
        Bytes stream;
    } cases[] = {
        {"hook state blob", Pattern(1, 30)},
        {"nothing", {}},
        {"three bytes of a magic", {'C', 'c', 'n'}},
        {"wrapper without a bank after it", wrapperWithoutBank.stream()},
        {"program kind where the bank kind belongs", programKindAsBank.stream()},
        {"unknown bank kind", unknownKind.stream()},
        {"chunk magic in the wrong byte order", magicLittleEndian.stream()},
    };
    for (const auto& c : cases)
        EXPECT_EQ(Handed(c.stream), c.stream) << c.what;
}

TEST(StateStreamReader, BankOfChunkProgramsHandsOnTheCurrentProgramsBlob)
{
    for (const bool wrapped : {false, true}) {
        for (int32_t current = 0; current < 3; ++current) {
            EXPECT_EQ(Handed(ThreeChunkPrograms(wrapped, 1, current)), kBlobs[current])
                << "wrapped " << wrapped << ", current program " << current;
        }
    }
}

TEST(StateStreamReader, ParameterProgramsAreReadPastAndHoldNoBlob)
{
    const Bytes blob = Pattern(0x30, 9);
    const auto bank = [&](int32_t current) {
        StreamWriter writer;
        WriteBankHeader(writer, {"FxBk", 1, 3, current});
        // To reach the third program the reader has to step over one with five parameters and one
        // with none, so the distance depends on each program's own parameter count.
        WriteParameterProgram(writer, 5);
        WriteParameterProgram(writer, 0);
        WriteChunkProgram(writer, ChunkHolding(blob));
        return writer.stream();
    };
    EXPECT_EQ(Handed(bank(2)), blob);
    // The bank itself is sound, so the answer is nothing at all and not the whole stream.
    EXPECT_EQ(Handed(bank(0)), std::nullopt);
    EXPECT_EQ(Handed(bank(1)), std::nullopt);
}

TEST(StateStreamReader, ProgramZeroOfABankChunkIsTheBlobAfterItsLength)
{
    const Bytes blob = Pattern(0x50, 11);
    Bytes longer = ChunkHolding(blob);
    longer.insert(longer.end(), 20, 0xEE);
    // The 11-byte blob makes a chunk of 4 + 11 + 5 = 20 bytes. At 19 the blob is still complete,
    // yet the chunk is refused, so the five bytes after the blob must be present even though they
    // are not handed on.
    Bytes oneShort = ChunkHolding(blob);
    oneShort.pop_back();
    const Bytes emptyBlob = ChunkHolding({});

    const struct {
        const char* what;
        Bytes chunk;
        std::optional<Bytes> expected;
    } cases[] = {
        {"exactly the length, the blob and five bytes", ChunkHolding(blob), blob},
        {"more bytes after the blob", longer, blob},
        {"one byte short", oneShort, std::nullopt},
        {"empty blob", emptyBlob, Bytes{}},
        {"no room for the length", {1, 0, 0}, std::nullopt},
    };
    for (const auto& c : cases) {
        EXPECT_EQ(Handed(BankChunkStream(1, 0, c.chunk)), c.expected) << c.what;
        EXPECT_EQ(Handed(BankChunkStream(0, 0, c.chunk)), c.expected) << c.what << ", format version 0";
    }
}

TEST(StateStreamReader, LaterProgramsOfABankChunkAreFoundByWalkingTheSteps)
{
    // The first field is both the blob's length and the first step; two steps per program.
    const uint32_t length = 6;
    // Program 1 is reached in two steps: the field at 0 leads to offset 6, and the 10 stored there
    // leads to 16. Its blob starts four bytes later, at 20, and ends at 26; with the five closing
    // bytes that makes 31, exactly the chunk's size. The length is still the 6 from the first
    // field, since offset 16 holds only filler.
    Bytes chunk(length + 9 + 16, 0xEE);
    PutLittleEndian32(chunk, 0, length);
    PutLittleEndian32(chunk, length, 10);  // second step: offset 16
    const Bytes blob = Pattern(0x21, length);
    std::copy(blob.begin(), blob.end(), chunk.begin() + 20);
    EXPECT_EQ(Handed(BankChunkStream(1, 1, chunk)), blob);

    Bytes shortened = chunk;
    // The blob still fits in 30 bytes, but the five closing bytes no longer do.
    shortened.pop_back();
    EXPECT_EQ(Handed(BankChunkStream(1, 1, shortened)), std::nullopt);

    Bytes stepPastTheEnd = chunk;
    // 6 + 1000 lands far beyond the 31 bytes.
    PutLittleEndian32(stepPastTheEnd, length, 1000);
    EXPECT_EQ(Handed(BankChunkStream(1, 1, stepPastTheEnd)), std::nullopt);
}

TEST(StateStreamReader, AHugeCurrentProgramEndsTheWalkWithinTheChunk)
{
    // A zero step keeps the offset in place for all remaining steps.
    const uint32_t length = 8;
    // The first step leads from 0 to 8, and the zero there keeps the walk at 8. The blob then lies
    // at 12 to 20, and the closing bytes end at 25, the chunk's size. At two steps per program,
    // INT32_MAX asks for 4294967294 steps, so walking them one by one would be very slow.
    Bytes settles(length + 9 + 8, 0xEE);
    PutLittleEndian32(settles, 0, length);
    PutLittleEndian32(settles, length, 0);
    const Bytes blob = Pattern(0x61, length);
    std::copy(blob.begin(), blob.end(), settles.begin() + 12);
    EXPECT_EQ(Handed(BankChunkStream(1, INT32_MAX, settles)), blob);

    // Every other step moves forward, so the walk runs off the chunk's end.
    Bytes forward(64);
    // Sixteen steps of 4 reach offset 64, where no further step can be read, so the walk ends
    // there with nothing selected.
    for (size_t offset = 0; offset < forward.size(); offset += 4)
        PutLittleEndian32(forward, offset, 4);
    EXPECT_EQ(Handed(BankChunkStream(1, INT32_MAX, forward)), std::nullopt);
}

TEST(StateStreamReader, FormatVersionZeroCarriesNoCurrentProgram)
{
    // Program 2 is asked for, but with format version 0 the first program's blob comes out, with
    // or without the wrapper.
    EXPECT_EQ(Handed(ThreeChunkPrograms(false, 0, 2)), kBlobs[0]);
    EXPECT_EQ(Handed(ThreeChunkPrograms(true, 0, 2)), kBlobs[0]);
}

// States saved with a negative current program exist: an opaque bank walks no step for them.
TEST(StateStreamReader, ABankChunkWithANegativeCurrentProgramHandsOnItsFirstBlob)
{
    const Bytes blob = Pattern(0x31, 7);
    // A bank of separate programs with the same -1 selects nothing, as the next test shows, so the
    // two kinds must not share one range check.
    for (const int32_t current : {-1, INT32_MIN})
        EXPECT_EQ(Handed(BankChunkStream(1, current, ChunkHolding(blob))), blob) << current;
}

TEST(StateStreamReader, ACurrentProgramTheBankDoesNotHoldFails)
{
    StreamWriter noPrograms;
    WriteBankHeader(noPrograms, {"FxBk", 1, 0, 0});
    StreamWriter negativeProgramCount;
    WriteBankHeader(negativeProgramCount, {"FxBk", 1, -1, 0});

    const struct {
        const char* what;
        Bytes stream;
    } cases[] = {
        {"current equals the number of programs", ThreeChunkPrograms(true, 1, 3)},
        {"current beyond the programs", ThreeChunkPrograms(false, 1, 7)},
        {"largest current program", ThreeChunkPrograms(false, 1, INT32_MAX)},
        {"negative current program", ThreeChunkPrograms(false, 1, -1)},
        {"bank without programs", noPrograms.stream()},
        {"negative number of programs", negativeProgramCount.stream()},
    };
    for (const auto& c : cases)
        EXPECT_EQ(Handed(c.stream), std::nullopt) << c.what;
}

TEST(StateStreamReader, BanksCutAtAnyFieldAreHandedOnWhole)
{
    StreamWriter chunkPrograms;
    WriteWrapper(chunkPrograms);
    WriteBankHeader(chunkPrograms, {"FxBk", 1, 2, 1});
    WriteChunkProgram(chunkPrograms, ChunkHolding(Pattern(1, 5)));
    WriteChunkProgram(chunkPrograms, ChunkHolding(Pattern(9, 5)));
    StreamWriter mixedPrograms;
    // The current program is the first one, yet a cut inside the second must still hand on the
    // whole stream. The reader therefore has to get through all the programs before it settles on
    // one.
    WriteBankHeader(mixedPrograms, {"FxBk", 0, 2, 0});
    WriteChunkProgram(mixedPrograms, ChunkHolding(Pattern(1, 5)));
    WriteParameterProgram(mixedPrograms, 3);
    StreamWriter bankChunk;
    WriteWrapper(bankChunk);
    WriteBankHeader(bankChunk, {"FBCh", 1, 4, 0});
    WriteSized(bankChunk, ChunkHolding(Pattern(1, 5)));

    for (const StreamWriter* writer : {&chunkPrograms, &mixedPrograms, &bankChunk}) {
        const Bytes& full = writer->stream();
        // Without this check, a stream never recognised as a bank would be handed on whole at each
        // cut, and the test would pass without testing anything.
        ASSERT_NE(Handed(full), full) << "the uncut stream must read as a bank";
        // Cutting where a field starts leaves that field out entirely; the extra cut drops only
        // the final byte, so the last field is incomplete.
        std::vector<size_t> cuts = writer->fieldStarts();
        cuts.push_back(full.size() - 1);
        for (const size_t cut : cuts) {
            const Bytes truncated(full.begin(), full.begin() + cut);
            EXPECT_EQ(Handed(truncated), truncated) << "cut at byte " << cut << " of " << full.size();
        }
    }
}

TEST(StateStreamReader, MalformedOrOversizedFieldsFallBackToThePlainStream)
{
    // Writes the program's fields by hand so that one of them can be wrong while the rest stay
    // valid.
    const auto programBank = [](const char* magic, const char* kind, int32_t parameterCount, int32_t chunkSize) {
        StreamWriter writer;
        WriteBankHeader(writer, {"FxBk", 1, 1, 0});
        writer.fourCharCode(magic).int32(0).fourCharCode(kind).int32(1).fourCharCode("QvTs").int32(1);
        writer.int32(parameterCount).zeros(28).int32(chunkSize).bytes(ChunkHolding(Pattern(1, 4)));
        return writer.stream();
    };
    const auto bankChunk = [](int32_t chunkSize) {
        StreamWriter writer;
        WriteBankHeader(writer, {"FBCh", 1, 1, 0});
        writer.int32(chunkSize).bytes(ChunkHolding(Pattern(1, 4)));
        return writer.stream();
    };
    // 13 bytes: four for the length, four of blob and five after it. A claimed size of 14 is thus
    // one more than the stream holds.
    const int32_t fits = static_cast<int32_t>(ChunkHolding(Pattern(1, 4)).size());
    // With valid values both builders yield the blob, so each fallback below is caused by the one
    // altered field.
    ASSERT_EQ(Handed(programBank("CcnK", "FPCh", 0, fits)), Pattern(1, 4));
    ASSERT_EQ(Handed(bankChunk(fits)), Pattern(1, 4));

    const struct {
        const char* what;
        Bytes stream;
    } cases[] = {
        {"negative parameter count, chunk program", programBank("CcnK", "FPCh", -1, fits)},
        {"negative parameter count, parameter program", programBank("CcnK", "FxCk", -1, fits)},
        {"parameter count claiming 8 GB", programBank("CcnK", "FxCk", INT32_MAX, fits)},
        {"negative program chunk size", programBank("CcnK", "FPCh", 0, -1)},
        {"program chunk size claiming 2 GB", programBank("CcnK", "FPCh", 0, INT32_MAX)},
        {"program chunk size one past the bytes", programBank("CcnK", "FPCh", 0, fits + 1)},
        {"program without its chunk magic", programBank("CcnJ", "FPCh", 0, fits)},
        {"program of an unknown kind", programBank("CcnK", "FPCk", 0, fits)},
        {"program of a bank kind", programBank("CcnK", "FxBk", 0, fits)},
        {"negative bank chunk size", bankChunk(-1)},
        {"bank chunk size claiming 2 GB", bankChunk(INT32_MAX)},
    };
    for (const auto& c : cases)
        EXPECT_EQ(Handed(c.stream), c.stream) << c.what;
}

TEST(StateStreamReader, SizesAndOffsetsThatWrapIn32BitsAreRefused)
{
    // The blob's length plus its framing comes to exactly 2^32.
    Bytes wrappingLength(32, 0xEE);
    PutLittleEndian32(wrappingLength, 0, 0xFFFFFFF7u);
    // A second step that brings the offset round to 2^32, i.e. back to the start in 32 bits.
    Bytes wrappingStep(32, 0xEE);
    // In 32 bits the walk would return to offset 0, where a length of 8 needs only 17 of the 32
    // bytes, and the wrong blob would be handed on.
    PutLittleEndian32(wrappingStep, 0, 8);
    PutLittleEndian32(wrappingStep, 8, 0xFFFFFFF8u);
    // A first step to 2^32 - 4, whose end (offset + 4) comes to 0 in 32 bits.
    Bytes wrappingEnd(32, 0xEE);
    PutLittleEndian32(wrappingEnd, 0, 0xFFFFFFFCu);

    StreamWriter programChunk;
    WriteBankHeader(programChunk, {"FxBk", 1, 1, 0});
    // The chunk's own stated size is right and only the length inside it is bad, so nothing is
    // selected and the stream is not handed on whole.
    WriteChunkProgram(programChunk, wrappingLength);

    const struct {
        const char* what;
        Bytes stream;
    } cases[] = {
        {"bank chunk length wrapping", BankChunkStream(1, 0, wrappingLength)},
        {"program chunk length wrapping", programChunk.stream()},
        {"walk wrapping to the start", BankChunkStream(1, 1, wrappingStep)},
        {"walk to an offset whose end wraps", BankChunkStream(1, 1, wrappingEnd)},
    };
    for (const auto& c : cases)
        EXPECT_EQ(Handed(c.stream), std::nullopt) << c.what;
}

}  // namespace
