#pragma once

#include <QString>
#include <cstdint>

// The time things take on the serial line, from its character format.
namespace zz::gateway {

struct SerialFormat {
    std::uint32_t baudRate = 9600;
    int dataBits = 8;
    int parity = 0;   // 0 none, 1 odd, 2 even (the image's coding)
    int stopBits = 1; // 1 or 2

    // Start bit, data bits, parity bit, stop bits.
    int bitsPerCharacter() const { return 1 + dataBits + (parity != 0 ? 1 : 0) + stopBits; }
    // "115200 bit/s 8N1"
    QString text() const;
};

// Microseconds one character takes on the wire, rounded up.
std::int64_t characterTimeUs(const SerialFormat& format);

// Microseconds `bytes` characters take on the wire.
std::int64_t wireTimeUs(const SerialFormat& format, int bytes);

// The silence that separates two frames: 3.5 characters, and a fixed 1750 us above 19200 bit/s
// (the Modbus serial line rule, so that fast lines do not need timers finer than the hardware has).
std::int64_t frameSilenceUs(const SerialFormat& format);

} // namespace zz::gateway
