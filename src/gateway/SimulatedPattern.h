#pragma once

#include <cstdint>

// The values a simulated slave's points hold until they are written, so that a client, a test or
// the commissioning check can predict every read and see at once a value served from the wrong
// data type, slave or address.
//
// The value is a 16-bit hash of the three: x = dataType << 24 | slave << 16 | address as 32 bits,
// then x ^= x >> 16; x *= 0x7FEB352D; x ^= x >> 15; x *= 0x846CA68B; x ^= x >> 16 (each product
// modulo 2^32), and the register holds the low 16 bits of x. A coil or input status holds the
// lowest bit of that value.
namespace zz::gateway {

constexpr std::uint16_t simulatedRegister(int dataType, int slave, int address) {
    std::uint32_t x = (static_cast<std::uint32_t>(dataType & 0xFF) << 24) |
                      (static_cast<std::uint32_t>(slave & 0xFF) << 16) |
                      static_cast<std::uint32_t>(address & 0xFFFF);
    x ^= x >> 16;
    x *= 0x7FEB352DU;
    x ^= x >> 15;
    x *= 0x846CA68BU;
    x ^= x >> 16;
    return static_cast<std::uint16_t>(x & 0xFFFF);
}

constexpr bool simulatedBit(int dataType, int slave, int address) {
    return (simulatedRegister(dataType, slave, address) & 1U) != 0;
}

// What function 7 (read exception status) answers: the slave's own address, so that a test
// sees which slave answered.
constexpr std::uint8_t simulatedExceptionStatus(int slave) {
    return static_cast<std::uint8_t>(slave);
}

} // namespace zz::gateway
