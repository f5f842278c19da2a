/*
 * Parses and prints fault texts, and runs the in-memory slaves of a simulated bus. A request PDU
 * enters through execute, which runs it in one slave or, for a broadcast, in every present slave.
 * executeOne checks the request with checkRequest and requestFields, reads points through
 * registerValue and bitValue, and stores writes through writeRegister. A point that was never
 * written comes from the pattern in SimulatedPattern.h, so only writes take memory in m_written,
 * keyed by pointKey. Presence and planted faults are kept per address 0 to 255; faults are only
 * stored here, for the bus to read back with fault.
 */
#include "gateway/SimulatedSlaves.h"

#include "core/device/DeviceConstants.h"
#include "gateway/ModbusCodes.h"
#include "gateway/ModbusFrames.h"
#include "gateway/RequestChecks.h"
#include "gateway/SimulatedPattern.h"

namespace zz::gateway {

namespace {

// Each data type of a slave has addresses 0 to 65535, so a range may end at most at 65536.
constexpr int kPoints = 65536;
const char kServerIdText[] = "ZZ-SIM";

// Packs the same three fields as the pattern hash, so a coil and a holding register at the same
// slave and address get different keys.
std::uint32_t pointKey(int dataType, int slave, int address) {
    return (static_cast<std::uint32_t>(dataType) << 24) | (static_cast<std::uint32_t>(slave) << 16) |
           static_cast<std::uint32_t>(address);
}

// An exception answer is two bytes: the function code with the exception flag set, then the
// exception code.
QByteArray exceptionPdu(int code, std::uint8_t exceptionCode) {
    QByteArray pdu(2, '\0');
    pdu[0] = static_cast<char>(code | function::ExceptionFlag);
    pdu[1] = static_cast<char>(exceptionCode);
    return pdu;
}

// Reads the byte as unsigned, so values from 0x80 up do not turn negative when widened to int.
std::uint8_t byteAt(QByteArrayView bytes, qsizetype offset) {
    return static_cast<std::uint8_t>(bytes[offset]);
}

// Example: address 65530 with quantity 10 ends at 65540, past 65536, and is refused; address 65526
// with quantity 10 just fits.
bool fits(int address, int quantity) {
    return address + quantity <= kPoints;
}

} // namespace

// Splits on colons: the bare words take no argument, and the others take exactly one integer.
// "late:-5", "exception:0", "exception:256", "silent:3" and "late" all give nothing, while
// "exception:2" gives an Exception fault with argument 2.
std::optional<SlaveFault> faultFromText(const QString& text) {
    const QStringList parts = text.split(QLatin1Char(':'));
    const QString& kind = parts.front();
    if (parts.size() == 1 && kind == QStringLiteral("silent"))
        return SlaveFault{FaultKind::Silent, 0};
    if (parts.size() == 1 && kind == QStringLiteral("bad-crc"))
        return SlaveFault{FaultKind::BadCrc, 0};
    if (parts.size() != 2)
        return std::nullopt;
    bool ok = false;
    const int argument = parts[1].toInt(&ok);
    if (!ok)
        return std::nullopt;
    if (kind == QStringLiteral("late") && argument >= 0)
        return SlaveFault{FaultKind::Late, argument};
    if (kind == QStringLiteral("exception") && argument >= 1 && argument <= 255)
        return SlaveFault{FaultKind::Exception, argument};
    return std::nullopt;
}

// The inverse of faultFromText, with "none" for the empty fault; faultFromText does not accept
// "none" back.
QString faultText(const SlaveFault& fault) {
    switch (fault.kind) {
    case FaultKind::None:
        return QStringLiteral("none");
    case FaultKind::Silent:
        return QStringLiteral("silent");
    case FaultKind::Late:
        return QStringLiteral("late:%1").arg(fault.argument);
    case FaultKind::BadCrc:
        return QStringLiteral("bad-crc");
    case FaultKind::Exception:
        return QStringLiteral("exception:%1").arg(fault.argument);
    }
    return {};
}

// Replaces the whole set; addresses outside kFirstSlaveAddress..kLastSlaveAddress are dropped
// without notice.
void SimulatedSlaves::setPresent(const std::vector<int>& slaves) {
    m_present.reset();
    for (const int slave : slaves) {
        if (slave >= kFirstSlaveAddress && slave <= kLastSlaveAddress)
            m_present.set(static_cast<size_t>(slave));
    }
}

// Range-checked before test, since bitset::test throws for a position past 255.
bool SimulatedSlaves::isPresent(int slave) const {
    return slave >= 0 && slave < 256 && m_present.test(static_cast<size_t>(slave));
}

// A written value wins over the pattern; the key includes the data type, so each type reads its
// own memory.
std::uint16_t SimulatedSlaves::registerValue(int dataType, int slave, int address) const {
    const auto found = m_written.find(pointKey(dataType, slave, address));
    return found != m_written.end() ? found->second : simulatedRegister(dataType, slave, address);
}

// Bits share the map with registers: a written coil holds 0 or 1, and any nonzero stored value
// reads as on.
bool SimulatedSlaves::bitValue(int dataType, int slave, int address) const {
    const auto found = m_written.find(pointKey(dataType, slave, address));
    return found != m_written.end() ? found->second != 0 : simulatedBit(dataType, slave, address);
}

void SimulatedSlaves::writeRegister(int dataType, int slave, int address, std::uint16_t value) {
    m_written[pointKey(dataType, slave, address)] = value;
}

// Addresses outside 0..255 are ignored rather than stored.
void SimulatedSlaves::plantFault(int slave, SlaveFault fault) {
    if (slave >= 0 && slave < 256)
        m_faults[static_cast<size_t>(slave)] = fault;
}

void SimulatedSlaves::clearFaults() {
    m_faults.fill({});
}

// Out-of-range addresses read as no fault.
SlaveFault SimulatedSlaves::fault(int slave) const {
    return slave >= 0 && slave < 256 ? m_faults[static_cast<size_t>(slave)] : SlaveFault{};
}

// A broadcast runs in each present slave in turn. Their answers are discarded, and the caller gets
// an empty array.
QByteArray SimulatedSlaves::execute(int slave, QByteArrayView pdu) {
    if (slave != kBroadcastAddress)
        return executeOne(slave, pdu);
    for (int address = kFirstSlaveAddress; address <= kLastSlaveAddress; ++address) {
        if (isPresent(address))
            executeOne(address, pdu);
    }
    return {};
}

// The protocol check comes first, then the range check against kPoints, and only then any write,
// so a refused request changes no point.
QByteArray SimulatedSlaves::executeOne(int slave, QByteArrayView pdu) {
    // With no function code to echo, the exception carries code 0.
    if (pdu.isEmpty())
        return exceptionPdu(0, exception::IllegalFunction);
    const int code = byteAt(pdu, 0);
    // A slave checks the request as the protocol says; it knows every function the converter does.
    if (const std::uint8_t refusal = checkRequest(pdu, 0))
        return exceptionPdu(code, refusal);
    const RequestFields fields = requestFields(pdu);
    // Only fields with a nonnegative address are range-checked; the read range and the write range
    // of function 23 are checked separately.
    if (fields.address >= 0 && !fits(fields.address, fields.quantity))
        return exceptionPdu(code, exception::IllegalDataAddress);
    if (fields.writeAddress >= 0 && !fits(fields.writeAddress, fields.writeQuantity))
        return exceptionPdu(code, exception::IllegalDataAddress);

    QByteArray answer;
    answer.append(static_cast<char>(code));
    switch (code) {
    case function::ReadCoils:
    case function::ReadDiscreteInputs: {
        const int dataType = dataTypeOfFunction(code);
        // Bits are packed low bit first: quantity 10 gives (10+7)/8 = 2 bytes, and point i = 9
        // goes into byte 1, bit 1.
        QByteArray bits((fields.quantity + 7) / 8, '\0');
        for (int i = 0; i < fields.quantity; ++i) {
            if (bitValue(dataType, slave, fields.address + i))
                bits[i / 8] = static_cast<char>(bits[i / 8] | (1 << (i % 8)));
        }
        answer.append(static_cast<char>(bits.size()));
        answer.append(bits);
        return answer;
    }
    case function::WriteSingleCoil:
        // Only the value 0xFF00 stores 1; every other value stores 0. The normal answer echoes the
        // request.
        writeRegister(image::kCoilStatus, slave, fields.address, wordAt(pdu, 3) == 0xFF00 ? 1 : 0);
        return pdu.toByteArray();
    case function::WriteSingleRegister:
        writeRegister(image::kHoldingRegister, slave, fields.address,
                      static_cast<std::uint16_t>(wordAt(pdu, 3)));
        return pdu.toByteArray();
    case function::WriteMultipleCoils:
        // Coil data start at byte 6, after the function code, address, quantity and byte count;
        // coil i is bit i % 8 of byte 6 + i / 8.
        for (int i = 0; i < fields.quantity; ++i) {
            const bool on = (byteAt(pdu, 6 + i / 8) >> (i % 8)) & 1;
            writeRegister(image::kCoilStatus, slave, fields.address + i, on ? 1 : 0);
        }
        // The answer repeats the function code, start address and quantity, which are the first
        // five bytes of the request.
        return pdu.first(5).toByteArray();
    case function::WriteMultipleRegisters:
        for (int i = 0; i < fields.quantity; ++i)
            writeRegister(image::kHoldingRegister, slave, fields.address + i,
                          static_cast<std::uint16_t>(wordAt(pdu, 6 + 2 * i)));
        return pdu.first(5).toByteArray();
    case function::ReadExceptionStatus:
        answer.append(static_cast<char>(simulatedExceptionStatus(slave)));
        return answer;
    case function::ReportServerId:
        // The byte count covers the slave byte, the run indicator byte, and the text without its
        // terminating zero.
        answer.append(static_cast<char>(2 + sizeof kServerIdText - 1));
        answer.append(static_cast<char>(slave));
        answer.append(static_cast<char>(0xFF)); // running
        answer.append(kServerIdText, sizeof kServerIdText - 1);
        return answer;
    // Write data start at byte 10, after the read address and quantity, the write address and
    // quantity, and the byte count.
    case function::ReadWriteMultipleRegisters:
        // The write is done before the read.
        for (int i = 0; i < fields.writeQuantity; ++i)
            writeRegister(image::kHoldingRegister, slave, fields.writeAddress + i,
                          static_cast<std::uint16_t>(wordAt(pdu, 10 + 2 * i)));
        [[fallthrough]];
    // Reached by functions 3 and 4, and by 23 after its write. Each register goes out high byte
    // first, and the byte count is twice the quantity.
    default: { // 3 and 4
        const int dataType = dataTypeOfFunction(code);
        answer.append(static_cast<char>(2 * fields.quantity));
        for (int i = 0; i < fields.quantity; ++i) {
            const std::uint16_t value = registerValue(dataType, slave, fields.address + i);
            answer.append(static_cast<char>(value >> 8));
            answer.append(static_cast<char>(value & 0xFF));
        }
        return answer;
    }
    }
}

} // namespace zz::gateway
