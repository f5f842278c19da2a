/*
 * Checks analyseConfiguration. It takes a translate table, an enabled-function list, an operation
 * mode and a text table, and returns findings. Each finding has a kind, 1-based row numbers,
 * 1-based column numbers and a message. Rows are written as text with makeRow and loaded into a
 * TranslateTable by tableOf. Most cases compare the findings condensed by summary into one line
 * each. The parameterised cases cover overlapping address blocks, blocks past 65535, invalid cells
 * and rows cut off by an empty Slave ID TCP. The other tests fix message texts, order, disabled
 * read functions, mode-dependent table findings and the finding count for 2000 rows.
 */
#include "core/tables/TableAnalysis.h"

#include "core/lang/TextTable.h"
#include "core/params/GeneralParameters.h"
#include "core/tables/EnabledFunctions.h"
#include "core/tables/TranslateTable.h"
#include "support/QtPrinters.h"

#include <gtest/gtest.h>

namespace zz {
namespace {

const TextTable& english() {
    return englishTexts();
}

// Fields go in the order the expectations number as columns 1 to 6: data type, Slave ID TCP,
// Address TCP, Slave ID, Address, NPoint. So "invalid 1 5" is the serial Address of row 1, and
// "address-overflow 1 3,6" is Address TCP with NPoint.
TranslateRow makeRow(const char* type, const char* slaveTcp, const char* addressTcp, const char* slave,
                     const char* address, const char* points) {
    TranslateRow row;
    // The seventh field is left empty, so none of these rows carries a mnemonic.
    row.fields = {QString::fromUtf8(type),
                  QString::fromUtf8(slaveTcp),
                  QString::fromUtf8(addressTcp),
                  QString::fromUtf8(slave),
                  QString::fromUtf8(address),
                  QString::fromUtf8(points),
                  QString()};
    return row;
}

// Element i of the vector becomes row i+1 of the table, which is the number the findings give it.
TranslateTable tableOf(const QVector<TranslateRow>& rows) {
    TranslateTable table;
    table.assign(rows);
    return table;
}

// "kind rows columns", one per finding, so that a case reads as a list.
QStringList summary(const QVector<Finding>& findings) {
    // Empty row or column lists join to empty text, so a finding about the whole table prints as
    // its kind and two spaces, e.g. "empty-table  ". An overlap of rows 1 and 2 prints "overlap
    // 1,2 1,2,3,6".
    QStringList lines;
    for (const Finding& f : findings) {
        QStringList rows, columns;
        for (int r : f.rows)
            rows.append(QString::number(r));
        for (int c : f.columns)
            columns.append(QString::number(c));
        lines.append(findingKindName(f.kind) + u' ' + rows.join(u',') + u' ' + columns.join(u','));
    }
    return lines;
}

// With no function switched off and NAT mode, a table that has rows draws no finding about the
// whole table (see OperationModeTest). The cases therefore list only what their rows cause.
QStringList analyse(const QVector<TranslateRow>& rows, const EnabledFunctionList& functions = {},
                    int mode = kNatMode) {
    return summary(analyseConfiguration(tableOf(rows), functions, mode, english()));
}

struct AnalysisCase {
    const char* name;
    QVector<TranslateRow> rows;
    QStringList expected;
    // PrintTo makes gtest name a failing case by its name instead of dumping the row vectors.
    friend void PrintTo(const AnalysisCase& c, std::ostream* os) { *os << c.name; }
};

// When an empty Slave ID TCP ends the table, the later rows holding data get one rows-cut-off
// finding in column 2 and are not otherwise analysed. Row 5's NPoint 999 in
// RowsAfterTheTableAreCutOffNotAnalysed draws no invalid finding. An empty first row cuts off all
// three rows and also leaves the table empty. Empty or blank rows after the table cut nothing off.
class TableAnalysisCases : public ::testing::TestWithParam<AnalysisCase> {};

// Whole lists are compared, so order counts. An invalid row is kept out of overlaps: NPoint 128,
// Address TCP "5 " with a trailing blank, and the unknown type "Holding" each meet row 1 yet give
// only their invalid finding. A type written " COIL STATUS " still matches Coil Status, because
// case and outer blanks are ignored there.
TEST_P(TableAnalysisCases, FindsWhatTheRowsHold) {
    EXPECT_EQ(analyse(GetParam().rows), GetParam().expected);
}

// Blocks are compared by type, Slave ID TCP and their Address TCP range. The serial side does not
// count: OneSharedAddressOverlaps has row 2 on serial Slave ID 2, and
// InvalidSerialAddressStillOverlapsOnTcp still overlaps with a serial Address of -1.
const QString kOverlapColumns = QStringLiteral("1,2,3,6");

// A block covers NPoint addresses from its start, so start 0 with 10 points is 0 to 9. Start 10
// only touches it, while start 9 shares address 9. Row 3 of ARowReachingIntoTwoNamesBoth (5 to 24)
// meets rows 1 (0 to 9) and 2 (20 to 29). Bounds follow the same sum: 65409 + 127 - 1 = 65535
// fits, 65410 + 127 - 1 = 65536 does not. Registers take NPoint up to 127, statuses up to 255.
INSTANTIATE_TEST_SUITE_P(
    Table, TableAnalysisCases,
    ::testing::Values(
        AnalysisCase{"ConsistentTable",
                     {makeRow("Holding Register", "1", "0", "1", "0", "10"),
                      makeRow("Holding Register", "1", "10", "1", "10", "10")},
                     {}},
        AnalysisCase{"TouchingBlocksDoNotOverlap",
                     {makeRow("Holding Register", "1", "10", "1", "0", "10"),
                      makeRow("Holding Register", "1", "0", "2", "0", "10")},
                     {}},
        AnalysisCase{"OneSharedAddressOverlaps",
                     {makeRow("Holding Register", "1", "0", "1", "0", "10"),
                      makeRow("Holding Register", "1", "9", "2", "0", "10")},
                     {QStringLiteral("overlap 1,2 ") + kOverlapColumns}},
        AnalysisCase{"OtherTypeOrSlaveIsNoOverlap",
                     {makeRow("Holding Register", "1", "0", "1", "0", "10"),
                      makeRow("Input Register", "1", "0", "1", "0", "10"),
                      makeRow("Holding Register", "2", "0", "1", "0", "10"),
                      makeRow("coil status", "1", "0", "1", "0", "10"),
                      makeRow("Input Status", "1", "0", "1", "0", "10")},
                     {}},
        AnalysisCase{"TypeMatchesIgnoringCaseAndBlanks",
                     {makeRow("Coil Status", "5", "100", "1", "0", "8"),
                      makeRow(" COIL STATUS ", "5", "107", "1", "0", "8")},
                     {QStringLiteral("overlap 1,2 ") + kOverlapColumns}},
        AnalysisCase{"SeveralRowsOverlapOne",
                     {makeRow("Holding Register", "1", "0", "1", "0", "100"),
                      makeRow("Holding Register", "1", "200", "1", "0", "5"),
                      makeRow("Holding Register", "1", "10", "1", "0", "5"),
                      makeRow("Holding Register", "1", "50", "1", "0", "5"),
                      makeRow("Holding Register", "1", "99", "1", "0", "1")},
                     {QStringLiteral("overlap 1,3 ") + kOverlapColumns,
                      QStringLiteral("overlap 1,4 ") + kOverlapColumns,
                      QStringLiteral("overlap 1,5 ") + kOverlapColumns}},
        // Each shadowed run is named with the row a request for it reaches: the first that holds it.
        AnalysisCase{"EqualRowsAreNamedWithTheFirst",
                     {makeRow("Holding Register", "1", "0", "1", "0", "10"),
                      makeRow("Holding Register", "1", "0", "1", "0", "10"),
                      makeRow("Holding Register", "1", "0", "1", "0", "10")},
                     {QStringLiteral("overlap 1,2 ") + kOverlapColumns,
                      QStringLiteral("overlap 1,3 ") + kOverlapColumns}},
        AnalysisCase{"ARowReachingIntoTwoNamesBoth",
                     {makeRow("Holding Register", "1", "0", "1", "0", "10"),
                      makeRow("Holding Register", "1", "20", "1", "0", "10"),
                      makeRow("Holding Register", "1", "5", "1", "0", "20")},
                     {QStringLiteral("overlap 1,3 ") + kOverlapColumns,
                      QStringLiteral("overlap 2,3 ") + kOverlapColumns}},
        AnalysisCase{"ARowOnlyShadowingOthersIsNamedToo",
                     {makeRow("Holding Register", "1", "0", "1", "0", "10"),
                      makeRow("Holding Register", "1", "0", "1", "0", "10"),
                      makeRow("Holding Register", "1", "100", "1", "0", "10"),
                      makeRow("Holding Register", "1", "0", "1", "0", "110")},
                     {QStringLiteral("overlap 1,2 ") + kOverlapColumns,
                      QStringLiteral("overlap 1,4 ") + kOverlapColumns,
                      QStringLiteral("overlap 3,4 ") + kOverlapColumns}},
        AnalysisCase{"LaterRowWithLowerAddressNamesRowsInOrder",
                     {makeRow("Holding Register", "1", "20", "1", "0", "5"),
                      makeRow("Holding Register", "1", "18", "1", "0", "5")},
                     {QStringLiteral("overlap 1,2 ") + kOverlapColumns}},
        AnalysisCase{"EqualBlocksOverlap",
                     {makeRow("Input Register", "3", "7", "1", "0", "1"),
                      makeRow("Input Register", "3", "7", "1", "0", "1")},
                     {QStringLiteral("overlap 1,2 ") + kOverlapColumns}},
        AnalysisCase{"BlockEndingAt65535Fits",
                     {makeRow("Holding Register", "1", "65409", "1", "65409", "127"),
                      makeRow("Coil Status", "1", "65281", "1", "65281", "255")},
                     {}},
        AnalysisCase{"TcpBlockPast65535",
                     {makeRow("Holding Register", "1", "65410", "1", "0", "127")},
                     {QStringLiteral("address-overflow 1 3,6")}},
        AnalysisCase{"SerialBlockPast65535",
                     {makeRow("Coil Status", "1", "0", "1", "65535", "2")},
                     {QStringLiteral("address-overflow 1 5,6")}},
        AnalysisCase{"BothSidesPast65535",
                     {makeRow("Input Status", "1", "65535", "1", "65535", "255")},
                     {QStringLiteral("address-overflow 1 3,6"), QStringLiteral("address-overflow 1 5,6")}},
        AnalysisCase{"EveryInvalidCellOfARow",
                     {makeRow("Holding Register", "0", "65536", "248", "x", "128")},
                     {QStringLiteral("invalid 1 2"), QStringLiteral("invalid 1 3"),
                      QStringLiteral("invalid 1 4"), QStringLiteral("invalid 1 5"),
                      QStringLiteral("invalid 1 6")}},
        AnalysisCase{"NPointAtItsBoundIsValidAboveItInvalid",
                     {makeRow("Holding Register", "1", "0", "1", "0", "127"),
                      makeRow("Input Register", "1", "0", "1", "0", "128"),
                      makeRow("Input Status", "1", "0", "1", "0", "255"),
                      makeRow("Coil Status", "1", "0", "1", "0", "256")},
                     {QStringLiteral("invalid 2 6"), QStringLiteral("invalid 4 6")}},
        AnalysisCase{"UnknownTypeLeavesNPointUnchecked",
                     {makeRow("Holding", "1", "0", "1", "0", "999")},
                     {QStringLiteral("invalid 1 1")}},
        AnalysisCase{
            "InvalidRowsStayOutOfOverlaps",
            {makeRow("Holding Register", "1", "0", "1", "0", "10"),
             makeRow("Holding Register", "1", "5", "1", "0", "128"),
             makeRow("Holding Register", "1", "5 ", "1", "0", "3"),
             makeRow("Holding", "1", "5", "1", "0", "3")},
            {QStringLiteral("invalid 2 6"), QStringLiteral("invalid 3 3"), QStringLiteral("invalid 4 1")}},
        AnalysisCase{"InvalidSerialAddressStillOverlapsOnTcp",
                     {makeRow("Holding Register", "1", "0", "1", "0", "10"),
                      makeRow("Holding Register", "1", "5", "1", "-1", "3")},
                     {QStringLiteral("overlap 1,2 ") + kOverlapColumns, QStringLiteral("invalid 2 5")}},
        // Not analysed, but saving would drop them: one finding names them all.
        AnalysisCase{"RowsAfterTheTableAreCutOffNotAnalysed",
                     {makeRow("Holding Register", "1", "0", "1", "0", "10"),
                      makeRow("Holding Register", "", "0", "1", "0", "10"),
                      makeRow("Holding Register", "1", "0", "1", "0", "10"), makeRow("", "", "", "", "", ""),
                      makeRow("Holding Register", "1", "0", "1", "0", "999")},
                     {QStringLiteral("rows-cut-off 2,3,5 2")}},
        AnalysisCase{"AnEmptyRowInsertedAtTheTopCutsOffEveryRow",
                     {makeRow("", "", "", "", "", ""), makeRow("Holding Register", "1", "0", "1", "0", "10"),
                      makeRow("Holding Register", "1", "5", "1", "0", "10")},
                     {QStringLiteral("rows-cut-off 1,2,3 2"), QStringLiteral("empty-table  ")}},
        AnalysisCase{"EmptyRowsAfterTheTableCutNothingOff",
                     {makeRow("Holding Register", "1", "0", "1", "0", "10"), makeRow("", "", "", "", "", ""),
                      makeRow(" ", "", "", "", "", "")},
                     {}}));

// Row 1 covers TCP 100 to 119 and row 2 covers 110 to 129, hence the range 110 to 119 in the
// message. Row 2's serial block runs to 65530 + 20 - 1 = 65549. With function 3 off, both Holding
// Register rows are flagged. Row 3, an Input Register, gets only its NPoint 0 error. The list also
// fixes the order: the overlap falls between row 1's and row 2's own findings.
TEST(TableAnalysisTest, MessagesNameRowsRangeAndValues) {
    EnabledFunctionList functions;
    functions.Compile_Row(3, QStringLiteral("N"), {});
    const QVector<Finding> findings =
        analyseConfiguration(tableOf({makeRow("Holding Register", "7", "100", "1", "0", "20"),
                                      makeRow("Holding Register", "7", "110", "1", "65530", "20"),
                                      makeRow("Input Register", "1", "0", "1", "0", "0")}),
                             functions, kNatMode, english());
    QStringList messages;
    for (const Finding& f : findings)
        messages.append(f.message);
    EXPECT_EQ(
        messages,
        (QStringList{
            QStringLiteral("Row 1: Holding Register is read with function 3, which is switched off in "
                           "Enabled Functions"),
            QStringLiteral("Rows 1 and 2 both claim Holding Register addresses 110 to 119 of Slave ID TCP 7"),
            QStringLiteral("Row 2: the serial block runs past address 65535 (to 65549)"),
            QStringLiteral("Row 2: Holding Register is read with function 3, which is switched off in "
                           "Enabled Functions"),
            QStringLiteral("Error in Row 3!! NPoint must be between 1 and 127"),
        }));
}

// Row 2 gets a type but no Slave ID TCP, so it ends the table. Row 1999 holds only a mnemonic,
// which still counts as data. Both rows are named, and the count in the message is 2. Routing mode
// then adds the unused-table finding.
TEST(TableAnalysisTest, RowsCutOffNameTheRowThatEndsTheTableAndHowManyAreLost) {
    TranslateTable table = tableOf({makeRow("Coil Status", "1", "0", "1", "0", "1")});
    table.setCell(2, ColDataType, QStringLiteral("Coil Status")); // a type, but no key
    table.setCell(1999, ColMnemonic, QStringLiteral("far below"));
    const QVector<Finding> findings = analyseConfiguration(table, {}, kRoutingMode, english());
    ASSERT_EQ(findings.size(), 2);
    EXPECT_EQ(findings[0].kind, FindingKind::RowsCutOff);
    EXPECT_EQ(findings[0].rows, (QVector<int>{2, 1999}));
    EXPECT_EQ(findings[0].message, QStringLiteral("2 row(s) holding data from row 2 on will not be saved, "
                                                  "because the Slave ID TCP of row 2 is empty"));
    // Before the findings about the whole table, which count the table proper only.
    EXPECT_EQ(findings[1].kind, FindingKind::UnusedTable);
    EXPECT_TRUE(findings[1].message.contains(QStringLiteral("the 1 row(s)")));
}

// Row 2 fails twice: Slave ID TCP 248 and Address TCP "x". The table's own check gives the message
// of the first. The analysis goes on to report the second cell of the same row as well.
TEST(TableAnalysisTest, InvalidFindingsCarryTheTextsOfTheTablesOwnCheck) {
    const TranslateTable table = tableOf(
        {makeRow("Coil Status", "1", "0", "1", "0", "1"), makeRow("Coil Status", "248", "x", "1", "0", "1")});
    const QVector<Finding> findings = analyseConfiguration(table, {}, kNatMode, english());
    ASSERT_EQ(findings.size(), 2);
    // The first of them is what OK reports.
    EXPECT_EQ(findings[0].message, table.Controllo_dati()->message(english()));
    EXPECT_EQ(findings[1].message,
              QStringLiteral("Error in Row 2!! Address TCP must be between 0 and 65535"));
}

class FunctionDisabledTest : public ::testing::TestWithParam<int> {};

// Row n of the four is the data type read with function n. With function n off, the only finding
// is "function-disabled n 1", in the data type column. rowsReadWithFunction counts the rows of
// that type, two in the doubled table.
TEST_P(FunctionDisabledTest, EachReadFunctionGuardsItsDataType) {
    EnabledFunctionList functions;
    functions.Compile_Row(GetParam(), QStringLiteral("N"), {});
    // Switching off every other function changes nothing for this row.
    for (int code : kFunctionCodes) {
        // Codes above 4 are off for every parameter, so any finding they caused would break the
        // single expected line.
        if (code > 4)
            functions.Compile_Row(code, QStringLiteral("N"), {});
    }
    const QVector<TranslateRow> rows = {makeRow("Coil Status", "1", "0", "1", "0", "1"),
                                        makeRow("Input Status", "1", "0", "1", "0", "1"),
                                        makeRow("Holding Register", "1", "0", "1", "0", "1"),
                                        makeRow("Input Register", "1", "0", "1", "0", "1")};
    EXPECT_EQ(analyse(rows, functions),
              QStringList{QStringLiteral("function-disabled %1 1").arg(GetParam())});
    EXPECT_EQ(rowsReadWithFunction(tableOf(rows + rows), GetParam()), 2);
}

INSTANTIATE_TEST_SUITE_P(Codes, FunctionDisabledTest, ::testing::Values(1, 2, 3, 4));

// A type that is not recognised gives only the invalid-type finding, even with all four read
// functions off.
TEST(TableAnalysisTest, FunctionDisabledNeedsAKnownType) {
    EnabledFunctionList functions;
    for (int code : {1, 2, 3, 4})
        functions.Compile_Row(code, QStringLiteral("N"), {});
    EXPECT_EQ(analyse({makeRow("Register", "1", "0", "1", "0", "1")}, functions),
              QStringList{QStringLiteral("invalid 1 1")});
}

struct ModeCase {
    int mode;
    int rows;
    QStringList expected;
};

class OperationModeTest : public ::testing::TestWithParam<ModeCase> {};

// Each row gets its own Address TCP (0, 1, 2) and one point, so no two overlap and only the
// finding about the whole table can appear.
TEST_P(OperationModeTest, TableFindingsFollowTheMode) {
    QVector<TranslateRow> rows(GetParam().rows, makeRow("Coil Status", "1", "0", "1", "0", "1"));
    for (int i = 0; i < rows.size(); ++i)
        rows[i].cell(ColAddressTcp) = QString::number(i);
    EXPECT_EQ(analyse(rows, {}, GetParam().mode), GetParam().expected);
}

// Routing with rows reports the table as unused, and NAT with no row reports it empty. The other
// two combinations give nothing.
INSTANTIATE_TEST_SUITE_P(Modes, OperationModeTest,
                         ::testing::Values(ModeCase{kRoutingMode, 0, {}},
                                           ModeCase{kRoutingMode, 3, {QStringLiteral("unused-table  ")}},
                                           ModeCase{kNatMode, 0, {QStringLiteral("empty-table  ")}},
                                           ModeCase{kNatMode, 3, {}}));

// Row 1's NPoint 0 is invalid, yet the unused-table message still counts it among the 2 rows. That
// finding comes after the row's own.
TEST(TableAnalysisTest, TableFindingsComeLastWithTheirCount) {
    const QVector<Finding> findings =
        analyseConfiguration(tableOf({makeRow("Coil Status", "1", "0", "1", "0", "0"),
                                      makeRow("Coil Status", "1", "5", "1", "0", "1")}),
                             {}, kRoutingMode, english());
    ASSERT_EQ(findings.size(), 2);
    EXPECT_EQ(findings[1].kind, FindingKind::UnusedTable);
    EXPECT_EQ(
        findings[1].message,
        QStringLiteral("The operation mode is Routing, so the 2 row(s) of the translate table are not used"));
}

// Each later row is named with row 1, the first that holds the block, as in
// EqualRowsAreNamedWithTheFirst. That gives 1999 findings.
TEST(TableAnalysisTest, AFilledDownTableGivesOneOverlapPerRow) {
    // Filling one row down the grid: every row claims the same block. Naming every pair took
    // two million findings and a gigabyte, on each edit in the window.
    QVector<TranslateRow> rows(2000, makeRow("Holding Register", "1", "0", "1", "0", "10"));
    const QVector<Finding> findings = analyseConfiguration(tableOf(rows), {}, kNatMode, english());
    ASSERT_EQ(findings.size(), 1999);
    for (int i = 0; i < findings.size(); ++i)
        EXPECT_EQ(findings[i].rows, (QVector<int>{1, i + 2}));
}

// Row i starts at 2(i-1) and spans 3 addresses, so it shares its last address with the next row's
// first: row 1 is 0 to 2, row 2 is 2 to 4. Row 1 and row 3 (4 to 6) do not meet, so only
// neighbours pair up, 1999 times.
TEST(TableAnalysisTest, FullTableOfOverlapsIsReportedPerPair) {
    // 2000 rows of the same block: every later row meets every earlier one still open.
    QVector<TranslateRow> rows;
    for (int i = 0; i < 2000; ++i)
        rows.append(makeRow("Holding Register", "1", QByteArray::number(i * 2).constData(), "1", "0", "3"));
    const QStringList found = analyse(rows);
    ASSERT_EQ(found.size(), 1999);
    EXPECT_EQ(found.front(), QStringLiteral("overlap 1,2 ") + kOverlapColumns);
    EXPECT_EQ(found.back(), QStringLiteral("overlap 1999,2000 ") + kOverlapColumns);
}

} // namespace
} // namespace zz
