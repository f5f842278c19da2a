#pragma once

#include "gateway/SerialTiming.h"

#include <QByteArray>
#include <QStringList>
#include <cstdint>
#include <vector>

namespace zz::gateway {

// One filled entry of the image's table, with its row number as the grid shows it (1-based).
struct GatewayEntry {
    int row = 0;
    int dataType = 0;
    int tcpUnit = 0;
    int rtuSlave = 0;
    int points = 0;
    int tcpAddress = 0;
    int rtuAddress = 0;

    // True when the block [tcpAddress, tcpAddress + points - 1] holds `first` to `first + count - 1`.
    bool holds(int first, int count) const {
        return count > 0 && first >= tcpAddress && first + count <= tcpAddress + points;
    }
};

// What the engine takes from an image: only its documented fields, never the XML files, so what
// runs is what would be flashed.
struct GatewayModel {
    bool natMode = false;            // Option_Flags 0x0002
    bool exceptionOnTimeout = false; // Option_Flags 0x0004: 0x0B when a slave does not answer
    bool udp = false;                // Option_Flags 0x0008
    std::uint16_t tcpPort = 0;
    std::uint32_t disabledFunctions = 0;
    std::vector<GatewayEntry> entries; // entries 0 to Table_Row_Count - 1, in order

    SerialFormat format;
    std::int64_t timeoutMs = 1000;
    bool timeoutTakenAsDefault = false; // Serial_Time_Out was 0
    std::int64_t delayFromLastByteMs = 0;
    std::int64_t timeBetweenBytesMs = 0; // 0: frames end by their length only

    QStringList notes;        // image values the engine had to read another way, and why
    QStringList notSimulated; // what the image holds whose effect the engine does not model

    bool functionEnabled(int code) const;
    // The RTU slaves that answer on a simulated bus: those the table names in NAT mode, every
    // address from 1 to 247 in Routing mode.
    std::vector<int> busSlaves() const;
};

// The time-out the engine uses when the image holds 0 (an image composed without ParGen.xml).
inline constexpr std::int64_t kDefaultTimeoutMs = 1000;

// Reads the model from the 18432 bytes of an image; throws Error for another length.
GatewayModel modelFromImage(const QByteArray& image);

} // namespace zz::gateway
