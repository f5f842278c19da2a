#pragma once

#include <cstdint>

// The Modbus function and exception codes the engine speaks of by name. Which functions the
// converter knows and can switch off is fixed in core/device/DeviceConstants.h.
namespace zz::gateway {

namespace function {
inline constexpr std::uint8_t ReadCoils = 1;
inline constexpr std::uint8_t ReadDiscreteInputs = 2;
inline constexpr std::uint8_t ReadHoldingRegisters = 3;
inline constexpr std::uint8_t ReadInputRegisters = 4;
inline constexpr std::uint8_t WriteSingleCoil = 5;
inline constexpr std::uint8_t WriteSingleRegister = 6;
inline constexpr std::uint8_t ReadExceptionStatus = 7;
inline constexpr std::uint8_t WriteMultipleCoils = 15;
inline constexpr std::uint8_t WriteMultipleRegisters = 16;
inline constexpr std::uint8_t ReportServerId = 17;
inline constexpr std::uint8_t ReadWriteMultipleRegisters = 23;
// Set in the function code of an exception answer.
inline constexpr std::uint8_t ExceptionFlag = 0x80;
} // namespace function

namespace exception {
inline constexpr std::uint8_t IllegalFunction = 0x01;
inline constexpr std::uint8_t IllegalDataAddress = 0x02;
inline constexpr std::uint8_t IllegalDataValue = 0x03;
inline constexpr std::uint8_t ServerDeviceFailure = 0x04;
inline constexpr std::uint8_t ServerDeviceBusy = 0x06;
inline constexpr std::uint8_t GatewayPathUnavailable = 0x0A;
inline constexpr std::uint8_t GatewayTargetFailedToRespond = 0x0B;
} // namespace exception

// The limits of the Modbus application protocol on one request.
namespace limit {
inline constexpr int ReadBits = 2000;
inline constexpr int ReadRegisters = 125;
inline constexpr int WriteBits = 1968;
inline constexpr int WriteRegisters = 123;
inline constexpr int ReadWriteRead = 125;
inline constexpr int ReadWriteWrite = 121;
} // namespace limit

// Slave addresses on the serial line.
inline constexpr int kBroadcastAddress = 0;
inline constexpr int kFirstSlaveAddress = 1;
inline constexpr int kLastSlaveAddress = 247;

// True for the functions that write (and so may be broadcast) and answer with an echo.
constexpr bool isEchoedWrite(int code) {
    return code == function::WriteSingleCoil || code == function::WriteSingleRegister ||
           code == function::WriteMultipleCoils || code == function::WriteMultipleRegisters;
}

// The data type (its code in the table, DATA_TYPE) a function reads or writes; 0 for 7 and 17,
// which name no point.
int dataTypeOfFunction(int code);

// "Illegal function", "Gateway path unavailable", ...; "Exception N" for codes without a name.
const char* exceptionName(int code);

} // namespace zz::gateway
