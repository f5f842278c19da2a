/*
 * Helpers for running a commissioning check inside a test and for standing in for the Modbus TCP
 * device it talks to. runCheck builds a CommissioningCheck for a loopback port, collects its
 * signals into a CheckRun and runs the event loop until the check finishes or the time limit
 * passes, so the check object lives only for that call. FakeModbusDevice listens on a free
 * loopback port, rebuilds MBAP frames from each socket's bytes and leaves each answer to a policy.
 * zeroReadAnswer and exceptionPdu build the usual answers for such a policy, and hasReason and
 * reasonOf search reasons by kind.
 */
#pragma once

#include "gateway/ModbusFrames.h"
#include "gateway/commissioning/CommissioningCheck.h"
#include "support/EventWait.h"

#include <QHostAddress>
#include <QTcpServer>
#include <QTcpSocket>
#include <chrono>
#include <functional>
#include <map>
#include <optional>
#include <vector>

namespace zz::test {

using namespace std::chrono_literals;

// Options for a check in a test: short margins, so that a silent slave costs little time.
inline commissioning::CheckOptions quickCheckOptions() {
    // Short margins so that requests to a silent slave time out quickly.
    commissioning::CheckOptions options;
    options.queueMarginMs = 60;
    options.connectTimeoutMs = 1000;
    return options;
}

// A check run to its end, with every exchange it reported.
struct CheckRun {
    // Stays false when the time limit ran out before the finished signal.
    bool finished = false;
    commissioning::CheckOutcome outcome;
    std::vector<commissioning::Exchange> exchanges; // the finished ones, in order
    int sent = 0;

    // Row numbers start at 1; at() throws for 0 or for a number past the last row.
    const commissioning::RowResult& row(int number) const {
        return outcome.rows.at(static_cast<size_t>(number - 1));
    }
    // The exchanges of `purpose` for `row` (0: any row).
    std::vector<commissioning::Exchange> of(commissioning::ProbePurpose purpose, int row = 0) const {
        std::vector<commissioning::Exchange> found;
        for (const commissioning::Exchange& e : exchanges) {
            if (e.purpose == purpose && (row == 0 || e.row == row))
                found.push_back(e);
        }
        return found;
    }
};

// Every connection uses the check as its context, so the lambdas die with it before `run` is
// returned. When `limit` passes first, the returned run is simply unfinished; callers assert on
// `finished`.
inline CheckRun runCheck(const QByteArray& image, quint16 port, bool simulated,
                         commissioning::CheckOptions options = quickCheckOptions(),
                         std::chrono::milliseconds limit = 10s) {
    commissioning::CheckTarget target;
    target.port = port;
    target.simulated = simulated;
    commissioning::CommissioningCheck check(image, target, options);
    CheckRun run;
    QObject::connect(&check, &commissioning::CommissioningCheck::exchangeSent, &check,
                     [&run](const commissioning::Exchange&) { ++run.sent; });
    QObject::connect(&check, &commissioning::CommissioningCheck::exchangeFinished, &check,
                     [&run](const commissioning::Exchange& e) { run.exchanges.push_back(e); });
    QObject::connect(&check, &commissioning::CommissioningCheck::finished, &check,
                     [&run](const commissioning::CheckOutcome& outcome) {
                         run.finished = true;
                         run.outcome = outcome;
                     });
    check.start();
    // The result of the wait is not checked here; callers look at run.finished instead.
    runEventsUntil([&run] { return run.finished; }, limit);
    return run;
}

// True when any reason has `kind`; reasonOf returns the first such reason, or null when there is
// none.
inline bool hasReason(const std::vector<commissioning::Reason>& reasons, commissioning::ReasonKind kind) {
    for (const commissioning::Reason& r : reasons) {
        if (r.kind == kind)
            return true;
    }
    return false;
}

inline const commissioning::Reason* reasonOf(const std::vector<commissioning::Reason>& reasons,
                                             commissioning::ReasonKind kind) {
    for (const commissioning::Reason& r : reasons) {
        if (r.kind == kind)
            return &r;
    }
    return nullptr;
}

// A Modbus TCP device on loopback that answers as `answer` says: the answer PDU to a unit and
// request PDU, or nothing for no answer at all.
class FakeModbusDevice {
public:
    using Policy = std::function<std::optional<QByteArray>(int unit, const QByteArray& pdu)>;

    explicit FakeModbusDevice(Policy answer)
        : m_answer(std::move(answer)) {
        // Every accepted socket is served as its bytes arrive and is deleted once it disconnects.
        QObject::connect(&m_server, &QTcpServer::newConnection, &m_server, [this] {
            while (QTcpSocket* socket = m_server.nextPendingConnection()) {
                QObject::connect(socket, &QTcpSocket::readyRead, socket, [this, socket] { serve(socket); });
                QObject::connect(socket, &QTcpSocket::disconnected, socket, &QObject::deleteLater);
            }
        });
        // Port 0 lets the system choose a free port; port() reports the one chosen.
        m_server.listen(QHostAddress::LocalHost, 0);
    }

    quint16 port() const { return m_server.serverPort(); }
    QTcpServer* server() { return &m_server; }
    const std::vector<QByteArray>& requests() const { return m_requests; }

private:
    void serve(QTcpSocket* socket) {
        // TCP may split a frame or join several, so bytes are kept per socket until a whole frame
        // is there.
        QByteArray& buffer = m_buffers[socket];
        buffer += socket->readAll();
        // One read may hold several frames; the loop answers each of them and returns at the first
        // incomplete one, leaving its bytes for the next read.
        for (;;) {
            const gateway::TcpFrameScan scan = gateway::scanTcpFrame(buffer);
            if (scan.state != gateway::TcpFrameState::Complete)
                return;
            // The PDU is what follows the MBAP header, up to the frame size the scan found.
            const QByteArray pdu = buffer.mid(gateway::kMbapHeaderSize, scan.size - gateway::kMbapHeaderSize);
            buffer.remove(0, scan.size);
            // Every complete request is recorded, whether or not the policy answers it.
            m_requests.push_back(pdu);
            // An empty optional means no answer at all; an answer reuses the request's transaction
            // id and unit.
            if (const std::optional<QByteArray> answer = m_answer(scan.header.unitId, pdu))
                socket->write(
                    gateway::encodeTcpFrame(scan.header.transactionId, scan.header.unitId, *answer));
        }
    }

    Policy m_answer;
    QTcpServer m_server;
    std::map<QTcpSocket*, QByteArray> m_buffers;
    std::vector<QByteArray> m_requests;
};

// The normal answer of a standard slave to a read PDU, every value 0.
inline QByteArray zeroReadAnswer(const QByteArray& pdu) {
    // The count is the big-endian word at offset 3, after the function code and the start address.
    // Functions 1 and 2 pack 8 points into a byte, so 16 coils give 2 bytes and 10 coils also give
    // 2. Registers take 2 bytes each, so a read of 10 registers answers with 22 zero bytes after
    // the function code and the byte count.
    const int function = static_cast<std::uint8_t>(pdu[0]);
    const int count = gateway::wordAt(pdu, 3);
    const int bytes = function <= 2 ? (count + 7) / 8 : 2 * count;
    QByteArray answer(2 + bytes, '\0');
    answer[0] = static_cast<char>(function);
    answer[1] = static_cast<char>(bytes);
    return answer;
}

// An exception answer is the request's function code with its top bit set, followed by the code: a
// function 3 refused with 2 gives 83 02.
inline QByteArray exceptionPdu(const QByteArray& pdu, int code) {
    QByteArray answer(2, '\0');
    answer[0] = static_cast<char>(static_cast<std::uint8_t>(pdu[0]) | 0x80);
    answer[1] = static_cast<char>(code);
    return answer;
}

} // namespace zz::test
