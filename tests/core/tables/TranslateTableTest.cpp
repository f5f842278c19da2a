/*
 * Checks TranslateTable and the free functions around it: the row check, failure messages,
 * insertion and deletion, and the questions asked before inserting, deleting and saving. A row is
 * checked column by column in a fixed order: data type, Slave ID TCP, Address TCP, Slave ID,
 * Address, NPoint. The check reports the text index of the first failure. The table's length ends
 * at the first row whose Slave ID TCP is blank, and Controllo_dati and allFailures look only at
 * rows up to that length. The grid has a fixed kTranslateRowCount rows, so insertRows and
 * deleteRows shift content within it.
 */
#include "core/tables/TranslateTable.h"

#include "core/lang/TextTable.h"
#include "core/tables/TableEdits.h"
#include "core/tables/TableMessages.h"
#include "support/QtPrinters.h"

#include <gtest/gtest.h>
#include <optional>

namespace zz {
namespace {

// A TextTable holding the default texts, whose English strings the message tests compare against.
TextTable english() {
    TextTable texts;
    texts.LoadDefaultTexts();
    return texts;
}

// Fills the seven fields in column order from data type to mnemonic. Column 0 has no field, since
// the row number comes from the position. The mnemonic defaults to empty, which no check rejects.
TranslateRow makeRow(const char* type, const char* slaveTcp, const char* addressTcp, const char* slave,
                     const char* address, const char* points, const char* mnemonic = "") {
    TranslateRow row;
    row.fields = {QString::fromUtf8(type),    QString::fromUtf8(slaveTcp), QString::fromUtf8(addressTcp),
                  QString::fromUtf8(slave),   QString::fromUtf8(address),  QString::fromUtf8(points),
                  QString::fromUtf8(mnemonic)};
    return row;
}

// Passes every check with the lowest slave IDs and addresses and a single point.
TranslateRow goodRow() {
    return makeRow("Holding Register", "1", "0", "1", "0", "1");
}

// --- the row checks -------------------------------------------------------------------------

struct CheckCase {
    const char* name;
    TranslateRow row;
    std::optional<int> failure; // text index of the first failing check
    friend void PrintTo(const CheckCase& c, std::ostream* os) { *os << c.name; }
};

class RowCheckTest : public ::testing::TestWithParam<CheckCase> {};

TEST_P(RowCheckTest, FirstFailingCheckInOrder) {
    // The expected result is the first failure in column order, or nullopt when the row passes.
    EXPECT_EQ(firstFailingCheck(GetParam().row), GetParam().failure);
}

// Bounds: slave IDs 1 to 247, addresses 0 to 65535, and NPoint 1 to 127 for register types (text
// 182) or 1 to 255 for Coil and Input Status (text 183). The type is matched ignoring case and
// surrounding blanks, and a numeric code such as "3" is refused. A number may carry leading blanks
// and hex, so " 0xF7" is 247, but a trailing blank makes it no number. A row failing several
// checks reports the earliest, so an unknown type with every other field bad gives 177.
INSTANTIATE_TEST_SUITE_P(
    Table, RowCheckTest,
    ::testing::Values(
        CheckCase{"ValidRegisterRow", makeRow("Holding Register", "247", "65535", "247", "65535", "127"), {}},
        CheckCase{"ValidBitRowAtLowerBounds", makeRow("Coil Status", "1", "0", "1", "0", "1"), {}},
        CheckCase{"TypeIgnoresCaseAndBlanks", makeRow(" input register\t", "1", "0", "1", "0", "5"), {}},
        CheckCase{"TypeInputStatusUpperCase", makeRow("INPUT STATUS", "1", "0", "1", "0", "200"), {}},
        CheckCase{"TypeEmpty", makeRow("", "1", "0", "1", "0", "1"), 177},
        CheckCase{"TypeUnknown", makeRow("Holding", "1", "0", "1", "0", "1"), 177},
        CheckCase{"TypeAsCode", makeRow("3", "1", "0", "1", "0", "1"), 177},
        CheckCase{"TypeCheckedBeforeEverythingElse", makeRow("x", "0", "-1", "0", "-1", "0"), 177},
        CheckCase{"SlaveIdTcpZero", makeRow("Coil Status", "0", "0", "1", "0", "1"), 178},
        CheckCase{"SlaveIdTcp248", makeRow("Coil Status", "248", "0", "1", "0", "1"), 178},
        CheckCase{"SlaveIdTcpNotANumber", makeRow("Coil Status", "abc", "0", "1", "0", "1"), 178},
        CheckCase{"SlaveIdTcpTrailingBlankIsNotANumber", makeRow("Coil Status", "5 ", "0", "1", "0", "1"),
                  178},
        CheckCase{
            "SlaveIdTcpLeadingBlankAndHexAccepted", makeRow("Coil Status", " 0xF7", "0", "1", "0", "1"), {}},
        CheckCase{"SlaveIdTcpBeforeLaterColumns", makeRow("Coil Status", "0", "70000", "0", "70000", "0"),
                  178},
        CheckCase{"AddressTcp65536", makeRow("Coil Status", "1", "65536", "1", "0", "1"), 179},
        CheckCase{"AddressTcpNegative", makeRow("Coil Status", "1", "-1", "1", "0", "1"), 179},
        CheckCase{"AddressTcpEmpty", makeRow("Coil Status", "1", "", "1", "0", "1"), 179},
        CheckCase{"SlaveIdZero", makeRow("Coil Status", "1", "0", "0", "0", "1"), 180},
        CheckCase{"SlaveId248", makeRow("Coil Status", "1", "0", "248", "0", "1"), 180},
        CheckCase{"Address65536", makeRow("Coil Status", "1", "0", "1", "65536", "1"), 181},
        CheckCase{"AddressBeforeNPoint", makeRow("Coil Status", "1", "0", "1", "x", "0"), 181},
        CheckCase{"HoldingRegister128", makeRow("Holding Register", "1", "0", "1", "0", "128"), 182},
        CheckCase{"InputRegisterZero", makeRow("Input Register", "1", "0", "1", "0", "0"), 182},
        CheckCase{"InputRegister127", makeRow("Input Register", "1", "0", "1", "0", "127"), {}},
        CheckCase{"CoilStatus255", makeRow("Coil Status", "1", "0", "1", "0", "255"), {}},
        CheckCase{"CoilStatus256", makeRow("Coil Status", "1", "0", "1", "0", "256"), 183},
        CheckCase{"InputStatusZero", makeRow("Input Status", "1", "0", "1", "0", "0"), 183},
        CheckCase{"NPointNotANumber", makeRow("Input Status", "1", "0", "1", "0", "ten"), 183}),
    [](const auto& info) { return std::string(info.param.name); });

// message() puts the row number after "Error in Row " and "!! " before the text at the failure's
// index, so {3, 178} gives row 3 followed by the Slave ID TCP range text.
TEST(RowFailureTest, MessageIsErrorInRowThenNumberThenText) {
    const TextTable texts = english();
    const std::pair<RowFailure, const char*> cases[] = {
        {{3, 178}, "Error in Row 3!! Slave ID TCP must be between 1 and 247"},
        {{1, 177},
         "Error in Row 1!! Data Type must be Coil Status or Input Status or Holding Register or Input "
         "Register"},
        {{2000, 183}, "Error in Row 2000!! NPoint must be between 1 and 255"},
    };
    for (const auto& [failure, expected] : cases)
        EXPECT_EQ(failure.message(texts), QString::fromUtf8(expected));
}

// --- the key column and the whole-table check ------------------------------------------------

TEST(TranslateTableTest, TableEndsAtTheFirstBlankSlaveIdTcp) {
    TranslateTable table;
    // A table with no rows set has length 0.
    EXPECT_EQ(table.length(), 0);
    for (int r = 1; r <= 3; ++r)
        table.setRow(r, goodRow());
    // A key of only blanks counts as empty, so row 4 ends the table at length 3, and neither row
    // 4's bad fields nor row 5 are checked.
    TranslateRow broken = makeRow("nonsense", " \t ", "x", "x", "x", "x");
    table.setRow(4, broken);                            // key only blanks: ends the table
    table.setRow(5, makeRow("x", "1", "", "", "", "")); // never checked
    EXPECT_EQ(table.length(), 3);
    EXPECT_EQ(table.Controllo_dati(), std::nullopt);
    EXPECT_TRUE(table.allFailures().isEmpty());

    // Clearing row 1's key makes the length 0 even though rows 2 and 3 still hold good rows, and
    // then no row is checked at all.
    table.setCell(1, ColSlaveIdTcp, QString());
    EXPECT_EQ(table.length(), 0);
    EXPECT_EQ(table.Controllo_dati(), std::nullopt);
}

TEST(TranslateTableTest, FullTableIsCheckedToTheLastRow) {
    TranslateTable table;
    for (int r = 1; r <= kTranslateRowCount; ++r)
        table.setRow(r, goodRow());
    EXPECT_EQ(table.length(), 2000);
    EXPECT_EQ(table.Controllo_dati(), std::nullopt);
    // A Holding Register with 128 points fails in the very last row, showing that the check
    // reaches row 2000.
    table.setCell(2000, ColNPoint, QStringLiteral("128"));
    EXPECT_EQ(table.Controllo_dati(), (RowFailure{2000, 182}));
}

TEST(TranslateTableTest, ControlloDatiStopsAtFirstFailureAndAllFailuresListsEveryRow) {
    TranslateTable table;
    table.setRow(1, goodRow());
    // Row 2 fails Slave ID (180), row 3 fails on an empty type (177), and row 5 fails Address TCP
    // (179) even though its NPoint of 300 is also out of range.
    table.setRow(2, makeRow("Coil Status", "1", "0", "0", "0", "1"));
    table.setRow(3, makeRow("", "1", "0", "1", "0", "1"));
    table.setRow(4, goodRow());
    table.setRow(5, makeRow("Input Register", "2", "65536", "1", "0", "300"));
    // Controllo_dati stops at row 2, while allFailures gives one entry per failing row, each with
    // that row's first failure, in row order.
    EXPECT_EQ(table.Controllo_dati(), (RowFailure{2, 180}));
    EXPECT_EQ(table.allFailures(), (QVector<RowFailure>{{2, 180}, {3, 177}, {5, 179}}));
}

TEST(TranslateTableTest, CellsKeepTextExactlyAndColumnZeroIsTheRowNumber) {
    TranslateTable table;
    // Text is stored as given, blanks included.
    table.setCell(7, ColMnemonic, QStringLiteral("  pump  "));
    table.setCell(7, ColRowNumber, QStringLiteral("99")); // not a field: ignored
    EXPECT_EQ(table.cell(7, ColMnemonic), QStringLiteral("  pump  "));
    // Column 0 reads as the row's own number whatever was set, also for an empty row such as 2000;
    // row 2001 is outside the grid and reads as empty text.
    EXPECT_EQ(table.cell(7, ColRowNumber), QStringLiteral("7"));
    EXPECT_EQ(table.cell(2000, ColRowNumber), QStringLiteral("2000"));
    EXPECT_EQ(table.cell(2001, ColMnemonic), QString());
}

// --- insertion and deletion -------------------------------------------------------------------

// Every row holds its own number in every field, so a shift shows where each row went.
TranslateTable numberedTable() {
    TranslateTable table;
    for (int r = 1; r <= kTranslateRowCount; ++r) {
        TranslateRow row;
        // Each of the seven fields gets "r1" through "r2000" for its row.
        for (QString& field : row.fields)
            field = QStringLiteral("r%1").arg(r);
        table.setRow(r, row);
    }
    return table;
}

// The row number whose content row `r` now holds, 0 for an empty row.
int origin(const TranslateTable& table, int r) {
    const TranslateRow& row = table.row(r);
    // An empty row reports 0, which shows where a shift opened or emptied a row.
    if (!row.holdsData())
        return 0;
    for (const QString& field : row.fields)
        EXPECT_EQ(field, row.fields[0]) << "row " << r << " mixes rows";
    // Drops the leading "r": "r1234" gives 1234.
    return row.fields[0].mid(1).toInt();
}

class RowShiftTest : public ::testing::TestWithParam<int> {};

TEST_P(RowShiftTest, InsertOpensAnEmptyRowAndLosesRow2000) {
    const int at = GetParam();
    TranslateTable table = numberedTable();
    insertRows(table, at, 1);
    for (int r = 1; r <= kTranslateRowCount; ++r) {
        // Rows before at are unchanged, row at is empty, each later row holds its predecessor, and
        // the old row 2000 is dropped. For at = 1000, row 1001 holds r1000 and row 2000 holds
        // r1999.
        const int expected = r < at ? r : r == at ? 0 : r - 1;
        ASSERT_EQ(origin(table, r), expected) << "row " << r;
        // The number column follows the position, not the moved content.
        ASSERT_EQ(table.cell(r, ColRowNumber), QString::number(r));
    }
}

TEST_P(RowShiftTest, DeleteShiftsUpAndEmptiesRow2000) {
    const int at = GetParam();
    TranslateTable table = numberedTable();
    deleteRows(table, {at});
    for (int r = 1; r <= kTranslateRowCount; ++r) {
        // Rows from at on take their successor's content and row 2000 is emptied; for at = 2000
        // only that row changes, to empty.
        const int expected = r < at ? r : r == kTranslateRowCount ? 0 : r + 1;
        ASSERT_EQ(origin(table, r), expected) << "row " << r;
        ASSERT_EQ(table.cell(r, ColRowNumber), QString::number(r));
    }
}

// The first, middle and last rows are the edges where an off-by-one in the shift would show.
INSTANTIATE_TEST_SUITE_P(FirstMiddleLast, RowShiftTest, ::testing::Values(1, 1000, 2000));

TEST(TranslateTableTest, ShiftsOutsideTheGridChangeNothing) {
    // Positions outside 1 to 2000 leave every row where it was, for both insertRows and
    // deleteRows.
    for (int number : {0, -1, 2001}) {
        TranslateTable table = numberedTable();
        insertRows(table, number, 1);
        deleteRows(table, {number});
        for (int r = 1; r <= kTranslateRowCount; ++r)
            ASSERT_EQ(origin(table, r), r);
    }
}

// --- what the questions before inserting and saving look at ------------------------------------

TEST(TranslateTableTest, LastRowHoldsDataOnlyWithMoreThanBlanks) {
    TranslateTable table;
    EXPECT_FALSE(table.lastRowHoldsData());
    // Blanks alone do not make row 2000 hold data.
    table.setCell(2000, ColMnemonic, QStringLiteral("  "));
    EXPECT_FALSE(table.lastRowHoldsData());
    table.setCell(2000, ColDataType, QStringLiteral("Coil Status"));
    EXPECT_TRUE(table.lastRowHoldsData());
    table.setCell(1999, ColMnemonic, QStringLiteral("x"));
    // Deleting row 2000 empties it and leaves row 1999 with its data in place, so the last row is
    // empty again.
    deleteRows(table, {2000});
    EXPECT_FALSE(table.lastRowHoldsData());
}

TEST(TranslateTableTest, RowsHoldingDataBeyondTheTableCountFromTheRowThatEndsIt) {
    TranslateTable table;
    EXPECT_EQ(table.rowsHoldingDataBeyondTable(), 0);
    table.setRow(1, goodRow());
    table.setRow(2, goodRow());
    table.setCell(3, ColDataType, QStringLiteral("Coil Status")); // ends the table, holds data
    table.setCell(9, ColMnemonic, QStringLiteral("left over"));
    table.setCell(10, ColMnemonic, QStringLiteral(" ")); // blanks only: nothing to lose
    table.setRow(2000, goodRow());
    // Only rows with non-blank data count, from the row that ends the table onward. Row 3 (type
    // set, key blank), row 9 and row 2000 make 3, while row 10, holding only a blank, does not
    // count.
    EXPECT_EQ(table.rowsHoldingDataBeyondTable(), 3);
    // The question names the row that ends the table and that count.
    EXPECT_EQ(rowsNotSavedQuestion(english(), table),
              QStringLiteral("The table ends at Row 3, whose Slave ID TCP is empty, so 3 row(s) holding data "
                             "from there on will not be saved. Save anyway?"));
}

TEST(TableMessagesTest, DeleteAndInsertQuestions) {
    const TextTable texts = english();
    // The default English text yields the number after the question's words.
    EXPECT_EQ(deleteRowQuestion(texts, 12), QStringLiteral("Are you sure to delete the Row number 12"));
    // A translation may place the number, so that a question mark can follow it.
    TextTable german = english();
    german.set(kDeleteRowQuestionText, QStringLiteral("Soll Zeile %1 wirklich gelöscht werden?"));
    EXPECT_EQ(deleteRowQuestion(german, 12), QStringLiteral("Soll Zeile 12 wirklich gelöscht werden?"));
    EXPECT_EQ(
        insertLosesLastRowQuestion(texts),
        QStringLiteral("Row 2000 holds data, which is lost when a row is inserted. Insert the row anyway?"));
}

// dataTypeTexts lists the four types in drop-down order; code 3 is the third entry, and codes 0
// and 5 give empty text.
TEST(DataTypeTest, CodesAndTextsInDropDownOrder) {
    EXPECT_EQ(dataTypeTexts(),
              (QStringList{QStringLiteral("Coil Status"), QStringLiteral("Input Status"),
                           QStringLiteral("Holding Register"), QStringLiteral("Input Register")}));
    EXPECT_EQ(dataTypeTextOfCode(3), QStringLiteral("Holding Register"));
    EXPECT_EQ(dataTypeTextOfCode(0), QString());
    EXPECT_EQ(dataTypeTextOfCode(5), QString());
    // dataTypeCodeOfCell ignores case and outer blanks but not a doubled inner blank, which gives
    // nullopt.
    EXPECT_EQ(dataTypeCodeOfCell(u"  coil STATUS "), 1);
    EXPECT_EQ(dataTypeCodeOfCell(u"input  status"), std::nullopt);
}

} // namespace
} // namespace zz
