/*
 * Turns every grid action (typed edits, clipboard, clearing, row insertion and deletion, CSV
 * import and export) into whole-table snapshots on the undo stack. Each action first commits any
 * open cell editor. It then reads the selection, mapped through the view's proxy chain, as 1-based
 * table rows. It builds a changed copy of the model's table and pushes the before and after tables
 * as one SnapshotCommand. Table row numbers are model row + 1, and row 0 stands for "no cell".
 * That is why several actions stop when they see it.
 */
#include "gui/tables/TranslateGrid.h"

#include "core/common/Errors.h"
#include "core/common/FileIo.h"
#include "core/lang/AddedTexts.h"
#include "core/lang/TextTable.h"
#include "core/tables/TableCsv.h"
#include "core/tables/TableMessages.h"
#include "core/tables/TranslateTableModel.h"
#include "core/workspace/Workspace.h"
#include "gui/seams/AppContext.h"
#include "gui/tables/SnapshotCommand.h"

#include <QAbstractProxyModel>
#include <QAction>
#include <QClipboard>
#include <QFileInfo>
#include <QGuiApplication>
#include <QUndoStack>
#include <algorithm>

namespace zz {

namespace {

// As many failing rows as a message box shows on a small screen.
constexpr int kFailureLinesShown = 20;

// A Qt file dialog filter with two entries separated by ";;", used by both the import and the
// export chooser.
const QString kCsvFilter = QStringLiteral("CSV (*.csv);;* (*)");
// exportCsv adds this to a path without a suffix; mid(1) drops the dot when the path already ends
// in one.
const QString kCsvSuffix = QStringLiteral(".csv");

} // namespace

// m_files starts as the context's chooser, and setFileChooser may replace it. The actions get
// their captions only through applyTexts, so that call must follow their creation.
TranslateGrid::TranslateGrid(const QString& objectName, AppContext& context, TranslateTableModel* source,
                             QWidget* parent)
    : SpreadsheetGrid(objectName, context, parent)
    , m_source(source)
    , m_files(&context.fileChooser) {
    m_import = makeAction(QStringLiteral("Act_ImportCsv"), {});
    m_export = makeAction(QStringLiteral("Act_ExportCsv"), {});
    connect(m_import, &QAction::triggered, this, &TranslateGrid::importCsv);
    connect(m_export, &QAction::triggered, this, &TranslateGrid::exportCsv);
    applyTexts();
}

// The base actions come first, then Import and Export, as the header's order promises.
QList<QAction*> TranslateGrid::editActions() const {
    return SpreadsheetGrid::editActions() + QList<QAction*>{m_import, m_export};
}

void TranslateGrid::applyTexts() {
    SpreadsheetGrid::applyTexts();
    m_import->setText(texts()[added::GridImportCsv]);
    m_export->setText(texts()[added::GridExportCsv]);
}

// After this, Undo cannot reach back into a table from an earlier showing.
void TranslateGrid::startAfresh() {
    undoStack()->clear();
}

// Unwraps one proxy per pass until the index's model is no proxy. An invalid index has no model,
// so the cast yields null and the loop ends at once.
QModelIndex TranslateGrid::toSource(const QModelIndex& viewIndex) const {
    QModelIndex index = viewIndex;
    while (const auto* proxy = qobject_cast<const QAbstractProxyModel*>(index.model()))
        index = proxy->mapToSource(index);
    return index;
}

// The proxies are collected from the view outward and prepended, so the list runs innermost first.
// The source index is then mapped through them in that order. Row 1 becomes source row 0; a row
// outside the model gives an invalid index.
QModelIndex TranslateGrid::toView(int row, int column) const {
    QVector<const QAbstractProxyModel*> proxies;
    for (const auto* proxy = qobject_cast<const QAbstractProxyModel*>(model()); proxy;
         proxy = qobject_cast<const QAbstractProxyModel*>(proxy->sourceModel()))
        proxies.prepend(proxy);
    QModelIndex index = m_source->index(row - 1, column);
    for (const QAbstractProxyModel* proxy : proxies)
        index = proxy->mapFromSource(index);
    return index;
}

TableCell TranslateGrid::currentCell() const {
    const QModelIndex index = toSource(currentIndex());
    if (!index.isValid())
        return {};
    return TableCell{index.row() + 1, index.column()};
}

void TranslateGrid::goToCell(int row, int column) {
    const QModelIndex cell = toView(row, column);
    if (!cell.isValid())
        return;
    setCurrentIndex(cell);
    scrollTo(cell);
    setFocus();
}

// Only columns from ColDataType on count, so the hidden row-number column never takes part in an
// edit.
QVector<TableCell> TranslateGrid::selectedCells() const {
    QVector<TableCell> cells;
    const QModelIndexList selected =
        selectionModel() ? selectionModel()->selectedIndexes() : QModelIndexList();
    for (const QModelIndex& index : selected) {
        const QModelIndex source = toSource(index);
        if (source.isValid() && source.column() >= ColDataType)
            cells.append(TableCell{source.row() + 1, source.column()});
    }
    if (cells.isEmpty()) {
        const TableCell current = currentCell();
        if (current.row > 0 && current.column >= ColDataType)
            cells.append(current);
    }
    return cells;
}

// For cells in rows 5, 3, 5 and 3 this gives 3, 5.
QVector<int> TranslateGrid::selectedRows() const {
    QVector<int> rows;
    for (const TableCell& cell : selectedCells())
        rows.append(cell.row);
    std::sort(rows.begin(), rows.end());
    rows.erase(std::unique(rows.begin(), rows.end()), rows.end());
    return rows;
}

// The command's function replaces the model's whole table with a snapshot. record serves takeEdit,
// where the model already holds `after`. change passes the model's current table as `before`.
void TranslateGrid::push(const TranslateTable& before, const TranslateTable& after, const QString& text,
                         bool applied) {
    undoStack()->push(new SnapshotCommand<TranslateTable>(
        [this](const TranslateTable& table) { m_source->replaceTable(table); }, before, after, text,
        applied));
}

void TranslateGrid::record(const TranslateTable& before, const TranslateTable& after, const QString& text) {
    push(before, after, text, true);
}

void TranslateGrid::change(const TranslateTable& after, const QString& text) {
    push(m_source->table(), after, text, false);
}

void TranslateGrid::selectBlock(const CellBlock& block) {
    selectViewBlock(toView(block.firstRow, block.firstColumn), toView(block.lastRow, block.lastColumn));
}

// The commit comes first so that text still being typed is part of what is copied.
void TranslateGrid::copySelection() {
    commitOpenEditor();
    const QVector<TableCell> cells = selectedCells();
    if (cells.isEmpty())
        return;
    // Several ranges are copied as the block that holds them all, as one rectangle.
    QGuiApplication::clipboard()->setText(blockAsTabSeparated(m_source->table(), blockAround(cells)));
}

// With nothing selected, the copy returns early and the clear finds no change, so no undo step is
// made.
void TranslateGrid::cutSelection() {
    copySelection();
    clearSelected(texts()[added::GridCut]);
}

// The paste needs a top left cell. With no selection and no current cell, at.row stays 0 and
// nothing happens.
void TranslateGrid::pasteClipboard() {
    commitOpenEditor();
    const QVector<TableCell> selection = selectedCells();
    // A block goes to the top left corner of the selection, however it was selected.
    const CellBlock selected = blockAround(selection);
    const TableCell at =
        selection.isEmpty() ? TableCell{} : TableCell{selected.firstRow, selected.firstColumn};
    if (at.row == 0)
        return;
    const PasteOutcome outcome =
        pasteOntoSelection(m_source->table(), QGuiApplication::clipboard()->text(), at, selection, texts());
    if (outcome.refusal) {
        context().dialogs.showError(window(), *outcome.refusal);
        return;
    }
    // An empty clipboard block changes nothing. An undo step is only pushed when the cells really
    // differ.
    if (outcome.block.rows() <= 0)
        return;
    if (!sameCells(outcome.table, m_source->table()))
        change(outcome.table, texts()[added::GridPaste]);
    // When the paste did not simply fill the selection, the pasted block is selected so its extent
    // is visible.
    if (!outcome.filledSelection)
        selectBlock(outcome.block);
}

void TranslateGrid::clearSelectedCells() {
    commitOpenEditor();
    clearSelected(texts()[added::GridClear]);
}

// Clearing cells that are already empty leaves the table the same and adds no undo step.
void TranslateGrid::clearSelected(const QString& undoText) {
    TranslateTable after = m_source->table();
    clearCells(after, selectedCells());
    if (!sameCells(after, m_source->table()))
        change(after, undoText);
}

void TranslateGrid::insertRowsAtSelection() {
    commitOpenEditor();
    const QVector<int> rows = selectedRows();
    // With several selected rows, that many rows are inserted at the first of them. For rows 4, 5
    // and 7, three rows go in at row 4. Otherwise a single row goes in at the current row.
    const int first = rows.size() > 1 ? rows.front() : currentRowNumber();
    const int count = rows.size() > 1 ? static_cast<int>(rows.size()) : 1;
    if (first == 0)
        return;
    // Inserting pushes the last rows out of the grid: ask before losing data.
    if (const int lost = rowsLostByInserting(m_source->table(), count); lost > 0) {
        const QString question =
            count == 1 ? insertLosesLastRowQuestion(texts()) : insertLosesRowsQuestion(texts(), lost, count);
        // Answering No leaves the table untouched and returns focus to the grid.
        if (!context().dialogs.askYesNo(window(), question)) {
            setFocus();
            return;
        }
    }
    TranslateTable after = m_source->table();
    insertRows(after, first, count);
    // The undo step carries the same text as the dialog's Insert Row button.
    change(after, texts()[kTranslateCaptionText + 5]);
    setFocus();
}

void TranslateGrid::deleteSelectedRows() {
    commitOpenEditor();
    QVector<int> rows = selectedRows();
    // With one or no selected row, the current row is deleted. Row 0 means there is no current
    // cell.
    if (rows.size() <= 1)
        rows = {currentRowNumber()};
    if (rows.front() == 0)
        return;
    const QString question = rows.size() == 1 ? deleteRowQuestion(texts(), rows.front())
                                              : deleteRowsQuestion(texts(), int(rows.size()));
    if (context().dialogs.askYesNo(window(), question)) {
        TranslateTable after = m_source->table();
        deleteRows(after, rows);
        if (!sameCells(after, m_source->table()))
            change(after, texts()[kTranslateCaptionText + 4]);
    }
    // Focus returns to the grid whatever the answer.
    setFocus();
}

void TranslateGrid::importCsv() {
    commitOpenEditor();
    const QString path =
        m_files->chooseFileToOpen(window(), texts()[added::GridImportCsv], QString(), kCsvFilter);
    // An empty path means the user cancelled the chooser.
    if (path.isEmpty())
        return;
    CsvImport imported;
    try {
        imported = readTranslateTableCsvFile(path, texts());
    } catch (const Error& e) {
        context().dialogs.showError(window(), e.message());
        return;
    }
    // No row of a failing file reaches the table.
    if (!imported.passed()) {
        // The failing rows at once, each with its line; a long list ends in "and N more".
        const QStringList lines = imported.failureLines(QFileInfo(path).fileName());
        context().dialogs.showError(window(), atMostLines(lines, texts(), kFailureLinesShown).join(u'\n'));
        return;
    }
    const std::optional<TranslateTable> after = importedTable(imported.rows, QFileInfo(path).fileName());
    if (!after)
        return;
    if (!sameCells(*after, m_source->table()))
        change(*after, texts()[added::GridImportCsv]);
    // The grid moves to the first data cell even when the import changed nothing.
    goToCell(1, ColDataType);
}

// A table with no rows holding data is replaced without a question.
std::optional<TranslateTable> TranslateGrid::importedTable(const QVector<TranslateRow>& rows,
                                                           const QString& fileName) {
    const TranslateTable& table = m_source->table();
    TranslateTable replaced;
    replaced.assign(rows);
    const int holding = rowsHoldingData(table);
    if (holding == 0)
        return replaced;
    // Rows the user has would be lost without a word: replace them, add to them, or neither.
    const int last = lastRowHoldingData(table);
    const TextTable& t = texts();
    const QString question = t[added::ImportReplaceOrAppend].arg(
        fileName, QString::number(rows.size()), QString::number(holding), QString::number(last));
    enum Choice { Replace, Append, Cancel };
    // Button index 0 is Replace and 1 is Append. Any other result, such as closing the box,
    // cancels the import.
    const int choice = context().dialogs.askChoice(
        window(), question, {t[added::ButtonReplace], t[added::ButtonAppend], t[added::ButtonCancel]});
    setFocus();
    if (choice == Replace)
        return replaced;
    if (choice != Append)
        return std::nullopt;
    std::optional<TranslateTable> appended = withRowsAppended(table, rows);
    // withRowsAppended gives nothing when the rows do not fit. For a last used row of 1990 and 20
    // imported rows, the message names 1990 and 2010.
    if (!appended)
        context().dialogs.showError(window(),
                                    t[added::ImportAppendTooMany].arg(QString::number(rows.size()), fileName,
                                                                      QString::number(last),
                                                                      QString::number(last + rows.size())));
    return appended;
}

void TranslateGrid::exportCsv() {
    commitOpenEditor();
    // The configuration's name is the one the file is most likely to get.
    const UComon& state = context().state;
    // For a project directory ".../Plant", the proposal is ".../Plant/Plant.csv". Without a
    // project directory, nothing is proposed.
    const QString proposed =
        state.ProjectDir.isEmpty()
            ? QString()
            : joinPath(state.ProjectDir, QFileInfo(state.ProjectDir).fileName() + kCsvSuffix);
    QString path = m_files->chooseFileToSave(window(), texts()[added::GridExportCsv], proposed, kCsvFilter);
    if (path.isEmpty())
        return;
    // "table" and "table." both become "table.csv", while "table.txt" is kept as it is.
    if (QFileInfo(path).suffix().isEmpty())
        path = path.endsWith(u'.') ? path + kCsvSuffix.mid(1) : path + kCsvSuffix;
    try {
        writeFileAtomically(path, translateTableToCsv(m_source->table()));
    } catch (const Error& e) {
        // A failed write is reported and the grid stays as it was.
        context().dialogs.showError(window(), e.message());
    }
}

std::optional<QString> TranslateGrid::refusalOfTypedText(const QModelIndex& viewIndex,
                                                         const QString& text) const {
    // A typed text the table file cannot hold never reaches the table.
    const QModelIndex cell = toSource(viewIndex);
    // The refusal names the cell in table terms: the source row + 1 and its column.
    return cellCharacterRefusal(text, cell.row() + 1, cell.column(), texts());
}

// The table is captured before the base class writes the edit. An undo step, with no text, is only
// recorded when a cell really changed.
void TranslateGrid::takeEdit(QWidget* editor) {
    const TranslateTable before = m_source->table();
    SpreadsheetGrid::takeEdit(editor);
    if (!sameCells(before, m_source->table()))
        record(before, m_source->table(), QString());
}

} // namespace zz
