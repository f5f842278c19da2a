/*
 * Drives the translate-table dialog's grid through the keyboard, its buttons and a fake file
 * chooser. The tests cover typing while findings are being marked, deleting and inserting several
 * rows with undo, importing CSV with its error report and its replace-or-append question, and
 * exporting CSV. Each test starts a configuration named Plant whose table file holds the two rows
 * of kTwoRows, then shows a new dialog and gives the grid focus. The helpers take 1-based row
 * numbers like the grid's own and turn them into model rows. Queued file names, answers and
 * choices stand in for the user's replies, and the dialogs the code raises are recorded for the
 * checks.
 */
#include "gui/tables/TranslateGrid.h"

#include "core/lang/AddedTexts.h"
#include "core/tables/TranslateTable.h"
#include "core/workspace/Workspace.h"
#include "gui/tables/UTranslateTable_914.h"
#include "gui/widgets/FlatButton.h"
#include "support/GuiFakes.h"
#include "support/TestFiles.h"

#include <QApplication>
#include <QClipboard>
#include <QDir>
#include <QFileInfo>
#include <QLineEdit>
#include <QTest>
#include <QUndoStack>
#include <gtest/gtest.h>

namespace zz {
namespace {

// Two valid rows: a type 3 row, exported as Holding Register, and a type 1 row, exported as Coil
// Status. The second row's mnemonic has a blank at each end, so the export must quote it.
const QByteArray kTwoRows =
    "<TCP_TO_RTU><row DATA_TYPE=\"3\" TCP_ADD_DEV=\"1\" TCP_ADDRESS=\"0\" RTU_ADD_DEV=\"2\" "
    "RTU_ADDRESS=\"100\" "
    "N_POINT=\"10\" MNEMONIC=\"boiler\"/><row DATA_TYPE=\"1\" TCP_ADD_DEV=\"5\" TCP_ADDRESS=\"200\" "
    "RTU_ADD_DEV=\"6\" RTU_ADDRESS=\"0\" N_POINT=\"255\" MNEMONIC=\" coil \"/></TCP_TO_RTU><!--SW_VERSION = "
    "1.002-->";

class TranslateGridTest : public ::testing::Test {
protected:
    test::GuiWorld world;
    // Hands out the names queued in names in place of a real file dialog, and records each caption
    // and request for the checks.
    test::FakeFileChooser files;
    // Held by unique_ptr so the dialog is destroyed before world, whose context it was built with.
    std::unique_ptr<TFTranslateTable_914> dialog;

    void SetUp() override {
        world.startWithConfiguration(QStringLiteral("Plant"));
        dialog = std::make_unique<TFTranslateTable_914>(world.context, nullptr);
        // The chooser must be set before any import or export button is clicked, or a real file
        // dialog would be needed.
        grid()->setFileChooser(&files);
        // Written before show, because each showing reads the table file afresh.
        test::writeFile(world.state.TranslateTableFile, kTwoRows);
        dialog->show();
        // keyClick sends its keys to the grid, so the grid needs focus for key handling such as
        // Ctrl+Z.
        grid()->setFocus();
    }

    TranslateGrid* grid() const { return dialog->findChild<TranslateGrid*>(QStringLiteral("sga")); }
    QAbstractItemModel* model() const { return grid()->model(); }
    // Row 1 is model row 0; an index past the last row is invalid and yields an empty string.
    QString cell(int row, int column) const { return model()->index(row - 1, column).data().toString(); }
    void goTo(int row, int column) { grid()->setCurrentIndex(model()->index(row - 1, column)); }
    // Makes row first current, then selects whole rows from Data Type to Mnemonic, replacing any
    // earlier selection; selectRows(1, 2) covers model rows 0 and 1.
    void selectRows(int first, int last) {
        goTo(first, ColDataType);
        grid()->selectionModel()->select(
            QItemSelection(model()->index(first - 1, ColDataType), model()->index(last - 1, ColMnemonic)),
            QItemSelectionModel::ClearAndSelect);
    }
    void key(int k, Qt::KeyboardModifiers modifiers = Qt::NoModifier) {
        QTest::keyClick(grid(), static_cast<Qt::Key>(k), modifiers);
    }
};

// Typed quickly after Tab, while the findings of the cell just left are being marked: every key
// must reach the cell (the marks once refilled the open editor from the table, losing them).
TEST_F(TranslateGridTest, KeysTypedWhileTheFindingsAreMarkedAllReachTheCell) {
    // Row 3 is the first empty row of kTwoRows; typing a digit there opens its editor with that
    // digit.
    goTo(3, ColSlaveIdTcp);
    key(Qt::Key_5); // a new row, with findings of its own
    // Model row 2 is grid row 3; the open editor is the cell's index widget.
    QWidget* first = grid()->indexWidget(model()->index(2, ColSlaveIdTcp));
    ASSERT_NE(first, nullptr);
    // Tab commits the 5, leaving a row whose other cells are empty, and moves on to Address TCP.
    QTest::keyClick(first, Qt::Key_Tab);
    ASSERT_TRUE(test::waitUntil([this] { return cell(3, ColSlaveIdTcp) == QStringLiteral("5"); }));
    key(Qt::Key_1);
    QWidget* editor = grid()->indexWidget(model()->index(2, ColAddressTcp));
    ASSERT_NE(editor, nullptr);
    // The marks of row 3 arrive while its next cell is being typed.
    auto* marked = dialog->findChild<QWidget*>(QStringLiteral("P_Findings"));
    // Waiting for the findings line and the background of the cell now being edited makes the keys
    // below arrive after the marks are laid.
    ASSERT_NE(marked, nullptr);
    ASSERT_TRUE(test::waitUntil([marked] { return marked->isVisible(); }));
    ASSERT_TRUE(model()->data(model()->index(2, ColAddressTcp), Qt::BackgroundRole).isValid());
    // With the 1 typed before, these keys give 100, which holds only if none of the three was
    // lost.
    QTest::keyClicks(editor, QStringLiteral("00"));
    QTest::keyClick(editor, Qt::Key_Return);
    ASSERT_TRUE(
        test::waitUntil([this] { return grid()->indexWidget(model()->index(2, ColAddressTcp)) == nullptr; }));
    EXPECT_EQ(cell(3, ColAddressTcp), QStringLiteral("100"));
}

TEST_F(TranslateGridTest, SeveralRowsAreDeletedAfterOneQuestionAndInsertedAtOnce) {
    selectRows(1, 2);
    // The fake answers the next yes/no question with this queued reply.
    world.dialogs.answers.push_back(true);
    dialog->findChild<FlatButton*>(QStringLiteral("Btn_DelRow"))->click();
    // One question for the whole selection, naming how many rows it holds.
    EXPECT_EQ(world.dialogs.questions,
              QStringList{QStringLiteral("Are you sure to delete the 2 selected rows?")});
    EXPECT_EQ(cell(1, ColSlaveIdTcp), QString());
    // Ctrl+Z brings both rows back in a single undo step, so the old second row is at row 2 again.
    key(Qt::Key_Z, Qt::ControlModifier);
    EXPECT_EQ(cell(2, ColSlaveIdTcp), QStringLiteral("5"));

    // A selection of three rows inserts three empty rows at once, pushing the old rows 1 and 2
    // down to rows 4 and 5.
    selectRows(1, 3);
    dialog->findChild<FlatButton*>(QStringLiteral("Btn_InsRow"))->click();
    EXPECT_EQ(cell(1, ColSlaveIdTcp), QString());
    EXPECT_EQ(cell(4, ColSlaveIdTcp), QStringLiteral("1"));
    EXPECT_EQ(cell(5, ColSlaveIdTcp), QStringLiteral("5"));
    EXPECT_EQ(world.dialogs.questions.size(), 1); // nothing falls off the end
}

// The header line comes first, so data row n is file line n + 1; rows 2 and 3 fail, on an unknown
// type code 9 and a Slave ID TCP of 300.
TEST_F(TranslateGridTest, ImportReportsEveryFailingLineOrReplacesTheTableUndoably) {
    const QString bad = world.path(QStringLiteral("bad.csv"));
    test::writeFile(bad, "Data Type,Slave ID TCP,Address TCP,Slave ID,Address,NPoint,Mnemonic\r\n"
                         "3,1,0,1,0,10,a\r\n9,1,0,1,0,10,b\r\n3,300,0,1,0,10,c\r\n");
    files.names.push_back(bad);
    dialog->findChild<FlatButton*>(QStringLiteral("Btn_ImportCsv"))->click();
    // All failing lines arrive in one error, each named as file:line and then by data row, and the
    // table keeps its old rows.
    ASSERT_EQ(world.dialogs.errors.size(), 1);
    EXPECT_EQ(world.dialogs.errors.first(),
              QStringLiteral(
                  "bad.csv:3: Error in Row 2!! Data Type must be Coil Status or Input Status or Holding "
                  "Register or Input Register\nbad.csv:4: Error in Row 3!! Slave ID TCP must be between 1 "
                  "and 247"));
    EXPECT_EQ(cell(1, ColMnemonic), QStringLiteral("boiler"));

    const QString good = world.path(QStringLiteral("good.csv"));
    // Semicolons, no header and a bare LF are accepted too; type code 4 is shown as Input
    // Register.
    test::writeFile(good, "4;9;1;9;1;1;new\n");
    files.names.push_back(good);
    // The table holds rows, so the import asks; choice 0 is the first button, Replace.
    world.dialogs.choices.push_back(0); // replace
    dialog->findChild<FlatButton*>(QStringLiteral("Btn_ImportCsv"))->click();
    EXPECT_EQ(cell(1, ColDataType), QStringLiteral("Input Register"));
    EXPECT_EQ(cell(1, ColMnemonic), QStringLiteral("new"));
    // After Replace, row 2 is empty: the old rows are gone rather than kept after the new one.
    EXPECT_EQ(cell(2, ColSlaveIdTcp), QString());
    key(Qt::Key_Z, Qt::ControlModifier);
    // The replacement is one undo step, and undoing it restores both old rows.
    EXPECT_EQ(cell(2, ColMnemonic), QStringLiteral(" coil "));
}

TEST_F(TranslateGridTest, ImportIntoATableHoldingRowsAsksToReplaceOrAppendNamingBothCounts) {
    const QString csv = world.path(QStringLiteral("three.csv"));
    test::writeFile(csv, "4,9,1,9,1,1,a\n4,9,2,9,2,1,b\n4,9,3,9,3,1,c\n");
    // Each call queues three.csv for the chooser; without a choice, nothing is queued, and the
    // choice is answered as Cancel, as the first check shows.
    const auto import = [&](std::optional<int> choice) {
        files.names.push_back(csv);
        if (choice)
            world.dialogs.choices.push_back(*choice);
        dialog->findChild<FlatButton*>(QStringLiteral("Btn_ImportCsv"))->click();
    };

    // Cancel (or Escape, or the close box) leaves the table as it was.
    import(std::nullopt);
    // The question names both counts (2 in the table, 3 in the file) and the row the append would
    // follow.
    EXPECT_EQ(world.dialogs.questions,
              QStringList{QStringLiteral("Replace the 2 row(s) of the table with the 3 row(s) of three.csv, "
                                         "or append them after row 2?")});
    // The fake records the button labels joined by '|'.
    EXPECT_EQ(world.dialogs.choiceButtons, QStringList{QStringLiteral("&Replace|&Append|Cancel")});
    EXPECT_EQ(cell(1, ColMnemonic), QStringLiteral("boiler"));
    EXPECT_EQ(cell(3, ColMnemonic), QString());
    // Cancel pushes nothing onto the undo stack.
    EXPECT_EQ(grid()->undoStack()->count(), 0);

    // Append: after the last row, in one undo step.
    import(1);
    // Append places a, b and c at rows 3 to 5, behind the two rows already there.
    EXPECT_EQ(
        QStringList({cell(1, ColMnemonic), cell(2, ColMnemonic), cell(3, ColMnemonic), cell(5, ColMnemonic)}),
        QStringList({"boiler", " coil ", "a", "c"}));
    EXPECT_EQ(grid()->undoStack()->count(), 1);
    // Undo removes all three appended rows in one step.
    key(Qt::Key_Z, Qt::ControlModifier);
    EXPECT_EQ(cell(3, ColMnemonic), QString());

    // Appending past row 2000 is refused with its reason; nothing changes.
    world.dialogs.questions.clear();
    // Pasting into row 1999 makes it the last row holding data, so the table now counts 3 rows: 1,
    // 2 and 1999.
    QGuiApplication::clipboard()->setText(QStringLiteral("last"));
    goTo(1999, ColMnemonic);
    key(Qt::Key_V, Qt::ControlModifier);
    import(1);
    EXPECT_EQ(world.dialogs.questions.size(), 1);
    EXPECT_TRUE(world.dialogs.questions.front().contains(QStringLiteral("the 3 row(s) of the table")));
    EXPECT_EQ(
        world.dialogs.errors,
        QStringList{QStringLiteral("Appending the 3 row(s) of three.csv after row 1999 would end at row "
                                   "2002, past the last row of the table (2000), so nothing is taken.")});
    // 1999 + 3 = 2002 is past row 2000, so none of the file's rows are taken, not even the ones
    // that would fit.
    EXPECT_EQ(cell(2000, ColMnemonic), QString());
    // The paste replaced the undone append on the stack; the count stays 1, so the refused import
    // pushed nothing.
    EXPECT_EQ(grid()->undoStack()->count(), 1);

    // An empty table has nothing to lose: no question.
    world.dialogs.questions.clear();
    // Delete over every row leaves the table empty, so the import that follows needs no choice.
    selectRows(1, 2000);
    key(Qt::Key_Delete);
    import(std::nullopt);
    EXPECT_TRUE(world.dialogs.questions.isEmpty());
    // With the table empty, a, b and c fill rows 1 to 3.
    EXPECT_EQ(cell(3, ColMnemonic), QStringLiteral("c"));
}

// Twenty-five rows with no header, each failing on Slave ID TCP 300, so file line n is data row n.
TEST_F(TranslateGridTest, AnImportWithManyFailingRowsListsTwentyThenHowManyMore) {
    QByteArray csv;
    for (int i = 0; i < 25; ++i)
        csv += "3,300,0,1,0,10,x\n";
    const QString bad = world.path(QStringLiteral("many.csv"));
    test::writeFile(bad, csv);
    files.names.push_back(bad);
    dialog->findChild<FlatButton*>(QStringLiteral("Btn_ImportCsv"))->click();
    ASSERT_EQ(world.dialogs.errors.size(), 1);
    const QStringList lines = world.dialogs.errors.first().split(u'\n');
    // Twenty listed failures plus one summary line.
    ASSERT_EQ(lines.size(), 21);
    EXPECT_TRUE(lines[19].startsWith(QStringLiteral("many.csv:20: Error in Row 20!!")))
        << lines[19].toStdString();
    // 25 failures minus the 20 listed leaves 5.
    EXPECT_EQ(lines[20], QStringLiteral("and 5 more"));
    EXPECT_EQ(cell(1, ColMnemonic), QStringLiteral("boiler"));
}

// An import without a single row of data would empty the grid without a word.
TEST_F(TranslateGridTest, AnImportWithoutADataRowIsRefusedWithItsReason) {
    // A UTF-8 byte order mark, blank lines and a line of bare commas: lines enough, but no value
    // in any of them.
    const QString empty = world.path(QStringLiteral("empty.csv"));
    test::writeFile(empty, "\xEF\xBB\xBF\r\n,,,,,,\r\n\r\n");
    files.names.push_back(empty);
    dialog->findChild<FlatButton*>(QStringLiteral("Btn_ImportCsv"))->click();
    ASSERT_EQ(world.dialogs.errors.size(), 1);
    EXPECT_EQ(world.dialogs.errors.first(),
              QStringLiteral("empty.csv: ") + world.state.Texts[added::CsvNoDataRow]);
    EXPECT_EQ(cell(1, ColMnemonic), QStringLiteral("boiler"));
}

// The export holds only the two rows with data, not the 1998 empty rows after them. It writes a
// byte order mark, a header and CRLF line ends, and type codes become type names.
TEST_F(TranslateGridTest, ExportWritesTheTableProperAsCsv) {
    const QString out = world.path(QStringLiteral("out.csv"));
    files.names.push_back(out);
    dialog->findChild<FlatButton*>(QStringLiteral("Btn_ExportCsv"))->click();
    EXPECT_TRUE(world.dialogs.errors.isEmpty());
    EXPECT_EQ(test::readFile(out),
              QByteArray("\xEF\xBB\xBF"
                         "Data Type,Slave ID TCP,Address TCP,Slave ID,Address,NPoint,Mnemonic\r\n"
                         "Holding Register,1,0,2,100,10,boiler\r\n"
                         "Coil Status,5,200,6,0,255,\" coil \"\r\n"));
    // The chooser was asked once, with the export caption.
    EXPECT_EQ(files.captions, QStringList{QStringLiteral("Export CSV...")});
}

// Two names are queued, one for each click: the first has no suffix and the second has one of its
// own.
TEST_F(TranslateGridTest, ExportProposesTheConfigurationsNameAndAddsTheSuffix) {
    files.names.push_back(world.path(QStringLiteral("typed")));
    files.names.push_back(world.path(QStringLiteral("kept.txt")));
    for (int i = 0; i < 2; ++i)
        dialog->findChild<FlatButton*>(QStringLiteral("Btn_ExportCsv"))->click();
    ASSERT_EQ(files.requests.size(), 2u);
    // The path proposed first is the configuration's name plus .csv in the project folder.
    EXPECT_EQ(files.requests[0].folder, QDir(world.state.ProjectDir).filePath(QStringLiteral("Plant.csv")));
    // A name typed without a suffix gets .csv added, and nothing is written under the bare name.
    EXPECT_TRUE(QFileInfo::exists(world.path(QStringLiteral("typed.csv"))));
    EXPECT_FALSE(QFileInfo::exists(world.path(QStringLiteral("typed"))));
    // A name with a suffix of its own is kept as typed.
    EXPECT_TRUE(QFileInfo::exists(world.path(QStringLiteral("kept.txt"))));
}

} // namespace
} // namespace zz
