/*
 * Exercises the grid editing functions on a TranslateTable: copying a block as tab-separated text,
 * pasting a block or one value, inserting, deleting and appending rows, and clearing cells. The
 * helpers fill rows whose Slave ID TCP field and mnemonic repeat the row's own number, so after a
 * shift each row shows where it came from. Each paste returns a PasteOutcome with the edited
 * table, the block it touched, an optional refusal message and whether a selection was filled.
 * Refused pastes are checked to leave every cell as it was.
 */
#include "core/tables/TableEdits.h"

#include "core/lang/TextTable.h"
#include "support/TestFiles.h"

#include <gtest/gtest.h>

namespace zz {
namespace {

// Seven fields in column order; the second is n and the last is "r" followed by n, so
// numberedRow(5) has Slave ID TCP "5" and mnemonic "r5".
TranslateRow numberedRow(int n) {
    TranslateRow row;
    row.fields = {QStringLiteral("Coil Status"), QString::number(n),  QStringLiteral("0"),
                  QStringLiteral("1"),           QStringLiteral("0"), QStringLiteral("1"),
                  QStringLiteral("r%1").arg(n)};
    return row;
}

// Rows 1 to `count` numbered by their own row.
TranslateTable numberedTable(int count) {
    TranslateTable table;
    for (int n = 1; n <= count; ++n)
        table.setRow(n, numberedRow(n));
    return table;
}

TEST(TableEditsTest, ABlockCopiedPastesBackIntoTheSameCells) {
    TranslateTable table = numberedTable(3);
    // A tab, double quotes and a newline inside one cell force the copied text to quote that cell,
    // so the round trip below also checks the quoting and unquoting.
    table.setCell(2, ColMnemonic, QStringLiteral("tab\there \"quoted\"\nnext line"));
    const CellBlock block{1, 3, ColSlaveIdTcp, ColMnemonic};
    const QString text = blockAsTabSeparated(table, block);
    // Row 1 has no special characters, so its line holds the six fields from Slave ID TCP to
    // Mnemonic, unquoted and ending in a newline.
    EXPECT_TRUE(text.startsWith(QStringLiteral("1\t0\t1\t0\t1\tr1\n"))) << text.toStdString();

    // Pasting three copied rows at row 11 of an empty table covers rows 11 to 13. The block
    // reported back is that area.
    const PasteOutcome pasted =
        pasteTabSeparated(TranslateTable(), text, TableCell{11, ColSlaveIdTcp}, englishTexts());
    ASSERT_FALSE(pasted.refusal);
    EXPECT_EQ(pasted.block, (CellBlock{11, 13, ColSlaveIdTcp, ColMnemonic}));
    for (int r = 1; r <= 3; ++r) {
        for (int c = ColSlaveIdTcp; c <= ColMnemonic; ++c)
            EXPECT_EQ(pasted.table.cell(10 + r, c), table.cell(r, c)) << r << "," << c;
    }
    // Data Type lies outside the copied columns, and row 10 lies above the paste, so both stay
    // empty.
    EXPECT_EQ(pasted.table.cell(11, ColDataType), QString());
    EXPECT_EQ(pasted.table.row(10), TranslateRow{});
}

// Codes 1 to 4 and data type names, compared ignoring case and surrounding spaces, become the
// grid's text for that data type. Anything else, such as "5" or "Register", is kept as typed.
TEST(TableEditsTest, PastedDataTypesBecomeTheirGridText) {
    struct Case {
        const char* field;
        const char* cell;
    };
    const Case cases[] = {{"3", "Holding Register"},
                          {" input STATUS ", "Input Status"},
                          {"1", "Coil Status"},
                          {"4", "Input Register"},
                          {"5", "5"},
                          {"Register", "Register"}};
    for (const Case& c : cases) {
        const PasteOutcome pasted = pasteTabSeparated(TranslateTable(), QString::fromUtf8(c.field),
                                                      TableCell{1, ColDataType}, englishTexts());
        ASSERT_FALSE(pasted.refusal) << c.field;
        EXPECT_EQ(pasted.table.cell(1, ColDataType), QString::fromUtf8(c.cell)) << c.field;
    }
}

// Each case is refused whole. Three rows from row 1999 need rows up to 2001, but only 2 rows (1999
// and 2000) remain. Three fields from N Point give a row of 8 fields: the five columns before N
// Point plus the three pasted. The control character sits in the second pasted row.
TEST(TableEditsTest, PasteBeyondTheGridOrWithABadCharacterChangesNothing) {
    const TranslateTable table = numberedTable(2);
    struct Case {
        QString text;
        TableCell at;
        QString message;
    };
    const Case cases[] = {
        {QStringLiteral("a\nb\nc\n"), TableCell{1999, ColMnemonic},
         QStringLiteral("3 rows are more than the table holds (2), so nothing is taken.")},
        {QStringLiteral("1\t2\t3\n"), TableCell{1, ColNPoint},
         QStringLiteral("Row 1 has 8 fields; a table row has 7.")},
        {QStringLiteral("ok\nbad\x01\n"), TableCell{1, ColMnemonic},
         QStringLiteral("Row 2, Mnemonic: the text holds a character that the table file cannot hold.")},
    };
    for (const Case& c : cases) {
        const PasteOutcome pasted = pasteTabSeparated(table, c.text, c.at, englishTexts());
        ASSERT_TRUE(pasted.refusal) << c.text.toStdString();
        EXPECT_EQ(*pasted.refusal, c.message);
        // The table handed back on refusal has the same cells as the one passed in.
        EXPECT_TRUE(sameCells(pasted.table, table));
    }
}

// The selection's bounding rectangle, rows 1 to 3 and Data Type to N Point, is the block reported.
// Each selected cell gets the one value, converted by its own column: "3" becomes "Holding
// Register" under Data Type but stays "3" under N Point. A trailing newline still counts as one
// value, spaces are kept, and a quoted field loses its quotes but keeps its tab.
TEST(TableEditsTest, OneValuePastedOntoSeveralSelectedCellsFillsEachOfThem) {
    const TranslateTable table = numberedTable(3);
    const QVector<TableCell> selection{{1, ColDataType}, {3, ColDataType}, {2, ColNPoint}};
    struct Case {
        QString text;
        QString dataType; // of rows 1 and 3
        QString nPoint;   // of row 2
    };
    const Case cases[] = {
        {QStringLiteral("3\n"), QStringLiteral("Holding Register"), QStringLiteral("3")},
        {QStringLiteral(" 7 "), QStringLiteral(" 7 "), QStringLiteral(" 7 ")},
        {QStringLiteral("\"a\tb\""), QStringLiteral("a\tb"), QStringLiteral("a\tb")},
    };
    for (const Case& c : cases) {
        const PasteOutcome pasted =
            pasteOntoSelection(table, c.text, selection.front(), selection, englishTexts());
        ASSERT_FALSE(pasted.refusal) << c.text.toStdString();
        EXPECT_EQ(pasted.table.cell(1, ColDataType), c.dataType);
        EXPECT_EQ(pasted.table.cell(3, ColDataType), c.dataType);
        EXPECT_EQ(pasted.table.cell(2, ColNPoint), c.nPoint);
        // Row 2's Data Type is inside the rectangle but not selected, so it keeps its value.
        EXPECT_EQ(pasted.table.cell(2, ColDataType), table.cell(2, ColDataType));
        EXPECT_EQ(pasted.block, (CellBlock{1, 3, ColDataType, ColNPoint}));
        EXPECT_TRUE(pasted.filledSelection);
    }

    // Anything but one value is a block from the current cell; a bad character changes nothing.
    const PasteOutcome block = pasteOntoSelection(table, QStringLiteral("x\ty\n"), TableCell{2, ColAddress},
                                                  selection, englishTexts());
    // Two fields are not one value, so they go into consecutive cells from the current cell (2,
    // Address), and the selection is not filled.
    EXPECT_EQ(block.table.cell(2, ColAddress), QStringLiteral("x"));
    EXPECT_EQ(block.table.cell(2, ColNPoint), QStringLiteral("y"));
    EXPECT_EQ(block.table.cell(1, ColDataType), table.cell(1, ColDataType));
    EXPECT_FALSE(block.filledSelection);
    // The refusal names the first selected cell, row 1 Data Type.
    const PasteOutcome refused =
        pasteOntoSelection(table, QStringLiteral("b\x01"), selection.front(), selection, englishTexts());
    ASSERT_TRUE(refused.refusal);
    EXPECT_EQ(
        *refused.refusal,
        QStringLiteral("Row 1, Data Type: the text holds a character that the table file cannot hold."));
    EXPECT_TRUE(sameCells(refused.table, table));
}

// A quote that never closes is kept as text: the tab and the CR LF still split fields and rows,
// and the leading quote stays in the first cell.
TEST(TableEditsTest, TextWithAnOpenQuoteIsPastedLiterally) {
    const PasteOutcome pasted = pasteTabSeparated(TranslateTable(), QStringLiteral("\"half\tx\r\nnext"),
                                                  TableCell{1, ColAddress}, englishTexts());
    ASSERT_FALSE(pasted.refusal);
    EXPECT_EQ(pasted.table.cell(1, ColAddress), QStringLiteral("\"half"));
    EXPECT_EQ(pasted.table.cell(1, ColNPoint), QStringLiteral("x"));
    EXPECT_EQ(pasted.table.cell(2, ColAddress), QStringLiteral("next"));
}

// With all 2000 rows filled except row 1999, inserting one row pushes out row 2000, losing 1 row.
// Inserting three pushes out rows 1998 to 2000, of which only two hold data, losing 2.
TEST(TableEditsTest, InsertingSeveralRowsShiftsAndCountsTheRowsLost) {
    TranslateTable table = numberedTable(kTranslateRowCount);
    table.setRow(1999, TranslateRow{});
    EXPECT_EQ(rowsLostByInserting(table, 1), 1);
    EXPECT_EQ(rowsLostByInserting(table, 3), 2);
    // Three empty rows open at 5 to 7. Old row 5 moves to 8, and old row 1997 moves to the last
    // row, 2000.
    insertRows(table, 5, 3);
    EXPECT_EQ(table.row(4), numberedRow(4));
    for (int n = 5; n <= 7; ++n)
        EXPECT_EQ(table.row(n), TranslateRow{});
    EXPECT_EQ(table.row(8), numberedRow(5));
    EXPECT_EQ(table.row(2000), numberedRow(1997));

    insertRows(table, 1999, 5); // only the grid's own rows open
    EXPECT_EQ(table.row(1999), TranslateRow{});
    EXPECT_EQ(table.row(2000), TranslateRow{});
}

// The duplicate 2 and the out-of-range rows 2001 and 0 are ignored, so only rows 2, 3 and 7 go.
// Later rows close up, for example old row 4 moves to row 2 and old row 8 to row 5, and the last
// three rows become empty.
TEST(TableEditsTest, DeletingRowsAnywhereClosesTheGapsAndEmptiesTheEnd) {
    TranslateTable table = numberedTable(kTranslateRowCount);
    deleteRows(table, {7, 2, 3, 2, 2001, 0});
    EXPECT_EQ(table.row(1), numberedRow(1));
    EXPECT_EQ(table.row(2), numberedRow(4));
    EXPECT_EQ(table.row(4), numberedRow(6));
    EXPECT_EQ(table.row(5), numberedRow(8));
    EXPECT_EQ(table.row(1997), numberedRow(2000));
    for (int n = 1998; n <= 2000; ++n)
        EXPECT_EQ(table.row(n), TranslateRow{});
}

// Rows 1 to 3 and the stray row 7 hold data, giving a count of 4 and a last row of 7. Appended
// rows start after row 7, not after row 3.
TEST(TableEditsTest, AppendedRowsFollowTheLastRowHoldingDataAndNeverPassRow2000) {
    TranslateTable table = numberedTable(3);
    table.setCell(7, ColMnemonic, QStringLiteral("stray")); // after an empty key: kept all the same
    EXPECT_EQ(rowsHoldingData(table), 4);
    EXPECT_EQ(lastRowHoldingData(table), 7);
    const QVector<TranslateRow> rows = {numberedRow(100), numberedRow(101)};
    const std::optional<TranslateTable> appended = withRowsAppended(table, rows);
    ASSERT_TRUE(appended);
    for (int n = 1; n <= 7; ++n)
        EXPECT_EQ(appended->row(n), table.row(n)) << n;
    EXPECT_EQ(appended->row(8), numberedRow(100));
    EXPECT_EQ(appended->row(9), numberedRow(101));
    EXPECT_FALSE(appended->row(10).holdsData());

    // Up to row 2000 exactly; one more row is refused, and an empty table takes them from row 1.
    const TranslateTable nearlyFull = numberedTable(1998);
    EXPECT_TRUE(withRowsAppended(nearlyFull, rows));
    EXPECT_FALSE(withRowsAppended(nearlyFull, rows + rows.mid(0, 1)));
    EXPECT_EQ(withRowsAppended(TranslateTable(), rows)->row(1), numberedRow(100));
    EXPECT_EQ(lastRowHoldingData(TranslateTable()), 0);
}

// The row number column is not a field, and row 2001 lies outside the grid, so neither changes.
// Only the listed field cells, row 1 Mnemonic and row 2 Data Type, are emptied.
TEST(TableEditsTest, ClearingEmptiesOnlyFieldCells) {
    TranslateTable table = numberedTable(2);
    clearCells(table, {{1, ColRowNumber}, {1, ColMnemonic}, {2, ColDataType}, {2001, ColMnemonic}});
    EXPECT_EQ(table.cell(1, ColRowNumber), QStringLiteral("1"));
    EXPECT_EQ(table.cell(1, ColMnemonic), QString());
    EXPECT_EQ(table.cell(1, ColDataType), QStringLiteral("Coil Status"));
    EXPECT_EQ(table.cell(2, ColDataType), QString());
    EXPECT_FALSE(sameCells(table, numberedTable(2)));
}

} // namespace
} // namespace zz
