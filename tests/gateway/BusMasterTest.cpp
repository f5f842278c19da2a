/*
 * Tests the serial master's transactions against a simulated bus on a clock the test moves. Each
 * result's start and end times are compared with the wire time of request and answer, plus frame
 * silence, delays, turnaround and time-out. Faults planted in the simulated slaves (silent, bad
 * CRC, exception, late) check outcomes, attempt counts and bad-frame counts. A scripted line hands
 * the master bytes in chunks, testing how a receive gap or silence ends a frame. The fixture
 * builds the master on first use, so a test can set its timings first.
 */
#include "gateway/BusMaster.h"

#include "GatewayTestSupport.h"
#include "gateway/Clock.h"
#include "gateway/SerialLine.h"
#include "gateway/SimulatedBus.h"
#include "gateway/SimulatedPattern.h"

#include <gtest/gtest.h>
#include <optional>

using namespace zz::gateway;
using zz::test::readPdu;
using zz::test::registersOf;

namespace {

// 9600 8N1: 10 bits a character.
SerialFormat slowLine() {
    // From the comment above: 10 bits a character at 9600 bit/s, so one byte takes about 1042 µs.
    return SerialFormat{9600, 8, 0, 1};
}

// Wire time of the given number of bytes on the slow line. A read request is 8 bytes (slave,
// function, address, count, CRC); a 2-register answer is 9 bytes.
std::int64_t wire(int bytes) {
    return wireTimeUs(slowLine(), bytes);
}

// A simulated bus at 9600 8N1 with slaves 5 and 6, on a clock the test moves.
class BusMasterTest : public testing::Test {
protected:
    // Slaves 5 and 6 answer, with a 100 ms time-out; every other timing keeps its default.
    BusMasterTest() {
        bus.slaves().setPresent({5, 6});
        timings.format = slowLine();
        timings.timeoutUs = 100'000;
    }

    // Built lazily, so test bodies can change timings (delay, retries) before the master is built
    // with them.
    BusMaster& master() {
        if (!m_master)
            m_master = std::make_unique<BusMaster>(&bus, &clock, timings);
        return *m_master;
    }

    // Starts a transaction and moves the clock in small steps until it is done.
    BusResult run(int slave, const QByteArray& pdu, bool broadcast = false) {
        std::optional<BusResult> result;
        master().transact(encodeRtuFrame(static_cast<std::uint8_t>(slave), pdu), broadcast,
                          [&result](const BusResult& r) { result = r; });
        // Advances in 100 µs steps, for at most 10 s of simulated time, and stops as soon as the
        // callback has stored a result.
        for (int step = 0; !result && step < 100'000; ++step)
            clock.advanceUs(100);
        // A transaction that never finishes fails the test and yields a default-constructed
        // result.
        EXPECT_TRUE(result.has_value());
        return result.value_or(BusResult{});
    }

    ManualClock clock;
    // The flag turns wire timing on; the test with false shows the opposite. The 1000 is the 1 ms
    // turnaround that the answer test's silence outlasts.
    SimulatedBus bus{&clock, slowLine(), SimulatedBusOptions{true, 1000}};
    BusTimings timings;

private:
    std::unique_ptr<BusMaster> m_master;
};

} // namespace

TEST_F(BusMasterTest, AnswerTakesTheTimeOfTheWire) {
    const std::int64_t silence = frameSilenceUs(slowLine());
    // 3.5 characters of 10 bits at 9600 bit/s: 3.5 × 1041.67 µs, about 3646 µs.
    EXPECT_EQ(silence, 3646);
    const BusResult result = run(5, readPdu(3, 1000, 2));
    ASSERT_EQ(result.outcome, BusOutcome::Answer);
    EXPECT_EQ(registersOf(rtuFramePdu(result.answer).toByteArray()),
              (std::vector<int>{simulatedRegister(3, 5, 1000), simulatedRegister(3, 5, 1001)}));
    // Request 8 bytes, the silence (longer than the 1 ms turnaround), answer 9 bytes.
    EXPECT_EQ(result.endUs - result.startUs, wire(8) + silence + wire(9));
    EXPECT_EQ(result.attempts, 1);
    EXPECT_EQ(result.badFrames, 0);
}

TEST_F(BusMasterTest, NextRequestWaitsTheSilenceAndTheDelayFromLastByte) {
    // The measured gap is exactly 50 ms, so the 3.6 ms silence is not added on top of this larger
    // delay.
    timings.delayFromLastByteUs = 50'000;
    const BusResult first = run(5, readPdu(3, 0, 1));
    const BusResult second = run(6, readPdu(3, 0, 1));
    EXPECT_EQ(second.startUs - first.endUs, 50'000);
}

TEST_F(BusMasterTest, SilenceBetweenFrames) {
    const BusResult first = run(5, readPdu(3, 0, 1));
    const BusResult second = run(6, readPdu(3, 0, 1));
    // With no delay set, requests are spaced by the frame silence alone.
    EXPECT_EQ(second.startUs - first.endUs, frameSilenceUs(slowLine()));
}

TEST_F(BusMasterTest, BroadcastIsNotAnsweredAndTheLineStaysQuietForTheTurnaround) {
    // Function 6 to slave 0 with flag true is a broadcast. Its third field, 0x1234, is written to
    // address 7 of every present slave.
    const BusResult broadcast = run(0, readPdu(6, 7, 0x1234), true);
    EXPECT_EQ(broadcast.outcome, BusOutcome::Broadcast);
    EXPECT_EQ(bus.slaves().registerValue(3, 5, 7), 0x1234);
    EXPECT_EQ(bus.slaves().registerValue(3, 6, 7), 0x1234);
    const BusResult next = run(5, readPdu(3, 7, 1));
    ASSERT_EQ(next.outcome, BusOutcome::Answer);
    // Measured from the broadcast's start: its own 8 bytes on the wire, then the turnaround with
    // no answer.
    EXPECT_EQ(next.startUs - broadcast.startUs, wire(8) + timings.broadcastTurnaroundUs);
}

TEST_F(BusMasterTest, SilentSlaveTimesOutAfterTheAnswersWireTimeAndTheTimeOut) {
    bus.slaves().plantFault(5, {FaultKind::Silent, 0});
    const BusResult result = run(5, readPdu(3, 0, 2));
    EXPECT_EQ(result.outcome, BusOutcome::Timeout);
    // The time-out starts when the expected 9-byte answer would have ended, not when the request
    // ends.
    EXPECT_EQ(result.endUs - result.startUs, wire(8) + wire(9) + timings.timeoutUs);
}

TEST_F(BusMasterTest, RetriesResendAfterATimeOut) {
    timings.retries = 2;
    bus.slaves().plantFault(5, {FaultKind::Silent, 0});
    const BusResult result = run(5, readPdu(3, 0, 2));
    EXPECT_EQ(result.outcome, BusOutcome::Timeout);
    // Two retries after the first attempt give 3 attempts in all.
    EXPECT_EQ(result.attempts, 3);
}

TEST_F(BusMasterTest, BadCrcIsCountedAndTheWaitGoesOn) {
    // A bad CRC answer is counted, and the wait for a good answer goes on, so the time matches a
    // silent slave but the outcome is BadFrame.
    bus.slaves().plantFault(5, {FaultKind::BadCrc, 0});
    const BusResult result = run(5, readPdu(3, 0, 2));
    EXPECT_EQ(result.outcome, BusOutcome::BadFrame);
    EXPECT_EQ(result.badFrames, 1);
    EXPECT_EQ(result.endUs - result.startUs, wire(8) + wire(9) + timings.timeoutUs);
}

TEST_F(BusMasterTest, AnExceptionIsAnAnswer) {
    // Exception 4 comes back as an ordinary Answer carrying the exception PDU.
    bus.slaves().plantFault(5, {FaultKind::Exception, 4});
    const BusResult result = run(5, readPdu(3, 0, 2));
    ASSERT_EQ(result.outcome, BusOutcome::Answer);
    EXPECT_EQ(rtuFramePdu(result.answer).toByteArray(), zz::test::exceptionAnswer(3, 4));
}

TEST_F(BusMasterTest, LateAnswerUnderWayAtTheTimeOutIsWaitedOutAndDropped) {
    // 125 registers take 265 ms on the wire at 9600 bit/s; 150 ms late, the answer has begun
    // when the time is up and ends after it.
    bus.slaves().plantFault(5, {FaultKind::Late, 150});
    // A 125-register answer is 1 + 1 + 1 + 250 + 2 = 255 bytes, about 265 ms on the wire.
    const BusResult late = run(5, readPdu(3, 0, 125));
    EXPECT_EQ(late.outcome, BusOutcome::Timeout);
    // Clears the late fault so the next answer arrives normally.
    bus.slaves().clearFaults();
    const BusResult next = run(5, readPdu(3, 200, 125));
    ASSERT_EQ(next.outcome, BusOutcome::Answer);
    EXPECT_EQ(registersOf(rtuFramePdu(next.answer).toByteArray()).front(), simulatedRegister(3, 5, 200));
    // No bad frame: the late bytes were waited out, not taken as part of this answer.
    EXPECT_EQ(next.badFrames, 0);
    // It went out only after the late answer and a silence.
    const std::int64_t lateAnswerEnd =
        late.startUs + wire(8) + frameSilenceUs(slowLine()) + 150'000 + wire(255);
    EXPECT_EQ(next.startUs, lateAnswerEnd + frameSilenceUs(slowLine()));
}

// Slave 5's late answer arrives while the master waits for slave 6. It is counted as a bad frame,
// and slave 6's answer (first byte 6) is still taken.
TEST_F(BusMasterTest, LateAnswerArrivingDuringTheNextWaitIsABadFrame) {
    bus.slaves().plantFault(5, {FaultKind::Late, 150});
    bus.slaves().plantFault(6, {FaultKind::Late, 60});
    EXPECT_EQ(run(5, readPdu(3, 0, 2)).outcome, BusOutcome::Timeout);
    const BusResult next = run(6, readPdu(3, 0, 2));
    ASSERT_EQ(next.outcome, BusOutcome::Answer);
    EXPECT_EQ(next.answer.front(), 6);
    EXPECT_EQ(next.badFrames, 1);
}

TEST_F(BusMasterTest, SevenDataBitsCarryNoFrame) {
    // The same master timings on a bus with 7 data bits carry no frame, so only the time-out ends
    // the transaction.
    SimulatedBus sevenBits(&clock, SerialFormat{9600, 7, 2, 1}, SimulatedBusOptions{});
    sevenBits.slaves().setPresent({5});
    BusMaster sevenBitMaster(&sevenBits, &clock, timings);
    std::optional<BusResult> result;
    sevenBitMaster.transact(encodeRtuFrame(5, readPdu(3, 0, 1)), false,
                            [&](const BusResult& r) { result = r; });
    // 200 ms is past the 100 ms time-out plus the request's wire time.
    clock.advanceMs(200);
    ASSERT_TRUE(result.has_value());
    EXPECT_EQ(result->outcome, BusOutcome::Timeout);
}

// With wire time off, transact completes before it returns: the callback has already run, start
// equals end, and the master is free.
TEST(BusMaster, WithoutWireTimeTheAnswerComesAtOnce) {
    ManualClock clock;
    SimulatedBus bus(&clock, slowLine(), SimulatedBusOptions{false, 0});
    bus.slaves().setPresent({5});
    BusMaster master(&bus, &clock, BusTimings{});
    std::optional<BusResult> result;
    master.transact(encodeRtuFrame(5, readPdu(4, 9, 1)), false, [&](const BusResult& r) { result = r; });
    ASSERT_TRUE(result.has_value());
    EXPECT_EQ(result->outcome, BusOutcome::Answer);
    EXPECT_EQ(result->endUs, result->startUs);
    EXPECT_FALSE(master.busy());
}

namespace {

// A line whose bytes the test hands over itself, as a real port delivers them.
class ScriptedLine : public SerialLine {
public:
    void send(const QByteArray& frame) override { sent.append(frame); }
    // Counts calls only; no test here checks the count.
    void discardReceived() override { ++discards; }
    void deliver(const QByteArray& bytes) { emit received(bytes); }

    QList<QByteArray> sent;
    int discards = 0;
};

} // namespace

// A 20 ms receive gap ends a partial frame. The first 4 bytes, followed by 25 ms of quiet, become
// one bad frame; the whole answer later, split 10 ms apart, is joined.
TEST(BusMaster, ByteGapEndsAFrameEarlyAndALaterWholeAnswerIsTaken) {
    ManualClock clock;
    ScriptedLine line;
    BusTimings timings;
    timings.format = slowLine();
    timings.timeoutUs = 500'000;
    timings.receiveGapUs = 20'000;
    BusMaster master(&line, &clock, timings);
    std::optional<BusResult> result;
    master.transact(encodeRtuFrame(5, readPdu(3, 0, 2)), false, [&](const BusResult& r) { result = r; });
    ASSERT_EQ(line.sent.size(), 1);
    // The 9-byte answer: slave 5, function 3, byte count 4, registers 1 and 2, then CRC.
    const QByteArray answer = encodeRtuFrame(5, QByteArray::fromHex("030400010002"));
    clock.advanceMs(30);
    line.deliver(answer.left(4));
    clock.advanceMs(25); // longer than the gap: that frame was cut short
    clock.advanceMs(30);
    line.deliver(answer.left(4));
    clock.advanceMs(10); // a USB packet gap shorter than the receive gap
    line.deliver(answer.mid(4));
    // No clock advance follows the last delivery, so the master takes a complete frame as soon as
    // its last byte arrives.
    ASSERT_TRUE(result.has_value());
    EXPECT_EQ(result->outcome, BusOutcome::Answer);
    EXPECT_EQ(result->answer, answer);
    EXPECT_EQ(result->badFrames, 1);
}

TEST(BusMaster, AfterABadFrameTheRestOfItIsDiscardedUntilSilence) {
    ManualClock clock;
    ScriptedLine line;
    BusTimings timings;
    timings.format = slowLine();
    timings.timeoutUs = 500'000;
    BusMaster master(&line, &clock, timings);
    std::optional<BusResult> result;
    master.transact(encodeRtuFrame(5, readPdu(3, 0, 2)), false, [&](const BusResult& r) { result = r; });
    const QByteArray answer = encodeRtuFrame(5, QByteArray::fromHex("030400010002"));
    const QByteArray stranger = encodeRtuFrame(9, QByteArray::fromHex("030400010002"));
    clock.advanceMs(20);
    // Slave 9's frame does not match the request from its first byte on.
    line.deliver(stranger.left(3)); // another slave's frame: bad from its first byte
    clock.advanceMs(1);
    // 1 ms later is shorter than the 3.6 ms silence, so these bytes are discarded as the rest of
    // the bad frame.
    line.deliver(stranger.mid(3)); // its rest, before any silence, is not taken for a new frame
    // 10 ms of quiet exceeds the silence, so the real answer starts a fresh frame.
    clock.advanceMs(10);
    line.deliver(answer);
    ASSERT_TRUE(result.has_value());
    EXPECT_EQ(result->outcome, BusOutcome::Answer);
    // The stranger counts once, though it came in two pieces.
    EXPECT_EQ(result->badFrames, 1);
}
