/*
 * Drives the gateway engine end to end over loopback: UDP requests on the TCP port when the
 * image's UDP flag is set, and request timing against a manual clock. Each test builds an
 * EngineUnderTest from a TestImage, talks to it as a client would and checks the answer PDUs
 * against the simulated slaves' pattern.
 */
#include "EngineTestSupport.h"
#include "gateway/SimulatedPattern.h"

#include <QNetworkDatagram>
#include <QUdpSocket>
#include <gtest/gtest.h>

using namespace zz::gateway;
using namespace zz::test;

namespace {

constexpr int kHolding = zz::image::kHoldingRegister;

// Runs the event loop until a datagram waits on the socket, so the engine on the same thread can
// answer meanwhile; gives nothing if `limit` passes first.
std::optional<QByteArray> receiveDatagram(QUdpSocket& socket, std::chrono::milliseconds limit = 2s) {
    if (!runEventsUntil([&] { return socket.hasPendingDatagrams(); }, limit))
        return std::nullopt;
    return socket.receiveDatagram().data();
}

} // namespace

TEST(EngineUdp, OneRequestPerDatagramOnTheTcpPort) {
    EngineUnderTest gateway(TestImage().nat().udp().row(kHolding, 1, 100, 5, 1000, 10));
    QUdpSocket client;
    ASSERT_TRUE(client.bind(QHostAddress::LocalHost, 0));
    // The row maps TCP 100..109 to RTU 1000..1009 on slave 5, so reading 2 registers from 102 must
    // give the pattern at 1002 and 1003.
    client.writeDatagram(encodeTcpFrame(0x4242, 1, readPdu(3, 102, 2)), QHostAddress::LocalHost,
                         gateway.port());
    const std::optional<QByteArray> answer = receiveDatagram(client);
    ASSERT_TRUE(answer.has_value());
    // The first word of the MBAP header echoes the request's transaction id.
    EXPECT_EQ(wordAt(*answer, 0), 0x4242);
    EXPECT_EQ(registersOf(answer->mid(kMbapHeaderSize)),
              (std::vector<int>{simulatedRegister(kHolding, 5, 1002), simulatedRegister(kHolding, 5, 1003)}));
    // Two frames in one datagram, or a frame cut short: dropped, no answer.
    const QByteArray frame = encodeTcpFrame(7, 1, readPdu(3, 100, 1));
    client.writeDatagram(frame + frame, QHostAddress::LocalHost, gateway.port());
    // Nine bytes keep the header and two PDU bytes, while the length field still announces six.
    client.writeDatagram(frame.left(9), QHostAddress::LocalHost, gateway.port());
    // One 200 ms wait covers both bad datagrams: neither may draw any answer.
    EXPECT_FALSE(receiveDatagram(client, 200ms).has_value());
    // The TCP side serves on beside it.
    RawClient tcp;
    ASSERT_TRUE(tcp.connectTo(gateway.port()));
    // Address 99 lies just before the mapped block, so the TCP side refuses it with exception 2.
    EXPECT_EQ(tcp.ask(1, readPdu(3, 99, 1)), exceptionAnswer(3, 2));
}

TEST(EngineUdp, NotOpenWithoutTheFlag) {
    EngineUnderTest gateway(TestImage().nat().row(kHolding, 1, 100, 5, 1000, 10));
    QUdpSocket client;
    ASSERT_TRUE(client.bind(QHostAddress::LocalHost, 0));
    client.writeDatagram(encodeTcpFrame(1, 1, readPdu(3, 102, 2)), QHostAddress::LocalHost, gateway.port());
    // This is the same image without udp(), so the datagram must go unanswered within 200 ms.
    EXPECT_FALSE(receiveDatagram(client, 200ms).has_value());
}

TEST(EngineWireTime, ALateSlavesAnswerNeverReachesTheNextRequest) {
    // 9600 bit/s: a 125-register answer takes 265 ms; 150 ms late it is on the wire when the
    // 100 ms time-out ends.
    ManualClock clock;
    EngineOptions options;
    options.listenPort = 0;
    options.clock = &clock;
    EngineUnderTest gateway(TestImage()
                                .nat()
                                .baud(9600)
                                .timeoutMs(100)
                                .row(kHolding, 1, 0, 5, 0, 127)
                                .row(kHolding, 1, 200, 5, 200, 127),
                            options);
    // Slave 5 answers the first request 150 ms late; the fault is cleared before the second
    // request.
    gateway.slaves().plantFault(5, {FaultKind::Late, 150});
    RawClient client;
    ASSERT_TRUE(client.connectTo(gateway.port()));
    client.send(1, 1, readPdu(3, 0, 125));
    settle();
    // The manual clock, not real time, drives the engine's time-out; 380 ms carries it past the
    // 100 ms limit while, as the note above says, the late answer is still on the wire.
    clock.advanceMs(380);
    const std::optional<QByteArray> refusal = client.receiveFrame();
    ASSERT_TRUE(refusal.has_value());
    // 0x0B is the exception the default image's time-out flag asks for.
    EXPECT_EQ(refusal->mid(kMbapHeaderSize), exceptionAnswer(3, 0x0B));
    gateway.slaves().clearFaults();
    client.send(2, 1, readPdu(3, 200, 125));
    settle();
    // Steps the clock 5 ms at a time and lets events run after each step, until bytes arrive or a
    // simulated second has passed.
    for (int ms = 0; ms < 1000 && !client.socket.bytesAvailable(); ms += 5) {
        clock.advanceMs(5);
        settle(1ms);
    }
    const std::optional<QByteArray> answer = client.receiveFrame();
    ASSERT_TRUE(answer.has_value());
    // The value at 200 together with Ok and zero bad frames shows that the late answer's leftover
    // bytes were not handed back for the second request and were not counted against it.
    EXPECT_EQ(registersOf(answer->mid(kMbapHeaderSize)).front(), simulatedRegister(kHolding, 5, 200));
    EXPECT_EQ(gateway.records.back().outcome, Outcome::Ok);
    EXPECT_EQ(gateway.records.back().badFrames, 0);
}
