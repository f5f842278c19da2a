/*
 * Exercises the translate-table dialog from start to end. It covers loading the XML table file
 * into a grid of 2000 rows, editing cells through their editors, deleting and inserting rows, the
 * checks and questions on OK, how the file is written, keeping unreadable files as .bad, language
 * changes, the findings line with F8 stepping, and timing for a full table. rowXml and tableXml
 * build the file format the dialog reads, so a saved file can be compared byte for byte with an
 * expected one. Each test starts a configuration named Plant and builds the dialog hidden; showing
 * it loads the file, so tests write the file first.
 */
#include "core/common/FileIo.h"
#include "core/tables/TranslateTable.h"
#include "core/workspace/Workspace.h"
#include "gui/tables/TableGrid.h"
#include "gui/tables/UTranslateTable_914.h"
#include "gui/widgets/FlatButton.h"
#include "support/GuiFakes.h"
#include "support/ParGenFixtures.h"
#include "support/TestFiles.h"

#include <QAbstractButton>
#include <QApplication>
#include <QBrush>
#include <QComboBox>
#include <QDir>
#include <QElapsedTimer>
#include <QFileInfo>
#include <QHeaderView>
#include <QIcon>
#include <QLabel>
#include <QLineEdit>
#include <QListView>
#include <QPushButton>
#include <QStyle>
#include <QTest>
#include <QTimer>
#include <QWheelEvent>
#include <gtest/gtest.h>
#include <iostream>

namespace zz {
namespace {

// Joins the seven attributes in a fixed order with no escaping, so callers must pass text already
// in XML form. The comparisons of saved files rely on the dialog writing the same order and
// quoting.
QByteArray rowXml(const char* type, const char* slaveTcp, const char* addressTcp, const char* slave,
                  const char* address, const char* points, const char* mnemonic) {
    return QByteArray("<row DATA_TYPE=\"") + type + "\" TCP_ADD_DEV=\"" + slaveTcp + "\" TCP_ADDRESS=\"" +
           addressTcp + "\" RTU_ADD_DEV=\"" + slave + "\" RTU_ADDRESS=\"" + address + "\" N_POINT=\"" +
           points + "\" MNEMONIC=\"" + mnemonic + "\"/>";
}

QByteArray tableXml(const QByteArray& rows) {
    // Wraps the rows in the root element and adds the version comment. An empty table is saved as
    // a self-closed root instead, so tests of empty saves spell that out.
    return "<TCP_TO_RTU>" + rows + "</TCP_TO_RTU><!--SW_VERSION = 1.002-->";
}

// Three valid rows: a register type, a bit type and another register type.
const QByteArray kThreeRows = tableXml(rowXml("3", "1", "0", "2", "100", "10", "boiler") +
                                       rowXml("1", "5", "200", "6", "0", "255", " coil ") +
                                       rowXml("4", "247", "65535", "247", "65535", "127", ""));

// A full table: 2000 valid rows.
QByteArray fullTableXml() {
    // Row n has type n % 4 + 1 (types 1 to 4 in turn) and Slave ID TCP n % 247 + 1 (1 to 247),
    // both in range; row 2000, for example, has type 1 and Slave ID TCP 25.
    QByteArray rows;
    for (int n = 1; n <= 2000; ++n) {
        const QByteArray number = QByteArray::number(n);
        rows += rowXml(QByteArray::number(n % 4 + 1).constData(), QByteArray::number(n % 247 + 1).constData(),
                       number.constData(), "3", number.constData(), "8", ("point " + number).constData());
    }
    // Row 2000's mnemonic is point 2000, which the timing test reads back.
    return tableXml(rows);
}

class TranslateTableDialogTest : public ::testing::Test {
protected:
    test::GuiWorld world;
    std::unique_ptr<TFTranslateTable_914> dialog;

    void SetUp() override {
        world.startWithConfiguration(QStringLiteral("Plant"));
        // A configuration without a table file path would leave every test with nothing to read or
        // write.
        ASSERT_FALSE(world.state.TranslateTableFile.isEmpty());
        // Built hidden, so each test can write the table file before the first showing loads it.
        dialog = std::make_unique<TFTranslateTable_914>(world.context, nullptr);
    }

    QString file() const { return world.state.TranslateTableFile; }
    // Writes the file, then shows the dialog, which reloads the file on each showing.
    void open(const QByteArray& content) {
        test::writeFile(file(), content);
        dialog->show();
    }
    TableGrid* grid() const { return dialog->findChild<TableGrid*>(QStringLiteral("sga")); }
    QAbstractItemModel* model() const { return grid()->model(); }
    FlatButton* button(const char* name) const {
        return dialog->findChild<FlatButton*>(QString::fromUtf8(name));
    }
    QString cell(int row, int column) const { return model()->index(row - 1, column).data().toString(); }
    void setCell(int row, int column, const QString& text) {
        // Goes through the model, not an editor, and fails the test if the model refuses the
        // value.
        ASSERT_TRUE(model()->setData(model()->index(row - 1, column), text));
    }
    void goTo(int row, int column) { grid()->setCurrentIndex(model()->index(row - 1, column)); }
    // The seven visible columns, Data Type to Mnemonic, as text.
    QStringList rowCells(int row) const {
        QStringList cells;
        for (int column = ColDataType; column <= ColMnemonic; ++column)
            cells.append(cell(row, column));
        return cells;
    }
    // Opens the cell's editor with a double click, as the user does.
    QWidget* openEditor(int row, int column) {
        const QModelIndex index = model()->index(row - 1, column);
        grid()->scrollTo(index);
        const QPoint centre = grid()->visualRect(index).center();
        QTest::mouseClick(grid()->viewport(), Qt::LeftButton, {}, centre);
        QTest::mouseDClick(grid()->viewport(), Qt::LeftButton, {}, centre);
        return grid()->indexWidget(index);
    }
};

// Row 2 has an unknown type code and values with blanks or a hex form; row 3 lacks TCP_ADD_DEV.
TEST_F(TranslateTableDialogTest, ShowsTheFileWithItsTextsAndRowNumbers) {
    open(tableXml(rowXml("3", "1", "0", "2", "100", "10", "boiler") +
                  rowXml("9", " 7", "0x10", "2 ", "5", "1", "") +
                  "<row DATA_TYPE=\"2\" TCP_ADDRESS=\"1\" RTU_ADD_DEV=\"2\" RTU_ADDRESS=\"3\" N_POINT=\"4\" "
                  "MNEMONIC=\"no key\"/>"));
    EXPECT_EQ(dialog->windowTitle(), QStringLiteral("Translate Table"));
    EXPECT_EQ(dialog->findChild<QLabel*>(QStringLiteral("L_SW_Desc"))->text(),
              QStringLiteral("Set Translate Table"));
    const QStringList buttons = {button("Btn_OK")->text(), button("Btn_Cancel")->text(),
                                 button("Btn_DelRow")->text(), button("Btn_InsRow")->text()};
    EXPECT_EQ(buttons, (QStringList{"OK", "Cancel", "Delete Row", "Insert Row"}));

    QStringList headers;
    for (int column = ColDataType; column <= ColMnemonic; ++column)
        headers.append(model()->headerData(column, Qt::Horizontal).toString());
    EXPECT_EQ(headers, (QStringList{"Data Type", "Slave ID TCP", "Address TCP", "Slave ID", "Address",
                                    "NPoint", "Mnemonic"}));
    EXPECT_EQ(grid()->cornerText(), QStringLiteral("N°"));

    // The grid always has 2000 rows, however few the file holds.
    EXPECT_EQ(model()->rowCount(), 2000);
    // The row-number column is hidden; the vertical header shows the numbers 1 to 2000 instead.
    EXPECT_TRUE(grid()->isColumnHidden(ColRowNumber));
    EXPECT_TRUE(grid()->verticalHeader()->isVisible());
    EXPECT_EQ(model()->headerData(0, Qt::Vertical).toString(), QStringLiteral("1"));
    EXPECT_EQ(model()->headerData(1999, Qt::Vertical).toString(), QStringLiteral("2000"));

    EXPECT_EQ(rowCells(1), (QStringList{"Holding Register", "1", "0", "2", "100", "10", "boiler"}));
    // An unknown code leaves the type empty; the other cells keep their blanks.
    EXPECT_EQ(rowCells(2), (QStringList{"", " 7", "0x10", "2 ", "5", "1", ""}));
    // A row without TCP_ADD_DEV gets "1".
    EXPECT_EQ(rowCells(3), (QStringList{"Input Status", "1", "1", "2", "3", "4", "no key"}));
    // Row 4 is past the rows of the file and is wholly empty.
    EXPECT_EQ(rowCells(4), QStringList(7, QString()));
    EXPECT_EQ(grid()->currentRowNumber(), 1);
    EXPECT_TRUE(world.dialogs.errors.isEmpty());
    EXPECT_TRUE(world.dialogs.warnings.isEmpty());
}

TEST_F(TranslateTableDialogTest, TheButtonBandKeepsItsTabOrderAndTheColumnsResize) {
    open(kThreeRows);
    QStringList order;
    QWidget* widget = button("Btn_OK");
    // Walks the focus chain from OK, skipping widgets that take no focus, until four focusable
    // widgets are named.
    for (int i = 0; i < 4; ++i, widget = widget->nextInFocusChain()) {
        while (widget->focusPolicy() == Qt::NoFocus)
            widget = widget->nextInFocusChain();
        order.append(widget->objectName());
    }
    EXPECT_EQ(order, (QStringList{"Btn_OK", "Btn_Cancel", "Btn_DelRow", "Btn_InsRow"}));
    EXPECT_EQ(grid()->horizontalHeader()->sectionResizeMode(ColSlaveIdTcp), QHeaderView::Interactive);
    // Dragging the right edge of a header widens its column.
    QHeaderView* header = grid()->horizontalHeader();
    const int before = grid()->columnWidth(ColSlaveIdTcp);
    // One pixel inside the section's right edge, where a press grabs the resize handle, not the
    // section.
    const int edge = header->sectionViewportPosition(ColSlaveIdTcp) + before - 1;
    const int y = header->height() / 2;
    QTest::mousePress(header->viewport(), Qt::LeftButton, {}, QPoint(edge, y));
    QTest::mouseMove(header->viewport(), QPoint(edge + 40, y));
    QTest::mouseRelease(header->viewport(), Qt::LeftButton, {}, QPoint(edge + 40, y));
    // A 40-pixel drag widens the column by exactly 40, which holds only for an interactive
    // section.
    EXPECT_EQ(grid()->columnWidth(ColSlaveIdTcp), before + 40);
}

TEST_F(TranslateTableDialogTest, TheDataTypeDropDownOffersTheFourTypesAndWritesTheChoice) {
    open(kThreeRows);
    // The Data Type editor is a drop-down, not a line edit.
    auto* combo = qobject_cast<QComboBox*>(openEditor(1, ColDataType));
    ASSERT_NE(combo, nullptr);
    QStringList offered;
    for (int i = 0; i < combo->count(); ++i)
        offered.append(combo->itemText(i));
    // The four types in code order: 1 Coil Status, 2 Input Status, 3 Holding Register, 4 Input
    // Register.
    EXPECT_EQ(offered, (QStringList{"Coil Status", "Input Status", "Holding Register", "Input Register"}));
    EXPECT_EQ(combo->currentText(), QStringLiteral("Holding Register"));

    // Pick "Input Status" from the open list with the mouse.
    combo->showPopup();
    QAbstractItemView* list = combo->view();
    ASSERT_TRUE(test::waitUntil([list] { return list->isVisible(); }));
    // Item 1 of the list is Input Status.
    const QRect item = list->visualRect(list->model()->index(1, 0));
    QTest::mouseClick(list->viewport(), Qt::LeftButton, {}, item.center());
    // A click in the list writes the choice at once, with no further commit.
    EXPECT_EQ(cell(1, ColDataType), QStringLiteral("Input Status"));

    // A cell naming no type opens with nothing chosen and keeps its text until a choice is made.
    setCell(5, ColDataType, QStringLiteral("Analog"));
    combo = qobject_cast<QComboBox*>(openEditor(5, ColDataType));
    ASSERT_NE(combo, nullptr);
    EXPECT_EQ(combo->currentIndex(), -1);
    // With nothing chosen, committing leaves the cell's text as it was.
    grid()->commitOpenEditor();
    EXPECT_EQ(cell(5, ColDataType), QStringLiteral("Analog"));

    // The keyboard works too: Down on the closed list picks the first type.
    combo = qobject_cast<QComboBox*>(openEditor(5, ColDataType));
    ASSERT_NE(combo, nullptr);
    // Down moves from index -1 to index 0 and writes it straight into the cell.
    QTest::keyClick(combo, Qt::Key_Down);
    EXPECT_EQ(cell(5, ColDataType), QStringLiteral("Coil Status"));
}

TEST_F(TranslateTableDialogTest, FreeTextIsKeptExactlyAsTypedAndSaved) {
    open(kThreeRows);
    struct Case {
        int column;
        QString typed;
    };
    // A mnemonic with blanks and angle brackets, an address in hex form with a leading blank, and
    // a Slave ID with a leading blank.
    const Case cases[] = {
        {ColMnemonic, QStringLiteral("  pump <1>  ")},
        {ColAddressTcp, QStringLiteral(" 0x10")},
        {ColSlaveId, QStringLiteral(" 9")},
    };
    for (const Case& c : cases) {
        auto* edit = qobject_cast<QLineEdit*>(openEditor(2, c.column));
        ASSERT_NE(edit, nullptr) << c.column;
        // Selecting all first makes the typed text replace the old value instead of adding to it.
        edit->selectAll();
        QTest::keyClicks(edit, c.typed);
        // Return ends the edit once the event loop runs.
        QTest::keyClick(edit, Qt::Key_Return);
        const QModelIndex index = model()->index(1, c.column);
        // The editor is gone once the edit has ended and the value is in the model.
        ASSERT_TRUE(test::waitUntil([this, index] { return grid()->indexWidget(index) == nullptr; }));
        EXPECT_EQ(cell(2, c.column), c.typed);
    }
    // The empty error list shows that the checks accept " 0x10" and " 9" as they are.
    button("Btn_OK")->click();
    EXPECT_TRUE(world.dialogs.errors.isEmpty()) << world.dialogs.errors.join('\n').toStdString();
    EXPECT_EQ(dialog->result(), QDialog::Accepted);
    EXPECT_FALSE(dialog->isVisible());
    // Blanks survive the save and "<" is escaped as &lt;; the other two rows are written back
    // unchanged.
    EXPECT_EQ(test::readFile(file()),
              tableXml(rowXml("3", "1", "0", "2", "100", "10", "boiler") +
                       rowXml("1", "5", " 0x10", " 9", "0", "255", "  pump &lt;1>  ") +
                       rowXml("4", "247", "65535", "247", "65535", "127", "")));
}

TEST_F(TranslateTableDialogTest, OkWritesWhatIsStillBeingTyped) {
    open(kThreeRows);
    // Row 3's mnemonic is empty, so the typed text is the whole value.
    auto* edit = qobject_cast<QLineEdit*>(openEditor(3, ColMnemonic));
    ASSERT_NE(edit, nullptr);
    QTest::keyClicks(edit, QStringLiteral("tank"));
    // The editor is still open; OK must take its text before checking and writing.
    button("Btn_OK")->click();
    EXPECT_EQ(dialog->result(), QDialog::Accepted);
    EXPECT_TRUE(test::readFile(file()).contains("MNEMONIC=\"tank\""));
}

TEST_F(TranslateTableDialogTest, ARefusedTableShowsTheFirstFailureAndStaysOpen) {
    struct Case {
        int row;
        int column;
        QString text;
        QString message;
    };
    // The NPoint limit follows the type: row 1 (Holding Register) allows 1 to 127 and row 2 (Coil
    // Status) allows 1 to 255. An empty type is refused too.
    const Case cases[] = {
        {1, ColDataType, QString(),
         QStringLiteral("Error in Row 1!! Data Type must be Coil Status or Input Status or "
                        "Holding Register or Input Register")},
        {2, ColSlaveIdTcp, QStringLiteral("248"),
         QStringLiteral("Error in Row 2!! Slave ID TCP must be between 1 and 247")},
        {3, ColAddress, QStringLiteral("x"),
         QStringLiteral("Error in Row 3!! Address must be between 0 and 65535")},
        {1, ColNPoint, QStringLiteral("128"),
         QStringLiteral("Error in Row 1!! NPoint must be between 1 and 127")},
        {2, ColNPoint, QStringLiteral("0"),
         QStringLiteral("Error in Row 2!! NPoint must be between 1 and 255")},
    };
    for (const Case& c : cases) {
        world.dialogs.errors.clear();
        // Each case starts from a fresh load of kThreeRows, so only its own bad cell is in the
        // table.
        open(kThreeRows);
        setCell(c.row, c.column, c.text);
        // Moving the cursor away first shows that the cursor is moved back to the refused cell.
        goTo(1, ColMnemonic);
        button("Btn_OK")->click();
        // Exactly one error: the first failure stops the checks.
        EXPECT_EQ(world.dialogs.errors, QStringList{c.message});
        EXPECT_TRUE(dialog->isVisible());
        EXPECT_EQ(cell(c.row, c.column), c.text);
        // The cursor goes to the refused value.
        EXPECT_EQ(grid()->currentIndex(), model()->index(c.row - 1, c.column)) << c.message.toStdString();
        // A refused table leaves the file as it was.
        EXPECT_EQ(test::readFile(file()), kThreeRows);
        // Reject hides the dialog, so the next open shows it again and reloads the file.
        dialog->reject();
    }
}

TEST_F(TranslateTableDialogTest, DeleteAsksAndDeletesOnlyOnYes) {
    open(kThreeRows);
    const QStringList second = rowCells(2);
    const QStringList third = rowCells(3);
    // The question names the current row, whatever its column.
    goTo(2, ColNPoint);

    // Answers are taken from the front of the queue, one per question.
    world.dialogs.answers = {false};
    button("Btn_DelRow")->click();
    EXPECT_EQ(world.dialogs.questions, QStringList{"Are you sure to delete the Row number 2"});
    EXPECT_EQ(rowCells(2), second);

    world.dialogs.answers = {true};
    button("Btn_DelRow")->click();
    EXPECT_EQ(world.dialogs.questions.size(), 2);
    // Row 3 moves up into row 2, and row 3 is left empty.
    EXPECT_EQ(rowCells(2), third);
    EXPECT_EQ(rowCells(3), QStringList(7, QString()));
    // Header numbers follow the position, not the row that moved.
    EXPECT_EQ(model()->headerData(1, Qt::Vertical).toString(), QStringLiteral("2"));
    EXPECT_EQ(test::readFile(file()), kThreeRows); // only OK writes
}

TEST_F(TranslateTableDialogTest, InsertAtAMiddleRowAsksNothing) {
    open(kThreeRows);
    const QStringList second = rowCells(2);
    const QStringList third = rowCells(3);
    // Row 2000 is empty here, which is why the insert asks nothing.
    goTo(2, ColDataType);
    button("Btn_InsRow")->click();
    EXPECT_TRUE(world.dialogs.questions.isEmpty());
    EXPECT_EQ(rowCells(2), QStringList(7, QString()));
    EXPECT_EQ(rowCells(3), second);
    EXPECT_EQ(rowCells(4), third);
    // The cursor stays on row 2, now the new empty row.
    EXPECT_EQ(grid()->currentRowNumber(), 2);
}

TEST_F(TranslateTableDialogTest, InsertAsksFirstWhenRow2000HoldsData) {
    open(kThreeRows);
    // Row 2000 is the row an insert pushes off the end.
    setCell(2000, ColMnemonic, QStringLiteral("last"));
    goTo(1, ColDataType);
    const QStringList first = rowCells(1);

    world.dialogs.answers = {false};
    button("Btn_InsRow")->click();
    EXPECT_EQ(
        world.dialogs.questions,
        QStringList{"Row 2000 holds data, which is lost when a row is inserted. Insert the row anyway?"});
    // After No, the table is unchanged, row 2000 included.
    EXPECT_EQ(rowCells(1), first);
    EXPECT_EQ(cell(2000, ColMnemonic), QStringLiteral("last"));

    world.dialogs.answers = {true};
    button("Btn_InsRow")->click();
    EXPECT_EQ(world.dialogs.questions.size(), 2);
    EXPECT_EQ(rowCells(1), QStringList(7, QString()));
    EXPECT_EQ(rowCells(2), first);
    // After Yes, the new empty row is at row 1, and row 2000's data is lost.
    EXPECT_EQ(cell(2000, ColMnemonic), QString());
}

TEST_F(TranslateTableDialogTest, SavingAsksFirstWhenRowsAfterAnEmptyKeyHoldData) {
    open(kThreeRows);
    // Two blanks count as an empty key, so the saved table ends before row 2.
    setCell(2, ColSlaveIdTcp, QStringLiteral("  "));
    setCell(7, ColMnemonic, QStringLiteral("orphan"));
    goTo(1, ColDataType);

    // Rows 2, 3 and 7 hold data from the end of the table on.
    const QString question =
        QStringLiteral("The table ends at Row 2, whose Slave ID TCP is empty, so 3 row(s) holding "
                       "data from there on will not be saved. Save anyway?");
    // On No, the dialog stays open with the cursor on the empty key cell, and the file is not
    // written.
    world.dialogs.answers = {false};
    button("Btn_OK")->click();
    EXPECT_EQ(world.dialogs.questions, QStringList{question});
    EXPECT_TRUE(dialog->isVisible());
    EXPECT_EQ(grid()->currentIndex(), model()->index(1, ColSlaveIdTcp));
    EXPECT_EQ(test::readFile(file()), kThreeRows);

    world.dialogs.answers = {true};
    button("Btn_OK")->click();
    EXPECT_EQ(world.dialogs.questions, (QStringList{question, question}));
    EXPECT_EQ(dialog->result(), QDialog::Accepted);
    // On Yes, only row 1 is saved; rows 2, 3 and 7 are dropped.
    EXPECT_EQ(test::readFile(file()), tableXml(rowXml("3", "1", "0", "2", "100", "10", "boiler")));
    EXPECT_TRUE(world.dialogs.errors.isEmpty());
}

TEST_F(TranslateTableDialogTest, NoFileShowsAnEmptyTableAndOkCreatesTheFile) {
    // No table file has been written, so the dialog shows an empty table.
    dialog->show();
    EXPECT_EQ(rowCells(1), QStringList(7, QString()));
    button("Btn_OK")->click();
    EXPECT_EQ(dialog->result(), QDialog::Accepted);
    // OK creates the file holding only the self-closed root and the version comment.
    EXPECT_EQ(test::readFile(file()), QByteArray("<TCP_TO_RTU/><!--SW_VERSION = 1.002-->"));
}

TEST_F(TranslateTableDialogTest, EveryShowingReloadsTheFile) {
    open(kThreeRows);
    dialog->reject();
    // Rewritten while the dialog is hidden; the next showing must read the new content.
    test::writeFile(file(), tableXml(rowXml("2", "9", "1", "9", "1", "1", "new")));
    dialog->show();
    EXPECT_EQ(rowCells(1), (QStringList{"Input Status", "9", "1", "9", "1", "1", "new"}));
    // Rows of the earlier load do not linger below the new one.
    EXPECT_EQ(rowCells(2), QStringList(7, QString()));
}

TEST_F(TranslateTableDialogTest, AFileThatIsNotWellFormedIsReportedAndKeptAsBadWhenSaved) {
    // A good load comes first, so the check below can show that its rows do not survive a failed
    // load.
    open(kThreeRows);
    dialog->reject();
    // The row element is never closed, so the file is not well-formed XML.
    const QByteArray broken = "<TCP_TO_RTU>\n<row DATA_TYPE=\"3\"\n</TCP_TO_RTU>";
    open(broken);
    // The error may come after show returns, so the test waits for it.
    ASSERT_TRUE(test::waitUntil([this] { return !world.dialogs.errors.isEmpty(); }));
    ASSERT_EQ(world.dialogs.errors.size(), 1);
    const QString error = world.dialogs.errors.first();
    EXPECT_TRUE(error.startsWith(QStringLiteral("The table file could not be read"))) << error.toStdString();
    // The message names the file in native separators and mentions a line.
    EXPECT_TRUE(error.contains(QDir::toNativeSeparators(file()))) << error.toStdString();
    EXPECT_TRUE(error.contains(QStringLiteral("line"))) << error.toStdString();
    // Never the rows of the earlier showing.
    EXPECT_EQ(rowCells(1), QStringList(7, QString()));

    // Fills row 1 with the smallest values the checks accept, so OK can save.
    setCell(1, ColDataType, QStringLiteral("Coil Status"));
    for (int column : {ColSlaveIdTcp, ColSlaveId, ColNPoint})
        setCell(1, column, QStringLiteral("1"));
    setCell(1, ColAddressTcp, QStringLiteral("0"));
    setCell(1, ColAddress, QStringLiteral("0"));
    button("Btn_OK")->click();
    EXPECT_EQ(dialog->result(), QDialog::Accepted);
    // The unreadable file is kept byte for byte under the .bad suffix before the new table
    // replaces it.
    EXPECT_EQ(test::readFile(file() + QStringLiteral(".bad")), broken);
    EXPECT_EQ(test::readFile(file()), tableXml(rowXml("1", "1", "0", "1", "0", "1", "")));
}

TEST_F(TranslateTableDialogTest, TheWheelOverAnOpenTypeDropDownNeverChangesTheType) {
    open(kThreeRows);
    const QString before = cell(1, ColDataType);
    goTo(1, ColDataType);
    // Opens the editor without a click, so no mouse event reaches the drop-down.
    grid()->edit(model()->index(0, ColDataType));
    auto* combo = grid()->findChild<QComboBox*>(QStringLiteral("CB_DataType"));
    ASSERT_NE(combo, nullptr);
    // Three notches of 120, one step each, down, up and down, sent straight to the drop-down.
    for (int notch : {-120, 120, -120}) {
        const QPointF at(combo->width() / 2.0, combo->height() / 2.0);
        QWheelEvent wheel(at, combo->mapToGlobal(at), QPoint(), QPoint(0, notch), Qt::NoButton,
                          Qt::NoModifier, Qt::NoScrollPhase, false);
        QApplication::sendEvent(combo, &wheel);
    }
    // Committing writes whatever the drop-down holds; the type must still be the loaded one.
    grid()->commitOpenEditor();
    EXPECT_EQ(cell(1, ColDataType), before);
}

// A file the dialog could not read, for any reason, is kept as .bad before OK replaces it.
TEST_F(TranslateTableDialogTest, AFileTooLargeToReadIsReportedAndKeptAsBadOnSave) {
    // One byte longer than kMaxTextFileBytes, as the size check at the end shows.
    test::writeOversizedFile(file());
    dialog->show();
    ASSERT_TRUE(test::waitUntil([this] { return !world.dialogs.errors.isEmpty(); }));
    // The message begins with text 649 of the loaded language.
    EXPECT_TRUE(world.dialogs.errors.first().startsWith(world.state.Texts[649]))
        << world.dialogs.errors.first().toStdString();
    button("Btn_OK")->click();
    EXPECT_EQ(dialog->result(), QDialog::Accepted);
    // The oversized file is kept whole as .bad.
    EXPECT_EQ(QFileInfo(file() + QStringLiteral(".bad")).size(), kMaxTextFileBytes + 1);
    // Nothing was loaded, so the save writes an empty table.
    EXPECT_EQ(test::readFile(file()), QByteArray("<TCP_TO_RTU/><!--SW_VERSION = 1.002-->"));
}

TEST_F(TranslateTableDialogTest, ARowWithoutAnAttributeIsAnErrorAndTheRowsBeforeItStay) {
    // Row 2 lacks RTU_ADDRESS; row 3 is valid but comes after it.
    const QByteArray content = tableXml(rowXml("3", "1", "0", "2", "100", "10", "boiler") +
                                        "<row DATA_TYPE=\"1\" TCP_ADD_DEV=\"1\" TCP_ADDRESS=\"1\" "
                                        "RTU_ADD_DEV=\"1\" N_POINT=\"1\" MNEMONIC=\"\"/>" +
                                        rowXml("4", "247", "65535", "247", "65535", "127", ""));
    open(content);
    ASSERT_TRUE(test::waitUntil([this] { return !world.dialogs.errors.isEmpty(); }));
    // A missing attribute is reported as an error, not as a warning.
    EXPECT_TRUE(world.dialogs.warnings.isEmpty());
    EXPECT_EQ(
        world.dialogs.errors,
        QStringList{
            QStringLiteral("Row 2 of the file %1 has no attribute RTU_ADDRESS, so it and the rows after it "
                           "are not loaded. Saving replaces them with what is shown; the file as it is now "
                           "is then kept with the suffix .bad.")
                .arg(file())});
    EXPECT_EQ(rowCells(1), (QStringList{"Holding Register", "1", "0", "2", "100", "10", "boiler"}));
    // Row 2 is empty, and row 3 of the file is not loaded either, since nothing after the bad row
    // is.
    EXPECT_EQ(rowCells(2), QStringList(7, QString()));
    button("Btn_OK")->click();
    // OK keeps the file as it was under .bad, as the message promised.
    EXPECT_EQ(test::readFile(file() + QStringLiteral(".bad")), content);
}

TEST_F(TranslateTableDialogTest, AFailedSaveIsShownAndTheDialogStaysOpen) {
    open(kThreeRows);
    // Points the save at a folder that does not exist, so writing the file fails.
    world.state.TranslateTableFile = world.path(QStringLiteral("missing/folder/var.xml"));
    button("Btn_OK")->click();
    ASSERT_EQ(world.dialogs.errors.size(), 1);
    EXPECT_TRUE(world.dialogs.errors.first().contains(QStringLiteral("var.xml")))
        << world.dialogs.errors.first().toStdString();
    // A failed write leaves the dialog open with the rows as shown.
    EXPECT_TRUE(dialog->isVisible());
    EXPECT_EQ(cell(1, ColMnemonic), QStringLiteral("boiler"));
}

TEST_F(TranslateTableDialogTest, ALanguageChangeReTextsTheHeadersShownOrHidden) {
    open(kThreeRows);
    dialog->reject();
    world.state.Texts.set(162, QStringLiteral("Tabella di traduzione"));
    world.state.Texts.set(166, QStringLiteral("Cancella riga"));
    world.state.Texts.set(168, QStringLiteral("Num."));
    world.state.Texts.set(169, QStringLiteral("Tipo dato"));
    world.state.Texts.set(175, QStringLiteral("Descrizione"));
    // Called while the dialog is hidden. Set texts reach the title, a button, the corner and the
    // column headers; the Slave ID TCP header keeps its text because none was set for it.
    dialog->Set_Lang();
    EXPECT_EQ(dialog->windowTitle(), QStringLiteral("Tabella di traduzione"));
    EXPECT_EQ(button("Btn_DelRow")->text(), QStringLiteral("Cancella riga"));
    EXPECT_EQ(grid()->cornerText(), QStringLiteral("Num."));
    EXPECT_EQ(model()->headerData(ColDataType, Qt::Horizontal).toString(), QStringLiteral("Tipo dato"));
    EXPECT_EQ(model()->headerData(ColMnemonic, Qt::Horizontal).toString(), QStringLiteral("Descrizione"));
    EXPECT_EQ(model()->headerData(ColSlaveIdTcp, Qt::Horizontal).toString(), QStringLiteral("Slave ID TCP"));
}

// Two Holding Register rows of Slave ID TCP 1 whose TCP blocks share addresses 5 to 9.
const QByteArray kOverlappingRows =
    tableXml(rowXml("3", "1", "0", "2", "0", "10", "a") + rowXml("3", "1", "5", "2", "100", "10", "b") +
             rowXml("1", "9", "0", "9", "0", "8", "c"));

// Row 1 covers TCP addresses 0 to 9 and row 2 covers 5 to 14; row 3 is a Coil Status row of
// another slave and shares nothing.
TEST_F(TranslateTableDialogTest, FindingsMarkTheirCellsAndFollowAnEdit) {
    open(kOverlappingRows);
    const QModelIndex shared = model()->index(1, ColAddressTcp);
    // A marked cell carries a background, an icon and the finding's text as its tooltip.
    EXPECT_TRUE(model()->data(shared, Qt::BackgroundRole).canConvert<QBrush>());
    EXPECT_FALSE(model()->data(shared, Qt::DecorationRole).value<QIcon>().isNull());
    EXPECT_EQ(model()->data(shared, Qt::ToolTipRole).toString(),
              QStringLiteral("Rows 1 and 2 both claim Holding Register addresses 5 to 9 of Slave ID TCP 1"));
    // The overlap also marks row 1, whose NPoint cell carries the same text.
    EXPECT_EQ(model()->data(model()->index(0, ColNPoint), Qt::ToolTipRole).toString(),
              model()->data(shared, Qt::ToolTipRole).toString());
    // Cells no finding names stay plain.
    for (const QModelIndex& plain : {model()->index(0, ColMnemonic), model()->index(2, ColAddressTcp)}) {
        // Row 1's mnemonic and row 3's address play no part in any finding, so they are unmarked.
        EXPECT_FALSE(model()->data(plain, Qt::BackgroundRole).isValid());
        EXPECT_FALSE(model()->data(plain, Qt::ToolTipRole).isValid());
    }
    auto* count = dialog->findChild<QPushButton*>(QStringLiteral("Btn_NextFinding"));
    ASSERT_NE(count, nullptr);
    EXPECT_TRUE(count->isVisible());
    // The findings line has a button that counts the findings.
    EXPECT_EQ(count->text(), QStringLiteral("1 finding(s) in the table"));

    // Moving row 2 past row 1's block ends the overlap; an invalid cell is marked in its place.
    setCell(2, ColAddressTcp, QStringLiteral("10"));
    setCell(3, ColSlaveId, QStringLiteral("300"));
    // Findings are worked out again after an edit, not at once, so the test waits.
    ASSERT_TRUE(test::waitUntil([&] { return !model()->data(shared, Qt::ToolTipRole).isValid(); }));
    EXPECT_FALSE(model()->data(shared, Qt::BackgroundRole).isValid());
    EXPECT_EQ(model()->data(model()->index(2, ColSlaveId), Qt::ToolTipRole).toString(),
              QStringLiteral("Error in Row 3!! Slave ID must be between 1 and 247"));
    // One finding went and one came, so the count is still 1.
    EXPECT_EQ(count->text(), QStringLiteral("1 finding(s) in the table"));

    // With nothing left to say the line hides.
    setCell(3, ColSlaveId, QStringLiteral("9"));
    auto* bar = dialog->findChild<QWidget*>(QStringLiteral("P_Findings"));
    ASSERT_NE(bar, nullptr);
    ASSERT_TRUE(test::waitUntil([bar] { return !bar->isVisible(); }));
    // OK is not stopped by the analysis and still saves.
    setCell(2, ColAddressTcp, QStringLiteral("5"));
    button("Btn_OK")->click();
    EXPECT_EQ(dialog->result(), QDialog::Accepted);
    EXPECT_TRUE(world.dialogs.errors.isEmpty());
}

TEST_F(TranslateTableDialogTest, F8AndTheCountStepThroughTheFindings) {
    // Rows 1-2 overlap, row 3 overflows on the TCP side, row 4's Slave ID is refused.
    open(tableXml(rowXml("3", "1", "0", "2", "0", "10", "") + rowXml("3", "1", "5", "2", "100", "10", "") +
                  rowXml("1", "9", "65530", "9", "0", "8", "") + rowXml("1", "9", "0", "0", "0", "8", "")));
    // Row 3 covers 65530 to 65537, past 65535, and row 4's Slave ID is 0. The window must be
    // active for F8 to reach the focused grid.
    QApplication::setActiveWindow(dialog.get());
    ASSERT_TRUE(QTest::qWaitForWindowActive(dialog.get()));
    auto* count = dialog->findChild<QPushButton*>(QStringLiteral("Btn_NextFinding"));
    ASSERT_NE(count, nullptr);
    EXPECT_EQ(count->text(), QStringLiteral("3 finding(s) in the table"));
    goTo(1, ColMnemonic);
    // The current cell as a 1-based row and a model column.
    const auto current = [this] {
        return std::pair(grid()->currentIndex().row() + 1, grid()->currentIndex().column());
    };
    using Stop = std::pair<int, int>;
    // While stepping the count says which finding is shown; both rows of the overlap are its stops.
    QTest::keyClick(grid(), Qt::Key_F8);
    EXPECT_EQ(current(), (Stop{2, ColDataType}));
    EXPECT_EQ(count->text(), QStringLiteral("Finding 1 of 3"));
    QTest::keyClick(grid(), Qt::Key_F8);
    EXPECT_EQ(current(), (Stop{3, ColAddressTcp}));
    EXPECT_EQ(count->text(), QStringLiteral("Finding 2 of 3"));
    // Clicking the count steps on, like F8.
    count->click();
    EXPECT_EQ(current(), (Stop{4, ColSlaveId}));
    EXPECT_EQ(count->text(), QStringLiteral("Finding 3 of 3"));
    // From the last stop, F8 goes back to (1, Data Type), which belongs to the overlap, finding 1.
    QTest::keyClick(grid(), Qt::Key_F8); // wraps round
    EXPECT_EQ(current(), (Stop{1, ColDataType}));
    EXPECT_EQ(count->text(), QStringLiteral("Finding 1 of 3"));
    // Shift+F8 steps backwards and wraps the other way.
    QTest::keyClick(grid(), Qt::Key_F8, Qt::ShiftModifier);
    EXPECT_EQ(current(), (Stop{4, ColSlaveId}));
    QTest::keyClick(grid(), Qt::Key_F8, Qt::ShiftModifier);
    EXPECT_EQ(current(), (Stop{3, ColAddressTcp}));
    EXPECT_EQ(count->text(), QStringLiteral("Finding 2 of 3"));
    // The stop is selected, and focus stays on the grid after the button click.
    EXPECT_TRUE(grid()->selectionModel()->isSelected(grid()->currentIndex()));
    EXPECT_TRUE(grid()->hasFocus());
    // An edit changes the findings: the count is a count again.
    setCell(4, ColSlaveId, QStringLiteral("9"));
    ASSERT_TRUE(
        test::waitUntil([count] { return count->text() == QStringLiteral("2 finding(s) in the table"); }));
}

// The icon of the findings line as an image, to compare with the style's.
QImage iconOf(const QLabel* label) {
    // The label's pixmap, for comparison with the style's own images.
    return label->pixmap().toImage();
}

// The style's icon at the small icon size, drawn as an image.
QImage standardIcon(const QWidget* widget, QStyle::StandardPixmap which) {
    const int size = widget->style()->pixelMetric(QStyle::PM_SmallIconSize, nullptr, widget);
    return widget->style()->standardIcon(which, nullptr, widget).pixmap(size).toImage();
}

TEST_F(TranslateTableDialogTest, TheFindingsIconIsTheErrorIconWhileACellIsInvalid) {
    // Rows 1-2 overlap: a warning only.
    open(tableXml(rowXml("3", "1", "0", "2", "0", "10", "") + rowXml("3", "1", "5", "2", "100", "10", "")));
    // The findings line's icon label.
    auto* icon = dialog->findChild<QLabel*>(QStringLiteral("I_Findings"));
    ASSERT_NE(icon, nullptr);
    // The two style icons must differ, or the checks below could not tell them apart.
    ASSERT_NE(standardIcon(icon, QStyle::SP_MessageBoxWarning),
              standardIcon(icon, QStyle::SP_MessageBoxCritical));
    EXPECT_EQ(iconOf(icon), standardIcon(icon, QStyle::SP_MessageBoxWarning));
    // Slave ID 0 is refused: an invalid cell makes the icon the error icon.
    setCell(2, ColSlaveId, QStringLiteral("0"));
    ASSERT_TRUE(
        test::waitUntil([&] { return iconOf(icon) == standardIcon(icon, QStyle::SP_MessageBoxCritical); }));
    // A valid Slave ID leaves only the overlap, and the icon goes back to the warning icon.
    setCell(2, ColSlaveId, QStringLiteral("2"));
    ASSERT_TRUE(
        test::waitUntil([&] { return iconOf(icon) == standardIcon(icon, QStyle::SP_MessageBoxWarning); }));
}

// Row n covers TCP addresses 10n to 10n + 9, so 1600 rows make no overlap and the findings line
// stays hidden.
TEST_F(TranslateTableDialogTest, F8BringsAFindingFarDownWhollyIntoView) {
    QByteArray rows;
    for (int n = 1; n <= 1600; ++n)
        rows += rowXml("3", "1", QByteArray::number(n * 10).constData(), "2", "0", "10", "");
    open(tableXml(rows));
    QApplication::setActiveWindow(dialog.get());
    ASSERT_TRUE(QTest::qWaitForWindowActive(dialog.get()));
    auto* bar = dialog->findChild<QWidget*>(QStringLiteral("P_Findings"));
    ASSERT_NE(bar, nullptr);
    ASSERT_FALSE(bar->isVisible());
    // F8 right after the edit that makes the first finding: the line appears as the grid scrolls.
    setCell(1501, ColSlaveId, QStringLiteral("0"));
    QTest::keyClick(grid(), Qt::Key_F8);
    // F8 lands on model row 1500, grid row 1501.
    ASSERT_EQ(grid()->currentIndex(), model()->index(1500, ColSlaveId));
    // Gives the findings line time to appear and the grid time to settle around it.
    QTest::qWait(20);
    EXPECT_TRUE(bar->isVisible());
    const QRect shown = grid()->visualRect(grid()->currentIndex());
    // The whole cell must be inside the viewport, even with the line now taking room.
    EXPECT_TRUE(grid()->viewport()->rect().contains(shown))
        << shown.y() << "+" << shown.height() << " in " << grid()->viewport()->height();
}

TEST_F(TranslateTableDialogTest, AnEmptyRowInTheMiddleIsAFindingAtOnceOnEveryRowItCutsOff) {
    // Three full rows; the insert below opens a gap at row 2.
    open(tableXml(rowXml("3", "1", "0", "2", "100", "10", "a") +
                  rowXml("1", "5", "200", "6", "0", "255", "b") + rowXml("4", "7", "0", "7", "0", "1", "c")));
    auto* count = dialog->findChild<QPushButton*>(QStringLiteral("Btn_NextFinding"));
    ASSERT_NE(count, nullptr);
    EXPECT_FALSE(count->isVisible());
    goTo(2, ColDataType);
    button("Btn_InsRow")->click();
    // The gap is a finding at once, without any OK.
    ASSERT_TRUE(test::waitUntil([count] { return count->isVisible(); }));
    EXPECT_EQ(count->text(), QStringLiteral("1 finding(s) in the table"));
    // Rows 3 and 4 hold data after the empty row 2, so the count is 2.
    const QString message = QStringLiteral(
        "2 row(s) holding data from row 2 on will not be saved, because the Slave ID TCP of row 2 is empty");
    // Each row the gap cuts off is marked on its Slave ID TCP, the gap's own row included.
    for (int row : {2, 3, 4})
        EXPECT_EQ(model()->data(model()->index(row - 1, ColSlaveIdTcp), Qt::ToolTipRole).toString(), message)
            << row;
    EXPECT_FALSE(model()->data(model()->index(0, ColSlaveIdTcp), Qt::ToolTipRole).isValid());
    // The question on OK stays as it was.
    button("Btn_OK")->click();
    EXPECT_EQ(world.dialogs.questions.size(), 1);
    EXPECT_TRUE(dialog->isVisible());
    // Undone, the finding is gone with the gap.
    QTest::keyClick(grid(), Qt::Key_Z, Qt::ControlModifier);
    ASSERT_TRUE(test::waitUntil([count] { return !count->isVisible(); }));
}

TEST_F(TranslateTableDialogTest, TheLineNamesFindingsAboutTheWholeTable) {
    // Mode 1 in ParGen.xml makes an empty translate table a finding about the table as a whole.
    test::writeFile(world.path(QStringLiteral("PROJECTS/Plant/ParGen.xml")),
                    QByteArray(test::kDefaultParGenFile).replace("<MODE>0</MODE>", "<MODE>1</MODE>"));
    dialog->show();
    auto* bar = dialog->findChild<QWidget*>(QStringLiteral("P_Findings"));
    ASSERT_NE(bar, nullptr);
    EXPECT_TRUE(bar->isVisible());
    // No cell is named, so the line shows without the step button.
    EXPECT_FALSE(dialog->findChild<QPushButton*>(QStringLiteral("Btn_NextFinding"))->isVisible());
    EXPECT_EQ(dialog->findChild<QLabel*>(QStringLiteral("L_TableFindings"))->text(),
              QStringLiteral("The operation mode is NAT, yet the translate table has no row"));
    // One valid row in the table answers the finding, and the line hides.
    for (int column : {ColSlaveIdTcp, ColSlaveId, ColNPoint})
        setCell(1, column, QStringLiteral("1"));
    setCell(1, ColDataType, QStringLiteral("Coil Status"));
    setCell(1, ColAddressTcp, QStringLiteral("0"));
    setCell(1, ColAddress, QStringLiteral("0"));
    ASSERT_TRUE(test::waitUntil([bar] { return !bar->isVisible(); }));
}

// Notes the first paint of the grid and closes the dialog then.
class FirstPaintWatcher : public QObject {
public:
    // Both references must outlive the watcher; it keeps no copies.
    FirstPaintWatcher(QDialog& dialog, QElapsedTimer& clock)
        : m_dialog(dialog)
        , m_clock(clock) {}
    // Stays -1 until the first paint is seen.
    qint64 paintedAfterMs = -1;

protected:
    // Notes only the first paint and queues reject with a zero timer, so exec returns after that
    // paint has finished. Returning false lets every paint go ahead.
    bool eventFilter(QObject*, QEvent* event) override {
        if (event->type() == QEvent::Paint && paintedAfterMs < 0) {
            paintedAfterMs = m_clock.elapsed();
            QTimer::singleShot(0, &m_dialog, &QDialog::reject);
        }
        return false;
    }

private:
    QDialog& m_dialog;
    QElapsedTimer& m_clock;
};

TEST_F(TranslateTableDialogTest, AFullTableShowsValidatesAndSavesQuickly) {
    test::writeFile(file(), fullTableXml());
    QElapsedTimer clock;
    // Installed on the grid's viewport, where the cells are painted.
    FirstPaintWatcher watcher(*dialog, clock);
    grid()->viewport()->installEventFilter(&watcher);
    // A failsafe, should the grid never paint.
    QTimer::singleShot(5000, dialog.get(), &QDialog::reject);
    clock.start();
    // exec runs until the watcher or the failsafe rejects, so showMs covers loading, building and
    // the first paint.
    dialog->exec();
    const qint64 showMs = watcher.paintedAfterMs;
    grid()->viewport()->removeEventFilter(&watcher);
    ASSERT_GE(showMs, 0) << "the grid was never painted";
    // The last row of the file reached the grid.
    EXPECT_EQ(cell(2000, ColMnemonic), QStringLiteral("point 2000"));

    // Showing again reloads the full file before the timed save.
    dialog->show();
    setCell(1, ColMnemonic, QStringLiteral("edited"));
    clock.restart();
    button("Btn_OK")->click();
    // Covers the checks on OK and writing the file.
    const qint64 saveMs = clock.elapsed();
    EXPECT_EQ(dialog->result(), QDialog::Accepted);
    EXPECT_TRUE(world.dialogs.errors.isEmpty());
    const QByteArray saved = test::readFile(file());
    // All 2000 rows are written, none dropped.
    EXPECT_EQ(saved.count("<row "), 2000);
    EXPECT_TRUE(saved.contains("MNEMONIC=\"edited\""));

    std::cout << "[ figures  ] 2000-row table: shown and painted in " << showMs
              << " ms, validated and saved in " << saveMs << " ms\n";
    // Generous bounds, to catch a grid that measures or builds widgets for every cell.
    EXPECT_LT(showMs, 250); // room for the sanitizer build; the plain build takes a few ms
    EXPECT_LT(saveMs, 250);
}

} // namespace
} // namespace zz
