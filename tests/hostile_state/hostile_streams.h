#pragma once
// Host streams that misbehave: they claim an end past their bytes, hand out bytes a few at a
// time, report more than they were asked for, or fail to say where they are.
#include <cstdint>
#include <vector>

#include "public.sdk/source/common/memorystream.h"

struct StreamMisbehaviour {
    Steinberg::int64 claimedExtraBytes = 0;  // seeking to the end lands this far past the bytes
    Steinberg::int32 largestRead = 0;        // at most this many bytes per read (0: no limit)
    bool reportsMoreThanAsked = false;       // a read claims one byte more than it was asked for
    bool tellFails = false;
    bool seekFails = false;
};

class HostileStream : public Steinberg::MemoryStream {
public:
    HostileStream(const std::vector<uint8_t>& bytes, StreamMisbehaviour misbehaviour);

    Steinberg::tresult PLUGIN_API read(void* buffer, Steinberg::int32 numBytes,
                                       Steinberg::int32* numBytesRead) SMTG_OVERRIDE;
    Steinberg::tresult PLUGIN_API seek(Steinberg::int64 pos, Steinberg::int32 mode,
                                       Steinberg::int64* result) SMTG_OVERRIDE;
    Steinberg::tresult PLUGIN_API tell(Steinberg::int64* pos) SMTG_OVERRIDE;

    // The largest number of bytes a single read was asked for.
    Steinberg::int32 largestRequest() const { return largestRequest_; }

private:
    StreamMisbehaviour misbehaviour_;
    Steinberg::int32 largestRequest_ = 0;
};
