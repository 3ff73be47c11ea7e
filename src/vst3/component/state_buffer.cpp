#include "vst3/component/state_buffer.h"

#include <mutex>
#include <utility>

#include "util/mutex.h"

namespace {

struct KeptBuffer {
    Util::Mutex lock;
    std::vector<uint8_t> bytes;
};

KeptBuffer& Kept()
{
    static KeptBuffer kept;
    return kept;
}

}  // namespace

StateBuffer::StateBuffer()
{
    KeptBuffer& kept = Kept();
    std::lock_guard<Util::Mutex> guard(kept.lock);
    std::swap(bytes_, kept.bytes);
}

StateBuffer::~StateBuffer()
{
    KeptBuffer& kept = Kept();
    std::lock_guard<Util::Mutex> guard(kept.lock);
    if (bytes_.capacity() > kept.bytes.capacity())
        std::swap(bytes_, kept.bytes);
    // The smaller of the two is freed with bytes_, once the lock is let go.
}
