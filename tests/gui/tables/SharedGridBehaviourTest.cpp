// What the translate grid and the Enabled Functions grid share, tested once over both: copy and
// paste, filling a selection, clearing, undo and redo, typed text the file cannot hold, the keys
// that keep the user in the grid, and the question before edits are discarded. Each grid has a
// small adapter that says where its cells are and what its file holds.
#include "core/lang/AddedTexts.h"
#include "core/tables/EnabledFunctionsModel.h"
#include "core/tables/TranslateTable.h"
#include "core/workspace/Workspace.h"
#include "gui/tables/EnabledFunctionsGrid.h"
#include "gui/tables/TranslateGrid.h"
#include "gui/tables/UEnableFunctions.h"
#include "gui/tables/UTranslateTable_914.h"
#include "gui/widgets/FlatButton.h"
#include "support/GuiFakes.h"
#include "support/TestFiles.h"

#include <QAction>
#include <QApplication>
#include <QClipboard>
#include <QLineEdit>
#include <QTest>
#include <QUndoStack>
#include <functional>
#include <gtest/gtest.h>
#include <tuple>
#include <type_traits>

namespace zz {
namespace {

// A block pasted at a cell: the cells it gives and the text a copy of it gives back.
struct PastedBlock {
    // Put on the clipboard before the paste.
    QString clipboard;
    // The row, counted from 1, and the column of the cell that is current when pasting.
    int row;
    int column;
    // Cells checked after the paste: some inside the block show how values are read, some outside
    // show they stayed as they were.
    std::vector<std::tuple<int, int, QString>> cells; // row, column, text
    // What Ctrl+C gives back with the pasted block still selected, in the grid's own spelling.
    QString copiedBack;
};

// Tells the shared tests about the translate grid: its dialog and grid types, its columns, its
// file and that file's contents.
struct TranslateGridAdapter {
    using Dialog = TFTranslateTable_914;
    using Grid = TranslateGrid;
    static constexpr int kRowCount = kTranslateRowCount;
    static constexpr int kFirstColumn = ColDataType; // the first cell of a row that Tab reaches
    static constexpr int kTextColumn = ColMnemonic;  // free text, the last column
    // Added to a column to find that column's header among the state's texts; refusal() uses it to
    // name the text column.
    static constexpr int kFirstHeaderText = kTranslateFirstHeaderText;

    static QString& file(UComon& state) { return state.TranslateTableFile; }
    // Two rows; the second mnemonic has a leading and a trailing space, and texts() expects both
    // kept.
    static QByteArray content() {
        return "<TCP_TO_RTU><row DATA_TYPE=\"3\" TCP_ADD_DEV=\"1\" TCP_ADDRESS=\"0\" RTU_ADD_DEV=\"2\" "
               "RTU_ADDRESS=\"100\" N_POINT=\"10\" MNEMONIC=\"boiler\"/><row DATA_TYPE=\"1\" "
               "TCP_ADD_DEV=\"5\" "
               "TCP_ADDRESS=\"200\" RTU_ADD_DEV=\"6\" RTU_ADDRESS=\"0\" N_POINT=\"255\" MNEMONIC=\" coil \"/>"
               "</TCP_TO_RTU><!--SW_VERSION = 1.002-->";
    }
    // The text column of rows 1 to 5 as the file fills it.
    static QStringList texts() { return {"boiler", " coil ", "", "", ""}; }
    static QString cell(const QAbstractItemModel* model, int row, int column) {
        return model->index(row - 1, column).data().toString();
    }
    // Pasted at row 5, the spaced lower-case first field comes back as Holding Register and the
    // number 2 as Input Status. Row 6's slave id, outside the block, stays empty, and the copy
    // gives the names back as the grid writes them.
    static PastedBlock block() {
        return {QStringLiteral(" holding register \t7\t8\n2\t9\t10\n"),
                5,
                ColDataType,
                {{5, ColDataType, QStringLiteral("Holding Register")},
                 {5, ColAddressTcp, QStringLiteral("8")},
                 {6, ColDataType, QStringLiteral("Input Status")},
                 {6, ColAddressTcp, QStringLiteral("10")},
                 {6, ColSlaveId, QString()}},
                QStringLiteral("Holding Register\t7\t8\nInput Status\t9\t10\n")};
    }
    // An edit of a kind only this grid has: a row inserted at the top.
    static void ownEdit(Dialog& dialog, Grid* grid) {
        // Row 1 is made current so the inserted row goes to the top and every row moves down.
        grid->setCurrentIndex(grid->model()->index(0, ColDataType));
        dialog.findChild<FlatButton*>(QStringLiteral("Btn_InsRow"))->click();
    }
};

// Tells the shared tests about the Enabled Functions grid the same way; its text column is the
// mnemonic.
struct FunctionsGridAdapter {
    using Dialog = TFEnableFunctions;
    using Grid = EnabledFunctionsGrid;
    static constexpr int kRowCount = kFunctionCount;
    static constexpr int kFirstColumn = ColEnable;
    static constexpr int kTextColumn = ColFunctionMnemonic;
    static constexpr int kFirstHeaderText = kEnabledFunctionsFirstHeaderText;

    static QString& file(UComon& state) { return state.EnableFunctionsFile; }
    static QByteArray content() {
        return "<EnabledFunctions><row FunNum=\"1\" Enabled=\"Y\" Mnemonic=\"coils\"/>"
               "<row FunNum=\"2\" Enabled=\"N\" Mnemonic=\"inputs\"/><row FunNum=\"3\" Enabled=\"Y\" "
               "Mnemonic=\"\"/>"
               "</EnabledFunctions><!--SW_VERSION = 2.713-->";
    }
    static QStringList texts() { return {"coils", "inputs", "", "", ""}; }
    // The Enable column as the boxes show it, "Y" or "N".
    static QString cell(const QAbstractItemModel* model, int row, int column) {
        const QModelIndex index = model->index(row - 1, column);
        if (column == ColEnable)
            return index.data(Qt::CheckStateRole).toInt() == Qt::Checked ? QStringLiteral("Y")
                                                                         : QStringLiteral("N");
        return index.data().toString();
    }
    static PastedBlock block() {
        // Pasted at row 4, lower-case n is read as off, and the quoted field keeps its tab as part
        // of the mnemonic. Row 2 keeps its N and row 3 its empty mnemonic, both outside the block;
        // the copy quotes the tab field again and writes N in upper case.
        return {QStringLiteral("n\tpump\nY\t\"two\tfields\"\n"),
                4,
                ColEnable,
                {{2, ColEnable, QStringLiteral("N")},
                 {4, ColEnable, QStringLiteral("N")},
                 {5, ColEnable, QStringLiteral("Y")},
                 {4, ColFunctionMnemonic, QStringLiteral("pump")},
                 {5, ColFunctionMnemonic, QStringLiteral("two\tfields")},
                 {3, ColFunctionMnemonic, QString()}},
                QStringLiteral("N\tpump\nY\t\"two\tfields\"\n")};
    }
    // An edit of a kind only this grid has: a box ticked off with the space bar.
    static void ownEdit(Dialog&, Grid* grid) {
        // Model row 3 is row 4 on screen, which shows ticked, so Space turns it off.
        grid->setCurrentIndex(grid->model()->index(3, ColEnable));
        QTest::keyClick(grid, Qt::Key_Space);
    }
};

// Each test runs once per adapter, and the fixture reaches every fact about the grid through
// Adapter, so no test names a concrete column.
template <typename Adapter> class SharedGridBehaviourTest : public ::testing::Test {
protected:
    using Dialog = typename Adapter::Dialog;
    using Grid = typename Adapter::Grid;
    static constexpr int kText = Adapter::kTextColumn;

    test::GuiWorld world;
    std::unique_ptr<Dialog> dialog;

    void SetUp() override {
        world.startWithConfiguration(QStringLiteral("Plant"));
        // Writes the adapter's file before the dialog is built, so the dialog loads those rows.
        test::writeFile(file(), Adapter::content());
        open(world.context);
    }
    void open(AppContext& context) {
        dialog = std::make_unique<Dialog>(context, nullptr);
        dialog->show();
        activate();
    }
    // Offscreen, nothing gives the dialog back its activation once a box has closed.
    void activate() {
        dialog->activateWindow();
        ASSERT_TRUE(QTest::qWaitForWindowActive(dialog.get()));
        grid()->setFocus();
    }

    QString file() { return Adapter::file(world.state); }
    // Looks the grid up by object name on each call, so the helpers still work after open()
    // rebuilds the dialog.
    Grid* grid() const { return dialog->template findChild<Grid*>(QStringLiteral("sga")); }
    QAbstractItemModel* model() const { return grid()->model(); }
    QModelIndex at(int row, int column) const { return model()->index(row - 1, column); }
    QString cell(int row, int column) const { return Adapter::cell(model(), row, column); }
    QString text(int row) const { return cell(row, kText); }
    // The text the file gave the row; QStringList::value gives a default-constructed string past
    // the five listed rows.
    QString original(int row) const { return Adapter::texts().value(row - 1); }
    void goTo(int row, int column) { grid()->setCurrentIndex(at(row, column)); }
    void key(int k, Qt::KeyboardModifiers modifiers = Qt::NoModifier) {
        QTest::keyClick(grid(), static_cast<Qt::Key>(k), modifiers);
    }
    void select(int firstRow, int firstColumn, int lastRow, int lastColumn,
                QItemSelectionModel::SelectionFlags how = QItemSelectionModel::Select) {
        grid()->selectionModel()->select(QItemSelection(at(firstRow, firstColumn), at(lastRow, lastColumn)),
                                         how);
    }
    void setClipboard(const QString& text) { QGuiApplication::clipboard()->setText(text); }
    QString clipboard() const { return QGuiApplication::clipboard()->text(); }
    int undoSteps() const { return grid()->undoStack()->count(); }
    // The undo position moves back on undo, while count() keeps undone steps for redo.
    int undoPosition() const { return grid()->undoStack()->index(); }
    FlatButton* button(const char* name) const {
        return dialog->template findChild<FlatButton*>(QString::fromUtf8(name));
    }
    // Opens the text cell of `row` and leaves `typed` in its editor.
    QLineEdit* typeText(int row, const QString& typed) {
        goTo(row, kText);
        key(Qt::Key_F2);
        auto* edit = qobject_cast<QLineEdit*>(grid()->indexWidget(at(row, kText)));
        if (edit)
            edit->setText(typed);
        return edit;
    }
    bool editorClosed(int row) const { return grid()->indexWidget(at(row, kText)) == nullptr; }
    // The message a refused cell must give: the added refusal text filled with the row number and
    // the text column's header.
    QString refusal(int row) const {
        return world.state.Texts[added::CellCharacterNotSaved].arg(
            QString::number(row), world.state.Texts[Adapter::kFirstHeaderText + kText]);
    }
};

// Gives each typed instance a readable name in the test output instead of an index.
class GridNames {
public:
    template <typename T> static std::string GetName(int) {
        return std::is_same_v<T, TranslateGridAdapter> ? "TranslateGrid" : "EnabledFunctionsGrid";
    }
};

using Grids = ::testing::Types<TranslateGridAdapter, FunctionsGridAdapter>;
TYPED_TEST_SUITE(SharedGridBehaviourTest, Grids, GridNames);

TYPED_TEST(SharedGridBehaviourTest, APastedBlockLandsAtTheCurrentCellAndCopiesBackTheSame) {
    const PastedBlock block = TypeParam::block();
    this->setClipboard(block.clipboard);
    this->goTo(block.row, block.column);
    this->key(Qt::Key_V, Qt::ControlModifier);
    for (const auto& [row, column, expected] : block.cells)
        EXPECT_EQ(this->cell(row, column), expected) << row << "," << column;
    EXPECT_EQ(this->undoSteps(), 1);

    // Cleared first, so the copy cannot pass just because the pasted text is still on the
    // clipboard.
    QGuiApplication::clipboard()->clear();
    this->key(Qt::Key_C, Qt::ControlModifier); // the pasted block is selected
    EXPECT_EQ(this->clipboard(), block.copiedBack);
}

TYPED_TEST(SharedGridBehaviourTest, ABlockGoesToTheTopOfASelectionMadeUpwards) {
    constexpr int kText = TypeParam::kTextColumn;
    this->setClipboard(QStringLiteral("a\nb\n"));
    // Row 5 is made current and then row 4 is added, so the selection runs upwards. The two lines
    // still go to rows 4 and 5, from the top, and row 6 is left alone.
    this->grid()->selectionModel()->setCurrentIndex(this->at(5, kText), QItemSelectionModel::ClearAndSelect);
    this->select(4, kText, 5, kText);
    this->key(Qt::Key_V, Qt::ControlModifier);
    EXPECT_EQ(this->text(4), QStringLiteral("a"));
    EXPECT_EQ(this->text(5), QStringLiteral("b"));
    EXPECT_EQ(this->text(6), QString());
}

TYPED_TEST(SharedGridBehaviourTest, OneValuePastedOntoASelectionFillsItInOneUndoStep) {
    constexpr int kText = TypeParam::kTextColumn;
    this->setClipboard(QStringLiteral("pump\n"));
    // The cell left of the text column, kept to show that the fill stays inside the selection.
    const QString beside = this->cell(1, kText - 1);
    this->goTo(1, kText);
    // Rows 1 and 2, plus row 4 added on its own, make a selection with a gap at row 3.
    this->select(1, kText, 2, kText, QItemSelectionModel::ClearAndSelect);
    this->select(4, kText, 4, kText);
    this->key(Qt::Key_V, Qt::ControlModifier);
    for (int row : {1, 2, 4})
        EXPECT_EQ(this->text(row), QStringLiteral("pump")) << row;
    EXPECT_EQ(this->text(3), QString());
    EXPECT_EQ(this->cell(1, kText - 1), beside);
    // After the paste the selection is still the three filled cells.
    EXPECT_EQ(this->grid()->selectionModel()->selectedIndexes().size(), 3);
    EXPECT_EQ(this->undoSteps(), 1);
    // One undo brings back all three cells: row 1 gets its file text and row 4 goes back to empty.
    this->key(Qt::Key_Z, Qt::ControlModifier);
    EXPECT_EQ(this->text(1), this->original(1));
    EXPECT_EQ(this->text(4), QString());
}

TYPED_TEST(SharedGridBehaviourTest, PastePastTheLastRowOrWithABadCharacterIsRefusedAndNothingChanges) {
    constexpr int kText = TypeParam::kTextColumn;
    constexpr int kLast = TypeParam::kRowCount;
    this->setClipboard(QStringLiteral("a\nb\nc\n"));
    // From the second-last row only two of the three lines fit, so the whole paste is refused and
    // the message gives both counts.
    this->goTo(kLast - 1, kText);
    this->key(Qt::Key_V, Qt::ControlModifier);
    EXPECT_EQ(this->world.dialogs.errors,
              QStringList{QStringLiteral("3 rows are more than the table holds (2), so nothing is taken.")});
    EXPECT_EQ(this->text(kLast - 1), QString());

    this->world.dialogs.errors.clear();
    // The second line, meant for row 3, ends in a control character, so row 3 is named and row 2's
    // good line is not taken either.
    this->setClipboard(QStringLiteral("fine\nbad\x1f\n"));
    this->goTo(2, kText);
    this->key(Qt::Key_V, Qt::ControlModifier);
    EXPECT_EQ(this->world.dialogs.errors, QStringList{this->refusal(3)});
    EXPECT_EQ(this->text(2), this->original(2));
    // Neither refused paste left an undo step.
    EXPECT_EQ(this->undoSteps(), 0);
}

TYPED_TEST(SharedGridBehaviourTest, DeleteAndBackspaceClearTheSelectionAndUndoRedoBringItBackAndAgain) {
    constexpr int kText = TypeParam::kTextColumn;
    // Both keys run on the same dialog; the last undo of each pass restores the file's texts for
    // the next one.
    for (const Qt::Key clearKey : {Qt::Key_Delete, Qt::Key_Backspace}) {
        SCOPED_TRACE(clearKey);
        this->goTo(1, kText);
        this->select(1, kText, 2, kText, QItemSelectionModel::ClearAndSelect);
        this->key(clearKey);
        EXPECT_EQ(this->text(1), QString());
        EXPECT_EQ(this->text(2), QString());
        this->key(Qt::Key_Z, Qt::ControlModifier);
        EXPECT_EQ(this->text(1), this->original(1));
        EXPECT_EQ(this->text(2), this->original(2));
        this->key(Qt::Key_Y, Qt::ControlModifier);
        EXPECT_EQ(this->text(1), QString());
        this->key(Qt::Key_Z, Qt::ControlModifier);
        // Ctrl+Shift+Z redoes too, so row 2 is cleared again before the last undo.
        this->key(Qt::Key_Z, Qt::ControlModifier | Qt::ShiftModifier);
        EXPECT_EQ(this->text(2), QString());
        this->key(Qt::Key_Z, Qt::ControlModifier);
        EXPECT_EQ(this->text(2), this->original(2));
    }
}

TYPED_TEST(SharedGridBehaviourTest, EveryKindOfChangeIsOneUndoStepAndRedoesAgain) {
    constexpr int kText = TypeParam::kTextColumn;
    // Every kind of change made here must touch row 1 or row 2, because only those two rows are
    // compared.
    const std::pair<const char*, std::function<void()>> kinds[] = {
        {"typing",
         [this] {
             QLineEdit* edit = this->typeText(1, QStringLiteral("typed"));
             ASSERT_NE(edit, nullptr);
             QTest::keyClick(edit, Qt::Key_Return);
             ASSERT_TRUE(test::waitUntil([this] { return this->editorClosed(1); }));
         }},
        {"paste",
         [this] {
             this->setClipboard(QStringLiteral("pasted\npasted"));
             this->goTo(1, kText);
             this->key(Qt::Key_V, Qt::ControlModifier);
         }},
        {"cut",
         [this] {
             this->goTo(1, kText);
             this->select(1, kText, 2, kText, QItemSelectionModel::ClearAndSelect);
             this->key(Qt::Key_X, Qt::ControlModifier);
         }},
        {"clear",
         [this] {
             this->goTo(2, kText);
             this->key(Qt::Key_Delete);
         }},
    };
    for (const auto& [name, edit] : kinds) {
        SCOPED_TRACE(name);
        const QStringList before = {this->text(1), this->text(2)};
        // The position is compared, not the count: each pass ends with an undo, so the next edit
        // replaces that undone step. The count would stay at 1 while the position goes from 0 to
        // 1.
        const int position = this->undoPosition();
        edit();
        const QStringList after = {this->text(1), this->text(2)};
        // A kind that changed nothing would let the undo checks prove nothing.
        ASSERT_NE(after, before);
        EXPECT_EQ(this->undoPosition(), position + 1);
        this->key(Qt::Key_Z, Qt::ControlModifier);
        EXPECT_EQ(QStringList({this->text(1), this->text(2)}), before);
        this->key(Qt::Key_Y, Qt::ControlModifier);
        EXPECT_EQ(QStringList({this->text(1), this->text(2)}), after);
        // Undoes again, so each kind starts from the file's texts.
        this->key(Qt::Key_Z, Qt::ControlModifier);
    }
}

TYPED_TEST(SharedGridBehaviourTest, ATypedCellIsOneUndoStepAndEnterMovesDownNeverPressingOk) {
    constexpr int kText = TypeParam::kTextColumn;
    this->goTo(1, kText);
    this->key(Qt::Key_P); // typing starts editing with the key typed
    QWidget* editor = this->grid()->indexWidget(this->at(1, kText));
    ASSERT_NE(editor, nullptr);
    QTest::keyClicks(editor, QStringLiteral("ump"));
    QTest::keyClick(editor, Qt::Key_Return);
    // The commit and the move to row 2 are waited for, not checked at once.
    ASSERT_TRUE(test::waitUntil([this] { return this->text(1) == QStringLiteral("pump"); }));
    ASSERT_TRUE(test::waitUntil([this] { return this->grid()->currentIndex() == this->at(2, kText); }));
    EXPECT_EQ(this->undoSteps(), 1);
    // Without an editor Enter moves down too; OK is never pressed.
    this->key(Qt::Key_Return);
    EXPECT_EQ(this->grid()->currentIndex(), this->at(3, kText));
    EXPECT_TRUE(this->dialog->isVisible());
    // Return without an editor neither closed the dialog nor wrote the file.
    EXPECT_EQ(test::readFile(this->file()), TypeParam::content());
    this->key(Qt::Key_Z, Qt::ControlModifier);
    EXPECT_EQ(this->text(1), this->original(1));
}

TYPED_TEST(SharedGridBehaviourTest, ATypedCharacterTheFileCannotHoldIsRefusedAndTheCellKept) {
    constexpr int kText = TypeParam::kTextColumn;
    // A control character and U+FFFF, each expected to be refused.
    for (const QString& bad : {QStringLiteral("pu\x01mp"), QStringLiteral("x") + QChar(0xFFFF)}) {
        SCOPED_TRACE(bad.toStdString());
        this->world.dialogs.errors.clear();
        QLineEdit* edit = this->typeText(1, bad);
        ASSERT_NE(edit, nullptr);
        QTest::keyClick(edit, Qt::Key_Return);
        ASSERT_TRUE(test::waitUntil([this] { return this->editorClosed(1); }));
        EXPECT_EQ(this->world.dialogs.errors, QStringList{this->refusal(1)});
        EXPECT_EQ(this->text(1), this->original(1));
        EXPECT_EQ(this->grid()->currentIndex(), this->at(1, kText)); // stays on the refused cell
        EXPECT_EQ(this->undoSteps(), 0);
    }
    // Nothing changed, so leaving does not ask.
    this->button("Btn_Cancel")->click();
    EXPECT_FALSE(this->dialog->isVisible());
    EXPECT_TRUE(this->world.dialogs.questions.isEmpty());
}

TYPED_TEST(SharedGridBehaviourTest, OkWithARefusedCellOpenStaysAndWritesNothing) {
    // The editor is left open holding a control character when OK is clicked. OK commits it, the
    // refusal appears, and the dialog neither closes nor writes.
    ASSERT_NE(this->typeText(1, QStringLiteral("bad\x02")), nullptr);
    this->button("Btn_OK")->click();
    EXPECT_EQ(this->world.dialogs.errors, QStringList{this->refusal(1)});
    EXPECT_TRUE(this->dialog->isVisible());
    EXPECT_EQ(test::readFile(this->file()), TypeParam::content());
    EXPECT_TRUE(this->editorClosed(1));
    EXPECT_EQ(this->text(1), this->original(1));
}

TYPED_TEST(SharedGridBehaviourTest, TheRefusalBoxTakingTheFocusNeitherCommitsAgainNorMovesOn) {
    constexpr int kText = TypeParam::kTextColumn;
    // Real error boxes take the focus from the editor, and the dialog is rebuilt with a context
    // that uses them, so that loss of focus happens for real.
    test::RealErrorBoxDialogs boxes;
    AppContext context = test::contextWithDialogs(this->world, boxes);
    this->dialog.reset();
    this->open(context);
    // Three ways to end an edit: Return, Tab, and moving the focus to the OK button, which ends it
    // by focus loss.
    const std::function<void(QLineEdit*)> enders[] = {
        [](QLineEdit* edit) { QTest::keyClick(edit, Qt::Key_Return); },
        [](QLineEdit* edit) { QTest::keyClick(edit, Qt::Key_Tab); },
        [this](QLineEdit*) { this->button("Btn_OK")->setFocus(); },
    };
    for (const auto& end : enders) {
        // Traces the ender by its index in the array.
        SCOPED_TRACE(&end - enders);
        boxes.errors.clear();
        boxes.boxHadFocus = false;
        // Each pass makes the dialog active again, since offscreen a closed box leaves it
        // inactive.
        this->activate();
        QLineEdit* edit = this->typeText(2, QStringLiteral("bad\x01"));
        ASSERT_NE(edit, nullptr);
        end(edit);
        ASSERT_TRUE(test::waitUntil([this] { return this->editorClosed(2); }));
        // A short wait lets any second commit or move, caused by the box taking the focus, show up
        // before the checks. There must be exactly one refusal, and the cursor must stay on row 2.
        QTest::qWait(20);
        EXPECT_TRUE(boxes.boxHadFocus);
        EXPECT_EQ(boxes.errors, QStringList{this->refusal(2)});
        EXPECT_EQ(this->text(2), this->original(2));
        EXPECT_EQ(this->grid()->currentIndex(), this->at(2, kText));
        EXPECT_EQ(this->undoSteps(), 0);
    }
    EXPECT_TRUE(this->dialog->isVisible());
}

TYPED_TEST(SharedGridBehaviourTest, TabWrapsRowsAndNeverLeavesTheGridCtrlTabReachesTheButtons) {
    constexpr int kText = TypeParam::kTextColumn;
    constexpr int kFirst = TypeParam::kFirstColumn;
    // Starts one column left of the text column, which is the last, so one Tab reaches the row's
    // end and the next wraps.
    this->goTo(1, kText - 1);
    this->key(Qt::Key_Tab);
    EXPECT_EQ(this->grid()->currentIndex(), this->at(1, kText));
    this->key(Qt::Key_Tab); // wraps to the next row
    EXPECT_EQ(this->grid()->currentIndex(), this->at(2, kFirst));
    this->key(Qt::Key_Backtab, Qt::ShiftModifier);
    EXPECT_EQ(this->grid()->currentIndex(), this->at(1, kText));

    // In an open editor Tab commits and moves on the same way.
    QLineEdit* edit = this->typeText(2, QStringLiteral("tabbed"));
    ASSERT_NE(edit, nullptr);
    QTest::keyClick(edit, Qt::Key_Tab);
    ASSERT_TRUE(test::waitUntil([this] { return this->editorClosed(2); }));
    EXPECT_EQ(this->text(2), QStringLiteral("tabbed"));
    EXPECT_EQ(this->grid()->currentIndex(), this->at(3, kFirst));
    edit = this->typeText(3, QStringLiteral("back"));
    ASSERT_NE(edit, nullptr);
    QTest::keyClick(edit, Qt::Key_Backtab, Qt::ShiftModifier);
    ASSERT_TRUE(test::waitUntil([this] { return this->editorClosed(3); }));
    // Shift+Tab in an editor commits and moves one column left in the same row.
    EXPECT_EQ(this->grid()->currentIndex(), this->at(3, kText - 1));

    // The last cell keeps the cursor; the grid keeps the focus all along.
    this->goTo(TypeParam::kRowCount, kText);
    this->key(Qt::Key_Tab);
    EXPECT_EQ(this->grid()->currentIndex(), this->at(TypeParam::kRowCount, kText));
    EXPECT_TRUE(this->grid()->hasFocus());
    // Only Ctrl+Tab takes the focus out of the grid, and it lands on the OK button.
    this->key(Qt::Key_Tab, Qt::ControlModifier);
    EXPECT_EQ(QApplication::focusWidget()->objectName(), QStringLiteral("Btn_OK"));
}

// Cancel, the close box and Escape (on a button or in the grid) ask before edits are lost;
// No keeps them, and with nothing changed (or everything undone) the dialog closes at once.
TYPED_TEST(SharedGridBehaviourTest, LeavingAsksOnlyAfterAnEditAndNoKeepsTheEdits) {
    constexpr int kText = TypeParam::kTextColumn;
    // Before any edit, Cancel and Escape each close at once without a question.
    this->button("Btn_Cancel")->click();
    EXPECT_FALSE(this->dialog->isVisible());
    this->dialog->show();
    this->activate();
    this->key(Qt::Key_Escape);
    EXPECT_FALSE(this->dialog->isVisible());
    EXPECT_TRUE(this->world.dialogs.questions.isEmpty());

    const std::pair<const char*, std::function<void()>> leavers[] = {
        {"Cancel",
         [this] {
             this->button("Btn_Cancel")->click();
         }},
        {"close box",
         [this] {
             this->dialog->close();
         }},
        {"Escape on a button",
         [this] {
             QTest::keyClick(this->button("Btn_OK"), Qt::Key_Escape);
         }},
        {"Escape in the grid",
         [this] {
             this->key(Qt::Key_Escape);
         }},
    };
    // Two edits: a cleared text cell, and the adapter's own kind, an inserted row or a box ticked
    // off.
    const std::pair<const char*, std::function<void()>> edits[] = {
        {"cleared",
         [this] {
             this->goTo(1, kText);
             this->key(Qt::Key_Delete);
         }},
        {"its own kind",
         [this] {
             TypeParam::ownEdit(*this->dialog, this->grid());
         }},
    };
    // Every edit is tried with every way of leaving, eight passes on one dialog; each pass undoes
    // its edit at the end.
    for (const auto& [editName, edit] : edits) {
        for (const auto& [leaverName, leave] : leavers) {
            SCOPED_TRACE(std::string(editName) + ", " + leaverName);
            this->dialog->show();
            this->activate();
            edit();
            const QString edited = this->text(1);
            this->world.dialogs.questions.clear();
            leave();
            // Exactly one question is asked; with no yes queued, the dialog stays open and the
            // edit is kept.
            EXPECT_EQ(this->world.dialogs.questions, QStringList{this->world.state.Texts[316]});
            EXPECT_TRUE(this->dialog->isVisible());
            EXPECT_EQ(this->text(1), edited);
            // Undone, nothing differs from the file any more.
            this->grid()->setFocus();
            this->key(Qt::Key_Z, Qt::ControlModifier);
            this->world.dialogs.questions.clear();
            this->button("Btn_Cancel")->click();
            EXPECT_TRUE(this->world.dialogs.questions.isEmpty());
            EXPECT_FALSE(this->dialog->isVisible());
        }
    }
}

TYPED_TEST(SharedGridBehaviourTest, CancelAndTheCloseBoxDiscardTheEditsOnYes) {
    // Cancel, the close box and Escape in the grid, each answered yes.
    const std::function<void()> closers[] = {[this] { this->button("Btn_Cancel")->click(); },
                                             [this] { this->dialog->close(); },
                                             [this] {
                                                 this->key(Qt::Key_Escape);
                                             }};
    for (const auto& closeDialog : closers) {
        SCOPED_TRACE(&closeDialog - closers);
        this->dialog->show();
        this->activate();
        // Two edits, the adapter's own and a cleared row 2, so both must be thrown away.
        TypeParam::ownEdit(*this->dialog, this->grid());
        this->goTo(2, TypeParam::kTextColumn);
        this->key(Qt::Key_Delete);
        this->world.dialogs.answers.push_back(true); // yes, discard the edits
        closeDialog();
        EXPECT_FALSE(this->dialog->isVisible());
        // Discarding rejects the dialog and leaves the file as it was written.
        EXPECT_EQ(this->dialog->result(), QDialog::Rejected);
        EXPECT_EQ(test::readFile(this->file()), TypeParam::content());
        this->dialog->show();
        // Shown again, the grid holds the file's texts, with neither edit.
        EXPECT_EQ(this->text(1), this->original(1));
        EXPECT_EQ(this->text(2), this->original(2));
        // Hidden again, so the next closer starts from a fresh show.
        this->dialog->reject();
    }
}

TYPED_TEST(SharedGridBehaviourTest, EscapeInAnOpenCellEndsOnlyTheEdit) {
    QLineEdit* edit = this->typeText(1, QStringLiteral("typed"));
    ASSERT_NE(edit, nullptr);
    // Escape inside the editor drops the typed text and closes only the editor; the dialog stays
    // open and asks nothing.
    QTest::keyClick(edit, Qt::Key_Escape);
    ASSERT_TRUE(test::waitUntil([this] { return this->editorClosed(1); }));
    EXPECT_TRUE(this->dialog->isVisible());
    EXPECT_TRUE(this->world.dialogs.questions.isEmpty());
    EXPECT_EQ(this->text(1), this->original(1));
}

// After a discard the next show starts with an empty undo stack, so Ctrl+Z has nothing to undo and
// row 1 keeps its file text.
TYPED_TEST(SharedGridBehaviourTest, ANewShowingForgetsTheUndoSteps) {
    this->goTo(1, TypeParam::kTextColumn);
    this->key(Qt::Key_Delete);
    ASSERT_EQ(this->undoSteps(), 1);
    this->world.dialogs.answers.push_back(true); // yes, discard
    this->button("Btn_Cancel")->click();
    ASSERT_FALSE(this->dialog->isVisible());
    this->dialog->show();
    this->activate();
    EXPECT_EQ(this->undoSteps(), 0);
    this->key(Qt::Key_Z, Qt::ControlModifier);
    EXPECT_EQ(this->text(1), this->original(1));
}

TYPED_TEST(SharedGridBehaviourTest, TheMenuEntriesFollowTheLanguage) {
    QStringList names, texts;
    // The first six edit actions, in their fixed order.
    for (const QAction* action : this->grid()->editActions().mid(0, 6)) {
        names.append(action->objectName());
        texts.append(action->text());
    }
    EXPECT_EQ(names, QStringList({"Act_Copy", "Act_Cut", "Act_Paste", "Act_Clear", "Act_Undo", "Act_Redo"}));
    EXPECT_EQ(texts, QStringList({"Copy", "Cut", "Paste", "Clear", "Undo", "Redo"}));
    // Changing the added copy text and calling Set_Lang relabels the Copy action.
    this->world.state.Texts.set(added::GridCopy, QStringLiteral("Copia"));
    this->dialog->Set_Lang();
    EXPECT_EQ(this->grid()->editActions().front()->text(), QStringLiteral("Copia"));
}

} // namespace
} // namespace zz
