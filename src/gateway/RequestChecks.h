#pragma once

#include <QByteArrayView>
#include <cstdint>

namespace zz::gateway {

// What a request PDU asks for, as far as its bytes tell: the function, the first point and the
// number of points (for 23 the read range, and the write range apart). -1 / 0 where the
// function names no point or the PDU is too short to say.
struct RequestFields {
    int function = 0;
    int address = -1;
    int quantity = 0;
    int writeAddress = -1;
    int writeQuantity = 0;
};

RequestFields requestFields(QByteArrayView pdu);

// The checks before any routing, in the order of the Modbus application protocol: a function
// the converter does not know or has switched off (`disabledFunctions`, the image's bit mask)
// gets 0x01; then a quantity, value, byte count or PDU length out of place gets 0x03.
// Returns 0 when the request may be routed, else the exception code.
std::uint8_t checkRequest(QByteArrayView pdu, std::uint32_t disabledFunctions);

} // namespace zz::gateway
