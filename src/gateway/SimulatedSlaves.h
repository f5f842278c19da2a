#pragma once

#include <QByteArray>
#include <QByteArrayView>
#include <QString>
#include <QStringList>
#include <array>
#include <bitset>
#include <cstdint>
#include <optional>
#include <unordered_map>
#include <vector>

namespace zz::gateway {

// A fault planted in one simulated slave.
enum class FaultKind {
    None,
    Silent,    // never answers
    Late,      // answers `argument` ms later than it would
    BadCrc,    // answers with a broken CRC
    Exception, // answers every request with exception `argument`
};

struct SlaveFault {
    FaultKind kind = FaultKind::None;
    int argument = 0;

    bool operator==(const SlaveFault&) const = default;
};

// "silent", "late:MS", "bad-crc", "exception:CODE"; nothing for any other text.
std::optional<SlaveFault> faultFromText(const QString& text);
QString faultText(const SlaveFault& fault);

// The in-memory slaves of a simulated bus: each present address has 65536 points of each of the
// four data types, each type its own memory, holding the pattern of SimulatedPattern.h until
// written. Only what was written is stored.
class SimulatedSlaves {
public:
    void setPresent(const std::vector<int>& slaves);
    bool isPresent(int slave) const;

    std::uint16_t registerValue(int dataType, int slave, int address) const;
    bool bitValue(int dataType, int slave, int address) const;

    void plantFault(int slave, SlaveFault fault);
    void clearFaults();
    SlaveFault fault(int slave) const;

    // What a standard Modbus slave at `slave` answers to `pdu` (a normal or an exception PDU),
    // its writes done. A broadcast (slave 0) is done by every present slave and answers nothing.
    // Faults are the bus's business, not applied here.
    QByteArray execute(int slave, QByteArrayView pdu);

private:
    QByteArray executeOne(int slave, QByteArrayView pdu);
    void writeRegister(int dataType, int slave, int address, std::uint16_t value);

    std::bitset<256> m_present;
    std::array<SlaveFault, 256> m_faults{};
    // The points written so far, by dataType << 24 | slave << 16 | address.
    std::unordered_map<std::uint32_t, std::uint16_t> m_written;
};

} // namespace zz::gateway
