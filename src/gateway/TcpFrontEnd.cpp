/*
 * Accepts Modbus TCP clients, cuts their byte streams into request frames, and writes the answers
 * back in request order. Each accepted descriptor becomes a ConnectionIo, through the epoll set
 * when one could be made and through a QTcpSocket otherwise. readFrom hands each whole frame to
 * the request handler with a slot number. reply marks a slot's answer ready, and flushAnswers
 * sends the ready answers from the front of the queue. A periodic sweep and the connection limit
 * close connections through closeConnection, which defers deletion to the event loop.
 */
#include "gateway/TcpFrontEnd.h"

#include "gateway/ConnectionIo.h"
#include "gateway/EpollConnections.h"
#include "gateway/ModbusFrames.h"

#include <QTcpServer>
#include <QTcpSocket>
#include <QTimer>
#include <algorithm>

namespace zz::gateway {

namespace {

// How much is taken from a connection at a time.
constexpr qint64 kReadChunk = 4096;

} // namespace

// Hands each accepted descriptor over instead of making a QTcpSocket of it.
class TcpFrontEnd::Server : public QTcpServer {
public:
    explicit Server(std::function<void(qintptr)> onIncoming)
        : m_onIncoming(std::move(onIncoming)) {}

protected:
    void incomingConnection(qintptr descriptor) override { m_onIncoming(descriptor); }

private:
    std::function<void(qintptr)> m_onIncoming;
};

// The state of one client: its unparsed bytes, its queue of answer slots, and the times the sweep
// checks.
struct TcpFrontEnd::Connection {
    // A placeholder made when a request is read; its slot number ties the later reply to it.
    struct Answer {
        std::uint64_t slot = 0;
        std::uint16_t transactionId = 0;
        std::uint8_t unitId = 0;
        bool ready = false;
        bool none = false; // the client gets no answer
        QByteArray pdu;
    };

    std::uint64_t id = 0;
    std::unique_ptr<ConnectionIo> io;
    QString peer;
    QByteArray buffer;
    std::deque<Answer> answers; // in the order the requests came
    // Slots count up from 1 per connection, so a slot never repeats within one connection.
    std::uint64_t nextSlot = 1;
    std::int64_t lastActivityUs = 0;
    // Holds -1 while the buffer has no incomplete frame waiting.
    std::int64_t partialSinceUs = -1; // when an incomplete frame was first seen
    // reading is set while readFrom runs on this connection; readAgain records a call that arrived
    // meanwhile.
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
    , m_onClosed(std::move(onClosed))
    , m_server(std::make_unique<Server>([this](qintptr descriptor) { onIncoming(descriptor); })) {
    // The limit is ours, not the listen backlog's.
    m_server->setListenBacklogSize(1024);
    // Without a valid epoll set the front end falls back to Qt sockets, the same path the
    // portableSockets option takes.
    if (!m_options.portableSockets) {
        m_epoll = new EpollConnections(this);
        if (!m_epoll->isValid()) {
            delete m_epoll;
            m_epoll = nullptr;
        }
    }
}

TcpFrontEnd::~TcpFrontEnd() {
    close();
}

bool TcpFrontEnd::listen(const QHostAddress& address, quint16 port, QAbstractSocket::SocketError* error,
                         QString* errorText) {
    // The sweep timer starts only once listening succeeds.
    if (!m_server->listen(address, port)) {
        *error = m_server->serverError();
        *errorText = m_server->errorString();
        return false;
    }
    scheduleSweep();
    return true;
}

QHostAddress TcpFrontEnd::address() const {
    return m_server->serverAddress();
}

quint16 TcpFrontEnd::port() const {
    return m_server->serverPort();
}

// Ids are copied first, since closeConnection erases from m_connections, which the loop would
// otherwise still be walking.
void TcpFrontEnd::close() {
    m_clock->cancel(m_sweepTimer);
    m_sweepTimer = 0;
    m_server->close();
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

void TcpFrontEnd::onIncoming(qintptr descriptor) {
    // When adopt gives no ConnectionIo, the descriptor gets no connection.
    if (m_epoll) {
        if (std::unique_ptr<ConnectionIo> io = m_epoll->adopt(descriptor))
            addConnection(std::move(io));
        return;
    }
    auto* socket = new QTcpSocket(this);
    if (!socket->setSocketDescriptor(descriptor)) {
        delete socket;
        return;
    }
    addConnection(qtSocketIo(socket));
}

void TcpFrontEnd::addConnection(std::unique_ptr<ConnectionIo> io) {
    // Makes room before adding: the connection with the oldest lastActivityUs is closed, so the
    // count stays at the limit.
    if (connectionCount() >= m_options.maxConnections) {
        const auto idlest =
            std::min_element(m_connections.begin(), m_connections.end(), [](const auto& a, const auto& b) {
                return a.second->lastActivityUs < b.second->lastActivityUs;
            });
        if (idlest != m_connections.end())
            closeConnection(idlest->first);
    }
    auto connection = std::make_unique<Connection>();
    connection->id = m_ids->take();
    connection->peer = io->peer();
    connection->lastActivityUs = m_clock->nowUs();
    const std::uint64_t id = connection->id;
    // The handlers capture the id, not the Connection, so a call that comes after closing finds
    // nothing and returns.
    io->setHandlers([this, id] { readFrom(id); }, [this, id] { closeConnection(id); });
    connection->io = std::move(io);
    m_connections.emplace(id, std::move(connection));
    // The first read runs straight away rather than waiting for the first readiness call.
    readFrom(id);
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
    // Each pass reads and parses until the buffer holds no whole frame or the in-flight limit is
    // reached. It repeats when readAgain was set during a handler call.
    do {
        c->readAgain = false;
        const bool full = static_cast<int>(c->answers.size()) >= m_options.maxInFlight;
        c->io->setReading(!full);
        while (static_cast<int>(c->answers.size()) < m_options.maxInFlight) {
            const TcpFrameScan scan = scanTcpFrame(c->buffer);
            // The stream is not parsed past a bad header; the whole connection is closed instead.
            if (scan.state == TcpFrameState::BadProtocolId || scan.state == TcpFrameState::BadLength) {
                closeConnection(id);
                return;
            }
            if (scan.state == TcpFrameState::Incomplete) {
                const QByteArray more = c->io->read(kReadChunk);
                if (!more.isEmpty()) {
                    c->buffer.append(more);
                    continue;
                }
                if (c->io->atEnd()) {
                    closeConnection(id);
                    return;
                }
                // The partial-frame clock starts at the first read that leaves an incomplete
                // frame, and later partial reads do not restart it.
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
            // The slot is queued before the handler runs, so a reply made from within m_onRequest
            // finds it.
            c->answers.push_back(
                {request.slot, scan.header.transactionId, scan.header.unitId, false, false, {}});
            m_onRequest(this, std::move(request));
            // The handler may have closed this connection, so it is looked up again.
            c = find(id);
            if (!c)
                return;
        }
        // Past its share of requests in flight, the connection is not read until answers go out.
        c->io->setReading(static_cast<int>(c->answers.size()) < m_options.maxInFlight);
    } while (c->readAgain);
    c->reading = false;
}

// A null pdu means the client gets no answer, but the slot must still be cleared to let later
// answers out. Unknown connections and slots are ignored.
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

// Example: with slots 1, 2 and 3 in flight, a ready slot 2 waits. Once slot 1 is ready, both go
// out in one write, and slot 3 stays at the front.
void TcpFrontEnd::flushAnswers(Connection& c) {
    const bool wasFull = static_cast<int>(c.answers.size()) >= m_options.maxInFlight;
    QByteArray out;
    while (!c.answers.empty() && c.answers.front().ready) {
        const Connection::Answer& answer = c.answers.front();
        if (!answer.none)
            out += encodeTcpFrame(answer.transactionId, answer.unitId, answer.pdu);
        c.answers.pop_front();
    }
    if (!out.isEmpty())
        c.io->write(out);
    // Any reply, even one that sends nothing, counts as activity for the idle sweep.
    c.lastActivityUs = m_clock->nowUs();
    // Reading resumes only when this flush takes the queue from full to below the limit.
    if (wasFull && static_cast<int>(c.answers.size()) < m_options.maxInFlight)
        readFrom(c.id);
}

void TcpFrontEnd::closeConnection(std::uint64_t id) {
    const auto found = m_connections.find(id);
    if (found == m_connections.end())
        return;
    // A handler of its own may be what called this: it stops now and goes once the event loop is back.
    found->second->io->stop();
    // Moved to m_closed so the Connection and its io outlive the current call chain.
    m_closed.push_back(std::move(found->second));
    m_connections.erase(found);
    // One zero-delay timer serves each batch: it is set when the list goes from empty to one
    // entry, and it clears every entry.
    if (m_closed.size() == 1)
        QTimer::singleShot(0, this, [this] { m_closed.clear(); });
    if (m_onClosed)
        m_onClosed(id);
}

// With the defaults, min(60 s, 5 s) / 8 = 625 ms, which is clamped to 500 ms; the interval always
// lies between 5 ms and 500 ms.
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
        // A connection still waiting on answers is never idle, however long the bus takes.
        const bool idle = c->answers.empty() && now - c->lastActivityUs >= m_options.idleTimeoutUs;
        const bool tooSlow = c->partialSinceUs >= 0 && now - c->partialSinceUs >= m_options.incompleteFrameUs;
        if (idle || tooSlow)
            expired.push_back(id);
    }
    // Closed after the scan, since closing erases from the map being walked.
    for (const std::uint64_t id : expired)
        closeConnection(id);
}

} // namespace zz::gateway
