// The recursive mutex: its holder may take it again, and it still keeps every other thread out
// until the holder has let go as often as it took it.
#include <gtest/gtest.h>

#include <mutex>
#include <thread>
#include <vector>

#include "util/recursive_mutex.h"

namespace {

TEST(RecursiveMutex, NestedHoldersOnManyThreadsNeverOverlap)
{
    Util::RecursiveMutex mutex;
    long counter = 0;  // plain on purpose: only the mutex keeps the increments whole
    int inside = 0;
    int overlaps = 0;
    std::vector<std::thread> threads;
    for (int t = 0; t < 8; ++t) {
        threads.emplace_back([&] {
            for (int i = 0; i < 5000; ++i) {
                std::lock_guard<Util::RecursiveMutex> outer(mutex);
                overlaps += inside++ != 0;
                {
                    std::lock_guard<Util::RecursiveMutex> inner(mutex);
                    ++counter;
                }
                // Released once, still held once: nobody else may be in here yet.
                std::this_thread::yield();
                ++counter;
                --inside;
            }
        });
    }
    for (std::thread& thread : threads)
        thread.join();
    EXPECT_EQ(counter, 8 * 5000 * 2);
    EXPECT_EQ(overlaps, 0);
}

}  // namespace
