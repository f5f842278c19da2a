/*
 * Drives the enabled-functions dialog from end to end. The fixture starts a fake GUI world with a
 * configuration and builds the dialog, and each test writes the XML file that the dialog reads
 * when it is shown. The tests then work the table grid through model calls, mouse clicks and key
 * presses. Results are read back through the model, where ticks() turns the eleven check states
 * into a Y/N string, and through the saved file, which is compared byte for byte with what
 * savedXml() builds. Errors are collected by the world's fake dialogs, and some tests wait for
 * them with waitUntil rather than expecting them at once.
 */
#include "core/tables/EnabledFunctionsModel.h"
#include "core/workspace/Workspace.h"
#include "gui/tables/CheckBoxDelegate.h"
#include "gui/tables/TableGrid.h"
#include "gui/tables/UEnableFunctions.h"
#include "gui/widgets/FlatButton.h"
#include "support/GuiFakes.h"
#include "support/TestFiles.h"

#include <QDir>
#include <QHeaderView>
#include <QIcon>
#include <QImage>
#include <QLineEdit>
#include <QTest>
#include <gtest/gtest.h>

namespace zz {
namespace {

// These are the labels of the eleven rows in order, matching the codes in savedXml; row n shows
// kLabels[n-1].
const QStringList kLabels = {
    "Function 1 / Read Coil Status",
    "Function 2 / Read Input Status",
    "Function 3 / Read Holding Register",
    "Function 4 / Read Input Register",
    "Function 5 / Force Single Coil",
    "Function 6 / Preset Single Register",
    "Function 7 / Read Status",
    "Function 15 / Force Multiple Coils",
    "Function 16 / Preset Multiple Registers",
    "Function 17 / Report Slave ID",
    "Function 23 / Read Write Multiple Registers",
};

// The file as saved, from the enabled flags and comments of the eleven rows in order.
QByteArray savedXml(const QString& enabled, const QStringList& mnemonics = QStringList(11, QString())) {
    // Row i of the file gets codes[i] and the i-th character of `enabled`. For example,
    // savedXml("NY…") writes FunNum="1" Enabled="N" first. `mnemonics` is indexed for every row,
    // so it must hold eleven entries.
    const int codes[] = {1, 2, 3, 4, 5, 6, 7, 15, 16, 17, 23};
    QByteArray bytes = "<EnabledFunctions>";
    for (int i = 0; i < 11; ++i)
        bytes += "<row FunNum=\"" + QByteArray::number(codes[i]) + "\" Enabled=\"" +
                 enabled.mid(i, 1).toUtf8() + "\" Mnemonic=\"" + mnemonics[i].toUtf8() + "\"/>";
    // A comment follows the root element. Because the saved file is compared byte for byte, this
    // tail must match exactly what the dialog writes.
    return bytes + "</EnabledFunctions><!--SW_VERSION = 2.713-->";
}

class EnableFunctionsDialogTest : public ::testing::Test {
protected:
    test::GuiWorld world;
    std::unique_ptr<TFEnableFunctions> dialog;

    void SetUp() override {
        world.startWithConfiguration(QStringLiteral("Plant"));
        // Every test writes and reads this path, so an empty path would leave the tests checking
        // nothing.
        ASSERT_FALSE(world.state.EnableFunctionsFile.isEmpty());
        // The dialog is built but not shown. Showing it is what loads the file, so open() writes
        // the file first. Each show reads the file again, and the not-well-formed test relies on
        // this.
        dialog = std::make_unique<TFEnableFunctions>(world.context, nullptr);
    }

    QString file() const { return world.state.EnableFunctionsFile; }
    void open(const QByteArray& content) {
        test::writeFile(file(), content);
        dialog->show();
    }
    TableGrid* grid() const { return dialog->findChild<TableGrid*>(QStringLiteral("sga")); }
    QAbstractItemModel* model() const { return grid()->model(); }
    FlatButton* button(const char* name) const {
        return dialog->findChild<FlatButton*>(QString::fromUtf8(name));
    }
    // Rows are numbered from 1, as the eleven functions are counted, so row 1 is model row 0.
    QModelIndex at(int row, int column) const { return model()->index(row - 1, column); }
    // "Y" or "N" for each of the eleven rows, as the boxes show them.
    QString ticks() const {
        QString shown;
        for (int row = 1; row <= 11; ++row)
            shown += at(row, ColEnable).data(Qt::CheckStateRole).toInt() == Qt::Checked ? 'Y' : 'N';
        return shown;
    }
    // This builds the style option a delegate gets when it paints this cell, so that checkBoxRect
    // can say where the box lies without any painting.
    QStyleOptionViewItem cellOption(const QModelIndex& index) const {
        QStyleOptionViewItem option;
        option.initFrom(grid()->viewport());
        option.rect = grid()->visualRect(index);
        option.widget = grid();
        return option;
    }
};

TEST_F(EnableFunctionsDialogTest, ShowsTheFileWithItsTextsAndLabels) {
    // Trace to the expected ticks: code 16 is row 9 and reads N, code 3 is row 3 and its "y" reads
    // as off, and code 8 has no row. Every row the file does not name keeps its default of on,
    // which gives YYNYYYYYNYY.
    open("<EnabledFunctions><row FunNum=\"16\" Enabled=\"N\" Mnemonic=\" regs \"/>"
         "<row FunNum=\"3\" Enabled=\"y\" Mnemonic=\"\"/><row FunNum=\"8\" Enabled=\"N\" Mnemonic=\"x\"/>"
         "</EnabledFunctions>");
    EXPECT_EQ(dialog->windowTitle(), QStringLiteral("Enabled Functions"));
    EXPECT_EQ(dialog->findChild<QLabel*>(QStringLiteral("L_SW_Desc"))->text(),
              QStringLiteral("Enabled Functions"));
    EXPECT_EQ(button("Btn_OK")->text(), QStringLiteral("OK"));
    EXPECT_EQ(button("Btn_Cancel")->text(), QStringLiteral("Cancel"));
    EXPECT_EQ(model()->rowCount(), 11);
    const QStringList headers = {model()->headerData(0, Qt::Horizontal).toString(),
                                 model()->headerData(1, Qt::Horizontal).toString(),
                                 model()->headerData(2, Qt::Horizontal).toString()};
    EXPECT_EQ(headers, (QStringList{"Function Number", "Enable", "Mnemonic"}));
    QStringList labels;
    for (int row = 1; row <= 11; ++row)
        labels.append(at(row, ColFunction).data().toString());
    EXPECT_EQ(labels, kLabels);
    EXPECT_FALSE(model()->flags(at(1, ColFunction)).testFlag(Qt::ItemIsEditable));
    // "y" is not "Y"; code 8 is not one of the eleven.
    EXPECT_EQ(ticks(), QStringLiteral("YYNYYYYYNYY"));
    // The mnemonic keeps its leading and trailing spaces, so loading does not trim it.
    EXPECT_EQ(at(9, ColFunctionMnemonic).data().toString(), QStringLiteral(" regs "));
    // The Enable column shows only the box, no text.
    EXPECT_FALSE(at(1, ColEnable).data(Qt::DisplayRole).isValid());
    EXPECT_TRUE(world.dialogs.errors.isEmpty());
}

TEST_F(EnableFunctionsDialogTest, AClickOnTheCentredBoxToggles) {
    open(savedXml(QStringLiteral("YYYYYYYYYYY")));
    const QModelIndex cell = at(2, ColEnable);
    const QRect box = CheckBoxDelegate::checkBoxRect(cellOption(cell));
    // What is drawn, not only where the delegate says it draws: the dark pixels of the box sit
    // in the middle of the cell.
    const QRect cellRect = grid()->visualRect(cell);
    // The loop finds the leftmost and rightmost pixels darker than gray 100 in the grabbed cell.
    // Their midpoint must lie within two pixels of the image centre, and that tolerance is scaled
    // by devicePixelRatio because the grab is in device pixels, so it becomes four on a 2x screen.
    const QImage image = grid()->viewport()->grab(cellRect).toImage();
    int left = image.width(), right = -1;
    for (int x = 0; x < image.width(); ++x) {
        for (int y = 0; y < image.height(); ++y) {
            if (qGray(image.pixel(x, y)) < 100) {
                left = std::min(left, x);
                right = std::max(right, x);
            }
        }
    }
    ASSERT_GE(right, left) << "no box drawn";
    EXPECT_NEAR((left + right) / 2.0, image.width() / 2.0, 2.0 * image.devicePixelRatio());
    EXPECT_TRUE(cellRect.contains(box.center()));

    // A click at the centre of row 2's box unticks it and also makes that cell current.
    QTest::mouseClick(grid()->viewport(), Qt::LeftButton, {}, box.center());
    EXPECT_EQ(ticks(), QStringLiteral("YNYYYYYYYYY"));
    EXPECT_EQ(grid()->currentIndex(), cell);
    // Outside the box the click only selects.
    QTest::mouseClick(grid()->viewport(), Qt::LeftButton, {},
                      grid()->visualRect(cell).topLeft() + QPoint(2, 2));
    EXPECT_EQ(ticks(), QStringLiteral("YNYYYYYYYYY"));
    QTest::mouseClick(grid()->viewport(), Qt::LeftButton, {}, box.center());
    EXPECT_EQ(ticks(), QStringLiteral("YYYYYYYYYYY"));
}

TEST_F(EnableFunctionsDialogTest, SpaceTogglesTheCurrentBox) {
    open(savedXml(QStringLiteral("YYYYYYYYYYY")));
    grid()->setCurrentIndex(at(11, ColEnable));
    // Space toggles the current Enable cell, and row 11 is the last letter of the string.
    QTest::keyClick(grid(), Qt::Key_Space);
    EXPECT_EQ(ticks(), QStringLiteral("YYYYYYYYYYN"));
    // Up moves to row 10 in the same column, and two presses of Space bring it back to Y.
    QTest::keyClick(grid(), Qt::Key_Up);
    QTest::keyClick(grid(), Qt::Key_Space);
    EXPECT_EQ(ticks(), QStringLiteral("YYYYYYYYYNN"));
    QTest::keyClick(grid(), Qt::Key_Space);
    EXPECT_EQ(ticks(), QStringLiteral("YYYYYYYYYYN"));
}

TEST_F(EnableFunctionsDialogTest, EditsAreSavedWithAllElevenEntries) {
    // Only code 16 (row 9) is off in this file. Turning row 1 off below leads to NYYYYYYYNYY in
    // the saved file.
    open("<EnabledFunctions><row FunNum=\"16\" Enabled=\"N\" Mnemonic=\"\"/></EnabledFunctions>");
    grid()->setCurrentIndex(at(1, ColEnable));
    QTest::keyClick(grid(), Qt::Key_Space);

    const QModelIndex mnemonic = at(3, ColFunctionMnemonic);
    const QPoint centre = grid()->visualRect(mnemonic).center();
    // The first click makes the cell current and the double-click opens its editor. The test then
    // finds that editor as the cell's index widget.
    QTest::mouseClick(grid()->viewport(), Qt::LeftButton, {}, centre);
    QTest::mouseDClick(grid()->viewport(), Qt::LeftButton, {}, centre);
    auto* edit = qobject_cast<QLineEdit*>(grid()->indexWidget(mnemonic));
    ASSERT_NE(edit, nullptr);
    QTest::keyClicks(edit, QStringLiteral(" read <regs> "));
    QTest::keyClick(edit, Qt::Key_Return);
    // Return commits the text. Waiting until the editor is gone makes sure the value has reached
    // the model before it is read.
    ASSERT_TRUE(test::waitUntil([this, mnemonic] { return grid()->indexWidget(mnemonic) == nullptr; }));
    EXPECT_EQ(mnemonic.data().toString(), QStringLiteral(" read <regs> "));

    button("Btn_OK")->click();
    EXPECT_TRUE(world.dialogs.errors.isEmpty());
    EXPECT_EQ(dialog->result(), QDialog::Accepted);
    EXPECT_FALSE(dialog->isVisible());
    QStringList mnemonics(11, QString());
    // On saving, "<" is escaped as "&lt;" while ">" and the spaces are written as they are.
    mnemonics[2] = QStringLiteral(" read &lt;regs> ");
    EXPECT_EQ(test::readFile(file()), savedXml(QStringLiteral("NYYYYYYYNYY"), mnemonics));
}

TEST_F(EnableFunctionsDialogTest, NoFileShowsEveryFunctionEnabledAndOkCreatesTheFile) {
    // With no file written, every row shows on, and OK writes a file with all eleven rows.
    dialog->show();
    EXPECT_EQ(ticks(), QStringLiteral("YYYYYYYYYYY"));
    button("Btn_OK")->click();
    EXPECT_EQ(test::readFile(file()), savedXml(QStringLiteral("YYYYYYYYYYY")));
}

TEST_F(EnableFunctionsDialogTest, AFileThatIsNotWellFormedShowsTheDefaultsAndIsKeptAsBad) {
    open(savedXml(QStringLiteral("NNNNNNNNNNN")));
    // The first showing loads an all-off file. Rejecting and then showing broken content checks
    // that the reload falls back to the defaults instead of keeping those N values.
    dialog->reject();
    const QByteArray broken = "<EnabledFunctions><row FunNum=\"1\"";
    open(broken);
    ASSERT_TRUE(test::waitUntil([this] { return !world.dialogs.errors.isEmpty(); }));
    const QString error = world.dialogs.errors.first();
    EXPECT_TRUE(error.startsWith(QStringLiteral("The table file could not be read"))) << error.toStdString();
    // The message names the file with native separators.
    EXPECT_TRUE(error.contains(QDir::toNativeSeparators(file()))) << error.toStdString();
    EXPECT_EQ(ticks(), QStringLiteral("YYYYYYYYYYY"));
    button("Btn_OK")->click();
    // The unreadable content is kept beside the file under ".bad", and the file itself is replaced
    // with the defaults.
    EXPECT_EQ(test::readFile(file() + QStringLiteral(".bad")), broken);
    EXPECT_EQ(test::readFile(file()), savedXml(QStringLiteral("YYYYYYYYYYY")));
}

TEST_F(EnableFunctionsDialogTest, ARowWithoutAnAttributeIsAnErrorAndTheEntriesBeforeItStay) {
    // The second row has no Mnemonic. Code 2 comes before it and is applied, so row 2 reads N,
    // while code 4 after it is not applied and stays Y.
    open("<EnabledFunctions><row FunNum=\"2\" Enabled=\"N\" Mnemonic=\"\"/><row FunNum=\"3\" Enabled=\"N\"/>"
         "<row FunNum=\"4\" Enabled=\"N\" Mnemonic=\"\"/></EnabledFunctions>");
    ASSERT_TRUE(test::waitUntil([this] { return !world.dialogs.errors.isEmpty(); }));
    EXPECT_TRUE(world.dialogs.errors.first().contains(QStringLiteral("Mnemonic")))
        << world.dialogs.errors.first().toStdString();
    EXPECT_EQ(ticks(), QStringLiteral("YNYYYYYYYYY"));
}

TEST_F(EnableFunctionsDialogTest, AFailedSaveIsShownAndTheDialogStaysOpen) {
    dialog->show();
    // The path is changed after the dialog is shown, and the save still uses it, so the path is
    // read when OK is pressed. The folder does not exist, so the write fails.
    world.state.EnableFunctionsFile = world.path(QStringLiteral("missing/folder/EnableFunctions.xml"));
    button("Btn_OK")->click();
    ASSERT_EQ(world.dialogs.errors.size(), 1);
    EXPECT_TRUE(world.dialogs.errors.first().contains(QStringLiteral("EnableFunctions.xml")));
    // The dialog stays open, so the choices made in it remain on screen.
    EXPECT_TRUE(dialog->isVisible());
}

TEST_F(EnableFunctionsDialogTest, ALanguageChangeReTextsHeadersAndLabels) {
    dialog->show();
    // Set_Lang applies the replaced texts to the title, the Enable header and the last label. Row
    // 1's label is untouched and keeps its default.
    world.state.Texts.set(500, QStringLiteral("Funzioni abilitate"));
    world.state.Texts.set(505, QStringLiteral("Abilita"));
    world.state.Texts.set(517, QStringLiteral("Funzione 23 / Lettura e scrittura di registri multipli"));
    dialog->Set_Lang();
    EXPECT_EQ(dialog->windowTitle(), QStringLiteral("Funzioni abilitate"));
    EXPECT_EQ(model()->headerData(ColEnable, Qt::Horizontal).toString(), QStringLiteral("Abilita"));
    EXPECT_EQ(at(11, ColFunction).data().toString(),
              QStringLiteral("Funzione 23 / Lettura e scrittura di registri multipli"));
    EXPECT_EQ(at(1, ColFunction).data().toString(), kLabels[0]);
    // The label column widens to the longer label.
    EXPECT_GE(grid()->columnWidth(ColFunction),
              grid()->fontMetrics().horizontalAdvance(at(11, ColFunction).data().toString()));
}

TEST_F(EnableFunctionsDialogTest, ASwitchedOffReadFunctionThatTheTableNeedsIsMarked) {
    // Two Holding Register rows and one Coil Status row; the fourth row ends the table.
    test::writeFile(world.state.TranslateTableFile,
                    "<TCP_TO_RTU>"
                    "<row DATA_TYPE=\"3\" TCP_ADD_DEV=\"1\" TCP_ADDRESS=\"0\" RTU_ADD_DEV=\"1\" "
                    "RTU_ADDRESS=\"0\" N_POINT=\"1\" MNEMONIC=\"\"/>"
                    "<row DATA_TYPE=\"3\" TCP_ADD_DEV=\"1\" TCP_ADDRESS=\"9\" RTU_ADD_DEV=\"1\" "
                    "RTU_ADDRESS=\"9\" N_POINT=\"1\" MNEMONIC=\"\"/>"
                    "<row DATA_TYPE=\"1\" TCP_ADD_DEV=\"1\" TCP_ADDRESS=\"0\" RTU_ADD_DEV=\"1\" "
                    "RTU_ADDRESS=\"0\" N_POINT=\"1\" MNEMONIC=\"\"/>"
                    "</TCP_TO_RTU><!--SW_VERSION = 1.002-->");
    // Functions 2 and 3 are off. Only function 3 is used by the table, by two rows, so row 3 alone
    // is marked.
    open(savedXml("YNNYYYYYYYY"));
    // Function 3 is off and serves two rows; function 2 is off but serves none.
    EXPECT_EQ(at(3, ColFunction).data(Qt::ToolTipRole).toString(),
              QStringLiteral("2 row(s) of the translate table need this function, which is switched off"));
    EXPECT_EQ(at(3, ColEnable).data(Qt::ToolTipRole).toString(),
              at(3, ColFunction).data(Qt::ToolTipRole).toString());
    EXPECT_FALSE(at(3, ColFunction).data(Qt::DecorationRole).value<QIcon>().isNull());
    // The Function cell gets an icon and the Enable cell gets a background, and both carry the
    // same tooltip.
    EXPECT_TRUE(at(3, ColEnable).data(Qt::BackgroundRole).isValid());
    // Rows 1 and 4 are on. Row 2 is off but no row of the table uses it, and row 5 is on and is
    // not used either.
    for (int row : {1, 2, 4, 5})
        EXPECT_FALSE(at(row, ColFunction).data(Qt::ToolTipRole).isValid()) << row;

    // Switching function 3 on clears its mark; switching function 1 off marks it with one row.
    ASSERT_TRUE(model()->setData(at(3, ColEnable), Qt::Checked, Qt::CheckStateRole));
    // setData with the check-state role recomputes the marks at once, with no reload of the
    // dialog.
    ASSERT_TRUE(model()->setData(at(1, ColEnable), Qt::Unchecked, Qt::CheckStateRole));
    EXPECT_FALSE(at(3, ColFunction).data(Qt::ToolTipRole).isValid());
    EXPECT_FALSE(at(3, ColEnable).data(Qt::BackgroundRole).isValid());
    EXPECT_EQ(at(1, ColFunction).data(Qt::ToolTipRole).toString(),
              QStringLiteral("1 row(s) of the translate table need this function, which is switched off"));
}

} // namespace
} // namespace zz
