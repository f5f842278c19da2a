/*
 * Carries out the grid's edits on the translate table: copying a block as tab-separated text,
 * pasting at a cell or across a selection, clearing cells, inserting and deleting rows, and
 * counting or appending rows that hold data. Rows run from 1 to kTranslateRowCount and columns
 * from ColDataType to ColMnemonic; cells outside these ranges are ignored. Both paste functions
 * edit a copy held in PasteOutcome and put back the unchanged table on any refusal, so a paste is
 * all-or-nothing.
 */
#include "core/tables/TableEdits.h"

#include "core/lang/AddedTexts.h"
#include "core/lang/TextTable.h"
#include "core/tables/CellBlocks.h"
#include "core/tables/TableCsv.h"
#include "core/tables/TableMessages.h"

#include <QSet>
#include <algorithm>

namespace zz {

namespace {

bool isRowNumber(int number) {
    return number >= 1 && number <= kTranslateRowCount;
}

bool isFieldColumn(int column) {
    return column >= ColDataType && column <= ColMnemonic;
}

} // namespace

CellBlock blockAround(const QVector<TableCell>& cells) {
    return blockHolding<CellBlock>(cells);
}

QString blockAsTabSeparated(const TranslateTable& table, const CellBlock& block) {
    // Every row ends in "\n", the last one included, and fields are quoted so that
    // splitTabSeparated reads the block back.
    QString out;
    for (int row = block.firstRow; row <= block.lastRow; ++row) {
        for (int column = block.firstColumn; column <= block.lastColumn; ++column) {
            if (column > block.firstColumn)
                out += u'\t';
            out += tabSeparatedField(table.cell(row, column));
        }
        out += u'\n';
    }
    return out;
}

PasteOutcome pasteTabSeparated(const TranslateTable& table, QStringView text, TableCell at,
                               const TextTable& texts) {
    // The initial block is empty (its last row and column lie before its first) and is returned
    // when nothing is pasted.
    PasteOutcome outcome{std::nullopt, table, CellBlock{at.row, at.row - 1, at.column, at.column - 1}};
    if (!isRowNumber(at.row) || !isFieldColumn(at.column))
        return outcome;
    const QVector<QStringList> records = splitPastedText(text);
    if (records.isEmpty())
        return outcome;

    // Pasting at the table's last row leaves 1 row, so two records are refused.
    const int rowsLeft = kTranslateRowCount - at.row + 1;
    if (records.size() > rowsLeft) {
        outcome.refusal =
            texts[added::TableTooManyRows].arg(QString::number(records.size()), QString::number(rowsLeft));
        return outcome;
    }
    int widest = 0;
    for (qsizetype i = 0; i < records.size(); ++i) {
        const int fields = static_cast<int>(records[i].size());
        widest = std::max(widest, fields);
        // The row would have more fields than a table row has.
        if (at.column - 1 + fields > kTranslateFieldCount) {
            outcome.refusal = texts[added::CsvWrongFieldCount].arg(QString::number(at.row + i),
                                                                   QString::number(at.column - 1 + fields));
            return outcome;
        }
    }

    // The block spans the widest record; shorter records leave the cells to their right unchanged.
    outcome.block =
        CellBlock{at.row, at.row + static_cast<int>(records.size()) - 1, at.column, at.column + widest - 1};
    for (qsizetype i = 0; i < records.size(); ++i) {
        const int row = at.row + static_cast<int>(i);
        for (qsizetype f = 0; f < records[i].size(); ++f) {
            const int column = at.column + static_cast<int>(f);
            const QString& field = records[i][f];
            // One refused cell throws away every cell already set and restores the original table.
            if ((outcome.refusal = cellCharacterRefusal(field, row, column, texts))) {
                outcome.table = table;
                return outcome;
            }
            outcome.table.setCell(row, column, column == ColDataType ? dataTypeCellOf(field) : field);
        }
    }
    return outcome;
}

PasteOutcome pasteOntoSelection(const TranslateTable& table, QStringView text, TableCell at,
                                const QVector<TableCell>& selection, const TextTable& texts) {
    const QVector<QStringList> records = splitPastedText(text);
    // Only a single value pasted onto a selection of several cells fills each of them; anything
    // else is an ordinary paste at `at`.
    if (selection.size() <= 1 || records.size() != 1 || records.front().size() != 1)
        return pasteTabSeparated(table, text, at, texts);

    const QString& value = records.front().front();
    PasteOutcome outcome{std::nullopt, table, blockAround(selection), true};
    for (const TableCell& cell : selection) {
        if (!isRowNumber(cell.row) || !isFieldColumn(cell.column))
            continue;
        if ((outcome.refusal = cellCharacterRefusal(value, cell.row, cell.column, texts))) {
            outcome.table = table;
            return outcome;
        }
        outcome.table.setCell(cell.row, cell.column,
                              cell.column == ColDataType ? dataTypeCellOf(value) : value);
    }
    return outcome;
}

void clearCells(TranslateTable& table, const QVector<TableCell>& cells) {
    for (const TableCell& cell : cells) {
        if (isRowNumber(cell.row) && isFieldColumn(cell.column))
            table.setCell(cell.row, cell.column, QString());
    }
}

void insertRows(TranslateTable& table, int first, int count) {
    if (!isRowNumber(first) || count <= 0)
        return;
    // The count is clamped to the rows from `first` to the end; rows pushed past the end are lost,
    // as rowsLostByInserting counts.
    count = std::min(count, kTranslateRowCount - first + 1);
    // Copying from the bottom up moves each row before it is overwritten: with first 3 and count
    // 2, row N takes row N-2, down to row 5 taking row 3; rows 3 and 4 are then emptied.
    for (int number = kTranslateRowCount; number >= first + count; --number)
        table.setRow(number, table.row(number - count));
    for (int number = first; number < first + count; ++number)
        table.setRow(number, TranslateRow{});
}

int rowsLostByInserting(const TranslateTable& table, int count) {
    int lost = 0;
    // These are the last `count` rows, which an insert pushes off the end; max keeps the start at
    // 1 when `count` exceeds the table.
    for (int number = std::max(1, kTranslateRowCount - count + 1); number <= kTranslateRowCount; ++number) {
        if (table.row(number).holdsData())
            ++lost;
    }
    return lost;
}

void deleteRows(TranslateTable& table, const QVector<int>& numbers) {
    QSet<int> removed;
    for (int number : numbers) {
        if (isRowNumber(number))
            removed.insert(number);
    }
    if (removed.isEmpty())
        return;
    // Surviving rows move up in order and the freed rows at the end are emptied: deleting {2, 4}
    // moves 3 to 2 and 5 to 3. Duplicate numbers collapse in the set.
    int target = 1;
    for (int number = 1; number <= kTranslateRowCount; ++number) {
        if (removed.contains(number))
            continue;
        if (target != number)
            table.setRow(target, table.row(number));
        ++target;
    }
    for (; target <= kTranslateRowCount; ++target)
        table.setRow(target, TranslateRow{});
}

int rowsHoldingData(const TranslateTable& table) {
    int count = 0;
    for (int number = 1; number <= kTranslateRowCount; ++number) {
        if (table.row(number).holdsData())
            ++count;
    }
    return count;
}

// Returns 0 when no row holds data.
int lastRowHoldingData(const TranslateTable& table) {
    for (int number = kTranslateRowCount; number >= 1; --number) {
        if (table.row(number).holdsData())
            return number;
    }
    return 0;
}

std::optional<TranslateTable> withRowsAppended(const TranslateTable& table,
                                               const QVector<TranslateRow>& rows) {
    // New rows go after the last row holding data, so blank rows inside the table are kept: a last
    // data row of 10 with 5 new rows fills 11 to 15. Nothing is appended when they do not fit.
    const int after = lastRowHoldingData(table);
    if (after + rows.size() > kTranslateRowCount)
        return std::nullopt;
    TranslateTable appended = table;
    for (qsizetype i = 0; i < rows.size(); ++i)
        appended.setRow(after + 1 + static_cast<int>(i), rows[i]);
    return appended;
}

bool sameCells(const TranslateTable& a, const TranslateTable& b) {
    // Every row up to kTranslateRowCount is compared, not only those within the table's length.
    for (int number = 1; number <= kTranslateRowCount; ++number) {
        if (!(a.row(number) == b.row(number)))
            return false;
    }
    return true;
}

} // namespace zz
