/*
 * Tests checkTranslateTableFile and checkEnabledFunctionsFile. They read var.xml and
 * EnableFunctions.xml from a directory and return one message per problem, each prefixed with the
 * file name. The fixture writes the files into its own temporary directory, wrapping the rows in
 * the root element each file expects, then runs a check over that directory. An absent file yields
 * no message. A file that does not parse throws XmlParseError, and one that cannot be read throws
 * FileError.
 */
#include "core/tables/TableChecks.h"

#include "core/common/Errors.h"
#include "support/TestFiles.h"

#include <QDir>
#include <QTemporaryDir>
#include <gtest/gtest.h>

namespace zz {
namespace {

// Writes every attribute the checks read. DATA_TYPE is given as a number here, not as the type
// name, and MNEMONIC is left empty.
QByteArray varRow(const char* type, const char* slaveTcp, const char* addressTcp, const char* slave,
                  const char* address, const char* points) {
    return QByteArray("<row DATA_TYPE=\"") + type + "\" TCP_ADD_DEV=\"" + slaveTcp + "\" TCP_ADDRESS=\"" +
           addressTcp + "\" RTU_ADD_DEV=\"" + slave + "\" RTU_ADDRESS=\"" + address + "\" N_POINT=\"" +
           points + "\" MNEMONIC=\"\"/>";
}

// A row that passes every check, used as filler around failing rows.
QByteArray good() {
    return varRow("3", "1", "0", "1", "0", "10");
}

class TableChecksTest : public ::testing::Test {
protected:
    void writeVar(const QByteArray& rows) {
        test::writeFile(m_dir.filePath(QStringLiteral("var.xml")), "<TCP_TO_RTU>" + rows + "</TCP_TO_RTU>");
    }
    void writeFunctions(const QByteArray& rows) {
        test::writeFile(m_dir.filePath(QStringLiteral("EnableFunctions.xml")),
                        "<EnabledFunctions>" + rows + "</EnabledFunctions>");
    }
    QStringList var() const { return checkTranslateTableFile(m_dir.path()); }
    QStringList functions() const { return checkEnabledFunctionsFile(m_dir.path()); }

    // Each test gets a fresh directory, removed with the fixture, so a file written by one test is
    // never seen by another.
    QTemporaryDir m_dir;
};

TEST_F(TableChecksTest, MissingFilesPass) {
    EXPECT_EQ(var(), QStringList());
    EXPECT_EQ(functions(), QStringList());
}

TEST_F(TableChecksTest, GoodFilesPass) {
    // The second row sits on each upper bound (247, 65535, 255) and passes. The function check
    // accepts FunNum 99 and a lowercase y.
    writeVar(good() + varRow("1", "247", "65535", "247", "65535", "255"));
    writeFunctions("<row FunNum=\"1\" Enabled=\"N\" Mnemonic=\"\"/><row FunNum=\"99\" Enabled=\"y\"/>");
    EXPECT_EQ(var(), QStringList());
    EXPECT_EQ(functions(), QStringList());
}

// Rows count from 1, and each failing row gives one message while rows 1 and 3 pass. The NPoint
// bound depends on the type: type 4 with 128 fails against 127, and type 2 with 0 fails against
// 255.
TEST_F(TableChecksTest, EveryFailingRowOfTheTableWithTheDialogsText) {
    writeVar(good() + varRow("3", "248", "0", "1", "0", "10") + good() +
             varRow("9", "1", "0", "1", "0", "1") + varRow("4", "1", "0", "1", "0", "128") +
             varRow("2", "1", "0", "1", "0", "0") + varRow("1", "1", "65536", "1", "0", "1") +
             varRow("1", "1", "0", "0", "0", "1") + varRow("1", "1", "0", "1", "-5", "1"));
    EXPECT_EQ(var(),
              (QStringList{
                  QStringLiteral("var.xml: Error in Row 2!! Slave ID TCP must be between 1 and 247"),
                  QStringLiteral("var.xml: Error in Row 4!! Data Type must be Coil Status or Input Status "
                                 "or Holding Register or Input Register"),
                  QStringLiteral("var.xml: Error in Row 5!! NPoint must be between 1 and 127"),
                  QStringLiteral("var.xml: Error in Row 6!! NPoint must be between 1 and 255"),
                  QStringLiteral("var.xml: Error in Row 7!! Address TCP must be between 0 and 65535"),
                  QStringLiteral("var.xml: Error in Row 8!! Slave ID must be between 1 and 247"),
                  QStringLiteral("var.xml: Error in Row 9!! Address must be between 0 and 65535"),
              }));
}

// Row 2's Slave ID TCP is a single blank, which ends the table. The count 3 takes in row 2 itself
// and rows 3 and 4.
TEST_F(TableChecksTest, DataAfterTheEndOfTheTableIsReported) {
    writeVar(good() + varRow("3", " ", "0", "1", "0", "10") + good() + good());
    EXPECT_EQ(var(),
              (QStringList{QStringLiteral("var.xml: the table ends at Row 2, whose Slave ID TCP is empty, "
                                          "yet 3 row(s) from there on hold data")}));
}

// Row 3 lacks RTU_ADDRESS. Row 1's error before it is still reported, but row 4 after it draws
// nothing.
TEST_F(TableChecksTest, RowLackingAnAttributeIsReportedAndTheRowsBeforeItChecked) {
    writeVar(varRow("3", "0", "0", "1", "0", "10") + good() +
             "<row DATA_TYPE=\"1\" TCP_ADD_DEV=\"1\" TCP_ADDRESS=\"0\" RTU_ADD_DEV=\"1\" N_POINT=\"1\" "
             "MNEMONIC=\"\"/>" +
             varRow("7", "1", "0", "1", "0", "1"));
    EXPECT_EQ(var(),
              (QStringList{QStringLiteral("var.xml: Error in Row 1!! Slave ID TCP must be between 1 and 247"),
                           QStringLiteral("var.xml: Row 3 has no attribute RTU_ADDRESS")}));
}

// One row past 2000 gives a single message and no per-row errors.
TEST_F(TableChecksTest, MoreThan2000RowsIsReported) {
    QByteArray rows;
    for (int i = 0; i < 2001; ++i)
        rows += good();
    writeVar(rows);
    EXPECT_EQ(var(), (QStringList{QStringLiteral("var.xml: holds 2001 rows; only the first 2000 are used")}));
}

// Row 4 lacks Mnemonic yet passes. The empty row 5 gives both missing-attribute messages, FunNum
// first.
TEST_F(TableChecksTest, FunctionRowsWithoutFunNumOrEnabledAreReported) {
    writeFunctions("<row FunNum=\"1\" Enabled=\"Y\" Mnemonic=\"\"/><row Enabled=\"N\" Mnemonic=\"\"/>"
                   "<row FunNum=\"3\" Mnemonic=\"\"/><row FunNum=\"4\" Enabled=\"N\"/><row/>");
    EXPECT_EQ(functions(),
              (QStringList{QStringLiteral("EnableFunctions.xml: Row 2 has no attribute FunNum"),
                           QStringLiteral("EnableFunctions.xml: Row 3 has no attribute Enabled"),
                           QStringLiteral("EnableFunctions.xml: Row 5 has no attribute FunNum"),
                           QStringLiteral("EnableFunctions.xml: Row 5 has no attribute Enabled")}));
}

// A comment and an XML declaration before the root element both get the same message, and the rows
// behind them count as unused.
TEST_F(TableChecksTest, RowsBehindALeadingCommentAreReported) {
    test::writeFile(m_dir.filePath(QStringLiteral("var.xml")),
                    "<!-- c --><TCP_TO_RTU>" + good() + "</TCP_TO_RTU>");
    test::writeFile(m_dir.filePath(QStringLiteral("EnableFunctions.xml")),
                    "<?xml version=\"1.0\"?><EnabledFunctions><row FunNum=\"1\" Enabled=\"N\" "
                    "Mnemonic=\"\"/></EnabledFunctions>");
    EXPECT_EQ(
        var(),
        (QStringList{QStringLiteral(
            "var.xml: does not begin with the element that holds its rows, so none of them are used")}));
    EXPECT_EQ(functions(),
              (QStringList{QStringLiteral("EnableFunctions.xml: does not begin with the element that "
                                          "holds its rows, so none of them are used")}));
}

// One file stops inside the root element, the other inside its start tag; both throw.
TEST_F(TableChecksTest, UnparsableFilesThrow) {
    test::writeFile(m_dir.filePath(QStringLiteral("var.xml")), "<TCP_TO_RTU>");
    test::writeFile(m_dir.filePath(QStringLiteral("EnableFunctions.xml")), "<EnabledFunctions");
    EXPECT_THROW(var(), XmlParseError);
    EXPECT_THROW(functions(), XmlParseError);
}

TEST_F(TableChecksTest, UnreadableFileThrowsAFileError) {
    // A directory named var.xml cannot be read as a file, and this throws FileError instead of
    // passing as a missing file.
    QDir(m_dir.path()).mkdir(QStringLiteral("var.xml"));
    EXPECT_THROW(var(), FileError);
}

} // namespace
} // namespace zz
