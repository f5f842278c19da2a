#pragma once

#include <QByteArray>
#include <QByteArrayView>
#include <cstdint>

// The two framings the engine speaks: Modbus TCP (MBAP header + PDU) towards the clients and
// Modbus RTU (address + PDU + CRC-16) on the serial line. Pure functions over bytes.
namespace zz::gateway {

// Modbus TCP: a 7-byte MBAP header (transaction id, protocol id, length, unit id), then the PDU.
// The length counts the unit id and the PDU: 2 to 254, so a frame is at most 260 bytes.
inline constexpr int kMbapHeaderSize = 7;
inline constexpr int kMaxAduSize = 260;
inline constexpr int kMinMbapLength = 2;
inline constexpr int kMaxMbapLength = 254;

struct MbapHeader {
    std::uint16_t transactionId = 0;
    std::uint16_t protocolId = 0;
    std::uint16_t length = 0;
    std::uint8_t unitId = 0;
};

enum class TcpFrameState {
    Incomplete,    // more bytes are needed
    Complete,      // `size` bytes form a frame
    BadProtocolId, // not Modbus: the connection is to be closed
    BadLength,     // a length no frame can have: the connection is to be closed
};

struct TcpFrameScan {
    TcpFrameState state = TcpFrameState::Incomplete;
    MbapHeader header;
    int size = 0; // the whole frame, header included, when Complete
};

// Looks at the first frame of `bytes`. A bad protocol id or length is reported as soon as its
// bytes have arrived, without waiting for the rest.
TcpFrameScan scanTcpFrame(QByteArrayView bytes);

// The PDU of a complete frame.
inline QByteArrayView tcpFramePdu(QByteArrayView bytes, const TcpFrameScan& scan) {
    return bytes.sliced(kMbapHeaderSize, scan.size - kMbapHeaderSize);
}

// A frame with protocol id 0 and the length of `pdu`.
QByteArray encodeTcpFrame(std::uint16_t transactionId, std::uint8_t unitId, QByteArrayView pdu);

// Modbus RTU: at most 256 bytes, the last two a CRC-16 (polynomial 0xA001, start 0xFFFF), low byte first.
inline constexpr int kMaxRtuFrameSize = 256;
inline constexpr int kRtuOverhead = 3; // address and CRC

std::uint16_t crc16(QByteArrayView bytes);
QByteArray encodeRtuFrame(std::uint8_t address, QByteArrayView pdu);
bool hasGoodCrc(QByteArrayView frame);

// The PDU of an RTU frame (without address and CRC).
inline QByteArrayView rtuFramePdu(QByteArrayView frame) {
    return frame.sliced(1, frame.size() - kRtuOverhead);
}

// The whole length of an answer to a request with function `requestFunction` whose first bytes
// are `received` (address first): 0 while too few bytes have come to tell, -1 when the function
// code received answers another request. Exception answers are 5 bytes; 5, 6, 15 and 16 echo
// in 8; reads, 17 and 23 announce a byte count; 7 answers one byte.
int expectedAnswerLength(std::uint8_t requestFunction, QByteArrayView received);

// The longest answer `requestFrame` can get, for the time it takes on the wire.
int longestAnswerLength(QByteArrayView requestFrame);

enum class AnswerState {
    Incomplete, // wait for more bytes
    Complete,   // the first `size` bytes answer the request
    BadFrame,   // these bytes are no answer to the request: discard them
};

struct AnswerScan {
    AnswerState state = AnswerState::Incomplete;
    int size = 0;
};

// Decides whether `received` answers `requestFrame` (a frame the engine sent): the same slave
// and function (or its exception), the announced length with a good CRC, and a content that fits
// the request (the byte count of the quantity asked, the echo of the address and quantity written).
AnswerScan scanAnswer(QByteArrayView requestFrame, QByteArrayView received);

// Big-endian 16-bit field of a PDU or frame.
inline int wordAt(QByteArrayView bytes, qsizetype offset) {
    return (static_cast<std::uint8_t>(bytes[offset]) << 8) | static_cast<std::uint8_t>(bytes[offset + 1]);
}
inline void putWord(QByteArray& bytes, qsizetype offset, int value) {
    bytes[offset] = static_cast<char>((value >> 8) & 0xFF);
    bytes[offset + 1] = static_cast<char>(value & 0xFF);
}

} // namespace zz::gateway
