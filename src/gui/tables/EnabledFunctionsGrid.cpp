/*
 * Keeps an undo history of the functions list as whole-list snapshots. m_known holds the list as
 * the last undo step left it. Any model change that leaves the list different is pushed as an
 * already-applied step. Edits the grid makes itself (paste, cut, clear) are pushed unapplied, so
 * the stack applies them on push. Each step restores through showList, which sets m_known before
 * replacing the model's list, so the change that follows matches and records nothing. View rows
 * count from 0 and function cells from 1.
 */
#include "gui/tables/EnabledFunctionsGrid.h"

#include "core/lang/AddedTexts.h"
#include "core/lang/TextTable.h"
#include "core/tables/EnabledFunctionsModel.h"
#include "gui/tables/SnapshotCommand.h"

#include <QClipboard>
#include <QGuiApplication>
#include <QUndoStack>

namespace zz {

EnabledFunctionsGrid::EnabledFunctionsGrid(const QString& objectName, AppContext& context,
                                           EnabledFunctionsModel* source, QWidget* parent)
    : SpreadsheetGrid(objectName, context, parent)
    , m_source(source)
    , m_known(source->list()) {
    // Every source change is compared with m_known, so typing and ticking each become one undo
    // step.
    connect(source, &QAbstractItemModel::dataChanged, this, &EnabledFunctionsGrid::noteModelChange);
    // A reload is a new start, not an edit.
    connect(source, &QAbstractItemModel::modelReset, this, [this] { m_known = m_source->list(); });
    applyTexts();
}

void EnabledFunctionsGrid::startAfresh() {
    // The stack is cleared first, then the current list becomes the base that undoing stops at.
    undoStack()->clear();
    m_known = m_source->list();
}

void EnabledFunctionsGrid::noteModelChange() {
    const EnabledFunctionList now = m_source->list();
    // A change that leaves the list equal, such as retyping the same text, makes no step.
    if (now == m_known)
        return;
    // The model already holds `now`, so the step is recorded as applied and does not set the list
    // again.
    push(m_known, now, QString(), true);
    m_known = now;
}

void EnabledFunctionsGrid::showList(const EnabledFunctionList& list) {
    // Known first, so that the change it makes is not taken for a new edit.
    m_known = list;
    m_source->replaceList(list);
}

void EnabledFunctionsGrid::push(const EnabledFunctionList& before, const EnabledFunctionList& after,
                                const QString& text, bool applied) {
    undoStack()->push(new SnapshotCommand<EnabledFunctionList>(
        [this](const EnabledFunctionList& list) { showList(list); }, before, after, text, applied));
}

void EnabledFunctionsGrid::change(const EnabledFunctionList& after, const QString& text) {
    // Not applied yet: the model still holds the current list, which becomes `before`.
    push(m_source->list(), after, text, false);
}

FunctionCell EnabledFunctionsGrid::currentCell() const {
    const QModelIndex index = currentIndex();
    // Adds 1 to the row because function cells number rows from 1; an invalid index gives a
    // default FunctionCell.
    return index.isValid() ? FunctionCell{index.row() + 1, index.column()} : FunctionCell{};
}

QVector<FunctionCell> EnabledFunctionsGrid::selectedCells() const {
    QVector<FunctionCell> cells;
    // The ranges, not the selected indexes: those leave out the labels, which are copied too.
    const QItemSelection selection = selectionModel() ? selectionModel()->selection() : QItemSelection();
    for (const QItemSelectionRange& range : selection) {
        for (int row = range.top(); row <= range.bottom(); ++row) {
            for (int column = range.left(); column <= range.right(); ++column) {
                const FunctionCell cell{row + 1, column};
                // Overlapping ranges would list a cell twice; each is kept once, in range, row and
                // column order.
                if (!cells.contains(cell))
                    cells.append(cell);
            }
        }
    }
    // With nothing selected, the current cell alone stands for the selection.
    if (cells.isEmpty() && currentIndex().isValid())
        cells.append(currentCell());
    return cells;
}

void EnabledFunctionsGrid::selectBlock(const FunctionBlock& block) {
    // Block rows count from 1, so subtracting 1 gives the view row; columns are the same in both.
    selectViewBlock(model()->index(block.firstRow - 1, block.firstColumn),
                    model()->index(block.lastRow - 1, block.lastColumn));
}

void EnabledFunctionsGrid::copySelection() {
    // An open editor is committed first so that text still being typed is in the copied list.
    commitOpenEditor();
    const QVector<FunctionCell> cells = selectedCells();
    if (cells.isEmpty())
        return;
    // Several ranges are copied as the block that holds them all.
    QGuiApplication::clipboard()->setText(
        functionBlockAsTabSeparated(m_source->list(), blockAround(cells), texts()));
}

void EnabledFunctionsGrid::cutSelection() {
    // The copy itself is not an undo step; the clearing that follows is a single step named after
    // cutting.
    copySelection();
    clearSelected(texts()[added::GridCut]);
}

void EnabledFunctionsGrid::pasteClipboard() {
    commitOpenEditor();
    const QVector<FunctionCell> selection = selectedCells();
    // A block goes to the top left corner of the selection, however it was selected.
    const FunctionBlock selected = blockAround(selection);
    const FunctionCell at =
        selection.isEmpty() ? FunctionCell{} : FunctionCell{selected.firstRow, selected.firstColumn};
    if (at.row == 0)
        return;
    const FunctionPasteOutcome outcome =
        pasteIntoFunctions(m_source->list(), QGuiApplication::clipboard()->text(), at, selection, texts());
    if (outcome.refusal) {
        context().dialogs.showError(window(), *outcome.refusal);
        // The error box took the focus, so it is handed back to the grid.
        setFocus();
        return;
    }
    if (!outcome.covered)
        return;
    // A paste that leaves the list as it was makes no undo step.
    if (!(outcome.list == m_source->list()))
        change(outcome.list, texts()[added::GridPaste]);
    // When the paste did not fill the selection, the pasted block is selected instead, so the user
    // sees what changed.
    if (!outcome.filledSelection)
        selectBlock(outcome.block);
}

void EnabledFunctionsGrid::clearSelectedCells() {
    commitOpenEditor();
    clearSelected(texts()[added::GridClear]);
}

void EnabledFunctionsGrid::clearSelected(const QString& undoText) {
    EnabledFunctionList after = m_source->list();
    clearFunctionCells(after, selectedCells());
    // As with paste, clearing only empty cells makes no undo step.
    if (!(after == m_source->list()))
        change(after, undoText);
}

std::optional<QString> EnabledFunctionsGrid::refusalOfTypedText(const QModelIndex& viewIndex,
                                                                const QString& text) const {
    // The row is counted from 1, as in currentCell, so the check sees the same cell numbering as
    // the list.
    return characterRefusal(text, viewIndex.row() + 1, viewIndex.column(), texts());
}

} // namespace zz
