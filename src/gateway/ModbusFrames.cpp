/*
 * Provides pure functions for both framings. On the TCP side it parses and encodes MBAP frames. On
 * the serial side it computes the CRC-16 and builds RTU frames. It also decides when bytes from
 * the serial line form a complete answer to the request just sent. scanAnswer makes that decision
 * in steps: it matches the slave address, then sizes the answer with expectedAnswerLength, checks
 * the CRC, and checks the content against the request with contentFits. The CRC table is built at
 * compile time. Nothing keeps state, so callers hold their own buffers and rescan as bytes arrive.
 */
#include "gateway/ModbusFrames.h"

#include "gateway/ModbusCodes.h"

#include <array>

namespace zz::gateway {

namespace {

// The cast to unsigned makes bytes above 0x7F read as 128 to 255, not as negative chars.
std::uint8_t byteAt(QByteArrayView bytes, qsizetype offset) {
    return static_cast<std::uint8_t>(bytes[offset]);
}

// Entry n is byte n shifted through eight rounds of the reflected 0xA001 polynomial. With this
// table, crc16 can process a whole byte per step instead of one bit at a time.
constexpr std::array<std::uint16_t, 256> makeCrcTable() {
    std::array<std::uint16_t, 256> table{};
    for (unsigned n = 0; n < 256; ++n) {
        unsigned crc = n;
        for (int bit = 0; bit < 8; ++bit)
            crc = (crc & 1U) ? (crc >> 1) ^ 0xA001U : crc >> 1;
        table[n] = static_cast<std::uint16_t>(crc);
    }
    return table;
}

constexpr std::array<std::uint16_t, 256> kCrcTable = makeCrcTable();

// Rounds up to whole bytes: 10 coils need (10 + 7) / 8 = 2 bytes.
int bytesOfBits(int bits) {
    return (bits + 7) / 8;
}

// The byte count a read answer must announce for `request`; -1 when the request does not tell.
int expectedByteCount(QByteArrayView request) {
    // The frame is address, function, start (bytes 2 and 3) and quantity (bytes 4 and 5). With
    // fewer than 6 bytes there is no quantity to read.
    if (request.size() < 6)
        return -1;
    const int quantity = wordAt(request, 4);
    switch (byteAt(request, 1)) {
    case function::ReadCoils:
    case function::ReadDiscreteInputs:
        return bytesOfBits(quantity);
    case function::ReadHoldingRegisters:
    case function::ReadInputRegisters:
    case function::ReadWriteMultipleRegisters:
        // Registers take two bytes each, so reading 10 registers must announce 20. For function
        // 23, bytes 4 and 5 hold the read quantity.
        return 2 * quantity;
    default:
        return -1;
    }
}

// True when a normal answer of `size` bytes fits the request it answers.
bool contentFits(QByteArrayView request, QByteArrayView answer) {
    const std::uint8_t code = byteAt(answer, 1);
    switch (code) {
    case function::ReadCoils:
    case function::ReadDiscreteInputs:
    case function::ReadHoldingRegisters:
    case function::ReadInputRegisters:
    case function::ReadWriteMultipleRegisters:
        // A read answer must announce exactly the byte count the request implies. A count that
        // fits another request marks the frame bad.
        return byteAt(answer, 2) == expectedByteCount(request);
    case function::WriteSingleCoil:
    case function::WriteSingleRegister:
        // The whole request is echoed.
        return request.size() >= 8 && answer.first(6) == request.first(6);
    case function::WriteMultipleCoils:
    case function::WriteMultipleRegisters:
        // Address and quantity are echoed.
        return request.size() >= 6 && answer.first(6) == request.first(6);
    case function::ReportServerId:
        // Function 17 only needs a byte count of at least 1.
        return byteAt(answer, 2) >= 1;
    default:
        // Other codes, function 7 among them, pass on length and CRC alone.
        return true;
    }
}

} // namespace

TcpFrameScan scanTcpFrame(QByteArrayView bytes) {
    TcpFrameScan scan;
    // Each check runs as soon as its bytes are present. With 4 bytes the protocol id can already
    // be rejected, before the length has arrived.
    if (bytes.size() >= 4) {
        scan.header.transactionId = static_cast<std::uint16_t>(wordAt(bytes, 0));
        scan.header.protocolId = static_cast<std::uint16_t>(wordAt(bytes, 2));
        if (scan.header.protocolId != 0) {
            scan.state = TcpFrameState::BadProtocolId;
            return scan;
        }
    }
    if (bytes.size() >= 6) {
        scan.header.length = static_cast<std::uint16_t>(wordAt(bytes, 4));
        // A 16-bit length outside 2 to 254 is rejected at once, instead of waiting for up to 65535
        // bytes that no frame can hold.
        if (scan.header.length < kMinMbapLength || scan.header.length > kMaxMbapLength) {
            scan.state = TcpFrameState::BadLength;
            return scan;
        }
    }
    if (bytes.size() < kMbapHeaderSize)
        return scan;
    scan.header.unitId = byteAt(bytes, 6);
    // The length counts the unit id, which already sits in the 7-byte header, hence the -1. A
    // length of 6 gives a 12-byte frame.
    const int size = kMbapHeaderSize - 1 + scan.header.length;
    if (bytes.size() < size)
        return scan;
    scan.state = TcpFrameState::Complete;
    scan.size = size;
    return scan;
}

QByteArray encodeTcpFrame(std::uint16_t transactionId, std::uint8_t unitId, QByteArrayView pdu) {
    QByteArray frame(kMbapHeaderSize, '\0');
    putWord(frame, 0, transactionId);
    putWord(frame, 2, 0);
    // The length is the PDU plus the one unit id byte.
    putWord(frame, 4, static_cast<int>(pdu.size() + 1));
    frame[6] = static_cast<char>(unitId);
    frame.append(pdu);
    return frame;
}

std::uint16_t crc16(QByteArrayView bytes) {
    // Each byte indexes the table with the low byte of the running CRC xored with the data byte.
    // The CRC then shifts right by 8.
    std::uint16_t crc = 0xFFFF;
    for (const char c : bytes)
        crc = static_cast<std::uint16_t>((crc >> 8) ^ kCrcTable[(crc ^ static_cast<std::uint8_t>(c)) & 0xFF]);
    return crc;
}

QByteArray encodeRtuFrame(std::uint8_t address, QByteArrayView pdu) {
    QByteArray frame;
    frame.reserve(pdu.size() + kRtuOverhead);
    frame.append(static_cast<char>(address));
    frame.append(pdu);
    const std::uint16_t crc = crc16(frame);
    // The CRC goes low byte first, the reverse of the big-endian fields inside the PDU.
    frame.append(static_cast<char>(crc & 0xFF));
    frame.append(static_cast<char>(crc >> 8));
    return frame;
}

bool hasGoodCrc(QByteArrayView frame) {
    // Under 3 bytes there is no room for an address and a 2-byte CRC.
    if (frame.size() < kRtuOverhead)
        return false;
    const std::uint16_t crc = crc16(frame.first(frame.size() - 2));
    return byteAt(frame, frame.size() - 2) == (crc & 0xFF) && byteAt(frame, frame.size() - 1) == (crc >> 8);
}

int expectedAnswerLength(std::uint8_t requestFunction, QByteArrayView received) {
    if (received.size() < 2)
        return 0;
    const std::uint8_t code = byteAt(received, 1);
    // An exception answer is address, function with 0x80 set, code and CRC: always 5 bytes.
    if (code == (requestFunction | function::ExceptionFlag))
        return 5;
    // Any other function byte answers a different request, so -1 lets the caller drop the bytes at
    // once instead of waiting.
    if (code != requestFunction)
        return -1;
    switch (code) {
    case function::WriteSingleCoil:
    case function::WriteSingleRegister:
    case function::WriteMultipleCoils:
    case function::WriteMultipleRegisters:
        return 8;
    case function::ReadExceptionStatus:
        return 5;
    case function::ReadCoils:
    case function::ReadDiscreteInputs:
    case function::ReadHoldingRegisters:
    case function::ReadInputRegisters:
    case function::ReportServerId:
    case function::ReadWriteMultipleRegisters:
        if (received.size() < 3)
            return 0;
        // The answer is address, function, count, data and 2 CRC bytes, so a count of 20 gives 25.
        return 5 + byteAt(received, 2);
    default:
        return -1;
    }
}

// When the request is too short, or its answer size cannot be told from it (function 17, for
// example), the maximum RTU frame size is assumed. This way the wire time is never underestimated.
int longestAnswerLength(QByteArrayView requestFrame) {
    if (requestFrame.size() < 2)
        return kMaxRtuFrameSize;
    switch (byteAt(requestFrame, 1)) {
    case function::WriteSingleCoil:
    case function::WriteSingleRegister:
    case function::WriteMultipleCoils:
    case function::WriteMultipleRegisters:
        return 8;
    case function::ReadExceptionStatus:
        return 5;
    default: {
        const int byteCount = expectedByteCount(requestFrame);
        // Reading 3 registers gives 5 + 6 = 11 bytes.
        return byteCount < 0 ? kMaxRtuFrameSize : 5 + byteCount;
    }
    }
}

AnswerScan scanAnswer(QByteArrayView requestFrame, QByteArrayView received) {
    if (received.isEmpty())
        return {};
    // A reply from another slave address, or a request too short to compare with, is a bad frame
    // at once and is not waited on.
    if (requestFrame.size() < 2 || byteAt(received, 0) != byteAt(requestFrame, 0))
        return {AnswerState::BadFrame, 0};
    const int length = expectedAnswerLength(byteAt(requestFrame, 1), received);
    if (length < 0)
        return {AnswerState::BadFrame, 0};
    // A length of 0 means it cannot be told yet. Either way the caller waits for more bytes.
    if (length == 0 || received.size() < length)
        return {};
    // Only the announced length is checked and returned as size. Any bytes after it are not looked
    // at here.
    const QByteArrayView frame = received.first(length);
    if (!hasGoodCrc(frame))
        return {AnswerState::BadFrame, 0};
    const bool exceptionAnswer = (byteAt(frame, 1) & function::ExceptionFlag) != 0;
    // An exception answer carries nothing that can be matched to the request, so only normal
    // answers go through contentFits.
    if (!exceptionAnswer && !contentFits(requestFrame, frame))
        return {AnswerState::BadFrame, 0};
    return {AnswerState::Complete, length};
}

} // namespace zz::gateway
