/*
 * Tests Router::decide. It turns a client's unit and request PDU into either an exception code or
 * a Route, which names the serial slave, the matching table row, the serial address and the PDU to
 * send. In NAT mode a request goes to the first row of its unit and data type that holds every
 * point asked for, and only the address word is rewritten. In routing mode, with no rows, the unit
 * is passed on as the slave address. Further tests cover that checks come before lookup, that
 * read/write needs both ranges on one slave, how write echoes get the client's address back, and
 * the serial-address skew option.
 */
#include "gateway/Router.h"

#include "GatewayTestSupport.h"
#include "gateway/ModbusCodes.h"

#include <gtest/gtest.h>

using namespace zz::gateway;
using zz::test::readPdu;
using zz::test::TestImage;

namespace {

constexpr int kCoil = zz::image::kCoilStatus;
constexpr int kInput = zz::image::kInputStatus;
constexpr int kHolding = zz::image::kHoldingRegister;
constexpr int kInputRegister = zz::image::kInputRegister;

// Rows as the NAT cases need them: two adjacent holding blocks of unit 1 on slaves 5 and 6, a
// shadowing pair on unit 2, every data type on unit 3, a 127-register block on unit 4.
GatewayModel natModel() {
    // Rows are numbered from 1 in image order, the order the first-match search uses; row 4
    // overlaps row 3 at 10..19, so those points go to row 3.
    return modelFromImage(TestImage()
                              .nat()
                              .row(kHolding, 1, 100, 5, 1000, 10)   // row 1: 100..109
                              .row(kHolding, 1, 110, 6, 2000, 10)   // row 2: 110..119
                              .row(kHolding, 2, 0, 7, 500, 20)      // row 3: 0..19
                              .row(kHolding, 2, 10, 8, 800, 20)     // row 4: 10..29, 10..19 shadowed
                              .row(kCoil, 3, 0, 9, 10, 16)          // row 5
                              .row(kInput, 3, 0, 9, 20, 16)         // row 6
                              .row(kInputRegister, 3, 0, 9, 30, 16) // row 7
                              .row(kHolding, 3, 0, 9, 40, 16)       // row 8
                              .row(kHolding, 4, 0, 10, 0, 127));    // row 9
}

// rtuAddress −1 marks a request with no address word, whose sent PDU is not checked at that
// offset; row 0 means no row was used.
struct NatCase {
    const char* name;
    int unit;
    QByteArray pdu;
    int exception;
    int slave;
    int row;
    int rtuAddress;
};

class NatRouting : public testing::TestWithParam<NatCase> {};

TEST_P(NatRouting, FirstRowThatHoldsEveryPoint) {
    const GatewayModel model = natModel();
    const Router router(model);
    const NatCase& c = GetParam();
    const Decision decision = router.decide(static_cast<std::uint8_t>(c.unit), c.pdu);
    EXPECT_EQ(decision.exception, c.exception);
    if (c.exception != 0)
        return;
    EXPECT_EQ(decision.route.slave, c.slave);
    EXPECT_EQ(decision.route.row, c.row);
    EXPECT_EQ(decision.route.rtuAddress, c.rtuAddress);
    EXPECT_FALSE(decision.route.broadcast);
    if (c.rtuAddress >= 0) {
        // wordAt at offset 1 is the start address just after the function byte, the only part NAT
        // rewrites.
        EXPECT_EQ(wordAt(decision.route.pdu, 1), c.rtuAddress);
    }
    // Everything but the address goes on as it came.
    EXPECT_EQ(decision.route.pdu.size(), c.pdu.size());
    EXPECT_EQ(decision.route.pdu.front(), c.pdu.front());
    EXPECT_EQ(decision.route.pdu.mid(3), c.pdu.mid(3));
}

// The serial address is the row's serial start plus the offset into the row. ShadowedPoint 15 on
// unit 2 gives row 3: 500 + 15 = 515. LaterRowBeyondTheEarlier 25 gives row 4: 800 + 25 − 10 =
// 815. WriteCoil 15 gives 10 + 15 = 25. A request that no single row holds, or of a type the unit
// has no row for, gives 2, and an unknown unit gives 0x0A. The 127-register row is read in two
// parts, 125 and then 2, at 0 and 125. Exception status and server id go to the slave of the
// unit's first row, with row 0.
INSTANTIATE_TEST_SUITE_P(
    Router, NatRouting,
    testing::Values(NatCase{"FirstPoint", 1, readPdu(3, 100, 1), 0, 5, 1, 1000},
                    NatCase{"LastPoint", 1, readPdu(3, 109, 1), 0, 5, 1, 1009},
                    NatCase{"WholeBlock", 1, readPdu(3, 100, 10), 0, 5, 1, 1000},
                    NatCase{"SecondRow", 1, readPdu(3, 110, 10), 0, 6, 2, 2000},
                    NatCase{"OnePastTheEnd", 1, readPdu(3, 120, 1), 2, 0, 0, 0},
                    NatCase{"OneBeforeTheStart", 1, readPdu(3, 99, 1), 2, 0, 0, 0},
                    NatCase{"AcrossTwoRows", 1, readPdu(3, 105, 10), 2, 0, 0, 0},
                    NatCase{"UnknownUnit", 42, readPdu(3, 100, 1), 0x0A, 0, 0, 0},
                    NatCase{"WrongTypeOfAKnownUnit", 1, readPdu(4, 100, 1), 2, 0, 0, 0},
                    NatCase{"ShadowedPointGoesToTheEarlierRow", 2, readPdu(3, 15, 1), 0, 7, 3, 515},
                    NatCase{"LaterRowWholeBlock", 2, readPdu(3, 10, 20), 0, 8, 4, 800},
                    NatCase{"LaterRowBeyondTheEarlier", 2, readPdu(3, 25, 2), 0, 8, 4, 815},
                    NatCase{"Coil", 3, readPdu(1, 3, 4), 0, 9, 5, 13},
                    NatCase{"InputStatus", 3, readPdu(2, 3, 4), 0, 9, 6, 23},
                    NatCase{"InputRegister", 3, readPdu(4, 3, 4), 0, 9, 7, 33},
                    NatCase{"HoldingRegister", 3, readPdu(3, 3, 4), 0, 9, 8, 43},
                    NatCase{"WriteCoil", 3, readPdu(5, 15, 0xFF00), 0, 9, 5, 25},
                    NatCase{"WriteRegister", 3, readPdu(6, 15, 0x1234), 0, 9, 8, 55},
                    NatCase{"WriteCoilPastItsRow", 3, readPdu(5, 16, 0xFF00), 2, 0, 0, 0},
                    NatCase{"RowOf127FirstPart", 4, readPdu(3, 0, 125), 0, 10, 9, 0},
                    NatCase{"RowOf127SecondPart", 4, readPdu(3, 125, 2), 0, 10, 9, 125},
                    NatCase{"ExceptionStatusToTheUnitsFirstRow", 2, QByteArray::fromHex("07"), 0, 7, 0, -1},
                    NatCase{"ServerIdToTheUnitsFirstRow", 3, QByteArray::fromHex("11"), 0, 9, 0, -1},
                    NatCase{"ExceptionStatusOfAnUnknownUnit", 42, QByteArray::fromHex("07"), 0x0A, 0, 0, 0}),
    [](const testing::TestParamInfo<NatCase>& info) { return info.param.name; });

TEST(Router, ChecksComeBeforeRouting) {
    // Function 4 is switched off, and unit 42 is in no row.
    const GatewayModel model = modelFromImage(TestImage().nat().disable(4).row(kHolding, 1, 0, 5, 0, 10));
    const Router router(model);
    // Unknown unit, but the function is off: 0x01 first.
    EXPECT_EQ(router.decide(42, readPdu(4, 0, 1)).exception, 0x01);
    // Unknown unit, but the quantity is out of range: 0x03 first.
    EXPECT_EQ(router.decide(42, readPdu(3, 0, 126)).exception, 0x03);
    EXPECT_EQ(router.decide(42, readPdu(3, 0, 1)).exception, 0x0A);
}

TEST(Router, ReadWriteNeedsBothRangesOnOneSlave) {
    // Rows 1 and 2 are adjacent on slave 5 with serial starts 100 and 300; row 3 is on slave 6.
    const GatewayModel model = modelFromImage(TestImage()
                                                  .nat()
                                                  .row(kHolding, 1, 0, 5, 100, 10)
                                                  .row(kHolding, 1, 10, 5, 300, 10)
                                                  .row(kHolding, 1, 20, 6, 600, 10));
    const Router router(model);
    // Builds a function-23 PDU: the read start with count 2, then the write start with count 1
    // (readPdu with its function byte dropped), then the byte count and data.
    const auto readWrite = [](int readAddress, int writeAddress) {
        QByteArray pdu = readPdu(23, readAddress, 2);
        pdu += readPdu(0, writeAddress, 1).mid(1);
        pdu += QByteArray::fromHex("02abcd");
        return pdu;
    };
    // Read start 2 lies in row 1, so 100 + 2 = 102. Write start 0x0c = 12 lies in row 2, so 300 +
    // 12 − 10 = 302. Both rows are on slave 5, and writeRow records the second row.
    const Decision sameSlave = router.decide(1, readWrite(2, 0x0c));
    ASSERT_EQ(sameSlave.exception, 0);
    EXPECT_EQ(sameSlave.route.slave, 5);
    EXPECT_EQ(wordAt(sameSlave.route.pdu, 1), 102);
    EXPECT_EQ(wordAt(sameSlave.route.pdu, 5), 302);
    EXPECT_EQ(sameSlave.route.row, 1);
    EXPECT_EQ(sameSlave.route.writeRow, 2);
    // 0x16 = 22 lies in row 3 on slave 6; 0x30 = 48 lies past every row, which end at 29.
    EXPECT_EQ(router.decide(1, readWrite(2, 0x16)).exception, 2); // write range on slave 6
    EXPECT_EQ(router.decide(1, readWrite(2, 0x30)).exception, 2); // write range in no row
}

TEST(Router, RoutingModeSendsTheUnitOnUnchanged) {
    // An image without nat() is routing mode: the unit becomes the slave, the PDU is sent
    // unchanged and row is 0. Units 17 and 247 pass, 248 and 255 give 0x0A. Unit 0 is a broadcast:
    // reads and read/write to it give 0x0A, while each of the four write functions is routed with
    // broadcast set and slave 0.
    const GatewayModel model = modelFromImage(TestImage());
    const Router router(model);
    const Decision read = router.decide(17, readPdu(3, 1234, 3));
    ASSERT_EQ(read.exception, 0);
    EXPECT_EQ(read.route.slave, 17);
    EXPECT_EQ(read.route.pdu, readPdu(3, 1234, 3));
    EXPECT_EQ(read.route.row, 0);
    EXPECT_FALSE(read.route.broadcast);
    EXPECT_EQ(router.decide(247, readPdu(3, 0, 1)).exception, 0);
    EXPECT_EQ(router.decide(248, readPdu(3, 0, 1)).exception, 0x0A);
    EXPECT_EQ(router.decide(255, readPdu(3, 0, 1)).exception, 0x0A);
    EXPECT_EQ(router.decide(0, readPdu(3, 0, 1)).exception, 0x0A);
    EXPECT_EQ(router.decide(0, QByteArray::fromHex("17000000020010000102abcd")).exception, 0x0A);
    for (const QByteArray& write :
         {readPdu(5, 1, 0xFF00), readPdu(6, 1, 7), zz::test::writeRegistersPdu(1, {1, 2}),
          zz::test::writeCoilsPdu(1, {true, false})}) {
        const Decision broadcast = router.decide(0, write);
        ASSERT_EQ(broadcast.exception, 0);
        EXPECT_TRUE(broadcast.route.broadcast);
        EXPECT_EQ(broadcast.route.slave, 0);
    }
}

TEST(Router, NatWriteAnswerCarriesTheClientsAddress) {
    const GatewayModel model = modelFromImage(TestImage().nat().row(kHolding, 1, 100, 5, 1000, 10));
    const Router router(model);
    const QByteArray request = zz::test::writeRegistersPdu(103, {7, 8});
    // 103 is rewritten to 1000 + 103 − 100 = 1003.
    const Decision decision = router.decide(1, request);
    ASSERT_EQ(decision.exception, 0);
    // The slave echoes its own address, 1003.
    const QByteArray slaveEcho = decision.route.pdu.left(5);
    EXPECT_EQ(wordAt(slaveEcho, 1), 1003);
    // answerForClient restores the client's address in the slave's echo, so the answer equals the
    // request's first 5 bytes; the echo is built here from the routed PDU.
    const QByteArray answer = router.answerForClient(request, decision.route, slaveEcho);
    EXPECT_EQ(answer, request.left(5));
    // An exception answer goes back as it came.
    const QByteArray refusal = QByteArray::fromHex("9004");
    EXPECT_EQ(router.answerForClient(request, decision.route, refusal), refusal);
}

TEST(Router, SkewForTestsShiftsTheSerialAddress) {
    const GatewayModel model = modelFromImage(TestImage().nat().row(kHolding, 1, 100, 5, 1000, 10));
    // RouterOptions{1} adds 1 to every serial address: 1000 + 100 − 100 + 1 = 1001, both in the
    // Route and in the PDU sent.
    const Router router(model, RouterOptions{1});
    const Decision decision = router.decide(1, readPdu(3, 100, 2));
    ASSERT_EQ(decision.exception, 0);
    EXPECT_EQ(decision.route.rtuAddress, 1001);
    EXPECT_EQ(wordAt(decision.route.pdu, 1), 1001);
}

} // namespace
