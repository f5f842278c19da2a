#pragma once

#include "gateway/ModbusFrames.h"

#include <QByteArray>
#include <QString>
#include <cstdint>

namespace zz::gateway {

// A request as a front end hands it to the engine: which client and which of its requests, so
// that the answer finds its way back.
struct ClientRequest {
    std::uint64_t connection = 0; // unique per TCP connection or UDP peer, never reused
    std::uint64_t slot = 0;       // the request's place among its connection's
    MbapHeader header;
    QByteArray pdu;
    QString client; // "address:port"
    std::int64_t receivedUs = 0;
};

// Where the engine sends answers: the front end the request came from.
class ReplySink {
public:
    virtual ~ReplySink() = default;
    // `pdu` is the answer PDU, or null when the client gets no answer (a broadcast, a time-out
    // without 0x0004). Answers to a connection that has closed are dropped.
    virtual void reply(std::uint64_t connection, std::uint64_t slot, const QByteArray* pdu) = 0;
};

} // namespace zz::gateway

namespace zz::gateway {

// Hands out the connection numbers of every front end of one engine.
struct ConnectionIds {
    std::uint64_t next = 1;
    std::uint64_t take() { return next++; }
};

} // namespace zz::gateway
