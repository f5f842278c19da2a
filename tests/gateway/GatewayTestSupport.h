/*
 * Helpers shared by the gateway tests: TestImage writes image fields directly at their offsets,
 * the PDU builders and readers put together and take apart Modbus requests and answers, and
 * RawClient speaks Modbus TCP on loopback. Every wait runs the event loop through runEventsUntil
 * instead of blocking, so an engine living on the same thread keeps serving while a test waits.
 */
#pragma once

#include "core/device/DeviceConstants.h"
#include "core/device/ImageLayout.h"
#include "gateway/ModbusFrames.h"
#include "support/EventWait.h"
#include "support/QtPrinters.h"

#include <QByteArray>
#include <QHostAddress>
#include <QTcpSocket>
#include <chrono>
#include <cstdint>
#include <optional>
#include <vector>

namespace zz::test {

using namespace std::chrono_literals;

// Runs the event loop for a while, so that bytes sent on loopback have arrived and been handled.
inline void settle(std::chrono::milliseconds time = 50ms) {
    // The predicate is never true, so the loop always runs for the whole `time`.
    runEventsUntil([] { return false; }, time);
}

// An image written field by field, independently of the composer: 115200 8N1, a 1000 ms time-out,
// TCP port 1502, exception 0x0B on a time-out, Routing mode and no rows until told otherwise.
class TestImage {
public:
    // Starts from an all-zero image and writes the defaults named above; Option_Flags ends up
    // holding only the time-out-exception bit.
    TestImage() {
        set(image::offset::Serial_Baud_Rate, 4, 115200);
        set(image::offset::Serial_Data_Bits, 2, 8);
        set(image::offset::Serial_Time_Out, 4, 1000);
        set(image::offset::TCP_Port, 2, 1502);
        set(image::offset::Option_Flags, 2, image::kOptionFrameOnRtuTimeout);
    }

    TestImage& nat() { return flag(image::kOptionNatMode, true); }
    TestImage& udp() { return flag(image::kOptionUdpPort, true); }
    TestImage& noExceptionOnTimeout() { return flag(image::kOptionFrameOnRtuTimeout, false); }
    TestImage& flag(std::uint16_t bit, bool on) {
        // Reads the current flags first, so that setting or clearing one bit keeps the others.
        const auto flags = image::readLittleEndian(bytes, image::offset::Option_Flags, 2);
        return set(image::offset::Option_Flags, 2, on ? flags | bit : flags & ~std::uint32_t{bit});
    }
    TestImage& timeoutMs(std::uint32_t ms) { return set(image::offset::Serial_Time_Out, 4, ms); }
    TestImage& baud(std::uint32_t rate) { return set(image::offset::Serial_Baud_Rate, 4, rate); }
    TestImage& dataBits(std::uint32_t bits) { return set(image::offset::Serial_Data_Bits, 2, bits); }
    TestImage& parity(std::uint32_t code) { return set(image::offset::Serial_Parity, 2, code); }
    TestImage& stopBits(std::uint32_t code) { return set(image::offset::Serial_Stop_Bits, 4, code); }
    TestImage& delayFromLastByteMs(std::uint32_t ms) {
        return set(image::offset::Serial_Delay_From_Last_Byte, 4, ms);
    }
    TestImage& timeBetweenBytesMs(std::uint32_t ms) {
        return set(image::offset::Serial_Time_Between_Byte, 4, ms);
    }
    TestImage& tcpPort(std::uint32_t port) { return set(image::offset::TCP_Port, 2, port); }
    // ORs the function's bit into the mask, so calls to disable several functions add up.
    TestImage& disable(int functionCode) {
        const auto mask = image::readLittleEndian(bytes, image::offset::Disabled_Functions, 4);
        return set(image::offset::Disabled_Functions, 4, mask | image::disabledFunctionBit(functionCode));
    }
    // Appends a table entry.
    TestImage& row(int dataType, int tcpUnit, int tcpAddress, int rtuSlave, int rtuAddress, int points) {
        // The next entry goes at kHeaderSize + count * kTableEntrySize, just after the last one;
        // the row count is raised after all six fields are written.
        const auto count =
            static_cast<int>(image::readLittleEndian(bytes, image::offset::Table_Row_Count, 4));
        const int base = image::kHeaderSize + count * image::kTableEntrySize;
        namespace eo = image::entry_offset;
        image::writeLittleEndian(bytes, base + eo::DATA_TYPE, 1, static_cast<std::uint32_t>(dataType));
        image::writeLittleEndian(bytes, base + eo::TCP_ADD_DEV, 1, static_cast<std::uint32_t>(tcpUnit));
        image::writeLittleEndian(bytes, base + eo::RTU_ADD_DEV, 1, static_cast<std::uint32_t>(rtuSlave));
        image::writeLittleEndian(bytes, base + eo::N_POINT, 1, static_cast<std::uint32_t>(points));
        image::writeLittleEndian(bytes, base + eo::TCP_ADDRESS, 2, static_cast<std::uint32_t>(tcpAddress));
        image::writeLittleEndian(bytes, base + eo::RTU_ADDRESS, 2, static_cast<std::uint32_t>(rtuAddress));
        return set(image::offset::Table_Row_Count, 4, static_cast<std::uint32_t>(count + 1));
    }
    TestImage& set(int offset, int size, std::uint32_t value) {
        image::writeLittleEndian(bytes, offset, size, value);
        return *this;
    }
    // Converts implicitly, so a TestImage can be passed wherever image bytes are expected.
    operator QByteArray() const { return bytes; }

    QByteArray bytes = QByteArray(image::kImageSize, '\0');
};

// PDUs of the requests the tests send.
inline QByteArray readPdu(int function, int address, int quantity) {
    // Five bytes: the function code, then the address and the quantity as words at offsets 1 and
    // 3.
    QByteArray pdu(5, '\0');
    pdu[0] = static_cast<char>(function);
    gateway::putWord(pdu, 1, address);
    gateway::putWord(pdu, 3, quantity);
    return pdu;
}
inline QByteArray writeSinglePdu(int function, int address, int value) {
    // Functions 5 and 6 put the value where a read puts its quantity, so the read layout serves
    // them too.
    return readPdu(function, address, value);
}
inline QByteArray writeRegistersPdu(int address, const std::vector<int>& values) {
    QByteArray pdu = readPdu(16, address, static_cast<int>(values.size()));
    // This is the byte count, two per register; each value then follows high byte first, for
    // example 0x1234 as 12 34.
    pdu.append(static_cast<char>(2 * values.size()));
    for (const int value : values) {
        pdu.append(static_cast<char>(value >> 8));
        pdu.append(static_cast<char>(value & 0xFF));
    }
    return pdu;
}
inline QByteArray writeCoilsPdu(int address, const std::vector<bool>& values) {
    QByteArray pdu = readPdu(15, address, static_cast<int>(values.size()));
    // Packs the values from the lowest bit of each byte: {true, false, true} becomes one byte
    // 0x05, and nine values take two bytes.
    QByteArray bits((values.size() + 7) / 8, '\0');
    for (size_t i = 0; i < values.size(); ++i) {
        if (values[i])
            bits[static_cast<qsizetype>(i / 8)] =
                static_cast<char>(bits[static_cast<qsizetype>(i / 8)] | (1 << (i % 8)));
    }
    pdu.append(static_cast<char>(bits.size()));
    pdu.append(bits);
    return pdu;
}

// The registers of a read answer PDU (function 3, 4 or 23).
inline std::vector<int> registersOf(const QByteArray& pdu) {
    std::vector<int> values;
    // Skips the function and byte-count bytes; an odd last byte is left out.
    for (int i = 2; i + 1 < pdu.size(); i += 2)
        values.push_back(gateway::wordAt(pdu, i));
    return values;
}
// The first `count` bits of a read answer PDU (function 1 or 2).
inline std::vector<bool> bitsOf(const QByteArray& pdu, int count) {
    std::vector<bool> values;
    // Bit i sits at byte 2 + i / 8, bit i % 8; the loop stops early if the PDU runs out, so fewer
    // than `count` values may come back.
    for (int i = 0; i < count && 2 + i / 8 < pdu.size(); ++i)
        values.push_back((static_cast<std::uint8_t>(pdu[2 + i / 8]) >> (i % 8)) & 1);
    return values;
}

// A Modbus TCP client on loopback that waits by running the event loop, so an engine on the
// same thread goes on working meanwhile.
class RawClient {
public:
    bool connectTo(quint16 port, std::chrono::milliseconds limit = 2s) {
        socket.connectToHost(QHostAddress::LocalHost, port);
        return runEventsUntil([this] { return socket.state() == QAbstractSocket::ConnectedState; }, limit);
    }
    void sendRaw(const QByteArray& bytes) {
        socket.write(bytes);
        socket.flush();
    }
    void send(std::uint16_t transactionId, std::uint8_t unit, const QByteArray& pdu) {
        sendRaw(gateway::encodeTcpFrame(transactionId, unit, pdu));
    }
    // The next whole frame, or nothing within `limit`.
    std::optional<QByteArray> receiveFrame(std::chrono::milliseconds limit = 2s) {
        runEventsUntil(
            [this] {
                // Each poll moves whatever has arrived into `buffer`, and the wait ends at the
                // first complete frame.
                buffer.append(socket.readAll());
                return gateway::scanTcpFrame(buffer).state == gateway::TcpFrameState::Complete;
            },
            limit);
        const gateway::TcpFrameScan scan = gateway::scanTcpFrame(buffer);
        if (scan.state != gateway::TcpFrameState::Complete)
            return std::nullopt;
        // Bytes past the first frame stay in `buffer` for the next call, and after a time-out a
        // partial frame stays there too.
        const QByteArray frame = buffer.left(scan.size);
        buffer.remove(0, scan.size);
        return frame;
    }
    // The answer PDU to one request; empty when none came within `limit`.
    QByteArray ask(std::uint8_t unit, const QByteArray& pdu, std::chrono::milliseconds limit = 2s) {
        // The id is raised before sending, so the first request carries 1; the id in the answer is
        // not checked.
        send(++lastTransactionId, unit, pdu);
        const std::optional<QByteArray> frame = receiveFrame(limit);
        if (!frame)
            return {};
        return frame->mid(gateway::kMbapHeaderSize);
    }
    // True once the peer has dropped the connection; false if it is still open after `limit`.
    bool closedByPeer(std::chrono::milliseconds limit = 2s) {
        return runEventsUntil([this] { return socket.state() == QAbstractSocket::UnconnectedState; }, limit);
    }

    QTcpSocket socket;
    QByteArray buffer;
    std::uint16_t lastTransactionId = 0;
};

inline QByteArray exceptionAnswer(int function, int code) {
    QByteArray pdu(2, '\0');
    // Sets the high bit of the function code, as an exception answer does: function 3 becomes
    // 0x83.
    pdu[0] = static_cast<char>(function | 0x80);
    pdu[1] = static_cast<char>(code);
    return pdu;
}

} // namespace zz::test
