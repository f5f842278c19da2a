/*
 * Decides where a Modbus TCP request goes on the serial line, and restores the client's address in
 * the answer that comes back. The constructor indexes the model's entries once. decide runs the
 * checks, then one of two paths: routeUnit passes the PDU to the slave named by the unit id, and
 * translate finds the entry holding the points and rewrites the addresses. The router keeps a
 * reference to the model, so the model must outlive it.
 */
#include "gateway/Router.h"

#include "gateway/ModbusCodes.h"
#include "gateway/ModbusFrames.h"
#include "gateway/RequestChecks.h"

namespace zz::gateway {

namespace {

constexpr int kDataTypes = 4;
constexpr int kLastPoint = 0xFFFF;

// There is one slot for each data type 1-4 and each unit id 0-255: type 2 with unit 5 gives index
// 261, out of 1024 slots.
int typeAndUnitIndex(int dataType, int unit) {
    return (dataType - 1) * 256 + unit;
}

Decision refused(std::uint8_t code) {
    Decision decision;
    decision.exception = code;
    return decision;
}

} // namespace

Router::Router(const GatewayModel& model, RouterOptions options)
    : m_model(model)
    , m_options(options)
    , m_byTypeAndUnit(kDataTypes * 256) {
    // Entries are visited in table order, and only the first entry of each unit is stored. An
    // entry whose data type is outside 1-4 joins no list, so it never matches a request.
    m_firstOfUnit.fill(-1);
    for (int i = 0, count = static_cast<int>(model.entries.size()); i < count; ++i) {
        const GatewayEntry& entry = model.entries[static_cast<size_t>(i)];
        if (m_firstOfUnit[static_cast<size_t>(entry.tcpUnit)] < 0)
            m_firstOfUnit[static_cast<size_t>(entry.tcpUnit)] = i;
        if (entry.dataType >= 1 && entry.dataType <= kDataTypes)
            m_byTypeAndUnit[static_cast<size_t>(typeAndUnitIndex(entry.dataType, entry.tcpUnit))].push_back(
                i);
    }
}

int Router::skewed(int address) const {
    // Masking wraps the shifted address into 16 bits: 0xFFFF shifted by 2 gives 1.
    return (address + m_options.addressSkewForTests) & kLastPoint;
}

Decision Router::decide(std::uint8_t unit, QByteArrayView pdu) const {
    if (const std::uint8_t code = checkRequest(pdu, m_model.disabledFunctions))
        return refused(code);
    return m_model.natMode ? translate(unit, pdu) : routeUnit(unit, pdu);
}

// Routing mode: the unit id is the slave address and the PDU goes on unchanged.
Decision Router::routeUnit(std::uint8_t unit, QByteArrayView pdu) const {
    const int code = static_cast<std::uint8_t>(pdu[0]);
    // Unit 0 gets through only as a broadcast of an echoed write. Any other request to unit 0, or
    // to a unit above the last slave address, gets 0x0A.
    const bool broadcast = unit == kBroadcastAddress && isEchoedWrite(code);
    if ((unit == kBroadcastAddress && !broadcast) || unit > kLastSlaveAddress)
        return refused(exception::GatewayPathUnavailable);
    Decision decision;
    decision.route.slave = unit;
    decision.route.broadcast = broadcast;
    decision.route.pdu = pdu.toByteArray();
    const RequestFields fields = requestFields(pdu);
    // Without a test skew the PDU goes on byte for byte. With a skew, the address at offset 1 is
    // rewritten, and for function 23 the one at offset 5 as well.
    if (fields.address >= 0 && m_options.addressSkewForTests != 0) {
        decision.route.rtuAddress = skewed(fields.address);
        putWord(decision.route.pdu, 1, decision.route.rtuAddress);
        if (fields.writeAddress >= 0)
            putWord(decision.route.pdu, 5, skewed(fields.writeAddress));
    } else {
        decision.route.rtuAddress = fields.address;
    }
    return decision;
}

const GatewayEntry* Router::firstHolding(int dataType, int unit, int first, int count) const {
    for (const int i : m_byTypeAndUnit[static_cast<size_t>(typeAndUnitIndex(dataType, unit))]) {
        const GatewayEntry& entry = m_model.entries[static_cast<size_t>(i)];
        if (entry.holds(first, count))
            return &entry;
    }
    return nullptr;
}

// NAT mode: the first entry of the function's data type and the unit id whose block holds every
// point asked for; a request no entry holds whole is not split.
Decision Router::translate(std::uint8_t unit, QByteArrayView pdu) const {
    const int firstOfUnit = m_firstOfUnit[unit];
    if (firstOfUnit < 0)
        return refused(exception::GatewayPathUnavailable);
    const RequestFields fields = requestFields(pdu);
    Decision decision;
    Route& route = decision.route;
    route.pdu = pdu.toByteArray();
    const int dataType = dataTypeOfFunction(fields.function);
    if (dataType == 0) {
        // 7 and 17 name no point: they go to the slave of the unit id's first entry.
        route.slave = m_model.entries[static_cast<size_t>(firstOfUnit)].rtuSlave;
    } else {
        // One block must cover the whole range. A request that straddles two entries gets 0x02.
        const GatewayEntry* entry = firstHolding(dataType, unit, fields.address, fields.quantity);
        if (!entry)
            return refused(exception::IllegalDataAddress);
        route.slave = entry->rtuSlave;
        route.row = entry->row;
        // The offset into the block carries over to the serial side: an entry that maps TCP 100 to
        // RTU 4000 sends 4005 when 105 is asked for.
        route.rtuAddress = skewed(entry->rtuAddress + (fields.address - entry->tcpAddress));
        putWord(route.pdu, 1, route.rtuAddress);
        if (fields.writeAddress >= 0) {
            const GatewayEntry* writeEntry =
                firstHolding(dataType, unit, fields.writeAddress, fields.writeQuantity);
            // Both ranges of 23 go out in one frame, so the write range must lie in an entry of
            // the same slave.
            if (!writeEntry || writeEntry->rtuSlave != entry->rtuSlave)
                return refused(exception::IllegalDataAddress);
            route.writeRow = writeEntry->row;
            putWord(route.pdu, 5,
                    skewed(writeEntry->rtuAddress + (fields.writeAddress - writeEntry->tcpAddress)));
        }
    }
    // In NAT mode a broadcast follows from the entry's slave being 0, not from the unit id.
    route.broadcast = route.slave == kBroadcastAddress && isEchoedWrite(fields.function);
    return decision;
}

QByteArray Router::answerForClient(QByteArrayView requestPdu, const Route& route,
                                   QByteArrayView answerPdu) const {
    QByteArray answer = answerPdu.toByteArray();
    // An empty answer reads as function 0, so it passes unchanged. An echo is rewritten only when
    // the address may have changed on the way out and the route named a point.
    const int code = answer.isEmpty() ? 0 : static_cast<std::uint8_t>(answer[0]);
    // The answer of a write echoes the address it was sent to; the client checks it against its own.
    if (isEchoedWrite(code) && answer.size() >= 3 && requestPdu.size() >= 3 &&
        (m_model.natMode || m_options.addressSkewForTests != 0) && route.rtuAddress >= 0)
        putWord(answer, 1, wordAt(requestPdu, 1));
    return answer;
}

} // namespace zz::gateway
