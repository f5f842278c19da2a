/*
 * Tests both clocks behind the gateway's Clock interface: SystemClock against real time through
 * the event loop, and ManualClock, whose time moves only when the test advances it. Each test
 * checks the order timers fire in, when they fire, and that a cancelled timer, or one whose
 * context object is gone, does not fire.
 */
#include "gateway/Clock.h"

#include "support/EventWait.h"

#include <gtest/gtest.h>
#include <vector>

using namespace zz::gateway;
using namespace std::chrono_literals;

TEST(Clock, SystemClockFiresInOrderNeverEarly) {
    SystemClock clock;
    std::vector<int> order;
    std::vector<std::int64_t> lateness;
    const std::int64_t start = clock.nowUs();
    for (const int n : {3, 1, 2}) {
        // Scheduled in the order 4500, 1500, 3000 us, so firing in due order cannot come from the
        // order of the calls.
        const std::int64_t due = start + n * 1500;
        clock.callAt(due, &clock, [&, n, due] {
            order.push_back(n);
            lateness.push_back(clock.nowUs() - due);
        });
    }
    ASSERT_TRUE(zz::test::runEventsUntil([&] { return order.size() == 3; }, 2s));
    EXPECT_EQ(order, (std::vector<int>{1, 2, 3}));
    // Lateness is measured from each timer's own due time and must never be negative.
    for (const std::int64_t late : lateness)
        EXPECT_GE(late, 0);
}

TEST(Clock, CancelledAndOrphanedTimersDoNotFire) {
    ManualClock clock;
    int fired = 0;
    const Clock::TimerId cancelled = clock.callAfter(1000, &clock, [&] { ++fired; });
    // Cancelling an id twice, or the id 0, must be harmless.
    clock.cancel(cancelled);
    clock.cancel(cancelled); // twice does nothing
    clock.cancel(0);
    {
        QObject context;
        // The context is destroyed before the timer is due, so this timer must not fire either.
        clock.callAfter(1000, &context, [&] { ++fired; });
    }
    clock.advanceMs(5);
    EXPECT_EQ(fired, 0);
}

TEST(Clock, ManualClockFiresEachTimerAtItsOwnTime) {
    ManualClock clock;
    std::vector<std::int64_t> seen;
    const std::int64_t start = clock.nowUs();
    clock.callAt(start + 300, &clock, [&] {
        seen.push_back(clock.nowUs() - start);
        // Scheduled from a timer, timed from its due time.
        clock.callAfter(100, &clock, [&] { seen.push_back(clock.nowUs() - start); });
    });
    clock.callAt(start + 1000, &clock, [&] { seen.push_back(clock.nowUs() - start); });
    // The timer added at 300 is due at 400, still inside this advance, so it fires before the one
    // at 1000. The clock then stops at exactly 2000.
    clock.advanceUs(2000);
    EXPECT_EQ(seen, (std::vector<std::int64_t>{300, 400, 1000}));
    EXPECT_EQ(clock.nowUs() - start, 2000);
    // A timer already due fires from the event loop, without moving the clock.
    bool now = false;
    clock.callAfter(0, &clock, [&] { now = true; });
    EXPECT_TRUE(zz::test::runEventsUntil([&] { return now; }, 1s));
}
