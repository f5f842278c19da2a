/*
 * Tests checkRequest and requestFields. checkRequest takes a request PDU and a bitmask of disabled
 * functions and returns the Modbus exception code to answer with, or 0 when the request may go on.
 * requestFields extracts the function, addresses and quantities from a PDU. The cases fix the
 * order of refusal: a switched-off or unknown function gives 1 before any length or quantity is
 * looked at, and after that a bad quantity, length, byte count or coil value gives 3.
 */
#include "gateway/RequestChecks.h"

#include "core/device/DeviceConstants.h"

#include <QByteArray>
#include <gtest/gtest.h>

using namespace zz::gateway;

namespace {

// One case: the name given to the test instance, the PDU as hex, the disabled mask and the
// expected exception.
struct CheckCase {
    const char* name;
    const char* pdu;
    std::uint32_t disabled;
    int exception;
};

class RequestCheckCases : public testing::TestWithParam<CheckCase> {};

TEST_P(RequestCheckCases, RefusesInTheOrderOfTheProtocol) {
    EXPECT_EQ(checkRequest(QByteArray::fromHex(GetParam().pdu), GetParam().disabled), GetParam().exception);
}

// Gives the mask bit for one function code, so several switched-off functions can be combined with
// OR.
constexpr std::uint32_t off(int code) {
    return zz::image::disabledFunctionBit(code);
}

// Each quantity limit is probed on both sides, as the names show: 2000 coils and 125 registers for
// reads, plus zero. A read whose PDU is longer or shorter than its function needs gives 3.
// Exception status and report server id must be the function byte alone. A write of several coils
// or registers needs both a byte count that matches its quantity and data of that length. A
// single-coil write accepts only its two coil values. In the switched-off cases, a set bit for
// function 3 gives 1 even with a bad quantity, while bits for other functions leave function 3
// alone.
INSTANTIATE_TEST_SUITE_P(
    RequestChecks, RequestCheckCases,
    testing::Values(
        CheckCase{"ReadCoils2000", "01000007d0", 0, 0}, CheckCase{"ReadCoils2001", "01000007d1", 0, 3},
        CheckCase{"ReadInputsZero", "0200000000", 0, 3}, CheckCase{"ReadRegisters125", "030000007d", 0, 0},
        CheckCase{"ReadRegisters126", "030000007e", 0, 3},
        CheckCase{"ReadInputRegistersZero", "0400000000", 0, 3},
        CheckCase{"ReadTooLong", "03000000010000", 0, 3}, CheckCase{"ReadTooShort", "03000000", 0, 3},
        CheckCase{"CoilOn", "050001ff00", 0, 0}, CheckCase{"CoilOff", "0500010000", 0, 0},
        CheckCase{"CoilOtherValue", "0500010001", 0, 3}, CheckCase{"WriteRegister", "060001ffff", 0, 0},
        CheckCase{"ExceptionStatus", "07", 0, 0}, CheckCase{"ExceptionStatusWithData", "0700", 0, 3},
        CheckCase{"WriteCoils1968",
                  "0f000007b0f6"
                  "00",
                  0, 3}, // byte count right, data short
        CheckCase{"WriteCoilsByteCountWrong",
                  "0f000000090101"
                  "00",
                  0, 3},
        CheckCase{"WriteCoilsNine", "0f00000009020100", 0, 0},
        CheckCase{"WriteRegistersTwo", "100000000204aaaabbbb", 0, 0},
        CheckCase{"WriteRegistersByteCountOdd", "100000000203aaaabb", 0, 3},
        CheckCase{"WriteRegisters124",
                  "100000007c"
                  "f8",
                  0, 3},
        CheckCase{"ReportServerId", "11", 0, 0},
        CheckCase{"ReadWrite",
                  "17000000020010000102"
                  "abcd",
                  0, 0},
        CheckCase{"ReadWriteRead126",
                  "170000007e0010000102"
                  "abcd",
                  0, 3},
        CheckCase{"ReadWriteWrite122",
                  "17000000010010007a"
                  "f4",
                  0, 3},
        CheckCase{"UnknownFunction", "0800000000", 0, 1}, CheckCase{"FunctionZero", "00", 0, 1},
        CheckCase{"ExceptionCodeAsFunction", "83", 0, 1},
        // A switched-off function is refused before its quantities are looked at.
        CheckCase{"SwitchedOff", "0300000001", off(3), 1},
        CheckCase{"SwitchedOffAndBad", "0300000000", off(3), 1},
        CheckCase{"OtherSwitchedOff", "0300000001", off(16) | off(4), 0},
        CheckCase{"SwitchedOff23",
                  "17000000020010000102"
                  "abcd",
                  off(23), 1}),
    [](const testing::TestParamInfo<CheckCase>& info) { return info.param.name; });

TEST(RequestChecks, FieldsOfEachShape) {
    // The address and quantity are read from the words after the function byte, and writeAddress
    // stays −1 for anything other than read/write.
    const RequestFields read = requestFields(QByteArray::fromHex("030102007d"));
    EXPECT_EQ(read.function, 3);
    EXPECT_EQ(read.address, 0x0102);
    EXPECT_EQ(read.quantity, 125);
    EXPECT_EQ(read.writeAddress, -1);
    // A single-register write counts as quantity 1, whatever value it carries.
    const RequestFields single = requestFields(QByteArray::fromHex("0600070102"));
    EXPECT_EQ(single.address, 7);
    EXPECT_EQ(single.quantity, 1);
    // Function 23 carries both the read range and the write range.
    const RequestFields both = requestFields(QByteArray::fromHex("17000a00020014000102abcd"));
    EXPECT_EQ(both.address, 10);
    EXPECT_EQ(both.quantity, 2);
    EXPECT_EQ(both.writeAddress, 20);
    EXPECT_EQ(both.writeQuantity, 1);
    // A function with no address gives address −1 and quantity 0.
    const RequestFields status = requestFields(QByteArray::fromHex("07"));
    EXPECT_EQ(status.address, -1);
    EXPECT_EQ(status.quantity, 0);
}

} // namespace
