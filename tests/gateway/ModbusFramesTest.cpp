/*
 * Tests the Modbus framing functions: RTU framing and its CRC, scanning TCP frames as bytes come
 * in, the longest answer an RTU request can draw, and whether an RTU answer fits the request
 * before it. The scan tests feed prefixes and trailing bytes to show that a decision comes as soon
 * as the bytes settle it and covers only the frame's own length.
 */
#include "gateway/ModbusFrames.h"

#include <gtest/gtest.h>

using namespace zz::gateway;

namespace {

// Test data is written as hex text, and fromHex turns it into bytes.
QByteArray hex(const char* text) {
    return QByteArray::fromHex(text);
}

} // namespace

TEST(ModbusFrames, CrcOfAKnownRequest) {
    // Read 10 holding registers from 0 at slave 1: the CRC every Modbus reference gives.
    EXPECT_EQ(encodeRtuFrame(1, hex("030000000a")), hex("01030000000ac5cd"));
    EXPECT_TRUE(hasGoodCrc(hex("01030000000ac5cd")));
    EXPECT_FALSE(hasGoodCrc(hex("01030000000ac5ce")));
    // One byte is too short to hold a CRC, so it cannot be good.
    EXPECT_FALSE(hasGoodCrc(hex("01")));
}

TEST(ModbusFrames, TcpFrameRoundTrip) {
    const QByteArray frame = encodeTcpFrame(0x1234, 17, hex("0300000002"));
    // The length 6 counts the unit byte and the five PDU bytes.
    EXPECT_EQ(frame, hex("1234000000061103"
                         "00000002"));
    // The trailing ab is not part of the frame, so the size stays at the frame's own 12 bytes.
    const TcpFrameScan scan = scanTcpFrame(frame + hex("ab"));
    ASSERT_EQ(scan.state, TcpFrameState::Complete);
    EXPECT_EQ(scan.size, frame.size());
    EXPECT_EQ(scan.header.transactionId, 0x1234);
    EXPECT_EQ(scan.header.unitId, 17);
    EXPECT_EQ(tcpFramePdu(frame, scan), hex("0300000002"));
}

struct TcpScanCase {
    const char* name;
    const char* bytes;
    TcpFrameState state;
};

class TcpFrameScanCases : public testing::TestWithParam<TcpScanCase> {};

TEST_P(TcpFrameScanCases, DecidesAsSoonAsTheBytesTell) {
    EXPECT_EQ(scanTcpFrame(hex(GetParam().bytes)).state, GetParam().state);
}

// A nonzero protocol id is refused at four bytes, before the length arrives; lengths 1 and 255 are
// refused as soon as the length is read, while 254 and 6 wait for their PDU; length 2 with a
// single function byte is the shortest complete frame.
INSTANTIATE_TEST_SUITE_P(
    ModbusFrames, TcpFrameScanCases,
    testing::Values(TcpScanCase{"Empty", "", TcpFrameState::Incomplete},
                    TcpScanCase{"HeaderPart", "000100", TcpFrameState::Incomplete},
                    TcpScanCase{"ProtocolIdOnItsOwn", "00010001", TcpFrameState::BadProtocolId},
                    TcpScanCase{"LengthOne", "000100000001", TcpFrameState::BadLength},
                    TcpScanCase{"Length255", "0001000000ff", TcpFrameState::BadLength},
                    TcpScanCase{"Length254Waits", "0001000000fe01", TcpFrameState::Incomplete},
                    TcpScanCase{"ShortestFrame",
                                "00010000000201"
                                "07",
                                TcpFrameState::Complete},
                    TcpScanCase{"PduPart", "0001000000060103000000", TcpFrameState::Incomplete}),
    [](const testing::TestParamInfo<TcpScanCase>& info) { return info.param.name; });

TEST(ModbusFrames, LongestAnswerFollowsTheQuantity) {
    // A read of 10 registers answers with slave, function, byte count, 20 data bytes and two CRC
    // bytes: 5 + 20.
    EXPECT_EQ(longestAnswerLength(encodeRtuFrame(1, hex("030000000a"))), 5 + 20);
    // Nine bits need two data bytes: 5 + 2.
    EXPECT_EQ(longestAnswerLength(encodeRtuFrame(1, hex("0100000009"))), 5 + 2);
    // A single write answers with an echo of the 8-byte request.
    EXPECT_EQ(longestAnswerLength(encodeRtuFrame(1, hex("0600010002"))), 8);
    // Function 7 answers with one status byte, 5 bytes in all.
    EXPECT_EQ(longestAnswerLength(encodeRtuFrame(1, hex("07"))), 5);
    // The request for function 0x11 fixes no answer length, so the longest RTU frame is allowed.
    EXPECT_EQ(longestAnswerLength(encodeRtuFrame(1, hex("11"))), kMaxRtuFrameSize);
}

struct AnswerCase {
    const char* name;
    const char* requestPdu;
    int requestSlave;
    const char* answerPdu; // framed with a good CRC unless `badCrc`
    int answerSlave;
    bool badCrc;
    AnswerState state;
};

class AnswerScanCases : public testing::TestWithParam<AnswerCase> {};

TEST_P(AnswerScanCases, TakesOnlyAnAnswerThatFitsTheRequest) {
    const AnswerCase& c = GetParam();
    const QByteArray request = encodeRtuFrame(static_cast<std::uint8_t>(c.requestSlave), hex(c.requestPdu));
    QByteArray answer = encodeRtuFrame(static_cast<std::uint8_t>(c.answerSlave), hex(c.answerPdu));
    // Flips the lowest bit of the last CRC byte.
    if (c.badCrc)
        answer[answer.size() - 1] = static_cast<char>(answer[answer.size() - 1] ^ 1);
    const AnswerScan scan = scanAnswer(request, answer);
    EXPECT_EQ(scan.state, c.state);
    if (c.state == AnswerState::Complete) {
        EXPECT_EQ(scan.size, answer.size());
    }
    // Byte by byte, every prefix waits (or is already refused), never completes early.
    for (qsizetype n = 1; n < answer.size(); ++n)
        EXPECT_NE(scanAnswer(request, answer.first(n)).state, AnswerState::Complete) << n;
}

// The valid answers cover exceptions, write echoes and the answers to functions 7 and 0x11; each
// of the others breaks one rule: another slave, another function, a bad CRC, a byte count for
// another quantity (four bytes for three registers), or an echo of another address or quantity.
INSTANTIATE_TEST_SUITE_P(
    ModbusFrames, AnswerScanCases,
    testing::Values(
        AnswerCase{"ReadRegisters", "0300000002", 5, "030412345678", 5, false, AnswerState::Complete},
        AnswerCase{"ReadBits", "0100000009", 5, "01020301", 5, false, AnswerState::Complete},
        AnswerCase{"Exception", "0300000002", 5, "8302", 5, false, AnswerState::Complete},
        AnswerCase{"WriteEcho", "0600070102", 5, "0600070102", 5, false, AnswerState::Complete},
        AnswerCase{"MultipleWriteEcho", "100007000204aaaabbbb", 5, "1000070002", 5, false,
                   AnswerState::Complete},
        AnswerCase{"ExceptionStatus", "07", 5, "0705", 5, false, AnswerState::Complete},
        AnswerCase{"ReportServerId", "11", 5, "110305ff00", 5, false, AnswerState::Complete},
        AnswerCase{"OtherSlave", "0300000002", 5, "030412345678", 6, false, AnswerState::BadFrame},
        AnswerCase{"OtherFunction", "0300000002", 5, "040412345678", 5, false, AnswerState::BadFrame},
        AnswerCase{"BadCrc", "0300000002", 5, "030412345678", 5, true, AnswerState::BadFrame},
        AnswerCase{"ByteCountOfAnotherQuantity", "0300000003", 5, "030412345678", 5, false,
                   AnswerState::BadFrame},
        AnswerCase{"EchoOfAnotherAddress", "0600070102", 5, "0600080102", 5, false, AnswerState::BadFrame},
        AnswerCase{"EchoOfAnotherQuantity", "100007000204aaaabbbb", 5, "1000070003", 5, false,
                   AnswerState::BadFrame}),
    [](const testing::TestParamInfo<AnswerCase>& info) { return info.param.name; });

TEST(ModbusFrames, AnswerFollowedByMoreBytesIsCompleteAtItsLength) {
    const QByteArray request = encodeRtuFrame(1, hex("0300000001"));
    const QByteArray answer = encodeRtuFrame(1, hex("03020102"));
    // Two extra bytes follow the answer; the scan completes at the answer's own length and leaves
    // them out.
    const AnswerScan scan = scanAnswer(request, answer + hex("0000"));
    EXPECT_EQ(scan.state, AnswerState::Complete);
    EXPECT_EQ(scan.size, answer.size());
}
