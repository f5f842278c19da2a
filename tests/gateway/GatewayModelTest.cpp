/*
 * Tests how raw image bytes become a GatewayModel: which fields are taken as they stand, which
 * impossible values are replaced and noted, and what modelSummary and modelWarnings report. Images
 * come from TestImage, from a composed ConfigFolder or, for the length check, from bare bytes.
 */
#include "gateway/GatewayModel.h"

#include "GatewayTestSupport.h"
#include "core/common/Errors.h"
#include "gateway/ModelSummary.h"
#include "support/ImageTestSupport.h"

#include <gtest/gtest.h>

using namespace zz::gateway;
using zz::test::TestImage;

TEST(GatewayModel, TakesTheDocumentedFields) {
    const GatewayModel model = modelFromImage(TestImage()
                                                  .nat()
                                                  .udp()
                                                  .baud(9600)
                                                  .parity(2)
                                                  .stopBits(2)
                                                  .timeoutMs(250)
                                                  .delayFromLastByteMs(20)
                                                  .timeBetweenBytesMs(5)
                                                  .tcpPort(1503)
                                                  .disable(16)
                                                  .row(3, 1, 100, 5, 1000, 10)
                                                  .row(1, 2, 0, 6, 0, 255));
    EXPECT_TRUE(model.natMode);
    EXPECT_TRUE(model.udp);
    EXPECT_TRUE(model.exceptionOnTimeout);
    EXPECT_EQ(model.tcpPort, 1503);
    EXPECT_EQ(model.format.baudRate, 9600U);
    EXPECT_EQ(model.format.parity, 2);
    EXPECT_EQ(model.format.stopBits, 2);
    // Twelve bits per character: one start bit, eight data bits, one parity bit and two stop bits.
    EXPECT_EQ(model.format.bitsPerCharacter(), 12);
    EXPECT_EQ(model.timeoutMs, 250);
    EXPECT_FALSE(model.timeoutTakenAsDefault);
    EXPECT_EQ(model.delayFromLastByteMs, 20);
    EXPECT_EQ(model.timeBetweenBytesMs, 5);
    // Only 16 was disabled, yet 8 is reported off, so functionEnabled does not follow the mask
    // alone.
    EXPECT_FALSE(model.functionEnabled(16));
    EXPECT_TRUE(model.functionEnabled(15));
    EXPECT_FALSE(model.functionEnabled(8));
    ASSERT_EQ(model.entries.size(), 2U);
    EXPECT_EQ(model.entries[1].row, 2);
    EXPECT_EQ(model.entries[1].points, 255);
    // The bus slaves are the RTU slaves of the rows, 5 and 6 here.
    EXPECT_EQ(model.busSlaves(), (std::vector<int>{5, 6}));
    EXPECT_TRUE(model.notes.isEmpty());
}

TEST(GatewayModel, ImageWithoutParGenRunsWithADefaultTimeOutThatItNames) {
    zz::test::ConfigFolder folder;
    // The composed folder image has a time-out of 0, which the model replaces with
    // kDefaultTimeoutMs and marks as taken by default.
    const GatewayModel model = modelFromImage(folder.compose());
    EXPECT_EQ(model.timeoutMs, kDefaultTimeoutMs);
    EXPECT_TRUE(model.timeoutTakenAsDefault);
    EXPECT_FALSE(model.natMode);
    EXPECT_EQ(model.format.baudRate, 9600U);
    // Without NAT mode and a table, Routing mode puts 247 slaves on the bus.
    EXPECT_EQ(model.busSlaves().size(), 247U);
    const QStringList summary = modelSummary(model, {});
    EXPECT_TRUE(summary.join('\n').contains("Serial_Time_Out is 0 in the image: taken as 1000 ms"))
        << summary.join(QLatin1Char(10)).toStdString();
    EXPECT_TRUE(summary.join('\n').contains("mode: Routing"));
}

TEST(GatewayModel, ValuesNoLineCanHaveAreNamedAndReadSafely) {
    // Each field here holds a value no serial line or table can have: baud 0, nine data bits,
    // parity code 5, an all-ones time-out and 5000 rows.
    const GatewayModel model = modelFromImage(TestImage()
                                                  .baud(0)
                                                  .dataBits(9)
                                                  .parity(5)
                                                  .stopBits(1)
                                                  .set(zz::image::offset::Serial_Time_Out, 4, 0xFFFFFFFF)
                                                  .set(zz::image::offset::Table_Row_Count, 4, 5000));
    EXPECT_EQ(model.format.baudRate, 9600U);
    EXPECT_EQ(model.format.dataBits, 8);
    EXPECT_EQ(model.format.parity, 0);
    EXPECT_EQ(model.format.stopBits, 1);
    EXPECT_EQ(model.timeoutMs, kDefaultTimeoutMs); // negative: 0, then the default
    // The row count is capped at 2000 entries.
    EXPECT_EQ(model.entries.size(), 2000U);
    // The test fixes the number of notes left by the replaced values at six.
    EXPECT_EQ(model.notes.size(), 6) << model.notes.join(QLatin1Char(10)).toStdString();
}

TEST(GatewayModel, SummaryNamesWhatIsNotSimulatedAndSevenBits) {
    const GatewayModel model = modelFromImage(
        TestImage().dataBits(7).flag(zz::image::kOptionEnableAA55, true).disable(5).disable(15));
    const QString summary = modelSummary(model, {}).join('\n');
    // The summary names each feature the engine does not simulate, with its flag bit and whether
    // the image sets it.
    EXPECT_TRUE(summary.contains("not simulated: Enable_AA55 (Option_Flags 0x0010, special command): on"));
    EXPECT_TRUE(
        summary.contains("not simulated: Cancel_AA55 (Option_Flags 0x0020, first two bytes cancelled): off"));
    EXPECT_TRUE(summary.contains("not simulated: Modbus_Filter"));
    EXPECT_TRUE(summary.contains("RS485"));
    EXPECT_TRUE(summary.contains("switched off: functions 5, 15"));
    EXPECT_TRUE(summary.contains("7 data bits: Modbus RTU needs 8"));
}

TEST(GatewayModel, WarnsOfAShortByteGapOnlyOnARealPort) {
    const GatewayModel model = modelFromImage(TestImage().timeBetweenBytesMs(5));
    EngineOptions serial;
    serial.serialDevice = QStringLiteral("/dev/ttyUSB0");
    // A 5 ms byte gap draws one warning when a serial device is named; it draws none without a
    // device, and none at 20 ms.
    EXPECT_EQ(modelWarnings(model, serial).size(), 1);
    EXPECT_TRUE(modelWarnings(model, {}).isEmpty());
    EXPECT_TRUE(modelWarnings(modelFromImage(TestImage().timeBetweenBytesMs(20)), serial).isEmpty());
}

TEST(GatewayModel, RefusesBytesOfAnotherLength) {
    // Bytes of any length other than the image size throw instead of being read.
    EXPECT_THROW(modelFromImage(QByteArray(100, '\0')), zz::Error);
}
