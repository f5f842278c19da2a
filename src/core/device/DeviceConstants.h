#pragma once

#include <array>
#include <cstdint>

// What the converter fixes, beside the layout of its image: every part of the program that reads
// or writes these values takes them from here.
namespace zz::image {

// The Modbus function codes the converter knows and can switch off, in the order of the
// Enabled Functions list; bit n of Disabled_Functions stands for code n.
inline constexpr int kFunctionCount = 11;
inline constexpr std::array<int, kFunctionCount> kFunctionCodes = {1, 2, 3, 4, 5, 6, 7, 15, 16, 17, 23};

// The serial speeds in bit/s, in the order of the Set Communication list (BAUD is the position).
inline constexpr std::array<std::uint32_t, 16> kSerialSpeeds = {
    1200,   2400,   4800,   9600,    19200,   38400,   57600,   115200,
    230400, 460800, 921600, 1000000, 1500000, 3000000, 6000000, 12000000};
// The speed an image gets when BAUD names no position of the list.
inline constexpr std::uint32_t kFallbackSerialSpeed = 9600;

// Constants of every header.
inline constexpr std::uint32_t kFixedRate = 250000;
// Update_Port and Fixed_Port of an image composed with ParGen.xml, and without it.
inline constexpr std::uint16_t kUpdatePortWithParGen = 2007;
inline constexpr std::uint16_t kFixedPortWithParGen = 64223;
inline constexpr std::uint16_t kUpdatePortWithoutParGen = 10000;

// Option_Flags bits.
inline constexpr std::uint16_t kOptionNatMode = 0x0002;
inline constexpr std::uint16_t kOptionFrameOnRtuTimeout = 0x0004;
inline constexpr std::uint16_t kOptionUdpPort = 0x0008;
inline constexpr std::uint16_t kOptionEnableAA55 = 0x0010;
inline constexpr std::uint16_t kOptionCancelAA55 = 0x0020;
inline constexpr std::uint16_t kDefinedOptionFlags =
    kOptionNatMode | kOptionFrameOnRtuTimeout | kOptionUdpPort | kOptionEnableAA55 | kOptionCancelAA55;

// Serial_Options bits.
inline constexpr std::uint8_t kSerialOptionRs232 = 0x01;
inline constexpr std::uint8_t kSerialOptionModbusFilter = 0x10;
inline constexpr std::uint8_t kDefinedSerialOptions = kSerialOptionRs232 | kSerialOptionModbusFilter;

// The data types of a table entry, coded as the Modbus read function of the kind.
inline constexpr int kCoilStatus = 1;
inline constexpr int kInputStatus = 2;
inline constexpr int kHoldingRegister = 3;
inline constexpr int kInputRegister = 4;

// True for a code the converter knows.
constexpr bool isKnownFunctionCode(int code) {
    for (const int known : kFunctionCodes)
        if (known == code)
            return true;
    return false;
}

// The bit of Disabled_Functions that switches `code` off.
constexpr std::uint32_t disabledFunctionBit(int code) {
    return std::uint32_t{1} << code;
}

} // namespace zz::image
