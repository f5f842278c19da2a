#pragma once

#include "gateway/ClientRequest.h"
#include "gateway/Clock.h"

#include <QHostAddress>
#include <QObject>
#include <QUdpSocket>
#include <functional>
#include <map>
#include <unordered_map>

namespace zz::gateway {

// Modbus over UDP on the TCP port (Option_Flags 0x0008): one request per datagram, the answer
// sent back to the datagram's sender. A datagram that is not exactly one frame is dropped, and so
// is one from a peer that already has its share of requests waiting (UDP has no back-pressure).
class UdpFrontEnd : public QObject, public ReplySink {
    Q_OBJECT
public:
    using RequestHandler = std::function<void(ReplySink*, ClientRequest)>;

    UdpFrontEnd(Clock* clock, ConnectionIds* ids, int maxInFlight, RequestHandler onRequest,
                QObject* parent = nullptr);

    bool bind(const QHostAddress& address, quint16 port, QString* errorText);
    void close();

    void reply(std::uint64_t connection, std::uint64_t slot, const QByteArray* pdu) override;

private:
    struct Peer {
        std::uint64_t id = 0;
        QHostAddress address;
        quint16 port = 0;
        int inFlight = 0;
    };
    struct Pending {
        std::uint64_t peer = 0;
        std::uint16_t transactionId = 0;
        std::uint8_t unitId = 0;
    };

    void onReadyRead();

    Clock* m_clock;
    ConnectionIds* m_ids;
    int m_maxInFlight;
    RequestHandler m_onRequest;
    QUdpSocket m_socket;
    std::map<QString, Peer> m_peers;                       // by "address:port"
    std::unordered_map<std::uint64_t, QString> m_peerKeys; // by id
    std::unordered_map<std::uint64_t, Pending> m_pending;  // by slot
    std::uint64_t m_nextSlot = 1;
};

} // namespace zz::gateway
