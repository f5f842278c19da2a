/*
 * Copy, paste and clear for the enabled-functions grid, working on an EnabledFunctionList copy
 * rather than on the model. Cells are addressed by 1-based row and by column, and only the Enable
 * and mnemonic columns are ever written. Copying turns a block into tab-separated lines. Pasting
 * splits text into records and puts each field through one checking step that undoes the whole
 * paste on the first refused field. Clearing sets Enable to "N" and empties mnemonics.
 */
#include "core/tables/FunctionGridEdits.h"

#include "core/common/TextRules.h"
#include "core/lang/AddedTexts.h"
#include "core/lang/TextTable.h"
#include "core/tables/CellBlocks.h"
#include "core/tables/TableCsv.h"

#include <algorithm>

namespace zz {

namespace {

bool isRowNumber(int number) {
    return number >= 1 && number <= kFunctionCount;
}

bool isColumn(int column) {
    return column >= ColFunction && column <= ColFunctionMnemonic;
}

// The label column is never writable, whatever the row.
bool isWritable(const FunctionCell& cell) {
    return isRowNumber(cell.row) && (cell.column == ColEnable || cell.column == ColFunctionMnemonic);
}

// Compares whole words case-insensitively, so "YES" matches "yes" but "yess" matches nothing.
bool isOneOf(QStringView field, std::initializer_list<const char16_t*> words) {
    return std::any_of(words.begin(), words.end(), [field](const char16_t* word) {
        return field.compare(word, Qt::CaseInsensitive) == 0;
    });
}

} // namespace

FunctionBlock blockAround(const QVector<FunctionCell>& cells) {
    return blockHolding<FunctionBlock>(cells);
}

QString enabledAsText(const FunctionEntry& entry) {
    return entry.isEnabled() ? QStringLiteral("Y") : QStringLiteral("N");
}

std::optional<QString> enabledFromText(QStringView field) {
    // Blanks are trimmed first: " Yes " gives "Y", a blank field gives "N", and "maybe" gives
    // nothing.
    const QStringView word = field.trimmed();
    if (isOneOf(word, {u"y", u"1", u"yes", u"true", u"x"}))
        return QStringLiteral("Y");
    if (word.isEmpty() || isOneOf(word, {u"n", u"0", u"no", u"false"}))
        return QStringLiteral("N");
    return std::nullopt;
}

QString functionBlockAsTabSeparated(const EnabledFunctionList& list, const FunctionBlock& block,
                                    const TextTable& texts) {
    QString out;
    // Rows are clamped to 1 to kFunctionCount, so a block reaching outside the grid copies only
    // its existing rows.
    for (int row = std::max(block.firstRow, 1); row <= std::min(block.lastRow, kFunctionCount); ++row) {
        const FunctionEntry& entry = list.at(row - 1);
        for (int column = block.firstColumn; column <= block.lastColumn; ++column) {
            if (column > block.firstColumn)
                out += u'\t';
            if (column == ColFunction)
                out += tabSeparatedField(texts[kFirstFunctionLabelText + row - 1]);
            else if (column == ColEnable)
                out += enabledAsText(entry);
            else if (column == ColFunctionMnemonic)
                out += tabSeparatedField(entry.mnemonic);
        }
        // Every line, the last one included, ends with a line break.
        out += u'\n';
    }
    return out;
}

std::optional<QString> characterRefusal(QStringView text, int row, int column, const TextTable& texts) {
    if (firstCharacterXmlCannotCarry(text) < 0)
        return std::nullopt;
    // The column picks its header text, so column 2 names the mnemonic header.
    return texts[added::CellCharacterNotSaved].arg(QString::number(row),
                                                   texts[kEnabledFunctionsFirstHeaderText + column]);
}

FunctionPasteOutcome pasteIntoFunctions(const EnabledFunctionList& list, QStringView text, FunctionCell at,
                                        const QVector<FunctionCell>& selected, const TextTable& texts) {
    // Starts as the unchanged list, with the target cell as block and covered false, which is what
    // every early return hands back.
    FunctionPasteOutcome outcome{std::nullopt, list, FunctionBlock{at.row, at.row, at.column, at.column}};
    if (!isRowNumber(at.row) || !isColumn(at.column))
        return outcome;
    const QVector<QStringList> records = splitPastedText(text);
    if (records.isEmpty())
        return outcome;
    // Puts one field in; false, with the list as it was, when an Enable field is neither on nor
    // off or a mnemonic cannot be saved. The labels are the grid's own and never change.
    const auto take = [&](const FunctionCell& cell, const QString& field) {
        // A field aimed at the label column is skipped, not refused.
        if (!isWritable(cell))
            return true;
        FunctionEntry& entry = outcome.list.at(cell.row - 1);
        if (cell.column == ColEnable) {
            if (const std::optional<QString> enabled = enabledFromText(field)) {
                entry.enabled = *enabled;
                return true;
            }
            outcome.refusal = texts[added::PastedEnableNotUnderstood].arg(QString::number(cell.row), field);
        } else if (!(outcome.refusal = characterRefusal(field, cell.row, cell.column, texts))) {
            entry.mnemonic = field;
            return true;
        }
        // Restores the original list, so fields already taken do not stay half-pasted.
        outcome.list = list;
        return false;
    };

    // One value onto several cells fills them all, as a spreadsheet does.
    if (records.size() == 1 && records.front().size() == 1 && selected.size() > 1) {
        for (const FunctionCell& cell : selected) {
            if (!take(cell, records.front().front()))
                return outcome;
        }
        outcome.block = blockAround(selected);
        outcome.covered = true;
        outcome.filledSelection = true;
        return outcome;
    }

    // Pasting at row 9 leaves 3 rows (9, 10 and 11), so four records are refused.
    const int rowsLeft = kFunctionCount - at.row + 1;
    if (records.size() > rowsLeft) {
        outcome.refusal =
            texts[added::TableTooManyRows].arg(QString::number(records.size()), QString::number(rowsLeft));
        return outcome;
    }
    int widest = 0;
    for (qsizetype i = 0; i < records.size(); ++i) {
        const int fields = static_cast<int>(records[i].size());
        widest = std::max(widest, fields);
        // A wider block came from elsewhere (a translate-table row, say): cut down, it would
        // put the wrong fields in the wrong columns.
        if (at.column + fields > kEnabledFunctionsColumnCount) {
            // Three fields starting at column 1 would need column 3, which lies past the last
            // column 2.
            outcome.refusal = texts[added::FunctionRowWrongFieldCount].arg(
                QString::number(at.row + i), QString::number(at.column + fields),
                QString::number(kEnabledFunctionsColumnCount));
            return outcome;
        }
    }
    for (qsizetype i = 0; i < records.size(); ++i) {
        const int row = at.row + static_cast<int>(i);
        // A shorter record fills only its own fields; the cells to its right keep their values.
        for (int f = 0; f < widest && f < records[i].size(); ++f) {
            if (!take(FunctionCell{row, at.column + f}, records[i][f]))
                return outcome;
        }
    }
    // At row 2, column 1, the records "Y\tabc" and "N" give a block of rows 2 to 3 and columns 1
    // to 2.
    outcome.block = FunctionBlock{at.row, at.row + static_cast<int>(records.size()) - 1, at.column,
                                  at.column + widest - 1};
    outcome.covered = true;
    return outcome;
}

void clearFunctionCells(EnabledFunctionList& list, const QVector<FunctionCell>& cells) {
    for (const FunctionCell& cell : cells) {
        if (!isWritable(cell))
            continue;
        FunctionEntry& entry = list.at(cell.row - 1);
        // An emptied Enable cell means off, matching the file's rule that only "Y" enables.
        if (cell.column == ColEnable)
            entry.enabled = QStringLiteral("N");
        else
            entry.mnemonic.clear();
    }
}

} // namespace zz
