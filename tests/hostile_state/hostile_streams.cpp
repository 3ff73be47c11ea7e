/*
 * Keeps a byte block in the SDK's memory stream and distorts what its callers are told, as one
 * StreamMisbehaviour directs. The overrides leave the real work to the base class and then alter
 * the answer, or fail before reaching it.
 */
#include "hostile_streams.h"

#include <algorithm>

using namespace Steinberg;

HostileStream::HostileStream(const std::vector<uint8_t>& bytes, StreamMisbehaviour misbehaviour)
    : misbehaviour_(misbehaviour)
{
    int32 written = 0;
    if (!bytes.empty())
        MemoryStream::write(const_cast<uint8_t*>(bytes.data()), static_cast<int32>(bytes.size()), &written);
    // The qualified call bypasses seekFails, so reading starts at byte 0.
    MemoryStream::seek(0, kIBSeekSet, nullptr);
}

tresult PLUGIN_API HostileStream::read(void* buffer, int32 numBytes, int32* numBytesRead)
{
    largestRequest_ = std::max(largestRequest_, numBytes);
    const int32 asked = misbehaviour_.largestRead > 0 ? std::min(numBytes, misbehaviour_.largestRead) : numBytes;
    int32 read = 0;
    const tresult result = MemoryStream::read(buffer, asked, &read);
    // Asked for 8 with largestRead 3, up to 3 bytes are copied but 9 can be reported.
    if (numBytesRead)
        *numBytesRead = misbehaviour_.reportsMoreThanAsked ? numBytes + 1 : read;
    return result;
}

tresult PLUGIN_API HostileStream::seek(int64 pos, int32 mode, int64* result)
{
    if (misbehaviour_.seekFails)
        return kResultFalse;
    if (mode == kIBSeekEnd && misbehaviour_.claimedExtraBytes != 0) {
        const tresult answer = MemoryStream::seek(pos, mode, result);
        // Only the answer grows: 10 bytes and 5 claimed give 15, with the cursor still at 10.
        if (result)
            *result += misbehaviour_.claimedExtraBytes;
        return answer;
    }
    return MemoryStream::seek(pos, mode, result);
}

tresult PLUGIN_API HostileStream::tell(int64* pos)
{
    return misbehaviour_.tellFails ? kResultFalse : MemoryStream::tell(pos);
}
