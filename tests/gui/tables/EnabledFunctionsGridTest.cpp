/*
 * Drives the Enabled Functions dialog with real key presses, mouse clicks and the system clipboard
 * to check what only this grid has: whole rows picked by their row numbers, the tick boxes of the
 * Enable column, and how pasted on and off words are read. Each test starts from a fresh world and
 * a three-row file written before the dialog opens, so the rows the file leaves out show up
 * ticked. The helpers take rows counted from 1 and turn them into model indexes. ticks() reads
 * every row's box into one Y/N string, so a whole column is compared at once.
 */
#include "gui/tables/EnabledFunctionsGrid.h"

#include "core/tables/EnabledFunctionsModel.h"
#include "core/workspace/Workspace.h"
#include "gui/tables/UEnableFunctions.h"
#include "gui/widgets/FlatButton.h"
#include "support/GuiFakes.h"
#include "support/TestFiles.h"

#include <QAction>
#include <QApplication>
#include <QClipboard>
#include <QDir>
#include <QHeaderView>
#include <QLineEdit>
#include <QTest>
#include <QUndoStack>
#include <gtest/gtest.h>

namespace zz {
namespace {

// The file loaded in SetUp: row 2 is ticked off and row 3 has an empty mnemonic.
const QByteArray kFile = "<EnabledFunctions>"
                         "<row FunNum=\"1\" Enabled=\"Y\" Mnemonic=\"coils\"/>"
                         "<row FunNum=\"2\" Enabled=\"N\" Mnemonic=\"inputs\"/>"
                         "<row FunNum=\"3\" Enabled=\"Y\" Mnemonic=\"\"/>"
                         "</EnabledFunctions><!--SW_VERSION = 2.713-->";

const QString kRefusedRow3 =
    QStringLiteral("Row 3, Mnemonic: the text holds a character that the table file cannot hold.");

class EnabledFunctionsGridTest : public ::testing::Test {
protected:
    test::GuiWorld world;
    std::unique_ptr<TFEnableFunctions> dialog;

    void SetUp() override {
        world.startWithConfiguration(QStringLiteral("Plant"));
        // The file is written before open() so the dialog reads these three rows when it is built.
        test::writeFile(world.state.EnableFunctionsFile, kFile);
        open(world.context);
    }

    void open(AppContext& context) {
        dialog = std::make_unique<TFEnableFunctions>(context, nullptr);
        dialog->show();
        dialog->activateWindow();
        ASSERT_TRUE(QTest::qWaitForWindowActive(dialog.get()));
        grid()->setFocus();
    }

    EnabledFunctionsGrid* grid() const {
        return dialog->findChild<EnabledFunctionsGrid*>(QStringLiteral("sga"));
    }
    QAbstractItemModel* model() const { return grid()->model(); }
    // Rows count from 1 as on screen while the model counts from 0, so row 1 is model row 0.
    QModelIndex at(int row, int column) const { return model()->index(row - 1, column); }
    QString mnemonic(int row) const { return at(row, ColFunctionMnemonic).data().toString(); }
    // One character per row, Y for a checked box and N otherwise; with kFile the string starts YNY
    // and every later row reads Y.
    QString ticks() const {
        QString shown;
        for (int row = 1; row <= kFunctionCount; ++row)
            shown += at(row, ColEnable).data(Qt::CheckStateRole).toInt() == Qt::Checked ? 'Y' : 'N';
        return shown;
    }
    void goTo(int row, int column) { grid()->setCurrentIndex(at(row, column)); }
    void key(int k, Qt::KeyboardModifiers modifiers = Qt::NoModifier) {
        QTest::keyClick(grid(), static_cast<Qt::Key>(k), modifiers);
    }
    void clickCell(int row, int column, Qt::KeyboardModifiers modifiers = Qt::NoModifier) {
        // Clicks 3 pixels inside the cell's top-left corner so the press lands in that cell and
        // not on its border.
        QTest::mouseClick(grid()->viewport(), Qt::LeftButton, modifiers,
                          grid()->visualRect(at(row, column)).topLeft() + QPoint(3, 3));
    }
    void clickRowNumber(int row, Qt::KeyboardModifiers modifiers = Qt::NoModifier) {
        // Clicks the middle of the row's header section, which picks the whole row rather than one
        // cell.
        QHeaderView* header = grid()->verticalHeader();
        QTest::mouseClick(header->viewport(), Qt::LeftButton, modifiers,
                          QPoint(header->width() / 2, header->sectionViewportPosition(row - 1) +
                                                          header->sectionSize(row - 1) / 2));
    }
    QString clipboard() const { return QGuiApplication::clipboard()->text(); }
    void setClipboard(const QString& text) { QGuiApplication::clipboard()->setText(text); }
    // Opens the mnemonic editor of `row` and leaves `text` in it.
    QLineEdit* typeMnemonic(int row, const QString& text) {
        goTo(row, ColFunctionMnemonic);
        key(Qt::Key_F2);
        // F2 opens the editor as an index widget; null means none opened, and callers assert on
        // that.
        auto* edit = qobject_cast<QLineEdit*>(grid()->indexWidget(at(row, ColFunctionMnemonic)));
        if (edit)
            edit->setText(text);
        return edit;
    }
    bool editorClosed(int row) const { return grid()->indexWidget(at(row, ColFunctionMnemonic)) == nullptr; }
    FlatButton* button(const char* name) const {
        return dialog->findChild<FlatButton*>(QString::fromUtf8(name));
    }
};

// Shift-clicking row number 2 after row 1 selects both whole rows. The copy carries the label, the
// tick as Y or N and the mnemonic, tab-separated with a newline after each row.
TEST_F(EnabledFunctionsGridTest, RowNumbersSelectWholeRowsWhoseLabelsAreCopiedButNeverChanged) {
    clickRowNumber(1);
    clickRowNumber(2, Qt::ShiftModifier);
    key(Qt::Key_C, Qt::ControlModifier);
    const QString rows = QStringLiteral("Function 1 / Read Coil Status\tY\tcoils\n"
                                        "Function 2 / Read Input Status\tN\tinputs\n");
    EXPECT_EQ(clipboard(), rows);

    // Cut puts the same text on the clipboard but clears only ticks and mnemonics: rows 1 and 2
    // read N, and row 1 keeps its label.
    key(Qt::Key_X, Qt::ControlModifier);
    EXPECT_EQ(clipboard(), rows);
    EXPECT_EQ(ticks(), QStringLiteral("NNYYYYYYYYY"));
    EXPECT_EQ(mnemonic(1), QString());
    EXPECT_EQ(at(1, ColFunction).data().toString(), QStringLiteral("Function 1 / Read Coil Status"));

    // The rows pasted back at a row number come back as they were, labels untouched.
    clickRowNumber(1);
    key(Qt::Key_V, Qt::ControlModifier);
    // Row 1 comes back ticked and row 2 unticked, as copied, so the string starts YN again.
    EXPECT_EQ(ticks(), QStringLiteral("YNYYYYYYYYY"));
    EXPECT_EQ(mnemonic(2), QStringLiteral("inputs"));
    EXPECT_EQ(at(2, ColFunction).data().toString(), QStringLiteral("Function 2 / Read Input Status"));
}

TEST_F(EnabledFunctionsGridTest, ASingleValueFillsEverySelectedCell) {
    // Click, Shift-click and Ctrl-click select rows 3 to 7 and row 9 of the Enable column, a
    // selection with a gap at row 8.
    clickCell(3, ColEnable);
    clickCell(7, ColEnable, Qt::ShiftModifier);
    clickCell(9, ColEnable, Qt::ControlModifier);
    // One line with a trailing newline still counts as a single value, so it fills every selected
    // cell: YN from the file, N for rows 3 to 7, Y for row 8 and N for row 9, all in one undo
    // step.
    setClipboard(QStringLiteral("N\n"));
    key(Qt::Key_V, Qt::ControlModifier);
    EXPECT_EQ(ticks(), QStringLiteral("YNNNNNNYNYY"));
    EXPECT_EQ(grid()->undoStack()->count(), 1);

    clickCell(1, ColFunctionMnemonic);
    clickCell(3, ColFunctionMnemonic, Qt::ShiftModifier);
    setClipboard(QStringLiteral("spare"));
    key(Qt::Key_V, Qt::ControlModifier);
    EXPECT_EQ(QStringList({mnemonic(1), mnemonic(2), mnemonic(3), mnemonic(4)}),
              QStringList({"spare", "spare", "spare", ""}));
}

// A pasted value must never mean the opposite of what the user meant: the usual spellings of on
// and off are taken, anything else is refused naming the row and the value, and nothing changes.
TEST_F(EnabledFunctionsGridTest, PastedEnableValuesAreTakenAsMeantOrRefused) {
    // Four lines pasted from row 1 fill rows 1 to 4: 0 and false untick, yes and x tick, so row 2
    // turns on and rows 1 and 4 turn off.
    setClipboard(QStringLiteral("0\nyes\nx\nfalse\n"));
    goTo(1, ColEnable);
    key(Qt::Key_V, Qt::ControlModifier);
    EXPECT_EQ(ticks(), QStringLiteral("NYYNYYYYYYY"));
    EXPECT_TRUE(world.dialogs.errors.isEmpty());

    setClipboard(QStringLiteral("yes\nmaybe\n"));
    // With row 5 current, yes would land on row 5 and maybe on row 6; the bad value on row 6 stops
    // the whole paste, row 5 included, and adds no undo step.
    grid()->selectionModel()->setCurrentIndex(at(5, ColEnable), QItemSelectionModel::ClearAndSelect);
    const int steps = grid()->undoStack()->count();
    key(Qt::Key_V, Qt::ControlModifier);
    EXPECT_EQ(
        world.dialogs.errors,
        QStringList{QStringLiteral("Row 6: \"maybe\" is neither on (Y, 1, yes, true, x) nor off (N, 0, no, "
                                   "false, empty) for Enable, so nothing is pasted.")});
    EXPECT_EQ(ticks(), QStringLiteral("NYYNYYYYYYY"));
    EXPECT_EQ(grid()->undoStack()->count(), steps);
}

TEST_F(EnabledFunctionsGridTest, EveryKindOfChangeIsOneUndoStepAndRedoesAgain) {
    // The cases run in order on one dialog, each starting from the state the one before it left.
    struct Case {
        const char* name;
        std::function<void()> edit;
    };
    const Case cases[] = {
        {"typing",
         [this] {
             QLineEdit* edit = typeMnemonic(1, QStringLiteral("typed"));
             ASSERT_NE(edit, nullptr);
             QTest::keyClick(edit, Qt::Key_Return);
             ASSERT_TRUE(test::waitUntil([this] { return editorClosed(1); }));
         }},
        {"ticking",
         [this] {
             goTo(1, ColEnable);
             key(Qt::Key_Space);
         }},
        {"paste",
         [this] {
             // Two rows of tick and mnemonic pasted from row 1, so both ticks and both mnemonics
             // change.
             setClipboard(QStringLiteral("N\tpasted\nN\tpasted"));
             goTo(1, ColEnable);
             key(Qt::Key_V, Qt::ControlModifier);
         }},
        {"cut",
         [this] {
             // Clicking row 1's Enable cell and Shift-clicking row 2's mnemonic selects the
             // two-by-two block the cut clears.
             clickCell(1, ColEnable);
             clickCell(2, ColFunctionMnemonic, Qt::ShiftModifier);
             key(Qt::Key_X, Qt::ControlModifier);
         }},
        {"clear",
         [this] {
             clickCell(3, ColEnable);
             key(Qt::Key_Delete);
         }},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        const QString ticksBefore = ticks();
        const QStringList before = {mnemonic(1), mnemonic(2)};
        const int steps = grid()->undoStack()->count();
        c.edit();
        const QString ticksAfter = ticks();
        const QStringList after = {mnemonic(1), mnemonic(2)};
        // Fails a case that changes nothing, since the undo checks would then pass without proving
        // anything.
        ASSERT_TRUE(ticksAfter != ticksBefore || after != before);
        EXPECT_EQ(grid()->undoStack()->count(), steps + 1);

        key(Qt::Key_Z, Qt::ControlModifier);
        EXPECT_EQ(ticks(), ticksBefore);
        EXPECT_EQ(QStringList({mnemonic(1), mnemonic(2)}), before);
        key(Qt::Key_Y, Qt::ControlModifier);
        EXPECT_EQ(ticks(), ticksAfter);
        EXPECT_EQ(QStringList({mnemonic(1), mnemonic(2)}), after);
        key(Qt::Key_Z, Qt::ControlModifier);
        // Ctrl+Shift+Z redoes like Ctrl+Y and leaves the change in place for the next case.
        key(Qt::Key_Z, Qt::ControlModifier | Qt::ShiftModifier);
        EXPECT_EQ(ticks(), ticksAfter);
        EXPECT_EQ(QStringList({mnemonic(1), mnemonic(2)}), after);
    }
}

} // namespace
} // namespace zz
