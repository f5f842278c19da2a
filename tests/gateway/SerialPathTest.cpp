// The engine on a real serial line: one end of a socat pty pair, a libmodbus RTU slave on the other.
#include "EngineTestSupport.h"
#include "SerialPathSupport.h"

#include <gtest/gtest.h>

using namespace zz::gateway;
using namespace zz::test;

namespace {

constexpr int kHolding = zz::image::kHoldingRegister;
constexpr int kCoil = zz::image::kCoilStatus;
constexpr int kInputRegister = zz::image::kInputRegister;

// NAT rows on the libmodbus slave 5, one on slave 9, which nobody serves, and one that runs past
// the slave's last register.
QByteArray serialImage() {
    return TestImage()
        .nat()
        .timeoutMs(200)
        .row(kHolding, 1, 100, 5, 1000, 10)
        .row(kInputRegister, 1, 0, 5, 50, 10)
        .row(kCoil, 1, 0, 5, 30, 16)
        .row(kHolding, 2, 0, 9, 0, 10)
        .row(kHolding, 3, 0, 5, 65530, 10);
}

EngineOptions serialOptions(const QString& device) {
    EngineOptions options;
    options.listenPort = 0;
    options.serialDevice = device;
    return options;
}

} // namespace

TEST(SerialPath, ReadsAndWritesReachALibmodbusSlave) {
    PtySlave pty(5);
    ASSERT_TRUE(pty.ready());
    EngineUnderTest gateway(serialImage(), serialOptions(pty.device()));
    ASSERT_TRUE(gateway.engine.isRunning());
    RawClient client;
    ASSERT_TRUE(client.connectTo(gateway.port()));

    EXPECT_EQ(registersOf(client.ask(1, readPdu(3, 100, 3))),
              (std::vector<int>{0x1000 + 1000, 0x1000 + 1001, 0x1000 + 1002}));
    EXPECT_EQ(registersOf(client.ask(1, readPdu(4, 2, 2))), (std::vector<int>{0x2000 + 52, 0x2000 + 53}));
    EXPECT_EQ(bitsOf(client.ask(1, readPdu(1, 0, 6)), 6),
              (std::vector<bool>{true, false, false, true, false, false})); // coils 30 to 35

    // The echo of a write names the TCP address, though the slave echoed 1005.
    EXPECT_EQ(client.ask(1, writeRegistersPdu(105, {0xABCD, 0x0102})), readPdu(16, 105, 2));
    EXPECT_EQ(registersOf(client.ask(1, readPdu(3, 105, 2))), (std::vector<int>{0xABCD, 0x0102}));
    const QByteArray single = readPdu(6, 109, 0x7777);
    EXPECT_EQ(client.ask(1, single), single);
    const QByteArray coil = readPdu(5, 1, 0xFF00);
    EXPECT_EQ(client.ask(1, coil), coil);
    EXPECT_EQ(bitsOf(client.ask(1, readPdu(1, 1, 1)), 1), (std::vector<bool>{true}));

    const SlaveStatistics& five = gateway.engine.statistics().slaves().at(5);
    EXPECT_EQ(five.answers, five.requests);
    EXPECT_EQ(five.badFrames, 0U);
}

TEST(SerialPath, AStoppedSlaveTimesOutAndItsLateAnswerIsNotTakenForTheNext) {
    PtySlave pty(5);
    ASSERT_TRUE(pty.ready());
    EngineUnderTest gateway(serialImage(), serialOptions(pty.device()));
    RawClient client;
    ASSERT_TRUE(client.connectTo(gateway.port()));
    ASSERT_EQ(registersOf(client.ask(1, readPdu(3, 100, 2))),
              (std::vector<int>{0x1000 + 1000, 0x1000 + 1001}));
    pty.pauseSlave();
    EXPECT_EQ(client.ask(1, readPdu(3, 100, 2)), exceptionAnswer(3, 0x0B));
    // Woken, the slave answers the request it missed; that answer has the shape of the next.
    pty.resumeSlave();
    settle(200ms);
    EXPECT_EQ(registersOf(client.ask(1, readPdu(3, 105, 2))),
              (std::vector<int>{0x1000 + 1005, 0x1000 + 1006}));
    EXPECT_EQ(gateway.engine.statistics().slaves().at(5).timeouts, 1U);
}

TEST(SerialPath, TheSlavesOwnRefusalComesThrough) {
    PtySlave pty(5);
    ASSERT_TRUE(pty.ready());
    EngineUnderTest gateway(serialImage(), serialOptions(pty.device()));
    RawClient client;
    ASSERT_TRUE(client.connectTo(gateway.port()));
    // Row 5 runs past the slave's last register 65535.
    EXPECT_EQ(client.ask(3, readPdu(3, 0, 10)), exceptionAnswer(3, 0x02));
    ASSERT_EQ(gateway.records.size(), 1U);
    EXPECT_TRUE(gateway.records.front().exceptionFromSlave);
}

TEST(SerialPath, ALineThatGoesAwayIsReportedAndRequestsTimeOut) {
    PtySlave pty(5);
    ASSERT_TRUE(pty.ready());
    EngineUnderTest gateway(serialImage(), serialOptions(pty.device()));
    QStringList failures;
    QObject::connect(&gateway.engine, &GatewayEngine::busFailed, &gateway.engine,
                     [&](const QString& reason) { failures.append(reason); });
    RawClient client;
    ASSERT_TRUE(client.connectTo(gateway.port()));
    ASSERT_EQ(registersOf(client.ask(1, readPdu(3, 100, 1))), (std::vector<int>{0x1000 + 1000}));
    pty.cutLine();
    EXPECT_EQ(client.ask(1, readPdu(3, 100, 1)), exceptionAnswer(3, 0x0B));
    EXPECT_TRUE(runEventsUntil([&] { return !failures.isEmpty(); }, 2s));
    ASSERT_EQ(failures.size(), 1);
    EXPECT_TRUE(failures.front().contains(pty.device())) << failures.front().toStdString();
}
