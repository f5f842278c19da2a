/*
 * Times translate-table work on the full 2000-row table from fullTable: pasting a tab-separated
 * block, CSV import and export, undoing a paste and opening a var.xml. The grid benchmarks share
 * ShownModel, which shows a real QTableView on the model; they repaint its viewport after each
 * operation, so painting is part of the measured time. Any reset that restores the starting state
 * runs with timing paused. main falls back to the offscreen platform when none is set, so the
 * views can be shown without a display.
 */
#include "TableFixtures.h"
#include "core/lang/TextTable.h"
#include "core/tables/TableCsv.h"
#include "core/tables/TableEdits.h"
#include "core/tables/TranslateTableFile.h"
#include "core/tables/TranslateTableModel.h"
#include "gui/tables/SnapshotCommand.h"

#include <QApplication>
#include <QTableView>
#include <QTemporaryDir>
#include <QUndoStack>
#include <benchmark/benchmark.h>

namespace {

using namespace zz;
using zz::bench::fullTable;

const TextTable& english() {
    // The English texts are loaded once, on first use, and shared by every benchmark, so loading
    // them is never timed.
    static const TextTable texts = [] {
        TextTable t;
        t.LoadDefaultTexts();
        return t;
    }();
    return texts;
}

QString fullBlock() {
    // The block spans rows 1 to kTranslateRowCount and columns ColDataType through ColMnemonic,
    // which is every cell of the full table.
    return blockAsTabSeparated(fullTable(), CellBlock{1, kTranslateRowCount, ColDataType, ColMnemonic});
}

// A model shown in a table view of dialog size, painted once.
struct ShownModel {
    ShownModel() {
        view.setModel(&model);
        view.resize(800, 500);
        view.show();
        // Processing events lets the view do its first layout and paint before any timing starts.
        QApplication::processEvents();
    }
    TranslateTableModel model;
    QTableView view;
};

// Paste of 2000 x 7 cells into a shown grid, painted.
void BM_PasteFullBlockShown(benchmark::State& state) {
    ShownModel shown;
    TranslateTableModel& model = shown.model;
    QTableView& view = shown.view;
    const QString text = fullBlock();
    for (auto _ : state) {
        const PasteOutcome outcome =
            pasteTabSeparated(model.table(), text, TableCell{1, ColDataType}, english());
        model.replaceTable(outcome.table);
        view.viewport()->repaint();
        state.PauseTiming();
        // Going back to an empty table makes each paste land on an empty grid rather than on the
        // previous paste.
        model.replaceTable(TranslateTable());
        state.ResumeTiming();
    }
}
BENCHMARK(BM_PasteFullBlockShown)->Unit(benchmark::kMillisecond);

void BM_CsvImport(benchmark::State& state) {
    const QByteArray csv = translateTableToCsv(fullTable());
    for (auto _ : state) {
        const CsvImport imported = translateTableFromCsv(csv, english());
        // DoNotOptimize keeps the compiler from discarding the import result as unused.
        benchmark::DoNotOptimize(imported.rows.data());
    }
}
BENCHMARK(BM_CsvImport)->Unit(benchmark::kMillisecond);

void BM_CsvExport(benchmark::State& state) {
    const TranslateTable table = fullTable();
    for (auto _ : state) {
        const QByteArray csv = translateTableToCsv(table);
        benchmark::DoNotOptimize(csv.data());
    }
}
BENCHMARK(BM_CsvExport)->Unit(benchmark::kMillisecond);

// Undo of a 2000-row paste into a shown grid, painted.
void BM_UndoFullPaste(benchmark::State& state) {
    ShownModel shown;
    TranslateTableModel& model = shown.model;
    QTableView& view = shown.view;
    const TranslateTable pasted = fullTable();
    QUndoStack stack;
    for (auto _ : state) {
        state.PauseTiming();
        // QUndoStack::push runs the command's redo, which applies the pasted table through
        // replaceTable. That step is untimed, so only the undo (back to the table captured before
        // the push) and the repaint are measured. Pushing after an undo drops the undone command,
        // so the stack does not grow.
        stack.push(new SnapshotCommand<TranslateTable>(
            [&model](const TranslateTable& table) { model.replaceTable(table); }, model.table(), pasted,
            QString(), false));
        state.ResumeTiming();
        stack.undo();
        view.viewport()->repaint();
    }
}
BENCHMARK(BM_UndoFullPaste)->Unit(benchmark::kMillisecond);

// Opening a 2000-row var.xml: reading it into the model and painting the grid.
void BM_OpenFullFile(benchmark::State& state) {
    QTemporaryDir dir;
    const QString path = dir.filePath(QStringLiteral("var.xml"));
    writeTranslateTableFile(fullTable(), path);
    ShownModel shown;
    TranslateTableModel& model = shown.model;
    QTableView& view = shown.view;
    for (auto _ : state) {
        // Each iteration reloads the same file into the model, replacing what the previous
        // iteration loaded.
        model.loadFile(path);
        view.viewport()->repaint();
    }
}
BENCHMARK(BM_OpenFullFile)->Unit(benchmark::kMillisecond);

} // namespace

int main(int argc, char** argv) {
    // The variable is set only when absent, so a platform chosen by the caller still wins.
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM"))
        qputenv("QT_QPA_PLATFORM", "offscreen");
    // The application must exist before any benchmark creates a widget, so it is built before the
    // benchmarks are initialised and run.
    QApplication app(argc, argv);
    benchmark::Initialize(&argc, argv);
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    return 0;
}
