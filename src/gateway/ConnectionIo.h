#pragma once

#include <QByteArray>
#include <QString>
#include <functional>
#include <memory>

class QHostAddress;
class QTcpSocket;

namespace zz::gateway {

// The transport of one client connection, so that the front end's rules (framing, answers in
// order, limits) do not depend on how the bytes move: Qt's sockets everywhere, or on Linux one
// epoll set for all connections, which keeps the event loop's work independent of how many
// connections are open.
class ConnectionIo {
public:
    using Handler = std::function<void()>;

    virtual ~ConnectionIo() = default;

    // `readable`: bytes may be read (or the peer has gone: read() then finds atEnd()).
    // `failed`: the connection broke. Neither is called from within this object's own functions.
    void setHandlers(Handler readable, Handler failed) {
        m_readable = std::move(readable);
        m_failed = std::move(failed);
    }

    // Up to `max` bytes that have arrived; empty when none is waiting.
    virtual QByteArray read(qint64 max) = 0;
    // True once the peer has closed and everything it sent has been read.
    virtual bool atEnd() const = 0;
    // Sends `bytes` now, as far as the system takes them, the rest as it can.
    virtual void write(const QByteArray& bytes) = 0;
    // Off: nothing more is taken from the system, so TCP slows the client down.
    virtual void setReading(bool on) = 0;
    // "address:port"
    virtual QString peer() const = 0;
    // Drops the connection: no handler is called any more. Safe from within a handler.
    virtual void stop() = 0;

protected:
    Handler m_readable;
    Handler m_failed;
};

// A connection through a QTcpSocket (taken over; deleted later with the object).
std::unique_ptr<ConnectionIo> qtSocketIo(QTcpSocket* socket);

// "address:port", IPv4 addresses mapped into IPv6 written as IPv4.
QString peerText(const QHostAddress& address, quint16 port);

} // namespace zz::gateway
