/*
 * Maps a Modbus function code to the table data type it reads or writes, and an exception code to
 * a readable name. Both use plain switches that fall back to a default for any code they do not
 * list.
 */
#include "gateway/ModbusCodes.h"

#include "core/device/DeviceConstants.h"

namespace zz::gateway {

int dataTypeOfFunction(int code) {
    switch (code) {
    case function::ReadCoils:
    case function::WriteSingleCoil:
    case function::WriteMultipleCoils:
        return image::kCoilStatus;
    case function::ReadDiscreteInputs:
        return image::kInputStatus;
    case function::ReadHoldingRegisters:
    case function::WriteSingleRegister:
    case function::WriteMultipleRegisters:
    case function::ReadWriteMultipleRegisters:
        return image::kHoldingRegister;
    case function::ReadInputRegisters:
        return image::kInputRegister;
    // Functions 7 and 17, and every code not listed above, give 0.
    default:
        return 0;
    }
}

const char* exceptionName(int code) {
    switch (code) {
    case exception::IllegalFunction:
        return "Illegal function";
    case exception::IllegalDataAddress:
        return "Illegal data address";
    case exception::IllegalDataValue:
        return "Illegal data value";
    case exception::ServerDeviceFailure:
        return "Server device failure";
    // Codes 0x05 and 0x08 have no named constant in the exception namespace, so they are matched
    // as literals.
    case 0x05:
        return "Acknowledge";
    case exception::ServerDeviceBusy:
        return "Server device busy";
    case 0x08:
        return "Memory parity error";
    case exception::GatewayPathUnavailable:
        return "Gateway path unavailable";
    case exception::GatewayTargetFailedToRespond:
        return "Gateway target device failed to respond";
    default:
        return "Exception";
    }
}

} // namespace zz::gateway
