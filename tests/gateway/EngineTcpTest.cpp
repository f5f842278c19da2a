/*
 * Tests the gateway engine end to end over loopback TCP. Each test starts an EngineUnderTest on
 * the NAT image below or on a default routing image, talks to it through RawClient sockets, and
 * checks three things: the Modbus answers, the values the simulated slaves end up holding, and the
 * records and statistics the engine keeps. Slave faults planted on the simulated bus make slaves
 * silent, corrupt or refusing. A ManualClock, passed in through the options, lets tests step past
 * timeouts, turnarounds and idle limits without waiting in real time. Most cases run once per
 * connection transport.
 */
#include "EngineTestSupport.h"
#include "gateway/SimulatedPattern.h"

#include <QTcpServer>
#include <gtest/gtest.h>

using namespace zz::gateway;
using namespace zz::test;

namespace {

// Table kinds for the two point types used below, shared with the simulated slaves' lookups.
constexpr int kHolding = zz::image::kHoldingRegister;
constexpr int kCoil = zz::image::kCoilStatus;

// NAT rows: unit 1 holding 100..109 on slave 5 at 1000, coils 0..15 on slave 5 at 40; unit 2
// holding 0..9 on slave 6 at 0; unit 3 a 127-register row on slave 7.
TestImage natImage() {
    // The builder chain yields a temporary that is moved into the return value; the 50 ms slave
    // timeout is what the ManualClock tests exceed with advanceMs(100).
    return std::move(TestImage()
                         .nat()
                         .timeoutMs(50)
                         .row(kHolding, 1, 100, 5, 1000, 10)
                         .row(kCoil, 1, 0, 5, 40, 16)
                         .row(kHolding, 2, 0, 6, 0, 10)
                         .row(kHolding, 3, 0, 7, 300, 127));
}

// Expected register values: what the simulated slave holds at each of count addresses starting at
// first, so a read answer can be compared whole.
std::vector<int> pattern(int slave, int first, int count) {
    std::vector<int> values;
    for (int i = 0; i < count; ++i)
        values.push_back(simulatedRegister(kHolding, slave, first + i));
    return values;
}

// Every case runs over both transports of the connections: one epoll set (Linux) and Qt's sockets.
class EngineTcp : public testing::TestWithParam<bool> {
protected:
    // Starts from fastOptions() and picks the transport from the test parameter: false runs the
    // native set and true runs Qt sockets, matching the names given at instantiation.
    EngineOptions transportOptions() const {
        EngineOptions options = fastOptions();
        options.portableSockets = GetParam();
        return options;
    }
};

} // namespace

// Every write here goes to unit 1, whose rows shift addresses. For example, a single write to
// holding 103 lands on slave 5 at 1003 - 100 + 1000, and coil 9 lands on coil 49.
TEST_P(EngineTcp, NatWriteAnswersEchoTheTcpAddressAndReachTheMappedPoints) {
    EngineUnderTest gateway(natImage(), transportOptions());
    RawClient client;
    ASSERT_TRUE(client.connectTo(gateway.port()));

    const QByteArray single = readPdu(6, 103, 0x1111);
    EXPECT_EQ(client.ask(1, single), single);
    EXPECT_EQ(gateway.slaves().registerValue(kHolding, 5, 1003), 0x1111);

    // A write-multiple answer is function code, start and count, which readPdu builds from 16, 107
    // and 2; the two values land at 1007 and 1008.
    const QByteArray multiple = writeRegistersPdu(107, {0x2222, 0x3333});
    EXPECT_EQ(client.ask(1, multiple), readPdu(16, 107, 2));
    EXPECT_EQ(gateway.slaves().registerValue(kHolding, 5, 1007), 0x2222);
    EXPECT_EQ(gateway.slaves().registerValue(kHolding, 5, 1008), 0x3333);

    const QByteArray coil = readPdu(5, 9, 0xFF00);
    EXPECT_EQ(client.ask(1, coil), coil);
    EXPECT_TRUE(gateway.slaves().bitValue(kCoil, 5, 49));

    // Coils 3, 4 and 5 map to 43, 44 and 45, so the false in the middle checks that each bit is
    // placed separately.
    const QByteArray coils = writeCoilsPdu(3, {true, false, true});
    EXPECT_EQ(client.ask(1, coils), readPdu(15, 3, 3));
    EXPECT_TRUE(gateway.slaves().bitValue(kCoil, 5, 43));
    EXPECT_FALSE(gateway.slaves().bitValue(kCoil, 5, 44));
    EXPECT_TRUE(gateway.slaves().bitValue(kCoil, 5, 45));
}

// Unit 3 spans 127 registers, 0 through 126, on slave 7 from 300. The first read covers 300..424,
// the second 425..426. A quantity of 126 is refused with exception 3, and a read starting at 126
// for 2 runs past the row's end and gets exception 2.
TEST_P(EngineTcp, RowOf127RegistersIsReadInPartsOfAtMost125) {
    EngineUnderTest gateway(natImage(), transportOptions());
    RawClient client;
    ASSERT_TRUE(client.connectTo(gateway.port()));
    EXPECT_EQ(registersOf(client.ask(3, readPdu(3, 0, 125))), pattern(7, 300, 125));
    EXPECT_EQ(registersOf(client.ask(3, readPdu(3, 125, 2))), pattern(7, 425, 2));
    EXPECT_EQ(client.ask(3, readPdu(3, 0, 126)), exceptionAnswer(3, 3));
    EXPECT_EQ(client.ask(3, readPdu(3, 126, 2)), exceptionAnswer(3, 2));
}

// The silent request is sent without waiting, so the other client's request to slave 6 is served
// while slave 5's timeout runs. Statistics then show one request and one timeout for 5 and two
// answers for 6.
TEST_P(EngineTcp, SilentSlaveGets0x0BWhileAnotherSlaveKeepsAnswering) {
    EngineUnderTest gateway(natImage(), transportOptions());
    gateway.slaves().plantFault(5, {FaultKind::Silent, 0});
    RawClient silent;
    RawClient other;
    ASSERT_TRUE(silent.connectTo(gateway.port()));
    ASSERT_TRUE(other.connectTo(gateway.port()));
    silent.send(1, 1, readPdu(3, 100, 2));
    EXPECT_EQ(registersOf(other.ask(2, readPdu(3, 0, 3))), pattern(6, 0, 3));
    const std::optional<QByteArray> refusal = silent.receiveFrame();
    ASSERT_TRUE(refusal.has_value());
    EXPECT_EQ(refusal->mid(kMbapHeaderSize), exceptionAnswer(3, 0x0B));
    EXPECT_EQ(registersOf(other.ask(2, readPdu(3, 3, 3))), pattern(6, 3, 3));
    const SlaveStatistics& five = gateway.engine.statistics().slaves().at(5);
    EXPECT_EQ(five.requests, 1U);
    EXPECT_EQ(five.timeouts, 1U);
    EXPECT_EQ(gateway.engine.statistics().slaves().at(6).answers, 2U);
}

// With the exception turned off, the 300 ms wait ends empty. The record still shows a Timeout
// outcome that was not replied to, and the connection stays usable.
TEST_P(EngineTcp, WithoutTheFlagASilentSlaveLeavesTheClientWithoutAnswer) {
    EngineUnderTest gateway(natImage().noExceptionOnTimeout(), transportOptions());
    gateway.slaves().plantFault(5, {FaultKind::Silent, 0});
    RawClient client;
    ASSERT_TRUE(client.connectTo(gateway.port()));
    EXPECT_TRUE(client.ask(1, readPdu(3, 100, 2), std::chrono::milliseconds(300)).isEmpty());
    // The next request on the same connection is answered.
    EXPECT_EQ(registersOf(client.ask(2, readPdu(3, 0, 1))), pattern(6, 0, 1));
    ASSERT_FALSE(gateway.records.empty());
    EXPECT_EQ(gateway.records.front().outcome, Outcome::Timeout);
    EXPECT_FALSE(gateway.records.front().replied);
}

// A corrupted frame from slave 5 is answered to the client as 0x0B and recorded as BadFrame. A
// real exception 4 from slave 6 is passed through and marked as coming from the slave.
TEST_P(EngineTcp, BadCrcAndSlaveExceptionsReachTheClient) {
    EngineUnderTest gateway(natImage(), transportOptions());
    gateway.slaves().plantFault(5, {FaultKind::BadCrc, 0});
    gateway.slaves().plantFault(6, {FaultKind::Exception, 4});
    RawClient client;
    ASSERT_TRUE(client.connectTo(gateway.port()));
    EXPECT_EQ(client.ask(1, readPdu(3, 100, 1)), exceptionAnswer(3, 0x0B));
    EXPECT_EQ(client.ask(2, readPdu(3, 0, 1)), exceptionAnswer(3, 4));
    ASSERT_EQ(gateway.records.size(), 2U);
    EXPECT_EQ(gateway.records[0].outcome, Outcome::BadFrame);
    EXPECT_EQ(gateway.records[0].badFrames, 1);
    EXPECT_EQ(gateway.records[1].outcome, Outcome::Exception);
    EXPECT_TRUE(gateway.records[1].exceptionFromSlave);
    EXPECT_EQ(gateway.engine.statistics().slaves().at(5).badFrames, 1U);
    EXPECT_EQ(gateway.engine.statistics().slaves().at(6).exceptions, 1U);
}

// Clients 0 to 2 each send one request. Client 0's request occupies the bus, waiting on the silent
// slave. Clients 1 and 2 fill the queue of two, so client 3 is refused with exception 6 without
// waiting. The settle() calls make sure the requests arrive in that order.
TEST_P(EngineTcp, FullQueueAnswers0x06AtOnce) {
    ManualClock clock;
    EngineOptions options = transportOptions();
    options.clock = &clock;
    options.maxQueued = 2;
    EngineUnderTest gateway(natImage(), options);
    gateway.slaves().plantFault(5, {FaultKind::Silent, 0});
    std::vector<std::unique_ptr<RawClient>> clients;
    for (int i = 0; i < 4; ++i) {
        clients.push_back(std::make_unique<RawClient>());
        ASSERT_TRUE(clients.back()->connectTo(gateway.port()));
    }
    clients[0]->send(1, 1, readPdu(3, 100, 1)); // on the bus, held by the silent slave
    settle();
    clients[1]->send(1, 2, readPdu(3, 0, 1));
    clients[2]->send(1, 2, readPdu(3, 1, 1));
    settle();
    EXPECT_EQ(clients[3]->ask(2, readPdu(3, 2, 1)), exceptionAnswer(3, 6));
    // Once the silent slave's time is up the queued two are served.
    clock.advanceMs(100);
    EXPECT_EQ(clients[0]->receiveFrame()->mid(kMbapHeaderSize), exceptionAnswer(3, 0x0B));
    EXPECT_EQ(registersOf(clients[1]->receiveFrame()->mid(kMbapHeaderSize)), pattern(6, 0, 1));
    EXPECT_EQ(registersOf(clients[2]->receiveFrame()->mid(kMbapHeaderSize)), pattern(6, 1, 1));
}

// Twenty frames go out in one write. Tid 1 goes to unit 1 and waits on the silent slave. Tids 2 to
// 20 go to unit 42, which the NAT image lacks, so each is refused with 0x0A. Answers must still
// leave in tid order.
TEST_P(EngineTcp, PipelinedRequestsAreAnsweredInOrderAndReadingStopsPastSixteen) {
    ManualClock clock;
    EngineOptions options = transportOptions();
    options.clock = &clock;
    EngineUnderTest gateway(natImage(), options);
    gateway.slaves().plantFault(5, {FaultKind::Silent, 0});
    RawClient client;
    ASSERT_TRUE(client.connectTo(gateway.port()));
    // The first waits on the silent slave; the others are refused at once (unknown unit), but
    // their answers wait for the first's.
    QByteArray burst = encodeTcpFrame(1, 1, readPdu(3, 100, 1));
    for (std::uint16_t tid = 2; tid <= 20; ++tid)
        burst += encodeTcpFrame(tid, 42, readPdu(3, 0, 1));
    client.sendRaw(burst);
    // Only 15 records appear while the first request is held: 16 requests in flight, namely the
    // first plus 15 refusals, stop the engine reading tids 17 to 20.
    EXPECT_TRUE(runEventsUntil([&] { return gateway.records.size() >= 15; }, 2s));
    settle();
    // The answers to tids 2 to 16 already exist but are held back behind tid 1, so nothing reaches
    // the client yet.
    EXPECT_EQ(gateway.records.size(), 15U); // 16 in flight: the first and 15 refusals
    EXPECT_FALSE(client.receiveFrame(50ms).has_value());
    clock.advanceMs(100);
    // After the timeout, every one of the 20 answers arrives in order, and reading resumes so that
    // all 20 are recorded.
    for (std::uint16_t tid = 1; tid <= 20; ++tid) {
        const std::optional<QByteArray> frame = client.receiveFrame();
        ASSERT_TRUE(frame.has_value()) << tid;
        EXPECT_EQ(wordAt(*frame, 0), tid);
        EXPECT_EQ(frame->mid(kMbapHeaderSize), exceptionAnswer(3, tid == 1 ? 0x0B : 0x0A));
    }
    EXPECT_EQ(gateway.records.size(), 20U);
}

// The holder keeps the bus busy on silent slave 5, so the leaving client's two requests to unit 2
// can only be queued. Aborting that socket must drop them: slave 6 never shows up in the
// statistics, even after the bus frees.
TEST_P(EngineTcp, AClosedConnectionsQueuedRequestsNeverReachTheBus) {
    ManualClock clock;
    EngineOptions options = transportOptions();
    options.clock = &clock;
    EngineUnderTest gateway(natImage(), options);
    gateway.slaves().plantFault(5, {FaultKind::Silent, 0});
    RawClient holder;
    ASSERT_TRUE(holder.connectTo(gateway.port()));
    holder.send(1, 1, readPdu(3, 100, 1));
    {
        RawClient leaving;
        ASSERT_TRUE(leaving.connectTo(gateway.port()));
        leaving.sendRaw(encodeTcpFrame(1, 2, readPdu(3, 0, 1)) + encodeTcpFrame(2, 2, readPdu(3, 1, 1)));
        settle();
        leaving.socket.abort();
    }
    // Waiting for one connection ensures the engine has processed the abort before the bus frees.
    EXPECT_TRUE(runEventsUntil([&] { return gateway.engine.connectionCount() == 1; }, 2s));
    clock.advanceMs(100);
    EXPECT_TRUE(holder.receiveFrame().has_value());
    settle();
    EXPECT_EQ(gateway.engine.statistics().slaves().count(6), 0U);
}

struct BrokenFrameCase {
    const char* name;
    const char* bytes;
};

class BrokenFrames : public testing::TestWithParam<BrokenFrameCase> {};

// The bytes of each case are sent raw. Only the sender's connection is closed, and the other
// client's request is still served.
TEST_P(BrokenFrames, CloseThatConnectionOnly) {
    EngineUnderTest gateway(natImage());
    RawClient broken;
    RawClient good;
    ASSERT_TRUE(broken.connectTo(gateway.port()));
    ASSERT_TRUE(good.connectTo(gateway.port()));
    broken.sendRaw(QByteArray::fromHex(GetParam().bytes));
    EXPECT_TRUE(broken.closedByPeer());
    EXPECT_EQ(registersOf(good.ask(2, readPdu(3, 0, 1))), pattern(6, 0, 1));
}

// The case name becomes the instantiated test's name suffix.
INSTANTIATE_TEST_SUITE_P(EngineTcp, BrokenFrames,
                         testing::Values(BrokenFrameCase{"ProtocolId", "0001000100060203"
                                                                       "00000001"},
                                         BrokenFrameCase{"LengthOne", "00010000000102"},
                                         BrokenFrameCase{"Length255", "0001000000ff02"}),
                         [](const testing::TestParamInfo<BrokenFrameCase>& info) { return info.param.name; });

// The connection is still open at 4900 ms of clock time and is closed at 5100 ms, which brackets
// the five-second limit for finishing a frame; the other connection is unaffected.
TEST_P(EngineTcp, FrameNotWholeWithinFiveSecondsClosesThatConnectionOnly) {
    ManualClock clock;
    EngineOptions options = transportOptions();
    options.clock = &clock;
    EngineUnderTest gateway(natImage(), options);
    RawClient slow;
    RawClient good;
    ASSERT_TRUE(slow.connectTo(gateway.port()));
    ASSERT_TRUE(good.connectTo(gateway.port()));
    slow.sendRaw(QByteArray::fromHex("000100000006"));
    settle();
    clock.advanceMs(4900);
    EXPECT_FALSE(slow.closedByPeer(50ms));
    clock.advanceMs(200);
    EXPECT_TRUE(slow.closedByPeer());
    EXPECT_EQ(registersOf(good.ask(2, readPdu(3, 0, 1))), pattern(6, 0, 1));
}

// The idle limit is measured from the last answer: at 59 s the connection is still open, and it is
// closed by 61 s.
TEST_P(EngineTcp, IdleConnectionIsClosedAfterItsTimeOut) {
    ManualClock clock;
    EngineOptions options = transportOptions();
    options.clock = &clock;
    EngineUnderTest gateway(natImage(), options);
    RawClient client;
    ASSERT_TRUE(client.connectTo(gateway.port()));
    EXPECT_FALSE(client.ask(2, readPdu(3, 0, 1)).isEmpty());
    clock.advanceMs(59'000);
    EXPECT_FALSE(client.closedByPeer(50ms));
    clock.advanceMs(2'000);
    EXPECT_TRUE(client.closedByPeer());
}

// With room for two connections, the clock separates the events by 10 ms each. First connects at 0
// and second at 10, then first is used at 20. When third arrives at 30, second has the oldest
// activity and is closed to make room.
TEST_P(EngineTcp, WhenEveryConnectionIsTakenTheIdlestMakesRoom) {
    ManualClock clock;
    EngineOptions options = transportOptions();
    options.clock = &clock;
    options.maxConnections = 2;
    EngineUnderTest gateway(natImage(), options);
    RawClient first;
    RawClient second;
    ASSERT_TRUE(first.connectTo(gateway.port()));
    clock.advanceMs(10);
    ASSERT_TRUE(second.connectTo(gateway.port()));
    clock.advanceMs(10);
    EXPECT_FALSE(first.ask(2, readPdu(3, 0, 1)).isEmpty()); // now the second is the idlest
    clock.advanceMs(10);
    RawClient third;
    ASSERT_TRUE(third.connectTo(gateway.port()));
    EXPECT_TRUE(second.closedByPeer());
    EXPECT_FALSE(first.ask(2, readPdu(3, 0, 1)).isEmpty());
    EXPECT_FALSE(third.ask(2, readPdu(3, 0, 1)).isEmpty());
    EXPECT_EQ(gateway.engine.connectionCount(), 2);
}

// TestImage() with no rows routes by unit. The broadcast write to unit 0 gets no answer. The next
// request to unit 17 is held until the clock passes the turnaround, which falls between 99 and 101
// ms here. Its answer reads back the broadcast value, and slaves 1 and 247 hold it too.
TEST_P(EngineTcp, BroadcastIsNotAnsweredAndTheNextRequestWaitsTheTurnaround) {
    ManualClock clock;
    EngineOptions options = transportOptions();
    options.clock = &clock;
    EngineUnderTest gateway(TestImage(), options); // Routing mode
    RawClient client;
    ASSERT_TRUE(client.connectTo(gateway.port()));
    client.send(1, 0, readPdu(6, 9, 0x5A5A));
    client.send(2, 17, readPdu(3, 9, 1));
    EXPECT_FALSE(client.receiveFrame(100ms).has_value());
    clock.advanceMs(99);
    EXPECT_FALSE(client.receiveFrame(100ms).has_value());
    clock.advanceMs(2);
    const std::optional<QByteArray> answer = client.receiveFrame();
    ASSERT_TRUE(answer.has_value());
    EXPECT_EQ(wordAt(*answer, 0), 2); // the broadcast got no answer
    EXPECT_EQ(registersOf(answer->mid(kMbapHeaderSize)), (std::vector<int>{0x5A5A}));
    EXPECT_EQ(gateway.slaves().registerValue(kHolding, 1, 9), 0x5A5A);
    EXPECT_EQ(gateway.slaves().registerValue(kHolding, 247, 9), 0x5A5A);
    EXPECT_EQ(gateway.engine.statistics().broadcasts(), 1U);
}

// With replyBroadcast set, the broadcast write is answered like a write-multiple: the first five
// bytes of the request, which are function code, start and quantity. A zero turnaround keeps the
// test from needing a clock.
TEST_P(EngineTcp, BroadcastEchoedWhenAskedTo) {
    EngineOptions options = transportOptions();
    options.replyBroadcast = true;
    options.broadcastTurnaroundMs = 0;
    EngineUnderTest gateway(TestImage(), options);
    RawClient client;
    ASSERT_TRUE(client.connectTo(gateway.port()));
    const QByteArray write = writeRegistersPdu(4, {1, 2});
    EXPECT_EQ(client.ask(0, write), write.left(5));
}

// Address 104 on unit 1 maps to slave 5 at 1004. Address 99 falls below the row starting at 100,
// so the gateway itself refuses it with exception 2 and no row, and the JSON shows this. Only the
// first request counts as a hit on the first row.
TEST_P(EngineTcp, RecordsAndStatisticsNameRowSlaveAndOutcome) {
    EngineUnderTest gateway(natImage(), transportOptions());
    RawClient client;
    ASSERT_TRUE(client.connectTo(gateway.port()));
    client.ask(1, readPdu(3, 104, 2));
    client.ask(1, readPdu(3, 99, 1));
    ASSERT_EQ(gateway.records.size(), 2U);
    const TransactionRecord& ok = gateway.records[0];
    EXPECT_EQ(ok.row, 1);
    EXPECT_EQ(ok.rtuSlave, 5);
    EXPECT_EQ(ok.rtuAddress, 1004);
    EXPECT_EQ(ok.address, 104);
    EXPECT_EQ(ok.quantity, 2);
    EXPECT_EQ(ok.outcome, Outcome::Ok);
    EXPECT_TRUE(ok.client.startsWith("127.0.0.1:"));
    const QByteArray json = transactionJson(gateway.records[1]);
    EXPECT_TRUE(json.contains(R"("row":null)")) << json.toStdString();
    EXPECT_TRUE(json.contains(R"("outcome":"exception")"));
    EXPECT_TRUE(json.contains(R"("exception":2)"));
    EXPECT_TRUE(json.contains(R"("exceptionFrom":"gateway")"));
    EXPECT_EQ(gateway.engine.statistics().rowHits()[0], 1U);
    EXPECT_EQ(gateway.engine.statistics().gatewayExceptions().at(2), 1U);
}

// The port is held by a listening QTcpServer first, so start() fails and the engine does not run;
// the message names the cause and suggests a --listen option.
TEST_P(EngineTcp, APortInUseIsReportedWithASuggestion) {
    QTcpServer taken;
    ASSERT_TRUE(taken.listen(QHostAddress::LocalHost, 0));
    EngineOptions options = transportOptions();
    options.listenPort = taken.serverPort();
    GatewayEngine engine(natImage(), options);
    const StartResult started = engine.start();
    EXPECT_FALSE(started.ok);
    EXPECT_TRUE(started.error.contains("in use")) << started.error.toStdString();
    EXPECT_TRUE(started.error.contains("--listen 127.0.0.1:1502")) << started.error.toStdString();
    EXPECT_FALSE(engine.isRunning());
}

// Setting a serial device means there is no simulated bus, and the failure to open the device is
// reported by its path.
TEST_P(EngineTcp, ADeviceThatCannotBeOpenedIsReported) {
    EngineOptions options = transportOptions();
    options.serialDevice = QStringLiteral("/dev/zz-no-such-port");
    GatewayEngine engine(natImage(), options);
    EXPECT_EQ(engine.simulatedBus(), nullptr);
    const StartResult started = engine.start();
    EXPECT_FALSE(started.ok);
    EXPECT_TRUE(started.error.contains("/dev/zz-no-such-port")) << started.error.toStdString();
}

// 150 connections, under the raised limit of 300, are aborted together. The engine must reach zero
// connections and still serve a new client afterwards.
TEST_P(EngineTcp, ManyConnectionsClosingAtOnceLeaveTheEngineServing) {
    // More than one batch of the connections' events at once, all of them the end of a connection.
    EngineOptions options = transportOptions();
    options.maxConnections = 300;
    EngineUnderTest gateway(natImage(), options);
    std::vector<std::unique_ptr<RawClient>> clients;
    for (int i = 0; i < 150; ++i) {
        clients.push_back(std::make_unique<RawClient>());
        ASSERT_TRUE(clients.back()->connectTo(gateway.port()));
    }
    EXPECT_TRUE(runEventsUntil([&] { return gateway.engine.connectionCount() == 150; }, 2s));
    for (auto& client : clients)
        client->socket.abort();
    EXPECT_TRUE(runEventsUntil([&] { return gateway.engine.connectionCount() == 0; }, 2s));
    RawClient next;
    ASSERT_TRUE(next.connectTo(gateway.port()));
    EXPECT_EQ(registersOf(next.ask(2, readPdu(3, 0, 1))), pattern(6, 0, 1));
}

// Runs on the default transport only. With a skew of 1, a read of 100..103 returns slave 5's
// 1001..1004 rather than 1000..1003, and a write to 105 lands at 1006 while the echo keeps 105.
TEST(EngineSeam, AddressSkewMakesEveryValueComeFromTheNextPoint) {
    EngineOptions options = fastOptions();
    options.addressSkewForTests = 1;
    EngineUnderTest gateway(natImage(), options);
    RawClient client;
    ASSERT_TRUE(client.connectTo(gateway.port()));
    const std::vector<int> read = registersOf(client.ask(1, readPdu(3, 100, 4)));
    EXPECT_EQ(read, pattern(5, 1001, 4));
    EXPECT_NE(read, pattern(5, 1000, 4));
    // The client still sees its own address in a write's echo.
    const QByteArray write = readPdu(6, 105, 0x0102);
    EXPECT_EQ(client.ask(1, write), write);
    EXPECT_EQ(gateway.slaves().registerValue(kHolding, 5, 1006), 0x0102);
}

// Runs each EngineTcp case twice: with portableSockets false under the name NativeSet, and with it
// true under the name QtSockets.
INSTANTIATE_TEST_SUITE_P(Transports, EngineTcp, testing::Values(false, true),
                         [](const testing::TestParamInfo<bool>& info) {
                             return info.param ? "QtSockets" : "NativeSet";
                         });
