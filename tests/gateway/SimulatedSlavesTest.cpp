/*
 * Checks the simulated slaves against the pattern that fills every point. simulatedRegister mixes
 * a point's type, slave and address into a 16-bit value, and simulatedBit takes that value's
 * lowest bit. SimulatedSlaves answers request PDUs for the slaves given to setPresent and keeps
 * writes per type on top of the pattern. faultFromText and faultText turn fault settings to and
 * from text.
 */
#include "gateway/SimulatedSlaves.h"

#include "GatewayTestSupport.h"
#include "gateway/SimulatedPattern.h"

#include <gtest/gtest.h>
#include <set>

using namespace zz::gateway;
using zz::test::readPdu;

TEST(SimulatedPattern, DiffersByTypeSlaveAndAddress) {
    // The documented hash, worked by hand for one point.
    std::uint32_t x = (3U << 24) | (5U << 16) | 1000U;
    // Type 3, slave 5 and address 1000 pack into 0x030503E8; these shifts and multiplies mix that
    // word, and only its low 16 bits are the register.
    x ^= x >> 16;
    x *= 0x7FEB352DU;
    x ^= x >> 15;
    x *= 0x846CA68BU;
    x ^= x >> 16;
    EXPECT_EQ(simulatedRegister(3, 5, 1000), x & 0xFFFF);
    // Neighbours in each of the three differ (a wrong type, slave or address shows).
    std::set<std::uint16_t> values;
    for (int type = 1; type <= 4; ++type)
        for (int slave = 1; slave <= 3; ++slave)
            for (int address = 0; address < 100; ++address)
                values.insert(simulatedRegister(type, slave, address));
    // The loops cover 4 × 3 × 100 = 1200 points, so more than 1190 distinct values allows at most
    // nine collisions.
    EXPECT_GT(values.size(), 1190U);
    EXPECT_EQ(simulatedBit(1, 5, 7), (simulatedRegister(1, 5, 7) & 1) != 0);
}

TEST(SimulatedSlaves, ReadsThePatternAndWritesChangeOnlyTheirType) {
    SimulatedSlaves slaves;
    slaves.setPresent({5});
    const QByteArray read = slaves.execute(5, readPdu(3, 1000, 3));
    EXPECT_EQ(zz::test::registersOf(read),
              (std::vector<int>{simulatedRegister(3, 5, 1000), simulatedRegister(3, 5, 1001),
                                simulatedRegister(3, 5, 1002)}));
    // The answer to a multiple-register write repeats function, start and count, which is the
    // layout of a read request, so readPdu builds the expected answer.
    EXPECT_EQ(slaves.execute(5, zz::test::writeRegistersPdu(1001, {0xBEEF})), readPdu(16, 1001, 1));
    EXPECT_EQ(slaves.registerValue(3, 5, 1001), 0xBEEF);
    EXPECT_EQ(slaves.registerValue(4, 5, 1001), simulatedRegister(4, 5, 1001));
    // Function 5 with 0xFF00 sets one coil on and is answered with the request itself.
    EXPECT_EQ(slaves.execute(5, readPdu(5, 9, 0xFF00)), readPdu(5, 9, 0xFF00));
    EXPECT_TRUE(slaves.bitValue(1, 5, 9));
    slaves.execute(5, zz::test::writeCoilsPdu(9, {false, true}));
    EXPECT_FALSE(slaves.bitValue(1, 5, 9));
    EXPECT_TRUE(slaves.bitValue(1, 5, 10));
    const QByteArray bits = slaves.execute(5, readPdu(2, 0, 10));
    const std::vector<bool> expected = [] {
        std::vector<bool> v;
        for (int i = 0; i < 10; ++i)
            v.push_back(simulatedBit(2, 5, i));
        return v;
    }();
    EXPECT_EQ(zz::test::bitsOf(bits, 10), expected);
}

TEST(SimulatedSlaves, ReadWriteWritesFirst) {
    SimulatedSlaves slaves;
    slaves.setPresent({5});
    const QByteArray answer = slaves.execute(5, QByteArray::fromHex("17000a0002000b00010212ab"));
    EXPECT_EQ(zz::test::registersOf(answer), (std::vector<int>{simulatedRegister(3, 5, 10), 0x12AB}));
}

TEST(SimulatedSlaves, AnswersAsAStandardSlave) {
    SimulatedSlaves slaves;
    slaves.setPresent({5});
    // A start of 65535 with a count of 2 runs past the last address and gets exception 2; a count
    // of 200 is out of range and gets exception 3.
    EXPECT_EQ(slaves.execute(5, readPdu(3, 65535, 2)), zz::test::exceptionAnswer(3, 2));
    EXPECT_EQ(slaves.execute(5, readPdu(3, 0, 200)), zz::test::exceptionAnswer(3, 3));
    EXPECT_EQ(slaves.execute(5, QByteArray::fromHex("08000000")), zz::test::exceptionAnswer(8, 1));
    EXPECT_EQ(slaves.execute(5, QByteArray::fromHex("07")), QByteArray::fromHex("0705"));
    EXPECT_EQ(slaves.execute(5, QByteArray::fromHex("11")).left(4), QByteArray::fromHex("110805ff"));
}

TEST(SimulatedSlaves, BroadcastWritesEveryPresentSlave) {
    SimulatedSlaves slaves;
    slaves.setPresent({5, 6});
    // Slave 0 is a broadcast, so there is no answer and each present slave takes the write; slave
    // 7 was never set present and still reads the pattern.
    EXPECT_TRUE(slaves.execute(0, readPdu(6, 3, 0x4242)).isEmpty());
    EXPECT_EQ(slaves.registerValue(3, 5, 3), 0x4242);
    EXPECT_EQ(slaves.registerValue(3, 6, 3), 0x4242);
    EXPECT_EQ(slaves.registerValue(3, 7, 3), simulatedRegister(3, 7, 3));
}

TEST(SimulatedSlaves, FaultsByText) {
    EXPECT_EQ(faultFromText("silent"), (SlaveFault{FaultKind::Silent, 0}));
    EXPECT_EQ(faultFromText("late:250"), (SlaveFault{FaultKind::Late, 250}));
    EXPECT_EQ(faultFromText("bad-crc"), (SlaveFault{FaultKind::BadCrc, 0}));
    EXPECT_EQ(faultFromText("exception:4"), (SlaveFault{FaultKind::Exception, 4}));
    for (const char* bad :
         {"", "late", "late:x", "late:-1", "exception:0", "exception:256", "silent:1", "loud"})
        EXPECT_FALSE(faultFromText(bad).has_value()) << bad;
    EXPECT_EQ(faultText(SlaveFault{FaultKind::Late, 250}), "late:250");
}
