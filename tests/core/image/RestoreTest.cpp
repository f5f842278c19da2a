/*
 * Tests that a device image, restored into configuration files and composed again from that
 * folder, gives back the same bytes. Each case builds fresh ConfigFolder instances for its source
 * and target. Random configurations in the style of hand-edited files are composed and checked
 * with imageInconsistencies. They are then restored through analyseForRestore and
 * writeRestoredConfiguration, composed from the target and compared. Other tests patch single
 * image fields and require analyseForRestore to refuse with the same reasons imageInconsistencies
 * gives. They also check which kept values the dialogs would refuse, and inject sync, write and
 * replace failures that must leave the target folder unchanged.
 */
#include "core/common/Errors.h"
#include "core/common/FileSet.h"
#include "core/device/ImageLayout.h"
#include "core/image/ImageConsistency.h"
#include "core/image/ImageRestore.h"
#include "core/lang/TextTable.h"
#include "core/params/ParGenFile.h"
#include "core/workspace/ConfigurationReview.h"
#include "support/ImageTestSupport.h"

#include <QDir>
#include <QFileInfo>
#include <QRandomGenerator>
#include <gtest/gtest.h>
#include <optional>

namespace zz {
namespace {

// Writes the low `size` bytes of `value` at `offset`, least significant byte first; for example
// size 2 and value 0x01F6 write 0xF6 and then 0x01. The caller keeps offset + size inside the
// array.
void putLe(QByteArray& bytes, int offset, int size, std::uint32_t value) {
    for (int i = 0; i < size; ++i)
        bytes[offset + i] = static_cast<char>((value >> (8 * i)) & 0xFF);
}

// Recomputes the header checksum as these tests need it: the unsigned sum of bytes 0 to 2043,
// wrapping modulo 2^32, stored little-endian in bytes 2044 to 2047. Tests that patch a field call
// it so the refusal comes from the patched field and not from a stale checksum.
void fixChecksum(QByteArray& bytes) {
    std::uint32_t sum = 0;
    for (int i = 0; i < 2044; ++i)
        sum += static_cast<unsigned char>(bytes[i]);
    putLe(bytes, 2044, 4, sum);
}

// Restores `image` into a fresh folder and composes that folder again.
QByteArray restoreAndCompose(const QByteArray& image, const test::ConfigFolder& target) {
    // The analysis either holds a configuration or explains in `refusals` why the image cannot be
    // restored.
    const image::RestoreAnalysis analysis = image::analyseForRestore(image);
    // EXPECT instead of ASSERT because gtest's fatal assertions work only in functions returning
    // void; the early return below takes their place and hands the caller an empty array instead
    // of a composed image.
    EXPECT_TRUE(analysis.configuration) << analysis.refusals.join('\n').toStdString();
    if (!analysis.configuration)
        return {};
    image::writeRestoredConfiguration(*analysis.configuration, target.path());
    return target.compose();
}

// Texts of a number as a hand-edited file may hold it: decimal, hexadecimal, signed, padded.
QByteArray awkward(QRandomGenerator& random, std::int64_t value) {
    // Picks one of five spellings with equal chance. The hexadecimal forms print the value as an
    // unsigned 32-bit pattern, so -1 becomes 0xFFFFFFFF, $ffffffff or xffffffff, while the decimal
    // forms keep the sign.
    switch (random.bounded(5)) {
    case 0:
        return QByteArray::number(value);
    case 1:
        return "0x" + QByteArray::number(static_cast<quint32>(value), 16).toUpper();
    case 2:
        return "$" + QByteArray::number(static_cast<quint32>(value), 16);
    case 3:
        return "  +" + QByteArray::number(value);
    default:
        return "x" + QByteArray::number(static_cast<quint32>(value), 16);
    }
}

// Picks one of four ranges with equal chance: 0 to 2, any value that fits in `width` bits, a value
// one to three multiples of 2^width above that, or any signed 32-bit value. For width 8 the third
// case gives 256 to 1023, for example 5 + 256 * 3 = 773.
std::int64_t anyValue(QRandomGenerator& random, int width) {
    switch (random.bounded(4)) {
    case 0:
        return random.bounded(3);
    case 1:
        return random.bounded(1 << width);
    case 2:
        return random.bounded(1 << width) +
               (std::int64_t{1} << width) * random.bounded(1, 4); // past the width
    default:
        // generate() gives an unsigned 32-bit value; the cast wraps it into the signed range, so
        // about half the results are negative.
        return static_cast<std::int32_t>(random.generate());
    }
}

// A configuration as hand-edited files may hold it, values the dialogs refuse included: data
// types outside 1 to 4, stop bits outside the list, negative times, numbers past a field's width.
void generateConfiguration(QRandomGenerator& random, const test::ConfigFolder& folder) {
    // Four cases in five write ParGen.xml; the rest leave it out, so restoring an image composed
    // without it is covered too.
    if (random.bounded(5) != 0) {
        QByteArray children;
        // Each key is left out one time in ten, so files that lack individual keys are generated
        // as well.
        const auto key = [&](const char* name, const QByteArray& value) {
            if (random.bounded(10) != 0)
                children += QByteArray("<") + name + ">" + value + "</" + name + ">";
        };
        for (const char* name : {"TCP_IP1", "TCP_IP2", "TCP_IP3", "TCP_IP4", "TCP_SUB1", "TCP_SUB2",
                                 "TCP_SUB3", "TCP_SUB4", "TCP_GAT1", "TCP_GAT2", "TCP_GAT3", "TCP_GAT4"})
            key(name, awkward(random, anyValue(random, 8)));
        key("TCP_PORT", awkward(random, anyValue(random, 16)));
        // These keys get the text "yes" one time in three, otherwise 0, 1 or 2 in decimal.
        for (const char* name : {"MODE", "EN_Gateway", "UDP_Port", "Enable_AA55", "Cancel_AA55",
                                 "NoFrame_RTU_Timeout", "SEL_SER", "Modbus_Filter"})
            key(name, random.bounded(3) == 0 ? QByteArray("yes") : QByteArray::number(random.bounded(3)));
        // Half the time a value from 0 to 17, otherwise anything anyValue gives for 8 bits, which
        // can fall far outside that range or below zero.
        key("BAUD", awkward(random, random.bounded(2) ? random.bounded(18) : anyValue(random, 8)));
        key("PARITY", awkward(random, random.bounded(5)));
        key("DATABITS", awkward(random, random.bounded(2) ? random.bounded(3) : anyValue(random, 8)));
        // Half the time -1, 0 or 1 in plain decimal; otherwise the 8-bit draw minus 3, which
        // reaches -3 and, through the signed 32-bit case, much lower.
        key("StopBit_RS485", random.bounded(2) ? QByteArray::number(random.bounded(-1, 2))
                                               : awkward(random, anyValue(random, 8) - 3));
        key("TIME_OUT", awkward(random, anyValue(random, 16)));
        // Subtracting 300 half the time gives negative times, for example 100 - 300 = -200.
        key("Time_Between_Byte", awkward(random, anyValue(random, 16) - random.bounded(2) * 300));
        // Ranges over -50000 to 99999, because bounded's upper bound is exclusive.
        key("Delay_From_Last_Byte", awkward(random, random.bounded(100000) - random.bounded(2) * 50000));
        key("Enable_Delay_From_Last_Byte", QByteArray::number(random.bounded(2)));
        folder.writeParGen(children);
    }
    // Two cases in three write EnableFunctions.xml, each listed code getting a row one time in
    // three, so the file may hold no rows at all.
    if (random.bounded(3) != 0) {
        QByteArray rows;
        for (const int code : {1, 2, 3, 4, 5, 6, 7, 8, 15, 16, 17, 23, 31})
            if (random.bounded(3) == 0)
                rows += "<row FunNum=\"" + awkward(random, code) + "\" Enabled=\"" +
                        (random.bounded(2) ? "N" : "Y") + "\" Mnemonic=\"\"/>";
        folder.writeEnableFunctions(rows);
    }
    if (random.bounded(4) != 0) {
        // One table in twenty gets 2000 to 2002 rows, around the 2000 that the Table_Row_Count
        // refusal below treats as its limit; the rest get 0 to 29 rows.
        const int count = random.bounded(20) == 0 ? 2000 + random.bounded(3) : random.bounded(30);
        QByteArray rows;
        for (int i = 0; i < count; ++i) {
            // 259 keeps its low byte 3; 0, 5, 255 or 256 give codes the dialog never writes.
            const int kinds[] = {0, 5, 255, 256};
            // Nine rows in ten get a type from 1 to 4, plus 256 half the time (2 + 256 = 258); the
            // tenth takes one of the codes in `kinds`.
            const int type = random.bounded(10) == 0 ? kinds[random.bounded(4)]
                                                     : random.bounded(1, 5) + 256 * random.bounded(2);
            rows += "<row DATA_TYPE=\"" + awkward(random, type) + "\" TCP_ADD_DEV=\"" +
                    awkward(random, anyValue(random, 8)) + "\" TCP_ADDRESS=\"" +
                    awkward(random, anyValue(random, 16)) + "\" RTU_ADD_DEV=\"" +
                    awkward(random, anyValue(random, 8)) + "\" RTU_ADDRESS=\"" +
                    awkward(random, anyValue(random, 16)) + "\" N_POINT=\"" +
                    awkward(random, anyValue(random, 8)) + "\" MNEMONIC=\"m\"/>";
        }
        folder.writeTranslateTable(rows);
    }
}

// Every image that compose gives is restored, byte for byte, and the files read back in the
// dialogs as the restore described them.
TEST(RestoreImage, GeneratedConfigurationsComposeBackToTheSameBytes) {
    // A fixed seed makes the 300 cases the same on every run, so a failing case number can be
    // reproduced.
    QRandomGenerator random(14);
    int refusedValues = 0;
    for (int n = 0; n < 300; ++n) {
        const test::ConfigFolder source;
        generateConfiguration(random, source);
        const QByteArray image = source.compose();
        // Whatever compose gives must pass the consistency check first, so the round trip starts
        // from an image the checker accepts.
        ASSERT_EQ(image::imageInconsistencies(image), QStringList()) << "case " << n;
        const test::ConfigFolder target;
        ASSERT_EQ(restoreAndCompose(image, target), image) << "case " << n;
        // ParGen.xml is written back exactly when the source had one.
        EXPECT_EQ(QFileInfo::exists(target.parGen()), QFileInfo::exists(source.parGen())) << "case " << n;
        // Analysed again to compare the written ParGen.xml with the parameters the analysis holds.
        // The configuration is present here, because the ASSERT above returns from the test when
        // restore refused.
        const image::RestoreAnalysis analysis = image::analyseForRestore(image);
        if (analysis.configuration->parameters) {
            EXPECT_EQ(readParGen(target.parGen()), *analysis.configuration->parameters) << "case " << n;
        }
        // Counts cases in which refusedValues finds at least one value; the check after the loop
        // wants more than 100 of the 300.
        if (!image::refusedValues(*analysis.configuration, englishTexts()).isEmpty())
            ++refusedValues;
    }
    // Most configurations hold a value a dialog refuses.
    EXPECT_GT(refusedValues, 100);
}

// An empty source folder still composes an image. Restoring it writes only the translate table,
// holding an empty TCP_TO_RTU element and the version comment, and neither ParGen.xml nor
// EnableFunctions.xml.
TEST(RestoreImage, AnImageWithoutFilesGivesOnlyAnEmptyTable) {
    const test::ConfigFolder source;
    const test::ConfigFolder target;
    EXPECT_EQ(restoreAndCompose(source.compose(), target), source.compose());
    EXPECT_FALSE(QFileInfo::exists(target.parGen()));
    EXPECT_FALSE(QFileInfo::exists(target.enableFunctions()));
    EXPECT_EQ(test::readFile(target.translateTable()), QByteArray("<TCP_TO_RTU/><!--SW_VERSION = 1.002-->"));
}

// The source gives only EN_Gateway and PARITY, yet the written ParGen.xml starts with MODE and
// TCP_IP1 in fixed order and ends with the version comment. The one function row keeps Enabled="N"
// but comes back with an empty mnemonic.
TEST(RestoreImage, WritesTheFilesAsTheirDialogsDoAndNamesTheDefaults) {
    const test::ConfigFolder source;
    source.writeParGen("<EN_Gateway>0</EN_Gateway><PARITY>3</PARITY>");
    source.writeEnableFunctions(R"(<row FunNum="16" Enabled="N" Mnemonic="x"/>)");
    const image::RestoreAnalysis analysis = image::analyseForRestore(source.compose());
    ASSERT_TRUE(analysis.configuration);
    const test::ConfigFolder target;
    image::writeRestoredConfiguration(*analysis.configuration, target.path());
    const QByteArray parGen = test::readFile(target.parGen());
    EXPECT_TRUE(parGen.startsWith("<General_Parameter><MODE>0</MODE><TCP_IP1>192</TCP_IP1>"));
    EXPECT_TRUE(parGen.contains("<PARITY>3</PARITY>"));
    EXPECT_TRUE(parGen.endsWith("</General_Parameter><!--SW_VERSION = 1.002-->"));
    const QByteArray functions = test::readFile(target.enableFunctions());
    EXPECT_TRUE(functions.contains(R"(<row FunNum="16" Enabled="N" Mnemonic=""/>)"));
    // Eleven rows although the source listed one, so the remaining rows are filled in by restore.
    EXPECT_EQ(functions.count("<row "), 11);
    // defaultsTaken names each value restore had to supply, among them keys no source file here
    // holds and the function mnemonic that came back empty.
    const QStringList& defaults = analysis.configuration->defaultsTaken;
    for (const char* expected :
         {"SSID", "Password", "Protection_Type", "Fast_Boot", "TCP_GAT1", "EnableFunctions.xml: Mnemonic"})
        EXPECT_TRUE(defaults.join('\n').contains(QLatin1String(expected))) << expected;
}

// existingRestoredFiles lists the files a restore would replace, in this order. Restoring the
// empty image then removes the stale ParGen.xml, so the folder composes that image again.
TEST(RestoreImage, ReplacesStaleFilesSoTheFolderComposesTheImage) {
    const test::ConfigFolder source;
    const test::ConfigFolder target;
    target.writeParGen("<MODE>1</MODE>");
    target.writeEnableFunctions(R"(<row FunNum="3" Enabled="N" Mnemonic=""/>)");
    EXPECT_EQ(image::existingRestoredFiles(target.path()),
              (QStringList{QStringLiteral("ParGen.xml"), QStringLiteral("EnableFunctions.xml")}));
    EXPECT_EQ(restoreAndCompose(source.compose(), target), source.compose());
    EXPECT_FALSE(QFileInfo::exists(target.parGen()));
}

// Every way a save fails part-way; the folder must come out of each exactly as it went in.
enum class Fault { FailedSync, FullDisk, FailedReplaceOfTheLastFile };

class RestoreFault : public ::testing::TestWithParam<Fault> {};

// The target starts with all three files, and the source's single table row differs from the
// target's empty table, so a half-done restore would show in the snapshot.
TEST_P(RestoreFault, LeavesTheFolderExactlyAsItWas) {
    const test::ConfigFolder source;
    source.writeTranslateTable(R"(<row DATA_TYPE="3" TCP_ADD_DEV="1" TCP_ADDRESS="0" RTU_ADD_DEV="2" )"
                               R"(RTU_ADDRESS="0" N_POINT="1" MNEMONIC=""/>)");
    const image::RestoreAnalysis analysis = image::analyseForRestore(source.compose());
    ASSERT_TRUE(analysis.configuration);
    const test::ConfigFolder target;
    target.writeParGen("<MODE>1</MODE>");
    target.writeEnableFunctions(R"(<row FunNum="3" Enabled="N" Mnemonic=""/>)");
    target.writeTranslateTable("");
    // Lists every file, hidden ones included, sorted by name and paired with its contents, so a
    // leftover file or changed content makes the two snapshots differ.
    const auto snapshot = [&target] {
        QStringList files;
        for (const QString& name : QDir(target.path()).entryList(QDir::Files | QDir::Hidden, QDir::Name))
            files << name + u'=' + QString::fromUtf8(test::readFile(target.path(name)));
        return files;
    };
    const QStringList before = snapshot();

    // Only the injector for the chosen fault is constructed, and it stays in scope across the
    // restore call below.
    std::optional<InjectedSyncFailure> sync;
    std::optional<InjectedWriteFailure> write;
    std::optional<InjectedReplaceFailure> replace;
    switch (GetParam()) {
    case Fault::FailedSync:
        sync.emplace(EIO);
        break;
    case Fault::FullDisk:
        write.emplace(ENOSPC);
        break;
    case Fault::FailedReplaceOfTheLastFile:
        replace.emplace(EIO, 3);
        break;
    }
    // The failure must surface as a FileError, and afterwards the folder must match the snapshot
    // taken before.
    EXPECT_THROW(image::writeRestoredConfiguration(*analysis.configuration, target.path()), FileError);
    EXPECT_EQ(snapshot(), before);
}

INSTANTIATE_TEST_SUITE_P(Faults, RestoreFault,
                         ::testing::Values(Fault::FailedSync, Fault::FullDisk,
                                           Fault::FailedReplaceOfTheLastFile));

// Each change makes an image that no configuration composes; the reason names it.
TEST(RestoreImage, RefusesEveryImpossibleImageWithItsReason) {
    // Two valid base images: one composed with a ParGen.xml that sets PARITY, and one from an
    // empty folder.
    const test::ConfigFolder folder;
    folder.writeParGen("<PARITY>2</PARITY>");
    const QByteArray withParGen = folder.compose();
    const QByteArray withoutParGen = test::ConfigFolder().compose();
    // `parGen` picks the base image, offset, size and value give the little-endian patch,
    // keepChecksum leaves the checksum unrepaired, and reason is a substring the refusals must
    // contain.
    struct Case {
        const char* what;
        bool parGen;
        int offset;
        int size;
        std::uint32_t value;
        bool keepChecksum;
        const char* reason;
    };
    const Case cases[] = {
        {"checksum", true, 2044, 4, 1, true, "Header_Checksum is 1"},
        {"reserved byte", true, 500, 1, 9, false, "reserved bytes 106 to 563"},
        {"reserved gap", false, 1000, 1, 1, false, "reserved bytes 668 to 1911"},
        {"copy field", true, 56, 2, 7, false, "TCP_Port_Copy is 7 but TCP_Port is 502"},
        {"baud copy", true, 60, 4, 9600, false, "Baud_Rate_Copy is 9600"},
        {"option bit", true, 58, 2, 0x0005, false, "Option_Flags 0x0005 sets the undefined bits 0x0001"},
        {"serial bit", true, 97, 1, 0x02, false, "Serial_Options 0x02 sets the undefined bits 0x02"},
        {"function bit", true, 660, 4, 1u << 8, false,
         "Disabled_Functions 0x00000100 sets the undefined bits"},
        {"speed", true, 12, 4, 9601, false, "Serial_Baud_Rate 9601 is not a speed of the baud table"},
        {"entry beyond count", true, 2048 + 8 * 3, 1, 1, false, "entry 3 lies beyond Table_Row_Count 0"},
        {"row count", true, 564, 4, 2001, false, "Table_Row_Count 2001 is above 2000"},
        {"fixed rate", true, 0, 4, 9600, false, "Fixed_Rate is 9600 instead of 250000"},
        {"table address", true, 568, 4, 0x68000, false, "Table_Address is 0x00068000 instead of 0x00068800"},
        {"data bits", true, 16, 2, 6, false, "Serial_Data_Bits 6 is neither 7 nor 8"},
        {"parity", true, 18, 2, 3, false, "Serial_Parity 3 is not 0, 1 or 2"},
        {"stop bit one", true, 20, 4, 1, false, "Serial_Stop_Bits 1 is never composed"},
        {"stop bits with parity", true, 20, 4, 2, false, "with parity and 8 data bits"},
        {"ports", true, 104, 2, 0, false, "Update_Port 2007 with Fixed_Port 0"},
        {"no ParGen, changed field", false, 32, 4, 5, false,
         "Serial_Time_Out is 5, but an image composed without ParGen.xml holds 0"},
        {"no ParGen, address", false, 40, 1, 10, false, "IP_Address is 10.168.2.205"},
    };
    // Each case patches a fresh copy of its base image, so patches never add up.
    for (const Case& c : cases) {
        QByteArray image = c.parGen ? withParGen : withoutParGen;
        putLe(image, c.offset, c.size, c.value);
        // Only the checksum case keeps its own written value; every other case recomputes the
        // checksum, so the refusal must come from the patched field.
        if (!c.keepChecksum)
            fixChecksum(image);
        const image::RestoreAnalysis analysis = image::analyseForRestore(image);
        EXPECT_FALSE(analysis.configuration) << c.what;
        EXPECT_TRUE(analysis.refusals.join('\n').contains(QLatin1String(c.reason)))
            << c.what << ": " << analysis.refusals.join('\n').toStdString();
        // The refusals must equal what imageInconsistencies reports on the same bytes, in the same
        // order.
        EXPECT_EQ(image::imageInconsistencies(image), analysis.refusals) << c.what;
    }
}

// Values that a hand-edited file gives but no dialog writes: kept as the device holds them, and
// each one the dialogs refuse named as `check` names it.
TEST(RestoreImage, KeepsValuesTheDialogsRefuseAndNamesThemAsCheckDoes) {
    // The files hold values no dialog writes: stop bits 5, a negative delay, 1 data bit, a
    // negative timeout, and table rows with no attributes, with type 7, and with 256 points.
    const test::ConfigFolder folder;
    folder.writeParGen("<StopBit_RS485>5</StopBit_RS485><Delay_From_Last_Byte>-3</Delay_From_Last_Byte>"
                       "<DATABITS>1</DATABITS><TIME_OUT>-1</TIME_OUT>");
    folder.writeTranslateTable(R"(<row/><row DATA_TYPE="7" TCP_ADD_DEV="1" MNEMONIC=""/>)"
                               R"(<row DATA_TYPE="1" TCP_ADD_DEV="1" TCP_ADDRESS="0" RTU_ADD_DEV="1" )"
                               R"(RTU_ADDRESS="0" N_POINT="256" MNEMONIC=""/>)");
    const QByteArray image = folder.compose();
    // Such values still compose into an image the checker accepts, and restore takes it without
    // any refusal.
    EXPECT_EQ(image::imageInconsistencies(image), QStringList());
    const image::RestoreAnalysis analysis = image::analyseForRestore(image);
    ASSERT_TRUE(analysis.configuration) << analysis.refusals.join('\n').toStdString();
    EXPECT_TRUE(analysis.refusals.isEmpty());

    const test::ConfigFolder target;
    ASSERT_EQ(restoreAndCompose(image, target), image);
    const QByteArray parGen = test::readFile(target.parGen());
    // The values come back as written, and Enable_Delay_From_Last_Byte comes back as 1, although
    // the source file never set it.
    for (const char* held :
         {"<StopBit_RS485>5</StopBit_RS485>", "<Delay_From_Last_Byte>-3</Delay_From_Last_Byte>",
          "<Enable_Delay_From_Last_Byte>1</Enable_Delay_From_Last_Byte>"})
        EXPECT_TRUE(parGen.contains(held)) << held;
    const QByteArray var = test::readFile(target.translateTable());
    // The row without attributes comes back with zeros, and row two keeps its type 7.
    EXPECT_TRUE(var.contains(R"(<row DATA_TYPE="0" TCP_ADD_DEV="0")")) << var.constData();
    EXPECT_TRUE(var.contains(R"(<row DATA_TYPE="7" TCP_ADD_DEV="1")")) << var.constData();

    // Six refusals in file order, each in the dialogs' own words after the file name.
    const QStringList refused = image::refusedValues(*analysis.configuration, englishTexts());
    EXPECT_EQ(
        refused,
        (QStringList{
            QStringLiteral("ParGen.xml: Error  Modbus Master!! TimeOut must be between 0 and 100000000 ms"),
            QStringLiteral("ParGen.xml: Error  Modbus Master!! TimeOut must be between 0 and 60000 ms"),
            QStringLiteral("ParGen.xml: StopBit_RS485 is 5, which the Stop Bits list cannot show; saving Set "
                           "Communication would write it as no selection (-1)"),
            QStringLiteral("var.xml: Error in Row 1!! Data Type must be Coil Status or Input Status or "
                           "Holding Register or Input Register"),
            QStringLiteral("var.xml: Error in Row 2!! Data Type must be Coil Status or Input Status or "
                           "Holding Register or Input Register"),
            QStringLiteral("var.xml: Error in Row 3!! NPoint must be between 1 and 255"),
        }))
        << refused.join('\n').toStdString();
    // What `check` reports on the restored folder, in the same words (the stop bits pass its checks).
    QStringList checked;
    // Each failure that reviewConfiguration finds in the restored folder is turned into a line in
    // English.
    for (const ConfigurationEntry& failure : reviewConfiguration(target.path(), englishTexts()).failures)
        checked.append(failure.line(false, englishTexts()));
    QStringList expected = refused;
    // Index 2 is the StopBit_RS485 entry, the one refusal the review does not report.
    expected.removeAt(2);
    EXPECT_EQ(checked, expected);
}

// Whatever restore accepts, it gives back: random changes of an image, checksum mended.
TEST(RestoreImage, AnyAcceptedImageComposesBack) {
    // A base image that restore accepts, with MODE and EN_Gateway set and one table row.
    const test::ConfigFolder folder;
    folder.writeParGen("<MODE>1</MODE><EN_Gateway>1</EN_Gateway>");
    folder.writeTranslateTable(R"(<row DATA_TYPE="3" TCP_ADD_DEV="1" TCP_ADDRESS="1" RTU_ADD_DEV="1" )"
                               R"(RTU_ADDRESS="1" N_POINT="1" MNEMONIC=""/>)");
    const QByteArray base = folder.compose();
    ASSERT_TRUE(image::analyseForRestore(base).configuration)
        << image::analyseForRestore(base).refusals.join('\n').toStdString();
    QRandomGenerator random(41);
    int accepted = 0;
    for (int n = 0; n < 300; ++n) {
        QByteArray image = base;
        // Three random bytes change, each lying in bytes 32 to 51 or 2049 to 2055, since bounded's
        // upper bound is exclusive.
        for (int k = 0; k < 3; ++k)
            image[random.bounded(2) ? random.bounded(32, 52) : random.bounded(2049, 2056)] =
                static_cast<char>(random.bounded(256));
        fixChecksum(image);
        // Mutations that restore refuses are skipped; every accepted one must compose back
        // exactly.
        if (!image::analyseForRestore(image).configuration)
            continue;
        ++accepted;
        const test::ConfigFolder target;
        ASSERT_EQ(restoreAndCompose(image, target), image) << "case " << n;
    }
    // More than 20 of the 300 must be accepted, so the round trip is actually exercised.
    EXPECT_GT(accepted, 20);
}

} // namespace
} // namespace zz
