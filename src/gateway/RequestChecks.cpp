/*
 * Vets a Modbus request PDU before routing. checkRequest answers 0x01 for a function that is
 * unknown or switched off, and 0x03 when wellFormed finds a length or quantity out of place.
 * requestFields reads out the function, the address and the quantity from whatever bytes there
 * are, and it never fails.
 */
#include "gateway/RequestChecks.h"

#include "core/device/DeviceConstants.h"
#include "gateway/ModbusCodes.h"
#include "gateway/ModbusFrames.h"

namespace zz::gateway {

namespace {

bool inRange(int value, int low, int high) {
    return value >= low && value <= high;
}

std::uint8_t byteAt(QByteArrayView bytes, qsizetype offset) {
    return static_cast<std::uint8_t>(bytes[offset]);
}

// True when the quantities, values and lengths of a known function's PDU are well-formed.
bool wellFormed(QByteArrayView pdu) {
    const qsizetype size = pdu.size();
    // Reads must be exactly 5 bytes long. The quantity word at offset 3 must run from 1 to the
    // function's limit.
    switch (byteAt(pdu, 0)) {
    case function::ReadCoils:
    case function::ReadDiscreteInputs:
        return size == 5 && inRange(wordAt(pdu, 3), 1, limit::ReadBits);
    case function::ReadHoldingRegisters:
    case function::ReadInputRegisters:
        return size == 5 && inRange(wordAt(pdu, 3), 1, limit::ReadRegisters);
    case function::WriteSingleCoil:
        // A single coil takes only 0xFF00 (on) or 0x0000 (off); any other value gets 0x03.
        return size == 5 && (wordAt(pdu, 3) == 0x0000 || wordAt(pdu, 3) == 0xFF00);
    case function::WriteSingleRegister:
        return size == 5;
    case function::ReadExceptionStatus:
    case function::ReportServerId:
        return size == 1;
    case function::WriteMultipleCoils: {
        if (size < 6)
            return false;
        const int quantity = wordAt(pdu, 3);
        const int byteCount = byteAt(pdu, 5);
        // The byte count must be the quantity rounded up to whole bytes, and those bytes must all
        // be present: 10 coils need (10 + 7) / 8 = 2 bytes, so the PDU is 8 bytes long.
        return inRange(quantity, 1, limit::WriteBits) && byteCount == (quantity + 7) / 8 &&
               size == 6 + byteCount;
    }
    case function::WriteMultipleRegisters: {
        if (size < 6)
            return false;
        const int quantity = wordAt(pdu, 3);
        const int byteCount = byteAt(pdu, 5);
        return inRange(quantity, 1, limit::WriteRegisters) && byteCount == 2 * quantity &&
               size == 6 + byteCount;
    }
    case function::ReadWriteMultipleRegisters: {
        // Function 23 keeps its read range at offsets 1 and 3, its write range at 5 and 7, and its
        // byte count at 9. Only the write half carries values.
        if (size < 10)
            return false;
        const int readQuantity = wordAt(pdu, 3);
        const int writeQuantity = wordAt(pdu, 7);
        const int byteCount = byteAt(pdu, 9);
        return inRange(readQuantity, 1, limit::ReadWriteRead) &&
               inRange(writeQuantity, 1, limit::ReadWriteWrite) && byteCount == 2 * writeQuantity &&
               size == 10 + byteCount;
    }
    default:
        return false;
    }
}

} // namespace

RequestFields requestFields(QByteArrayView pdu) {
    RequestFields fields;
    if (pdu.isEmpty())
        return fields;
    fields.function = byteAt(pdu, 0);
    switch (fields.function) {
    case function::ReadExceptionStatus:
    case function::ReportServerId:
        return fields;
    case function::WriteSingleCoil:
    case function::WriteSingleRegister:
        // Functions 5 and 6 carry a value where other functions carry a quantity. The quantity is
        // set to 1, so a lookup covers the one point.
        if (pdu.size() >= 3) {
            fields.address = wordAt(pdu, 1);
            fields.quantity = 1;
        }
        return fields;
    case function::ReadWriteMultipleRegisters:
        if (pdu.size() >= 9) {
            fields.writeAddress = wordAt(pdu, 5);
            fields.writeQuantity = wordAt(pdu, 7);
        }
        // The read range of 23 sits where the other functions keep theirs, so the code falls
        // through to read offsets 1 and 3.
        [[fallthrough]];
    default:
        if (pdu.size() >= 5) {
            fields.address = wordAt(pdu, 1);
            fields.quantity = wordAt(pdu, 3);
        }
        return fields;
    }
}

std::uint8_t checkRequest(QByteArrayView pdu, std::uint32_t disabledFunctions) {
    if (pdu.isEmpty())
        return exception::IllegalFunction;
    const int code = byteAt(pdu, 0);
    // The function is checked before the shape, so a switched-off function gets 0x01 even when its
    // body is malformed as well.
    if (!image::isKnownFunctionCode(code) || (disabledFunctions & image::disabledFunctionBit(code)) != 0)
        return exception::IllegalFunction;
    if (!wellFormed(pdu))
        return exception::IllegalDataValue;
    return 0;
}

} // namespace zz::gateway
