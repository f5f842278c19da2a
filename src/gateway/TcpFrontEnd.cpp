#include "gateway/TcpFrontEnd.h"

#include "gateway/ModbusFrames.h"

#include <QTcpSocket>
#include <algorithm>

namespace zz::gateway {

namespace {

// How much is taken from a socket at a time.
constexpr qint64 kReadChunk = 4096;

QString peerText(const QTcpSocket& socket) {
    QHostAddress address = socket.peerAddress();
    bool isIpv4 = false;
    const quint32 ipv4 = address.toIPv4Address(&isIpv4);
    if (isIpv4)
        address = QHostAddress(ipv4);
    return QStringLiteral("%1:%2").arg(address.toString()).arg(socket.peerPort());
}

} // namespace

struct TcpFrontEnd::Connection {
    struct Answer {
        std::uint64_t slot = 0;
        std::uint16_t transactionId = 0;
        std::uint8_t unitId = 0;
        bool ready = false;
        bool none = false; // the client gets no answer
        QByteArray pdu;
    };

    std::uint64_t id = 0;
    QTcpSocket* socket = nullptr;
    QString peer;
    QByteArray buffer;
    std::deque<Answer> answers; // in the order the requests came
    std::uint64_t nextSlot = 1;
    std::int64_t lastActivityUs = 0;
    std::int64_t partialSinceUs = -1; // when the first byte of an incomplete frame came
    bool reading = false;
    bool readAgain = false;
};

TcpFrontEnd::TcpFrontEnd(Clock* clock, ConnectionIds* ids, TcpFrontEndOptions options,
                         RequestHandler onRequest, ClosedHandler onClosed, QObject* parent)
    : QObject(parent)
    , m_clock(clock)
    , m_ids(ids)
    , m_options(options)
    , m_onRequest(std::move(onRequest))
    , m_onClosed(std::move(onClosed)) {
    // Pending connections are taken at once; the limit is ours, not the listen backlog's.
    m_server.setMaxPendingConnections(1024);
    m_server.setListenBacklogSize(1024);
    connect(&m_server, &QTcpServer::newConnection, this, &TcpFrontEnd::onNewConnection);
}

TcpFrontEnd::~TcpFrontEnd() {
    close();
}

bool TcpFrontEnd::listen(const QHostAddress& address, quint16 port, QAbstractSocket::SocketError* error,
                         QString* errorText) {
    if (!m_server.listen(address, port)) {
        *error = m_server.serverError();
        *errorText = m_server.errorString();
        return false;
    }
    scheduleSweep();
    return true;
}

void TcpFrontEnd::close() {
    m_clock->cancel(m_sweepTimer);
    m_sweepTimer = 0;
    m_server.close();
    std::vector<std::uint64_t> ids;
    for (const auto& [id, connection] : m_connections)
        ids.push_back(id);
    for (const std::uint64_t id : ids)
        closeConnection(id);
}

TcpFrontEnd::Connection* TcpFrontEnd::find(std::uint64_t id) {
    const auto found = m_connections.find(id);
    return found == m_connections.end() ? nullptr : found->second.get();
}

void TcpFrontEnd::onNewConnection() {
    while (QTcpSocket* socket = m_server.nextPendingConnection()) {
        if (connectionCount() >= m_options.maxConnections) {
            const auto idlest = std::min_element(
                m_connections.begin(), m_connections.end(), [](const auto& a, const auto& b) {
                    return a.second->lastActivityUs < b.second->lastActivityUs;
                });
            if (idlest != m_connections.end())
                closeConnection(idlest->first);
        }
        auto connection = std::make_unique<Connection>();
        connection->id = m_ids->take();
        connection->socket = socket;
        connection->peer = peerText(*socket);
        connection->lastActivityUs = m_clock->nowUs();
        // Qt stops reading from the system once this much waits unread: TCP then slows the client.
        socket->setReadBufferSize(kReadChunk);
        socket->setSocketOption(QAbstractSocket::LowDelayOption, 1);
        const std::uint64_t id = connection->id;
        connect(socket, &QTcpSocket::readyRead, this, [this, id] { readFrom(id); });
        connect(socket, &QTcpSocket::disconnected, this, [this, id] { closeConnection(id); });
        m_connections.emplace(id, std::move(connection));
        readFrom(id);
    }
}

void TcpFrontEnd::readFrom(std::uint64_t id) {
    Connection* c = find(id);
    if (!c)
        return;
    // An answer sent while a request is being handed on asks for more reading: done here, not nested.
    if (c->reading) {
        c->readAgain = true;
        return;
    }
    c->reading = true;
    do {
        c->readAgain = false;
        while (static_cast<int>(c->answers.size()) < m_options.maxInFlight) {
            const TcpFrameScan scan = scanTcpFrame(c->buffer);
            if (scan.state == TcpFrameState::BadProtocolId || scan.state == TcpFrameState::BadLength) {
                closeConnection(id);
                return;
            }
            if (scan.state == TcpFrameState::Incomplete) {
                if (c->socket->bytesAvailable() > 0) {
                    c->buffer.append(c->socket->read(kReadChunk));
                    continue;
                }
                if (!c->buffer.isEmpty() && c->partialSinceUs < 0)
                    c->partialSinceUs = m_clock->nowUs();
                break;
            }
            ClientRequest request;
            request.connection = id;
            request.slot = c->nextSlot++;
            request.header = scan.header;
            request.pdu = tcpFramePdu(c->buffer, scan).toByteArray();
            request.client = c->peer;
            request.receivedUs = m_clock->nowUs();
            c->buffer.remove(0, scan.size);
            // Frames waiting behind a full share are not the client's slowness.
            c->partialSinceUs = -1;
            c->lastActivityUs = request.receivedUs;
            c->answers.push_back(
                {request.slot, scan.header.transactionId, scan.header.unitId, false, false, {}});
            m_onRequest(this, std::move(request));
            c = find(id);
            if (!c)
                return;
        }
    } while (c->readAgain);
    c->reading = false;
}

void TcpFrontEnd::reply(std::uint64_t connection, std::uint64_t slot, const QByteArray* pdu) {
    Connection* c = find(connection);
    if (!c)
        return;
    const auto answer = std::find_if(c->answers.begin(), c->answers.end(),
                                     [slot](const Connection::Answer& a) { return a.slot == slot; });
    if (answer == c->answers.end())
        return;
    answer->ready = true;
    answer->none = pdu == nullptr;
    if (pdu)
        answer->pdu = *pdu;
    flushAnswers(*c);
}

void TcpFrontEnd::flushAnswers(Connection& c) {
    const bool wasFull = static_cast<int>(c.answers.size()) >= m_options.maxInFlight;
    bool sent = false;
    while (!c.answers.empty() && c.answers.front().ready) {
        const Connection::Answer& answer = c.answers.front();
        if (!answer.none)
            c.socket->write(encodeTcpFrame(answer.transactionId, answer.unitId, answer.pdu));
        c.answers.pop_front();
        sent = true;
    }
    if (!sent)
        return;
    // Out now, not on the next pass of the event loop: each pass polls every connection.
    c.socket->flush();
    c.lastActivityUs = m_clock->nowUs();
    if (wasFull)
        readFrom(c.id);
}

void TcpFrontEnd::closeConnection(std::uint64_t id) {
    const auto found = m_connections.find(id);
    if (found == m_connections.end())
        return;
    std::unique_ptr<Connection> connection = std::move(found->second);
    m_connections.erase(found);
    QTcpSocket* socket = connection->socket;
    socket->disconnect(this);
    socket->abort();
    socket->deleteLater();
    if (m_onClosed)
        m_onClosed(id);
}

void TcpFrontEnd::scheduleSweep() {
    // Often enough that a limit is kept to within a fraction of itself.
    const std::int64_t interval =
        std::clamp(std::min(m_options.idleTimeoutUs, m_options.incompleteFrameUs) / 8, std::int64_t{5'000},
                   std::int64_t{500'000});
    m_sweepTimer = m_clock->callAfter(interval, this, [this] {
        m_sweepTimer = 0;
        sweep();
        scheduleSweep();
    });
}

void TcpFrontEnd::sweep() {
    const std::int64_t now = m_clock->nowUs();
    std::vector<std::uint64_t> expired;
    for (const auto& [id, c] : m_connections) {
        const bool idle = c->answers.empty() && now - c->lastActivityUs >= m_options.idleTimeoutUs;
        const bool tooSlow = c->partialSinceUs >= 0 && now - c->partialSinceUs >= m_options.incompleteFrameUs;
        if (idle || tooSlow)
            expired.push_back(id);
    }
    for (const std::uint64_t id : expired)
        closeConnection(id);
}

} // namespace zz::gateway
