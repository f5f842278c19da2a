/*
 * Tests RowPoller, which keeps reading one planned row from a Modbus TCP target. Each exchange is
 * reported through exchangeSent and exchangeFinished, and each failed one through readFailed.
 * valuesRead carries the whole row's values once every read of a round has answered. The target is
 * a local EngineUnderTest in simulated mode, so the values are checked against simulatedRegister.
 * The tests check that a long row is split into several reads, that nothing is sent after stop,
 * and that a silent slave and a vanished engine are reported while polling goes on.
 */
#include "gateway/commissioning/RowPoller.h"

#include "EngineTestSupport.h"
#include "gateway/SimulatedPattern.h"

#include <gtest/gtest.h>

namespace zz::test {
namespace {

using commissioning::Exchange;
using commissioning::ExchangeOutcome;
using commissioning::RowPlan;
using commissioning::RowPoller;

// Row 1: 130 holding registers of unit 1 at slave 5 from 1000 (two reads); row 2: coils of unit 2
// at slave 6, which is planted silent.
QByteArray image() {
    // Row 1 has 130 points, more than one read of 125 carries, so a round takes two reads; the 30
    // ms time-out keeps the silent-slave case short.
    return TestImage().nat().timeoutMs(30).row(3, 1, 0, 5, 1000, 130).row(1, 2, 0, 6, 0, 16);
}

RowPlan rowOf(const QByteArray& image, int row) {
    // The planned row is dereferenced without a check, so the row asked for must exist in the
    // image.
    return *commissioning::planCheck(gateway::modelFromImage(image), {}).row(row);
}

// Collects what the poller's signals carry; each connection uses the poller as its context, so it
// ends when the poller is destroyed.
struct Polled {
    std::vector<std::vector<std::uint16_t>> rounds;
    std::vector<Exchange> failures;
    std::vector<Exchange> finished;
    int sent = 0;

    explicit Polled(RowPoller& poller) {
        QObject::connect(
            &poller, &RowPoller::valuesRead, &poller,
            [this](const std::vector<std::uint16_t>& values, double) { rounds.push_back(values); });
        QObject::connect(&poller, &RowPoller::readFailed, &poller,
                         [this](const Exchange& e) { failures.push_back(e); });
        QObject::connect(&poller, &RowPoller::exchangeSent, &poller, [this](const Exchange&) { ++sent; });
        QObject::connect(&poller, &RowPoller::exchangeFinished, &poller,
                         [this](const Exchange& e) { finished.push_back(e); });
    }
};

commissioning::CheckTarget targetAt(quint16 port) {
    commissioning::CheckTarget target;
    target.port = port;
    target.simulated = true;
    return target;
}

TEST(RowPollerTest, ReadsTheWholeBlockAgainAndAgain) {
    const QByteArray bytes = image();
    EngineUnderTest engine(bytes);
    RowPoller poller(targetAt(engine.port()), rowOf(bytes, 1), 500);
    poller.setInterval(20);
    Polled polled(poller);
    poller.start();
    // Waits up to 5 s for three full rounds.
    ASSERT_TRUE(runEventsUntil([&] { return polled.rounds.size() >= 3; }, 5s));
    poller.stop();
    for (const std::vector<std::uint16_t>& values : polled.rounds) {
        ASSERT_EQ(values.size(), 130U);
        for (int i = 0; i < 130; ++i)
            ASSERT_EQ(values[static_cast<size_t>(i)], gateway::simulatedRegister(3, 5, 1000 + i)) << i;
    }
    // Two reads a round (125 and 5 registers), each reported sent and finished, for row 1.
    ASSERT_GE(polled.finished.size(), 6U);
    // The first read takes 125 registers, and the second takes the remaining 5 starting at offset
    // 125.
    EXPECT_EQ(polled.finished[0].count, 125);
    EXPECT_EQ(polled.finished[1].count, 5);
    EXPECT_EQ(polled.finished[1].address, 125);
    for (const Exchange& e : polled.finished) {
        EXPECT_EQ(e.row, 1);
        EXPECT_EQ(e.outcome, ExchangeOutcome::Answer);
    }
    EXPECT_TRUE(polled.failures.empty());

    // Nothing after stop.
    const int sent = polled.sent;
    // settle runs events for 100 ms, and an unchanged sent count shows that stop ended the
    // sending.
    settle(100ms);
    EXPECT_EQ(polled.sent, sent);
    EXPECT_FALSE(poller.isRunning());
}

TEST(RowPollerTest, ASilentSlaveAndAGoneTargetAreSaidAndThePollGoesOn) {
    const QByteArray bytes = image();
    auto engine = std::make_unique<EngineUnderTest>(bytes);
    // Slave 6 serves row 2; planted silent, it never answers.
    engine->slaves().plantFault(6, {gateway::FaultKind::Silent, 0});
    const quint16 port = engine->port();
    RowPoller poller(targetAt(port), rowOf(bytes, 2), 300);
    poller.setInterval(20);
    Polled polled(poller);
    poller.start();
    // Two failures show that the poll went on after the first.
    ASSERT_TRUE(runEventsUntil([&] { return polled.failures.size() >= 2; }, 5s));
    // The engine answers 0x0B after its time-out (the image asks for it).
    EXPECT_EQ(polled.failures[0].outcome, ExchangeOutcome::Exception);
    EXPECT_EQ(polled.failures[0].exception, 0x0B);
    EXPECT_TRUE(polled.rounds.empty());

    // Destroying the engine closes its port, so later exchanges fail as Error with a message
    // rather than as an exception, while the poller keeps running.
    engine.reset();
    const std::size_t before = polled.failures.size();
    ASSERT_TRUE(runEventsUntil(
        [&] {
            return polled.failures.size() > before &&
                   polled.failures.back().outcome == ExchangeOutcome::Error;
        },
        5s));
    EXPECT_FALSE(polled.failures.back().error.isEmpty());
    EXPECT_TRUE(poller.isRunning());
}

} // namespace
} // namespace zz::test
