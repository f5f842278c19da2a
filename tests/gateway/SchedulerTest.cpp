/*
 * Tests Scheduler, a bounded queue of jobs grouped by connection. takeNext serves the connections
 * in turn, one job each, and keeps each connection's jobs in order. enqueue refuses a job once the
 * total waiting reaches the bound. dropConnection removes a connection's waiting jobs and returns
 * how many it removed.
 */
#include "gateway/Scheduler.h"

#include <gtest/gtest.h>
#include <string>
#include <vector>

using zz::gateway::Scheduler;

namespace {

std::vector<std::string> drain(Scheduler<std::string>& queue) {
    std::vector<std::string> order;
    // Takes jobs until takeNext returns none, recording the order in which they come out.
    while (auto job = queue.takeNext())
        order.push_back(*job);
    return order;
}

} // namespace

TEST(Scheduler, RoundRobinBetweenConnectionsInOrderWithinOne) {
    Scheduler<std::string> queue(64);
    for (const char* job : {"a1", "a2", "a3", "a4"})
        queue.enqueue(1, job);
    queue.enqueue(2, "b1");
    queue.enqueue(2, "b2");
    queue.enqueue(3, "c1");
    // a, b and c each give one job per turn; once b and c are empty, a's last two follow in order.
    EXPECT_EQ(drain(queue), (std::vector<std::string>{"a1", "b1", "c1", "a2", "b2", "a3", "a4"}));
    EXPECT_EQ(queue.waiting(), 0U);
}

TEST(Scheduler, AFloodingConnectionWaitsItsTurn) {
    Scheduler<std::string> queue(64);
    for (int i = 0; i < 50; ++i)
        queue.enqueue(1, "flood");
    queue.enqueue(2, "other");
    EXPECT_EQ(*queue.takeNext(), "flood");
    EXPECT_EQ(*queue.takeNext(), "other");
}

TEST(Scheduler, RefusesPastItsBound) {
    Scheduler<int> queue(3);
    EXPECT_TRUE(queue.enqueue(1, 1));
    EXPECT_TRUE(queue.enqueue(2, 2));
    EXPECT_TRUE(queue.enqueue(1, 3));
    // The bound of 3 counts jobs across all connections, so even a new connection is refused.
    EXPECT_FALSE(queue.enqueue(3, 4));
    EXPECT_EQ(queue.waiting(), 3U);
    queue.takeNext();
    // Taking one job frees room for the refused one.
    EXPECT_TRUE(queue.enqueue(3, 4));
}

TEST(Scheduler, AClosedConnectionsRequestsAreDropped) {
    Scheduler<std::string> queue(64);
    queue.enqueue(1, "a1");
    queue.enqueue(2, "b1");
    queue.enqueue(1, "a2");
    queue.enqueue(3, "c1");
    EXPECT_EQ(queue.dropConnection(1), 2U);
    EXPECT_EQ(queue.waiting(), 2U);
    EXPECT_EQ(drain(queue), (std::vector<std::string>{"b1", "c1"}));
    // An unknown connection drops nothing and returns 0.
    EXPECT_EQ(queue.dropConnection(9), 0U);
}
