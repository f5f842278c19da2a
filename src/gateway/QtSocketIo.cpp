#include "gateway/ConnectionIo.h"

#include <QHostAddress>
#include <QPointer>
#include <QTcpSocket>

namespace zz::gateway {

namespace {

// Qt stops reading from the system once this much waits unread: TCP then slows the client.
constexpr qint64 kReadBuffer = 4096;

class QtSocketIo : public ConnectionIo {
public:
    explicit QtSocketIo(QTcpSocket* socket)
        : m_socket(socket) {
        m_socket->setReadBufferSize(kReadBuffer);
        m_socket->setSocketOption(QAbstractSocket::LowDelayOption, 1);
        QObject::connect(m_socket, &QTcpSocket::readyRead, m_socket, [this] {
            if (m_readable)
                m_readable();
        });
        QObject::connect(m_socket, &QTcpSocket::disconnected, m_socket, [this] {
            if (m_failed)
                m_failed();
        });
    }

    ~QtSocketIo() override {
        if (m_socket) {
            m_socket->disconnect();
            m_socket->abort();
            m_socket->deleteLater();
        }
    }

    QByteArray read(qint64 max) override { return m_socket->read(max); }
    bool atEnd() const override {
        return m_socket->state() != QAbstractSocket::ConnectedState && m_socket->bytesAvailable() == 0;
    }
    void write(const QByteArray& bytes) override {
        m_socket->write(bytes);
        // Out now, not on the next pass of the event loop.
        m_socket->flush();
    }
    // Not reading is enough: the read buffer's bound does the rest.
    void setReading(bool) override {}
    QString peer() const override { return peerText(m_socket->peerAddress(), m_socket->peerPort()); }
    void stop() override {
        if (m_socket)
            m_socket->disconnect();
    }

private:
    QPointer<QTcpSocket> m_socket;
};

} // namespace

std::unique_ptr<ConnectionIo> qtSocketIo(QTcpSocket* socket) {
    return std::make_unique<QtSocketIo>(socket);
}

QString peerText(const QHostAddress& address, quint16 port) {
    bool isIpv4 = false;
    const quint32 ipv4 = address.toIPv4Address(&isIpv4);
    const QHostAddress shown = isIpv4 ? QHostAddress(ipv4) : address;
    return QStringLiteral("%1:%2").arg(shown.toString()).arg(port);
}

} // namespace zz::gateway
