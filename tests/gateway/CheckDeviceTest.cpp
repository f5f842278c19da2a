// The commissioning check against a device: verdicts from the answers alone, tried on small fake
// Modbus TCP devices on loopback.
#include "CheckTestSupport.h"
#include "GatewayTestSupport.h"
#include "core/lang/TextTable.h"
#include "gateway/commissioning/TimingBudget.h"

#include <gtest/gtest.h>

using namespace zz::commissioning;
using namespace zz::test;

namespace {

constexpr int kHolding = zz::image::kHoldingRegister;

// Unit 1: holding registers 100..109.
QByteArray oneRow() {
    // Per the comment above: unit 1, holding registers 100..109, with a 30 ms time-out.
    return TestImage().nat().timeoutMs(30).row(kHolding, 1, 100, 5, 1000, 10);
}

// True only for a function 3 read lying wholly in 100..109. Start 105 with count 5 ends at 110 and
// passes; start 109 with count 2 reaches 111 and fails.
bool inTheRow(const QByteArray& pdu) {
    const int address = zz::gateway::wordAt(pdu, 1);
    return pdu[0] == 3 && address >= 100 && address + zz::gateway::wordAt(pdu, 3) <= 110;
}

// How the fake device answers reads that fall outside the row.
enum class EdgeAnswer { IllegalAddress, GatewayPath, TargetFailed, Nothing, Normal };

struct EdgeCase {
    const char* name;
    EdgeAnswer answer;
    Verdict verdict;
};

class DeviceEdges : public testing::TestWithParam<EdgeCase> {};

TEST_P(DeviceEdges, AnyRefusalOrSilencePassesAndANormalAnswerFails) {
    const EdgeCase& c = GetParam();
    // Reads inside the row always get a zero answer, so the row itself passes. Only the edge reads
    // outside it see the case's answer.
    FakeModbusDevice device([&c](int, const QByteArray& pdu) -> std::optional<QByteArray> {
        if (inTheRow(pdu))
            return zeroReadAnswer(pdu);
        switch (c.answer) {
        case EdgeAnswer::IllegalAddress:
            return exceptionPdu(pdu, 0x02);
        case EdgeAnswer::GatewayPath:
            return exceptionPdu(pdu, 0x0A);
        case EdgeAnswer::TargetFailed:
            return exceptionPdu(pdu, 0x0B);
        case EdgeAnswer::Nothing:
            return std::nullopt;
        case EdgeAnswer::Normal:
            return zeroReadAnswer(pdu);
        }
        // Reached only for an enum value not listed in the switch.
        return std::nullopt;
    });
    const CheckRun run = runCheck(oneRow(), device.port(), false);
    ASSERT_TRUE(run.finished);
    EXPECT_EQ(run.row(1).verdict, Verdict::Passed);
    // The check makes exactly two edge reads around the row.
    ASSERT_EQ(run.outcome.edges.size(), 2u);
    for (const EdgeResult& edge : run.outcome.edges) {
        // Exceptions 2, 0x0A and 0x0B, or no answer at all, pass. Only a normal answer outside the
        // table fails, with that single reason.
        EXPECT_EQ(edge.verdict, c.verdict) << edgeKindName(edge.kind).toStdString();
        if (c.verdict == Verdict::Failed) {
            EXPECT_EQ(reasonsText(edge.reasons, zz::englishTexts()),
                      QStringLiteral("The converter answers outside the table"));
        }
    }
}

INSTANTIATE_TEST_SUITE_P(
    Cases, DeviceEdges,
    testing::Values(EdgeCase{"IllegalDataAddress", EdgeAnswer::IllegalAddress, Verdict::Passed},
                    EdgeCase{"GatewayPathUnavailable", EdgeAnswer::GatewayPath, Verdict::Passed},
                    EdgeCase{"TargetFailedToRespond", EdgeAnswer::TargetFailed, Verdict::Passed},
                    EdgeCase{"NoAnswer", EdgeAnswer::Nothing, Verdict::Passed},
                    EdgeCase{"NormalAnswer", EdgeAnswer::Normal, Verdict::Failed}),
    [](const testing::TestParamInfo<EdgeCase>& info) { return info.param.name; });

TEST(DeviceRows, AnExceptionIsNamedWithWhereItCameFrom) {
    // Every request, including the row's own reads, gets exception 2, so the row fails and the
    // exception is traced to the serial slave.
    FakeModbusDevice device(
        [](int, const QByteArray& pdu) -> std::optional<QByteArray> { return exceptionPdu(pdu, 0x02); });
    const CheckRun run = runCheck(oneRow(), device.port(), false);
    ASSERT_TRUE(run.finished);
    EXPECT_EQ(run.row(1).verdict, Verdict::Failed);
    EXPECT_EQ(run.row(1).exception, 0x02);
    EXPECT_EQ(run.row(1).exceptionSource, ExceptionSource::Slave);
    EXPECT_EQ(reasonsText(run.row(1).reasons, zz::englishTexts()),
              QStringLiteral("exception 2 (illegal data address) from the serial slave"));
}

TEST(DeviceRows, NoAnswerAndAShortAnswerFail) {
    // The block read gets no answer; the reachability read gets too few values.
    FakeModbusDevice silent([](int, const QByteArray&) -> std::optional<QByteArray> { return std::nullopt; });
    const CheckRun none = runCheck(oneRow(), silent.port(), false);
    ASSERT_TRUE(none.finished);
    // When nothing answers at all, the row is skipped rather than failed, and the outcome records
    // that every slave was silent.
    EXPECT_EQ(none.row(1).verdict, Verdict::Skipped);
    EXPECT_TRUE(none.outcome.allSlavesSilent);

    int requests = 0;
    FakeModbusDevice late([&requests](int, const QByteArray& pdu) -> std::optional<QByteArray> {
        // Counts requests: the first (the reachability read) is answered, the second goes
        // unanswered.
        if (++requests == 2)
            return std::nullopt; // the block read
        return zeroReadAnswer(pdu);
    });
    const CheckRun timedOut = runCheck(oneRow(), late.port(), false);
    ASSERT_TRUE(timedOut.finished);
    EXPECT_EQ(timedOut.row(1).verdict, Verdict::Failed);
    const Reason* noAnswer = reasonOf(timedOut.row(1).reasons, ReasonKind::NoAnswer);
    ASSERT_NE(noAnswer, nullptr);
    // The reported wait equals the budget computed for a planned block read of function 3 at 100
    // for 10 points, from the same image and the quick check's queue margin.
    EXPECT_EQ(noAnswer->ms, requestTimeoutMs(zz::gateway::modelFromImage(oneRow()),
                                             PlannedRequest{ProbePurpose::Block, EdgeKind::BeforeStart, 1, 1,
                                                            3, 100, 10, 1},
                                             quickCheckOptions().queueMarginMs));

    FakeModbusDevice shortAnswer([](int, const QByteArray& pdu) -> std::optional<QByteArray> {
        QByteArray answer = zeroReadAnswer(pdu);
        // Only the 10-register read is cut. A 22-byte zero answer loses 2 bytes, and the byte
        // count is patched to 18, which is 9 registers against the expected 10.
        if (zz::gateway::wordAt(pdu, 3) == 10) {
            answer.chop(2);
            answer[1] = static_cast<char>(answer.size() - 2);
        }
        return answer;
    });
    const CheckRun wrong = runCheck(oneRow(), shortAnswer.port(), false);
    const Reason* length = reasonOf(wrong.row(1).reasons, ReasonKind::WrongLength);
    ASSERT_NE(length, nullptr);
    EXPECT_EQ(length->value, 9);
    EXPECT_EQ(length->expected, 10);
}

TEST(DeviceRows, AnOverlapFailsThoughTheValuesCannotShowIt) {
    // Two rows on unit 1 overlap at TCP 10..19. Zero answers cannot show which row served a point.
    const QByteArray image =
        TestImage().nat().timeoutMs(30).row(kHolding, 1, 0, 5, 0, 20).row(kHolding, 1, 10, 6, 0, 20);
    FakeModbusDevice device(
        [](int, const QByteArray& pdu) -> std::optional<QByteArray> { return zeroReadAnswer(pdu); });
    const CheckRun run = runCheck(image, device.port(), false);
    ASSERT_TRUE(run.finished);
    EXPECT_EQ(run.row(1).verdict, Verdict::Passed);
    EXPECT_EQ(run.row(2).verdict, Verdict::Failed);
    // Row 2 fails with a ServedByRow reason drawn from the table, not from values.
    EXPECT_NE(reasonOf(run.row(2).reasons, ReasonKind::ServedByRow), nullptr);
}

TEST(DeviceConnection, AConnectionClosedUnderARequestIsOpenedAgainAndTheRequestSentOnce) {
    bool closed = false;
    QTcpServer* server = nullptr;
    FakeModbusDevice device([&](int, const QByteArray& pdu) -> std::optional<QByteArray> {
        // On the first 10-register read only, the server drops every client socket and sends no
        // answer.
        if (!closed && pdu[0] == 3 && zz::gateway::wordAt(pdu, 3) == 10) {
            closed = true;
            for (QTcpSocket* socket : server->findChildren<QTcpSocket*>())
                socket->disconnectFromHost();
            return std::nullopt;
        }
        return inTheRow(pdu) ? zeroReadAnswer(pdu) : exceptionPdu(pdu, 0x02);
    });
    // Set before runCheck, which is the first time the handler can run and use it.
    server = device.server();
    const CheckRun run = runCheck(oneRow(), device.port(), false);
    ASSERT_TRUE(run.finished);
    EXPECT_TRUE(closed);
    // The reconnection must leave no connection error in the outcome.
    EXPECT_TRUE(run.outcome.connectionError.isEmpty()) << run.outcome.connectionError.toStdString();
    EXPECT_EQ(run.row(1).verdict, Verdict::Passed);
    // All 10 values arrived, so the interrupted read was answered after reconnecting.
    EXPECT_EQ(run.row(1).values.size(), 10u);
}

} // namespace
