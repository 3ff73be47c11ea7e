// The process-wide state transfer buffer under transfers on many threads at once: a buffer taken
// is the taker's alone until it is given back.
#include <gtest/gtest.h>

#include <atomic>
#include <cstdint>
#include <thread>
#include <vector>

#include "vst3/component/state_buffer.h"

namespace {

TEST(StateBuffer, TransfersOnManyThreadsAtOnceEachHaveTheirBytesAlone)
{
    constexpr int kThreads = 8;
    constexpr int kTransfers = 20000;
    std::atomic<int> ready{0};
    std::atomic<int> faults{0};
    std::vector<std::thread> threads;
    for (int id = 0; id < kThreads; ++id) {
        threads.emplace_back([&, id] {
            ++ready;
            while (ready.load() < kThreads)
                std::this_thread::yield();
            for (int transfer = 0; transfer < kTransfers; ++transfer) {
                const size_t size = 1 + static_cast<size_t>(transfer * 37 + id * 101) % 512;
                const auto pattern = static_cast<uint8_t>(id * 16 + transfer % 16);
                StateBuffer buffer;
                std::vector<uint8_t>& bytes = buffer.bytes();
                bytes.assign(size, pattern);
                std::this_thread::yield();
                bool intact = bytes.size() == size;
                for (size_t i = 0; i < bytes.size() && intact; ++i)
                    intact = bytes[i] == pattern;
                if (!intact)
                    ++faults;
            }
        });
    }
    for (std::thread& thread : threads)
        thread.join();
    EXPECT_EQ(faults.load(), 0);
}

}  // namespace
