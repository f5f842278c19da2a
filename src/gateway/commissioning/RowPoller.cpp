/*
 * Polls one row's block reads again and again over its own Modbus TCP client. start creates the
 * client and connects it. Each interval tick, and the change to the connected state, call
 * beginRound, which reconnects a dropped client or sends the row's parts one after another, each
 * from the previous part's answer. Values are joined and reported when the last part answers; an
 * exception, time-out or error ends the round early through failRound. m_inRound keeps rounds from
 * overlapping, and m_running lets stop silence late replies.
 */
#include "gateway/commissioning/RowPoller.h"

#include <QDateTime>
#include <QElapsedTimer>
#include <QModbusDataUnit>
#include <QModbusReply>
#include <QModbusTcpClient>

namespace zz::commissioning {

namespace {

// Function 3, and any other code, maps to holding registers.
QModbusDataUnit::RegisterType registerTypeOf(int function) {
    switch (function) {
    case 1:
        return QModbusDataUnit::Coils;
    case 2:
        return QModbusDataUnit::DiscreteInputs;
    case 4:
        return QModbusDataUnit::InputRegisters;
    default:
        return QModbusDataUnit::HoldingRegisters;
    }
}

} // namespace

RowPoller::RowPoller(CheckTarget target, RowPlan row, int timeoutMs, QObject* parent)
    : QObject(parent)
    , m_target(std::move(target))
    , m_row(std::move(row))
    , m_timeoutMs(timeoutMs) {
    m_interval.setInterval(kDefaultIntervalMs);
    connect(&m_interval, &QTimer::timeout, this, &RowPoller::beginRound);
}

RowPoller::~RowPoller() {
    stop();
}

void RowPoller::start() {
    // A row with no block reads has nothing to poll, so the poller stays stopped.
    if (m_running || m_row.blockReads.empty())
        return;
    m_running = true;
    m_client = std::make_unique<QModbusTcpClient>();
    m_client->setConnectionParameter(QModbusDevice::NetworkAddressParameter, m_target.host);
    m_client->setConnectionParameter(QModbusDevice::NetworkPortParameter, m_target.port);
    m_client->setTimeout(m_timeoutMs);
    // A live view shows what the converter answers to one try, as a SCADA's first try would see.
    m_client->setNumberOfRetries(0);
    connect(m_client.get(), &QModbusDevice::stateChanged, this, [this](QModbusDevice::State state) {
        // Connecting starts the first round at once, instead of waiting a full interval.
        if (state == QModbusDevice::ConnectedState && !m_inRound)
            beginRound();
    });
    connect(m_client.get(), &QModbusDevice::errorOccurred, this, [this](QModbusDevice::Error error) {
        // Inside a round, the reply in flight reports the failure itself. So only a connection
        // failure between rounds is reported here, as an exchange with just row, time and error
        // set.
        if (error != QModbusDevice::ConnectionError || m_inRound)
            return;
        Exchange failed;
        failed.sequence = ++m_sequence;
        failed.timeMs = QDateTime::currentMSecsSinceEpoch();
        failed.row = m_row.entry.row;
        failed.outcome = ExchangeOutcome::Error;
        failed.error = m_client->errorString();
        emit readFailed(failed);
    });
    m_interval.start();
    m_client->connectDevice();
}

void RowPoller::stop() {
    if (!m_running)
        return;
    m_running = false;
    m_inRound = false;
    m_interval.stop();
    if (m_client) {
        // Replies still out end as aborted; they are dropped with the client.
        m_client->disconnect(this);
        m_client->disconnectDevice();
        m_client.reset();
    }
}

void RowPoller::beginRound() {
    if (!m_running || m_inRound)
        return;
    // A tick after the connection dropped starts a new connect; the state change to connected then
    // begins the round.
    if (m_client->state() == QModbusDevice::UnconnectedState) {
        m_client->connectDevice();
        return;
    }
    if (m_client->state() != QModbusDevice::ConnectedState)
        return;
    m_inRound = true;
    m_part = 0;
    m_values.clear();
    m_roundMs = 0;
    sendPart();
}

void RowPoller::sendPart() {
    const PlannedRequest& part = m_row.blockReads[m_part];
    m_current = Exchange{};
    m_current.sequence = ++m_sequence;
    m_current.timeMs = QDateTime::currentMSecsSinceEpoch();
    m_current.unit = part.unit;
    m_current.function = part.function;
    m_current.address = part.address;
    m_current.count = part.count;
    m_current.row = m_row.entry.row;
    m_current.purpose = ProbePurpose::Block;
    emit exchangeSent(m_current);

    // Shared so the reply's handler, which holds a copy of the pointer, still has the timer after
    // sendPart returns.
    auto elapsed = std::make_shared<QElapsedTimer>();
    elapsed->start();
    QModbusReply* reply = m_client->sendReadRequest(
        QModbusDataUnit(registerTypeOf(part.function), part.address, static_cast<quint16>(part.count)),
        part.unit);
    // No reply object means the request could not be sent. The round fails with the client's error
    // right after exchangeSent for it.
    if (!reply) {
        m_current.outcome = ExchangeOutcome::Error;
        m_current.error = m_client->errorString();
        failRound(m_current);
        return;
    }
    connect(reply, &QModbusReply::finished, this, [this, reply, elapsed] {
        m_current.ms = static_cast<double>(elapsed->nsecsElapsed()) / 1e6;
        partDone(reply);
    });
}

void RowPoller::partDone(QModbusReply* reply) {
    // Scheduled first, so every path below frees the reply, including the early return after stop.
    reply->deleteLater();
    if (!m_running)
        return;
    switch (reply->error()) {
    case QModbusDevice::NoError: {
        m_current.outcome = ExchangeOutcome::Answer;
        emit exchangeFinished(m_current);
        const QList<quint16> values = reply->result().values();
        // Parts are appended as they answer, so a round's values follow the order of the row's
        // block reads.
        m_values.insert(m_values.end(), values.begin(), values.end());
        // The round's time is the sum of its parts' answer times, not the wall time between them.
        m_roundMs += m_current.ms;
        if (++m_part < m_row.blockReads.size()) {
            sendPart();
            return;
        }
        m_inRound = false;
        emit valuesRead(m_values, m_roundMs);
        return;
    }
    case QModbusDevice::ProtocolError: {
        // The code is the answer's one data byte (QModbusPdu::exceptionCode() tests the function
        // code through an enum that cannot hold the exception flag).
        m_current.outcome = ExchangeOutcome::Exception;
        const QByteArray data = reply->rawResult().data();
        m_current.exception = data.isEmpty() ? 0 : static_cast<std::uint8_t>(data[0]);
        break;
    }
    case QModbusDevice::TimeoutError:
        m_current.outcome = ExchangeOutcome::Timeout;
        break;
    default:
        m_current.outcome = ExchangeOutcome::Error;
        m_current.error = reply->errorString();
        break;
    }
    failRound(m_current);
}

void RowPoller::failRound(Exchange exchange) {
    m_inRound = false;
    emit exchangeFinished(exchange);
    emit readFailed(exchange);
}

} // namespace zz::commissioning
