// mbpoll, a Modbus TCP client others wrote, reads and writes through the engine; every value it
// reads must be the simulated slaves' pattern at the RTU point the table maps it to.
#include "EngineTestSupport.h"
#include "MbpollRunner.h"
#include "gateway/SimulatedPattern.h"

#include <QStandardPaths>
#include <gtest/gtest.h>

using namespace zz::gateway;
using namespace zz::test;

namespace {

constexpr int kCoil = zz::image::kCoilStatus;
constexpr int kInput = zz::image::kInputStatus;
constexpr int kHolding = zz::image::kHoldingRegister;
constexpr int kInputRegister = zz::image::kInputRegister;

// Bits and registers come from different pattern functions; a bit is widened to 0 or 1 so both
// compare as int with mbpoll's values.
int patternValue(int dataType, int slave, int address) {
    return dataType == kCoil || dataType == kInput ? int{simulatedBit(dataType, slave, address)}
                                                   : int{simulatedRegister(dataType, slave, address)};
}

// The rows of the NAT configuration: each data type on unit 1, mapped elsewhere on slaves 5 and 6.
struct Row {
    int dataType, tcpAddress, slave, rtuAddress, points;
};
// The last row, 127 holding registers, is longer than one read may ask for, so the read test
// splits it.
const Row kRows[] = {
    {kCoil, 0, 5, 100, 20},    {kInput, 0, 6, 200, 20},     {kInputRegister, 10, 5, 300, 8},
    {kHolding, 10, 6, 400, 8}, {kHolding, 1000, 5, 7, 127},
};

// Every row is on TCP unit 1, so the table address alone picks the slave and the RTU point.
QByteArray natImage() {
    TestImage image;
    image.nat();
    for (const Row& row : kRows)
        image.row(row.dataType, 1, row.tcpAddress, row.slave, row.rtuAddress, row.points);
    return image;
}

class Mbpoll : public testing::Test {
protected:
    // Fails instead of skipping, so a missing client never passes unnoticed.
    void SetUp() override {
        if (QStandardPaths::findExecutable(QStringLiteral("mbpoll")).isEmpty())
            FAIL() << "mbpoll is not installed (scripts/install-deps.sh installs it)";
    }
};

} // namespace

TEST_F(Mbpoll, NatModeReadsEachDataTypeAtTheMappedPoints) {
    EngineUnderTest gateway(natImage());
    for (const Row& row : kRows) {
        // The whole block in parts of at most 125, as a client must.
        for (int offset = 0; offset < row.points; offset += 125) {
            // For the 127-point row, offset 0 reads 125 and then offset 125 reads min(125, 2) = 2,
            // from TCP 1125, which maps to RTU 132 on slave 5.
            const int count = std::min(125, row.points - offset);
            const MbpollResult read =
                runMbpoll(gateway.port(), 1, row.dataType, row.tcpAddress + offset, count);
            ASSERT_EQ(read.exitCode, 0) << read.output.toStdString();
            // The number of parsed lines must match, so a missing or extra line fails before any
            // value is compared.
            ASSERT_EQ(read.values.size(), static_cast<size_t>(count)) << read.output.toStdString();
            for (int i = 0; i < count; ++i)
                EXPECT_EQ(read.values.at(row.tcpAddress + offset + i),
                          patternValue(row.dataType, row.slave, row.rtuAddress + offset + i))
                    << "type " << row.dataType << " point " << row.tcpAddress + offset + i;
        }
    }
}

TEST_F(Mbpoll, NatModeWritesReachTheMappedPoints) {
    EngineUnderTest gateway(natImage());
    // One value: functions 5 and 6; several: 15 and 16.
    ASSERT_EQ(runMbpoll(gateway.port(), 1, kHolding, 12, 1, {QStringLiteral("4660")}).exitCode, 0);
    // TCP 12 falls in the block at 10, which starts at RTU 400 on slave 6, so the value lands at
    // 402.
    EXPECT_EQ(gateway.slaves().registerValue(kHolding, 6, 402), 4660);
    ASSERT_EQ(
        runMbpoll(gateway.port(), 1, kHolding, 15, 2, {QStringLiteral("7"), QStringLiteral("8")}).exitCode,
        0);
    EXPECT_EQ(gateway.slaves().registerValue(kHolding, 6, 405), 7);
    EXPECT_EQ(gateway.slaves().registerValue(kHolding, 6, 406), 8);
    // The coil is read first so that the write flips it, whichever value the pattern gave it.
    const bool before = gateway.slaves().bitValue(kCoil, 5, 103);
    ASSERT_EQ(runMbpoll(gateway.port(), 1, kCoil, 3, 1, {before ? QStringLiteral("0") : QStringLiteral("1")})
                  .exitCode,
              0);
    EXPECT_EQ(gateway.slaves().bitValue(kCoil, 5, 103), !before);
    // TCP coils 17..19 map to RTU 117..119 on slave 5, and 1, 0, 1 must land in that order.
    ASSERT_EQ(runMbpoll(gateway.port(), 1, kCoil, 17, 3, {"1", "0", "1"}).exitCode, 0);
    EXPECT_TRUE(gateway.slaves().bitValue(kCoil, 5, 117));
    EXPECT_FALSE(gateway.slaves().bitValue(kCoil, 5, 118));
    EXPECT_TRUE(gateway.slaves().bitValue(kCoil, 5, 119));
    // And mbpoll reads back what it wrote.
    const MbpollResult read = runMbpoll(gateway.port(), 1, kHolding, 12, 1);
    EXPECT_EQ(read.values.at(12), 4660);
    // Functions 5, 6, 15, 16 went through the table.
    std::set<int> functions;
    for (const TransactionRecord& record : gateway.records)
        functions.insert(record.function);
    // Function 3 is in the set too, from the read-back just above.
    EXPECT_EQ(functions, (std::set<int>{3, 5, 6, 15, 16}));
}

TEST_F(Mbpoll, NatModeRefusalsReachTheClient) {
    EngineUnderTest gateway(natImage());
    // Holding 18 is just past the 8-point block at 10..17, so the engine answers illegal data
    // address.
    const MbpollResult pastTheEnd = runMbpoll(gateway.port(), 1, kHolding, 18, 1);
    EXPECT_NE(pastTheEnd.exitCode, 0);
    EXPECT_TRUE(pastTheEnd.output.contains("Illegal data address")) << pastTheEnd.output.toStdString();
    // No row names unit 9, and the refusal mbpoll prints is the gateway-path exception.
    const MbpollResult unknownUnit = runMbpoll(gateway.port(), 9, kHolding, 10, 1);
    EXPECT_NE(unknownUnit.exitCode, 0);
    EXPECT_TRUE(unknownUnit.output.contains("Gateway path unavailable")) << unknownUnit.output.toStdString();
}

TEST_F(Mbpoll, RoutingModeUnitIsTheSlave) {
    // With no rows and no NAT flag, the unit is the slave and addresses pass through unchanged.
    EngineUnderTest gateway{TestImage()};
    for (const int dataType : {kCoil, kInput, kInputRegister, kHolding}) {
        const MbpollResult read = runMbpoll(gateway.port(), 33, dataType, 5000, 10);
        ASSERT_EQ(read.exitCode, 0) << read.output.toStdString();
        ASSERT_EQ(read.values.size(), 10U);
        for (int i = 0; i < 10; ++i)
            EXPECT_EQ(read.values.at(5000 + i), patternValue(dataType, 33, 5000 + i)) << dataType;
    }
    ASSERT_EQ(runMbpoll(gateway.port(), 34, kHolding, 9, 2, {"11", "12"}).exitCode, 0);
    // Writing 11 and 12 from address 9 puts 12 at 10 on slave 34.
    EXPECT_EQ(gateway.slaves().registerValue(kHolding, 34, 10), 12);
    ASSERT_EQ(runMbpoll(gateway.port(), 34, kCoil, 9, 1, {"1"}).exitCode, 0);
    EXPECT_TRUE(gateway.slaves().bitValue(kCoil, 34, 9));
}
