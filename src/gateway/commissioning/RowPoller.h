#pragma once

#include "gateway/commissioning/CheckPlan.h"
#include "gateway/commissioning/CheckResults.h"
#include "gateway/commissioning/CheckTarget.h"

#include <QObject>
#include <QTimer>
#include <cstdint>
#include <memory>
#include <vector>

class QModbusReply;
class QModbusTcpClient;

namespace zz::commissioning {

// Reads one row's block again and again, once per interval, for a live view: the same reads the
// check makes of the block (parts of at most 125 registers or 2000 bits), through a client of its
// own with no retries. A read that is not answered in `timeoutMs` counts as a time-out; the next
// round starts an interval after the previous one began, or at once when it took longer.
class RowPoller : public QObject {
    Q_OBJECT
public:
    static constexpr int kDefaultIntervalMs = 1000;

    RowPoller(CheckTarget target, RowPlan row, int timeoutMs, QObject* parent = nullptr);
    ~RowPoller() override;

    void setInterval(int ms) { m_interval.setInterval(ms); }
    void start();
    void stop();
    bool isRunning() const { return m_running; }

    const RowPlan& row() const { return m_row; }

signals:
    // Every value of the block, bits as 0 or 1, after each complete round.
    void valuesRead(const std::vector<std::uint16_t>& values, double ms);
    // A round that did not complete: the exception, the time-out or the connection's error, in
    // the words of the traffic's exchange.
    void readFailed(const zz::commissioning::Exchange& exchange);
    // Each request as it goes out and again when it ends, for the traffic view.
    void exchangeSent(const zz::commissioning::Exchange& exchange);
    void exchangeFinished(const zz::commissioning::Exchange& exchange);

private:
    void beginRound();
    void sendPart();
    void partDone(QModbusReply* reply);
    void failRound(Exchange exchange);

    CheckTarget m_target;
    RowPlan m_row;
    int m_timeoutMs;
    std::unique_ptr<QModbusTcpClient> m_client;
    QTimer m_interval;
    bool m_running = false;
    bool m_inRound = false;
    std::size_t m_part = 0;
    std::vector<std::uint16_t> m_values;
    double m_roundMs = 0;
    std::uint64_t m_sequence = 0;
    Exchange m_current;
};

} // namespace zz::commissioning
