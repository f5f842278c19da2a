#pragma once

#include "gateway/ClientRequest.h"
#include "gateway/Clock.h"

#include <QAbstractSocket>
#include <QHostAddress>
#include <QObject>
#include <deque>
#include <functional>
#include <memory>
#include <unordered_map>
#include <vector>

namespace zz::gateway {

class ConnectionIo;
class EpollConnections;

struct TcpFrontEndOptions {
    // Qt's sockets even where one epoll set could carry every connection (so tests reach both).
    bool portableSockets = false;
    int maxConnections = 32;
    std::int64_t idleTimeoutUs = 60'000'000;
    std::int64_t incompleteFrameUs = 5'000'000; // a frame must be whole this long after its first byte
    int maxInFlight = 16;                       // requests of one connection not yet answered
};

// The Modbus TCP side: many clients at once, each answered in the order it asked under its own
// transaction ids. A client with its share of requests in flight is not read from until answers
// go out, so TCP slows it down; one that breaks the framing, idles or sends a frame too slowly is
// closed, and the others are served on. When every connection is taken, a new one replaces the
// connection idle longest, as the Modbus TCP messaging guide advises.
class TcpFrontEnd : public QObject, public ReplySink {
    Q_OBJECT
public:
    using RequestHandler = std::function<void(ReplySink*, ClientRequest)>;
    using ClosedHandler = std::function<void(std::uint64_t connection)>;

    TcpFrontEnd(Clock* clock, ConnectionIds* ids, TcpFrontEndOptions options, RequestHandler onRequest,
                ClosedHandler onClosed, QObject* parent = nullptr);
    ~TcpFrontEnd() override;

    // False, with the socket's error and its text, when the address cannot be bound.
    bool listen(const QHostAddress& address, quint16 port, QAbstractSocket::SocketError* error,
                QString* errorText);
    QHostAddress address() const;
    quint16 port() const;
    void close();

    int connectionCount() const { return static_cast<int>(m_connections.size()); }

    void reply(std::uint64_t connection, std::uint64_t slot, const QByteArray* pdu) override;

private:
    struct Connection;
    class Server;

    void onIncoming(qintptr descriptor);
    void addConnection(std::unique_ptr<ConnectionIo> io);
    void readFrom(std::uint64_t id);
    void flushAnswers(Connection& connection);
    void closeConnection(std::uint64_t id);
    void sweep();
    void scheduleSweep();
    Connection* find(std::uint64_t id);

    Clock* m_clock;
    ConnectionIds* m_ids;
    TcpFrontEndOptions m_options;
    RequestHandler m_onRequest;
    ClosedHandler m_onClosed;
    std::unique_ptr<Server> m_server;
    EpollConnections* m_epoll = nullptr;
    std::unordered_map<std::uint64_t, std::unique_ptr<Connection>> m_connections;
    std::vector<std::unique_ptr<Connection>> m_closed; // closed, deleted from the event loop
    Clock::TimerId m_sweepTimer = 0;
};

} // namespace zz::gateway
