#pragma once

#include "gateway/GatewayModel.h"

#include <QByteArray>
#include <QByteArrayView>
#include <array>
#include <cstdint>
#include <vector>

namespace zz::gateway {

// Where a request goes on the serial line.
struct Route {
    int slave = 0;          // the RTU address; 0 for a broadcast
    QByteArray pdu;         // the PDU as it goes on the line, addresses translated
    int row = 0;            // the table row that matched (1-based); 0 in Routing mode and for 7 and 17
    int writeRow = 0;       // function 23 in NAT mode: the row of the write range
    int rtuAddress = -1;    // the first RTU point, -1 when the function names none
    bool broadcast = false; // no answer comes; the line stays quiet for the turnaround after it
};

// Either an exception the engine answers at once, or a route.
struct Decision {
    std::uint8_t exception = 0;
    Route route;
};

struct RouterOptions {
    // Shifts every RTU address by this many points: an engine whose address arithmetic is off,
    // so that a check can prove it notices. Never set outside tests.
    int addressSkewForTests = 0;
};

// The rules by which the engine routes a Modbus TCP request: the checks first (0x01, 0x03), then
// the operation mode's routing (0x0A, 0x02). Built once per model; deciding does not touch the bus.
class Router {
public:
    explicit Router(const GatewayModel& model, RouterOptions options = {});

    Decision decide(std::uint8_t unit, QByteArrayView pdu) const;

    // The answer PDU the client gets for `answerPdu`, the slave's answer to `route`: in NAT mode
    // the echo of 5, 6, 15 and 16 names the serial address, so the client's address goes back in.
    QByteArray answerForClient(QByteArrayView requestPdu, const Route& route, QByteArrayView answerPdu) const;

private:
    Decision routeUnit(std::uint8_t unit, QByteArrayView pdu) const;
    Decision translate(std::uint8_t unit, QByteArrayView pdu) const;
    const GatewayEntry* firstHolding(int dataType, int unit, int first, int count) const;
    int skewed(int address) const;

    const GatewayModel& m_model;
    RouterOptions m_options;
    // Entry indices in table order for each (data type 1-4, unit id).
    std::vector<std::vector<int>> m_byTypeAndUnit;
    // The first entry of each unit id, -1 when none.
    std::array<int, 256> m_firstOfUnit{};
};

} // namespace zz::gateway
