/*
 * Receives Modbus requests carried one per UDP datagram, passes each to the request handler with a
 * connection id and a slot number, and sends the answer back to the datagram's sender when reply
 * is called for that slot. Senders are keyed by their "address:port" text: a sender gets an id
 * from ConnectionIds on its first accepted datagram and stays in m_peers and m_peerKeys while it
 * has requests waiting. m_pending keeps, per slot, the transaction id and unit id needed to frame
 * the answer. close empties all three tables, so a reply to a slot from before close finds nothing
 * and is ignored.
 */
#include "gateway/UdpFrontEnd.h"

#include "gateway/ModbusFrames.h"

#include <QNetworkDatagram>

namespace zz::gateway {

UdpFrontEnd::UdpFrontEnd(Clock* clock, ConnectionIds* ids, int maxInFlight, RequestHandler onRequest,
                         QObject* parent)
    : QObject(parent)
    , m_clock(clock)
    , m_ids(ids)
    , m_maxInFlight(maxInFlight)
    , m_onRequest(std::move(onRequest)) {
    connect(&m_socket, &QUdpSocket::readyRead, this, &UdpFrontEnd::onReadyRead);
}

bool UdpFrontEnd::bind(const QHostAddress& address, quint16 port, QString* errorText) {
    if (m_socket.bind(address, port))
        return true;
    *errorText = m_socket.errorString();
    return false;
}

void UdpFrontEnd::close() {
    m_socket.close();
    m_pending.clear();
    m_peers.clear();
    m_peerKeys.clear();
}

void UdpFrontEnd::onReadyRead() {
    while (m_socket.hasPendingDatagrams()) {
        // One byte more than the largest ADU is read, so a datagram that is too long keeps a size
        // larger than any frame it could hold and fails the size test below.
        const QNetworkDatagram datagram = m_socket.receiveDatagram(kMaxAduSize + 1);
        const QByteArray bytes = datagram.data();
        const TcpFrameScan scan = scanTcpFrame(bytes);
        // A partial frame, or a frame followed by extra bytes, drops the whole datagram without an
        // answer.
        if (scan.state != TcpFrameState::Complete || scan.size != bytes.size())
            continue;
        QHostAddress address = datagram.senderAddress();
        bool isIpv4 = false;
        // An IPv4-mapped IPv6 sender is turned into its plain IPv4 address, so one client always
        // gets the same key whichever form the socket reports.
        const quint32 ipv4 = address.toIPv4Address(&isIpv4);
        if (isIpv4)
            address = QHostAddress(ipv4);
        const QString key = QStringLiteral("%1:%2").arg(address.toString()).arg(datagram.senderPort());
        // operator[] creates a default Peer for an unknown key, and its id of 0 marks it as new.
        Peer& peer = m_peers[key];
        if (peer.id == 0) {
            peer.id = m_ids->take();
            peer.address = address;
            peer.port = static_cast<quint16>(datagram.senderPort());
            m_peerKeys.emplace(peer.id, key);
        }
        // Over the limit the datagram is dropped silently and the peer's count is left as it was.
        if (peer.inFlight >= m_maxInFlight)
            continue;
        ++peer.inFlight;
        ClientRequest request;
        request.connection = peer.id;
        // Slots keep counting across close, so a slot number is not handed out twice by one front
        // end.
        request.slot = m_nextSlot++;
        request.header = scan.header;
        request.pdu = tcpFramePdu(bytes, scan).toByteArray();
        request.client = key;
        request.receivedUs = m_clock->nowUs();
        m_pending.emplace(request.slot, Pending{peer.id, scan.header.transactionId, scan.header.unitId});
        m_onRequest(this, std::move(request));
    }
}

void UdpFrontEnd::reply(std::uint64_t connection, std::uint64_t slot, const QByteArray* pdu) {
    const auto pending = m_pending.find(slot);
    // An unknown slot has already been answered or was cleared by close.
    if (pending == m_pending.end())
        return;
    // Copied out before the erase, which invalidates the iterator.
    const Pending p = pending->second;
    m_pending.erase(pending);
    const auto key = m_peerKeys.find(connection);
    if (key == m_peerKeys.end())
        return;
    const auto found = m_peers.find(key->second);
    Peer& peer = found->second;
    // A null pdu sends nothing (no answer for the client) but still frees the slot and counts the
    // peer down.
    if (pdu)
        m_socket.writeDatagram(encodeTcpFrame(p.transactionId, p.unitId, *pdu), peer.address, peer.port);
    // A peer with nothing waiting is forgotten, so the table follows the traffic, not its history.
    if (--peer.inFlight == 0) {
        m_peerKeys.erase(key);
        m_peers.erase(found);
    }
}

} // namespace zz::gateway
