/*
 * Runs the command-line tool as a separate process through runCli and checks the diff, restore,
 * check and decode commands against bank images composed from temporary configuration folders.
 * Each test reads the exit status and the text on standard output and standard error. As asserted
 * here, diff exits 0 when both sides agree, 1 when they differ and 2 when an input cannot be read
 * or the arguments are wrong. Folders and bank files may be mixed on either side of diff. Restore
 * must write files that diff back as equal, refuse existing files unless forced, and refuse images
 * whose fixed fields do not hold.
 */
#include "support/CliRunner.h"
#include "support/ImageTestSupport.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QTemporaryDir>
#include <gtest/gtest.h>

namespace zz {
namespace {

// Composes the folder through the CLI and returns the path of the bank file it wrote. A failing
// compose is only a non-fatal expectation, so the caller still gets the path and later assertions
// show what followed.
QString bankOf(const test::ConfigFolder& folder) {
    const test::CliResult result = test::runCli({QStringLiteral("compose"), folder.path()});
    EXPECT_EQ(result.exitCode, 0) << result.err.constData();
    return folder.bankFile();
}

// Two folders that differ in BAUD, MODE and TCP_IP1, with one table row only in b, so every diff
// between them reports both header and table lines.
struct DiffPair : ::testing::Test {
    test::ConfigFolder a;
    test::ConfigFolder b;
    void SetUp() override {
        a.writeParGen("<BAUD>3</BAUD><MODE>0</MODE>");
        // TCP_IP1 sets only the first octet, so the expected IP_Address line changes 192 to 10 and
        // keeps the other octets.
        b.writeParGen("<BAUD>7</BAUD><MODE>1</MODE><TCP_IP1>10</TCP_IP1>");
        b.writeTranslateTable(R"(<row DATA_TYPE="4" TCP_ADD_DEV="2" TCP_ADDRESS="258" RTU_ADD_DEV="1" )"
                              R"(RTU_ADDRESS="0" N_POINT="1" MNEMONIC=""/>)");
    }
};

TEST_F(DiffPair, FoldersFilesAndMixedPairsGiveTheSameLines) {
    // BAUD 3 and 7 appear as 9600 and 115200, in both Serial_Baud_Rate and its copy, and MODE 1
    // adds bit 0x0002 to Option_Flags, named in parentheses.
    const QStringList expected = {
        "Serial_Baud_Rate: 9600 -> 115200",
        "IP_Address: 192.168.2.205 -> 10.168.2.205",
        "Option_Flags: 0x0004 -> 0x0006 (+0x0002 NAT mode (MODE))",
        "Baud_Rate_Copy: 9600 -> 115200",
        "Table_Row_Count: 0 -> 1",
    };
    const QString bankA = bankOf(a);
    const QString bankB = bankOf(b);
    // Folder against folder, bank against bank, and folder against bank must all give the same
    // lines.
    for (const auto& [x, y] :
         {std::pair{a.path(), b.path()}, std::pair{bankA, bankB}, std::pair{a.path(), bankB}}) {
        const test::CliResult result = test::runCli({QStringLiteral("diff"), x, y});
        EXPECT_EQ(result.exitCode, 1) << result.err.constData();
        // SkipEmptyParts drops the empty string after the final newline, so lines holds only
        // printed lines.
        const QStringList lines = QString::fromUtf8(result.out).split('\n', Qt::SkipEmptyParts);
        for (const QString& line : expected)
            EXPECT_TRUE(lines.contains(line)) << qPrintable(line) << "\n" << result.out.constData();
        // Header differences come first, starting with the baud rate.
        EXPECT_TRUE(lines.first().startsWith(QStringLiteral("Serial_Baud_Rate")));
        // A table entry takes one line listing each changed column as old -> new; the side without
        // the row reads as zeros.
        EXPECT_TRUE(lines.contains(
            QStringLiteral("entry 0: DATA_TYPE 0 -> 4, TCP_ADD_DEV 0 -> 2, RTU_ADD_DEV 0 -> 1, "
                           "N_POINT 0 -> 1, TCP_ADDRESS 0 -> 258")))
            << result.out.constData();
    }
}

TEST_F(DiffPair, JsonHasNumbersAndDottedAddresses) {
    const test::CliResult result =
        test::runCli({QStringLiteral("diff"), QStringLiteral("--json"), a.path(), b.path()});
    EXPECT_EQ(result.exitCode, 1);
    const QJsonObject root = QJsonDocument::fromJson(result.out).object();
    const QJsonArray header = root.value(QStringLiteral("header")).toArray();
    ASSERT_FALSE(header.isEmpty());
    // With --json, numeric fields carry numbers rather than formatted text.
    EXPECT_EQ(header[0].toObject(), (QJsonObject{{"field", "Serial_Baud_Rate"}, {"a", 9600}, {"b", 115200}}));
    bool sawAddress = false;
    // IP_Address is found by field name rather than position; only the dotted form of its value is
    // under test.
    for (const QJsonValue& v : header)
        if (v.toObject().value(QStringLiteral("field")) == QStringLiteral("IP_Address")) {
            sawAddress = true;
            EXPECT_EQ(v.toObject().value(QStringLiteral("b")).toString(), QStringLiteral("10.168.2.205"));
        }
    EXPECT_TRUE(sawAddress);
    // Neither input touches reserved bytes, so the reserved list is present but empty.
    EXPECT_TRUE(root.value(QStringLiteral("reserved")).toArray().isEmpty());
    const QJsonArray table = root.value(QStringLiteral("table")).toArray();
    // One object per changed column: the single new row changes five columns, and TCP_ADDRESS is
    // the fifth, in the same order as the text line.
    ASSERT_EQ(table.size(), 5);
    EXPECT_EQ(table[4].toObject(),
              (QJsonObject{{"entry", 0}, {"field", "TCP_ADDRESS"}, {"a", 0}, {"b", 258}}));
}

TEST(CliDiff, IdenticalInputsPrintNothingAndBadInputsAreNamed) {
    test::ConfigFolder a;
    a.writeParGen("<BAUD>3</BAUD>");
    const QString bank = bankOf(a);
    const test::CliResult same = test::runCli({QStringLiteral("diff"), a.path(), bank});
    EXPECT_EQ(same.exitCode, 0) << same.err.constData();
    // Equal inputs print nothing at all, not even a heading.
    EXPECT_TRUE(same.out.isEmpty());

    QByteArray changed = test::readFile(bank);
    // Offset 1000 is reported as a reserved byte, shown with its old and new value in hex.
    changed[1000] = 5;
    const QString other = a.path(QStringLiteral("other.bin"));
    test::writeFile(other, changed);
    const test::CliResult reserved = test::runCli({QStringLiteral("diff"), bank, other});
    EXPECT_EQ(reserved.exitCode, 1);
    EXPECT_TRUE(reserved.out.contains("reserved 1000: 0x00 -> 0x05")) << reserved.out.constData();

    test::ConfigFolder broken;
    test::writeFile(broken.translateTable(), "<TCP_TO_RTU>\n<row>\n</TCP_TO_RTU>");
    const test::CliResult bad = test::runCli({QStringLiteral("diff"), a.path(), broken.path()});
    EXPECT_EQ(bad.exitCode, 2);
    EXPECT_TRUE(bad.err.contains("var.xml") && bad.err.contains("line 3")) << bad.err.constData();
    // Diff with a single input is a usage error.
    EXPECT_EQ(test::runCli({QStringLiteral("diff"), a.path()}).exitCode, 2);
}

TEST(CliRestore, WritesComposableFilesRefusesExistingOnesAndImpossibleImages) {
    test::ConfigFolder source;
    source.writeParGen("<MODE>1</MODE>");
    const QString bank = bankOf(source);
    const test::ConfigFolder target;
    // The target does not exist yet and is two levels deep, so restore has to create the path.
    const QString dir = target.path(QStringLiteral("new/conf"));
    const test::CliResult restored = test::runCli({QStringLiteral("restore"), bank, dir});
    ASSERT_EQ(restored.exitCode, 0) << restored.err.constData();
    EXPECT_TRUE(restored.err.contains("SSID = ssid_name")) << restored.err.constData();
    // Status 0 from diff shows the restored files compose to the same image as the bank.
    EXPECT_EQ(test::runCli({QStringLiteral("diff"), bank, dir}).exitCode, 0);

    // A second restore meets the existing ParGen.xml and var.xml, names both and refuses; with
    // --force it then succeeds.
    const test::CliResult again = test::runCli({QStringLiteral("restore"), bank, dir});
    EXPECT_EQ(again.exitCode, 2);
    EXPECT_TRUE(again.err.contains("ParGen.xml") && again.err.contains("var.xml")) << again.err.constData();
    EXPECT_EQ(test::runCli({QStringLiteral("restore"), bank, dir, QStringLiteral("--force")}).exitCode, 0);

    QByteArray impossible = test::readFile(bank);
    impossible[0] = 1; // Fixed_Rate 249857, and the checksum no longer fits
    const QString bad = target.path(QStringLiteral("bad.bin"));
    test::writeFile(bad, impossible);
    const QString other = target.path(QStringLiteral("other"));
    // The image is checked before anything is written: status 1, each broken field on its own
    // line, and the target folder is never created.
    const test::CliResult refused = test::runCli({QStringLiteral("restore"), bad, other});
    EXPECT_EQ(refused.exitCode, 1);
    EXPECT_TRUE(refused.err.contains("\nHeader_Checksum is ")) << refused.err.constData();
    EXPECT_TRUE(refused.err.contains("\nFixed_Rate is 249857 instead of 250000")) << refused.err.constData();
    EXPECT_FALSE(QFileInfo::exists(other));

    // Decode still prints the whole image, including fields such as Table_Address, but exits 1
    // with a verdict naming Fixed_Rate.
    const test::CliResult decoded = test::runCli({QStringLiteral("decode"), bad});
    EXPECT_EQ(decoded.exitCode, 1);
    EXPECT_TRUE(decoded.out.contains("not an image this system writes: Fixed_Rate is 249857"))
        << decoded.out.constData();
    EXPECT_TRUE(decoded.out.contains("Table_Address = 0x00068800")) << decoded.out.constData();
    EXPECT_EQ(test::runCli({QStringLiteral("restore"), bank}).exitCode, 2);
}

// A restore that cannot write one file leaves the folder exactly as it was, whichever file fails.
TEST(CliRestore, ALinkAtTheLastFileChangesNothing) {
    test::ConfigFolder source; // no ParGen.xml: a restore removes the folder's one
    const QString bank = bankOf(source);
    const test::ConfigFolder target;
    target.writeParGen("<MODE>1</MODE>");
    target.writeEnableFunctions(R"(<row FunNum="3" Enabled="N" Mnemonic=""/>)");
    // The link target lies outside the target folder and holds content that restore must leave
    // untouched.
    QTemporaryDir elsewhere;
    const QString victim = elsewhere.filePath(QStringLiteral("var.xml"));
    test::writeFile(victim, "the user's own file");
    // var.xml in the target becomes a symbolic link, which restore must refuse to write through.
    ASSERT_TRUE(QFile::link(victim, target.translateTable()));
    // The existing files are read first so the test can show they are byte for byte the same after
    // the failed restore.
    const QByteArray parGen = test::readFile(target.parGen());
    const QByteArray functions = test::readFile(target.enableFunctions());

    const test::CliResult result =
        test::runCli({QStringLiteral("restore"), bank, target.path(), QStringLiteral("--force")});
    EXPECT_EQ(result.exitCode, 2) << result.err.constData();
    EXPECT_TRUE(result.err.contains("var.xml")) << result.err.constData();
    EXPECT_FALSE(result.out.contains("restored")) << result.out.constData();
    EXPECT_EQ(test::readFile(target.parGen()), parGen);
    EXPECT_EQ(test::readFile(target.enableFunctions()), functions);
    EXPECT_TRUE(QFileInfo(target.translateTable()).isSymLink());
    EXPECT_EQ(test::readFile(victim), QByteArray("the user's own file"));
    // Three entries remain, ParGen.xml, the enable-functions file and the link, so ParGen.xml was
    // not removed and no temporary file was left. QDir::System also counts a link whose target is
    // gone.
    EXPECT_EQ(QDir(target.path()).entryList(QDir::AllEntries | QDir::NoDotAndDotDot | QDir::System).size(),
              3);
}

TEST(CliRestore, ValuesTheDialogsRefuseAreRestoredAndNamed) {
    test::ConfigFolder source;
    // Both a negative TIME_OUT and DATA_TYPE 0 are refused by the dialogs, as the expected
    // messages below show.
    source.writeParGen("<TIME_OUT>-5</TIME_OUT>");
    source.writeTranslateTable(R"(<row DATA_TYPE="0" TCP_ADD_DEV="1" TCP_ADDRESS="0" RTU_ADD_DEV="1" )"
                               R"(RTU_ADDRESS="0" N_POINT="1" MNEMONIC=""/>)");
    const QString bank = bankOf(source);
    const test::ConfigFolder target;
    const test::CliResult restored = test::runCli({QStringLiteral("restore"), bank, target.path()});
    ASSERT_EQ(restored.exitCode, 0) << restored.err.constData();
    EXPECT_TRUE(restored.err.startsWith(
        "values the dialogs refuse, written as the image holds them:\n"
        "  ParGen.xml: Error  Modbus Master!! TimeOut must be between 0 and 100000000 ms\n"
        "  var.xml: Error in Row 1!! Data Type must be Coil Status or Input Status or Holding Register or "
        "Input "
        "Register\n"))
        << restored.err.constData();
    // Diff status 0 shows the refused values were written back unchanged.
    EXPECT_EQ(test::runCli({QStringLiteral("diff"), bank, target.path()}).exitCode, 0);
    // `check` names the same values.
    const test::CliResult checked = test::runCli({QStringLiteral("check"), target.path()});
    // Check exits 1 for those values in the restored folder.
    EXPECT_EQ(checked.exitCode, 1);
    EXPECT_TRUE(
        checked.out.contains("ParGen.xml: Error  Modbus Master!! TimeOut must be between 0 and 100000000"))
        << checked.out.constData();
}

} // namespace
} // namespace zz
