#include <gtest/gtest.h>

#include <vector>

#include "engine/RingQueue.h"

namespace wp {
namespace {

std::vector<int> Contents(const RingQueue<int>& q) {
    return {q.begin(), q.end()};
}

// A pool turns its queue over and over: the front runs round the ring, and a
// growth while it is wrapped must keep the order.
TEST(RingQueue, KeepsOrderRoundTheRingAndThroughGrowth) {
    RingQueue<int> q;
    q.reserve(4);
    for (int i = 0; i < 4; ++i) q.push_back(i);
    for (int turn = 4; turn < 11; ++turn) {  // the front wraps past the end several times
        q.pop_front();
        q.push_back(turn);
    }
    EXPECT_EQ(Contents(q), (std::vector<int>{7, 8, 9, 10}));
    EXPECT_EQ(q.capacity(), 4u) << "turning over never grows it";
    q.push_back(11);  // full and wrapped: grows
    EXPECT_EQ(Contents(q), (std::vector<int>{7, 8, 9, 10, 11}));
    EXPECT_EQ(q.front(), 7);
    EXPECT_EQ(q.begin() + 2, q.end() - 3);
    q.clear();
    EXPECT_TRUE(q.empty());
    q.push_back(42);
    EXPECT_EQ(Contents(q), (std::vector<int>{42}));
}

// A piece taken back twice is pushed from the queue itself; the growth that
// push makes must not lose it (under ASan: no read of the freed ring).
TEST(RingQueue, PushingItsOwnElementThroughGrowth) {
    RingQueue<int> q;
    q.reserve(2);
    q.push_back(5);
    q.push_back(6);
    q.push_back(q.front());
    EXPECT_EQ(Contents(q), (std::vector<int>{5, 6, 5}));
}

}  // namespace
}  // namespace wp
