/*
 * Tests the optional bank-file field of the new-configuration dialog. It covers the field's label,
 * shortcuts, tab order and Browse chooser, and then what pressing OK does with an empty, good,
 * hand-edited, refused, unreadable or unwritable bank file, and with a bad name. The fixture
 * starts a GUI world whose only configuration is "Before", opens the dialog, and offers helpers
 * that find widgets by object name, fill both fields and click OK. Every failing case ends with
 * expectRefusedAndKept. Bank files are composed from a ConfigFolder, so a success test can compose
 * the new folder again and compare the bytes.
 */
#include "core/common/FileIo.h"
#include "core/image/ImageComposer.h"
#include "core/image/ImageRestore.h"
#include "core/workspace/Workspace.h"
#include "gui/widgets/FlatButton.h"
#include "gui/workspace/UNew_Project.h"
#include "gui/workspace/UZevazerazueFirmWare.h"
#include "support/BankFileFixtures.h"
#include "support/GuiFakes.h"
#include "support/SmallFileSystem.h"
#include "support/TestFiles.h"

#include <QApplication>
#include <QDir>
#include <QFileInfo>
#include <QLabel>
#include <QLineEdit>
#include <QTest>
#include <cerrno>
#include <gtest/gtest.h>
#include <optional>

namespace zz {
namespace {

class NewConfigurationFromBankFileTest : public ::testing::Test {
protected:
    // Holds the application state, the recorded error and warning texts, and the scripted file
    // chooser, all of which the dialog reaches through world.context.
    test::GuiWorld world;
    // Folder where each test writes the configuration files that become a bank file; bankPath()
    // points inside it.
    test::ConfigFolder source;
    // Created in SetUp only after the world has its starting configuration, because the dialog is
    // built on world.context.
    std::unique_ptr<TFNew_Project> dialog;

    void SetUp() override {
        // Makes "Before" both the only and the current configuration, which is the baseline that
        // expectRefusedAndKept compares against after each refusal.
        world.startWithConfiguration(QStringLiteral("Before"));
        dialog = std::make_unique<TFNew_Project>(world.context, nullptr);
        // Shown and made the active window so that focus, key clicks and Alt shortcuts reach it;
        // the focus checks in the first test depend on this.
        dialog->show();
        QApplication::setActiveWindow(dialog.get());
    }
    // Widgets are found by object name, so renaming one in the dialog turns these helpers into
    // null pointers.
    QLineEdit* nameField() const { return dialog->findChild<QLineEdit*>(QStringLiteral("E_New_Proj")); }
    QLineEdit* bankField() const { return dialog->findChild<QLineEdit*>(QStringLiteral("E_Bank_File")); }
    FlatButton* button(const char* name) const {
        return dialog->findChild<FlatButton*>(QString::fromLatin1(name));
    }
    void fill(const QString& name, const QString& bankFile) {
        nameField()->setText(name);
        bankField()->setText(bankFile);
    }
    void clickOk() { QTest::mouseClick(button("Btn_OK"), Qt::LeftButton); }
    // Path a configuration named `name` would get under the projects directory held in the state.
    QString projectFolder(const QString& name) const { return joinPath(world.state.ProjectsDir, name); }
    // Hidden entries are listed too, so a half-made folder with a hidden name would still break
    // the equality with {"Before"}.
    QStringList projects() const {
        return QDir(world.state.ProjectsDir)
            .entryList(QDir::AllEntries | QDir::Hidden | QDir::NoDotAndDotDot);
    }
    QString bankPath() const { return source.path(QStringLiteral("bank_k.bin")); }
    // After a refusal: one error box, the dialog open with what the user typed, nothing made.
    void expectRefusedAndKept(const QString& name, const QString& bankFile) {
        EXPECT_TRUE(dialog->isVisible());
        EXPECT_EQ(nameField()->text(), name);
        EXPECT_EQ(bankField()->text(), bankFile);
        EXPECT_EQ(projects(), QStringList{QStringLiteral("Before")});
        EXPECT_EQ(world.state.LastProjectName, QStringLiteral("Before"));
        EXPECT_EQ(world.state.ProjectDir, projectFolder(QStringLiteral("Before")));
        // A refusal reports through errors only, never through the warnings list.
        EXPECT_TRUE(world.dialogs.warnings.isEmpty());
    }
};

TEST_F(NewConfigurationFromBankFileTest, TheFieldHasItsTextsShortcutsAndPlaceInTheTabOrder) {
    EXPECT_EQ(dialog->findChild<QLabel*>(QStringLiteral("L_Bank_File"))->text(),
              QStringLiteral("Start from a &bank file (optional)"));
    EXPECT_EQ(button("Btn_Browse")->text(), QStringLiteral("B&rowse..."));
    EXPECT_EQ(bankField()->text(), QString());

    // The name field holds focus once the dialog is shown; the wait allows focus to arrive only
    // after pending events are processed.
    ASSERT_TRUE(test::waitUntil([this] { return nameField()->hasFocus(); }));
    // Alt+B comes from the & in the label text and must move focus to the bank field.
    QTest::keyClick(dialog.get(), Qt::Key_B, Qt::AltModifier);
    EXPECT_TRUE(bankField()->hasFocus());
    nameField()->setFocus();
    // Checks the tab order: name, then bank field, then Browse.
    QTest::keyClick(nameField(), Qt::Key_Tab);
    EXPECT_TRUE(bankField()->hasFocus());
    QTest::keyClick(bankField(), Qt::Key_Tab);
    EXPECT_TRUE(button("Btn_Browse")->hasFocus());

    // Alt+R is Browse; each showing starts with an empty field.
    world.fileChooser.answer = QStringLiteral("/srv/banks/bank_k.bin");
    QTest::keyClick(dialog.get(), Qt::Key_R, Qt::AltModifier);
    // The chooser answers with forward slashes, and the field must show the path with native
    // separators.
    const QString chosen = QDir::toNativeSeparators(QStringLiteral("/srv/banks/bank_k.bin"));
    EXPECT_TRUE(test::waitUntil([&] { return bankField()->text() == chosen; })); // a shortcut clicks late
    // A fresh showing must start with an empty field, even right after a path was chosen.
    dialog->hide();
    dialog->show();
    EXPECT_EQ(bankField()->text(), QString());
}

TEST_F(NewConfigurationFromBankFileTest, BrowseOffersBankFilesFromTheTypedFolderAndCancelKeepsTheField) {
    bankField()->setText(QStringLiteral("/srv/banks/old.bin"));
    // An empty answer is how the scripted chooser reports a cancel; the typed text must then stay
    // as it was.
    world.fileChooser.answer.clear(); // cancelled
    QTest::mouseClick(button("Btn_Browse"), Qt::LeftButton);
    ASSERT_EQ(world.fileChooser.requests.size(), 1u);
    EXPECT_EQ(world.fileChooser.requests[0].caption, QStringLiteral("Choose the bank file to start from"));
    // The chooser opens in the folder of the path already typed, here the parent of old.bin, with
    // the bank filter first.
    EXPECT_EQ(world.fileChooser.requests[0].folder, QStringLiteral("/srv/banks"));
    EXPECT_EQ(world.fileChooser.requests[0].filter, QStringLiteral("Bank files (*.bin);;All files (*)"));
    EXPECT_EQ(bankField()->text(), QStringLiteral("/srv/banks/old.bin"));

    world.fileChooser.answer = bankPath();
    QTest::mouseClick(button("Btn_Browse"), Qt::LeftButton);
    EXPECT_EQ(bankField()->text(), QDir::toNativeSeparators(bankPath()));
    // After a choice, focus returns to the field with the new path in it.
    EXPECT_TRUE(bankField()->hasFocus());
    EXPECT_TRUE(world.dialogs.errors.isEmpty());
}

TEST_F(NewConfigurationFromBankFileTest, AnEmptyFieldCreatesAnEmptyConfigurationAsBefore) {
    fill(QStringLiteral("Plant"), QString());
    clickOk();
    EXPECT_EQ(dialog->result(), QDialog::Accepted);
    // Without a bank file the new folder holds only the bin entry and no XML files.
    EXPECT_EQ(QDir(projectFolder(QStringLiteral("Plant"))).entryList(QDir::AllEntries | QDir::NoDotAndDotDot),
              QStringList{QStringLiteral("bin")});
    EXPECT_EQ(world.state.LastProjectName, QStringLiteral("Plant"));
    EXPECT_TRUE(world.dialogs.errors.isEmpty());
    EXPECT_TRUE(world.dialogs.warnings.isEmpty());
}

TEST_F(NewConfigurationFromBankFileTest, AGoodBankFileGivesAConfigurationThatComposesItAndNamesTheDefaults) {
    test::writeFullConfiguration(source);
    // The returned bytes are the image stored in the bank file; the new configuration must compose
    // back to exactly these bytes.
    const QByteArray image = test::writeBankFileOf(source, bankPath());
    fill(QStringLiteral("Plant"), bankPath());
    // Pressing Return in the bank field accepts the dialog the same way OK does.
    QTest::keyClick(bankField(), Qt::Key_Return); // Enter in the field is OK too

    EXPECT_EQ(dialog->result(), QDialog::Accepted);
    EXPECT_FALSE(dialog->isVisible());
    EXPECT_TRUE(world.dialogs.errors.isEmpty());
    const QString folder = projectFolder(QStringLiteral("Plant"));
    EXPECT_EQ(world.state.ProjectDir, folder);
    EXPECT_EQ(world.state.LastProjectName, QStringLiteral("Plant"));
    for (const char* file : {"ParGen.xml", "EnableFunctions.xml", "var.xml", "bin"})
        EXPECT_TRUE(QFileInfo::exists(joinPath(folder, QString::fromLatin1(file)))) << file;
    // Round trip: the files written from the bank file, read back as image sources, must give the
    // same image.
    const image::ImageSources sources = image::sourcesOfConfiguration(folder);
    EXPECT_EQ(image::Compose_Image(sources), image);

    // The image keeps neither SSID, password, fast boot nor mnemonics.
    ASSERT_EQ(world.dialogs.warnings.size(), 1);
    const QStringList lines = world.dialogs.warnings[0].split(u'\n');
    EXPECT_EQ(lines[0],
              QStringLiteral(
                  "The bank file does not hold these values, so the new configuration has the defaults:"));
    EXPECT_TRUE(lines.contains(QStringLiteral("ParGen.xml: Password = (empty)")));
    EXPECT_TRUE(lines.contains(QStringLiteral("ParGen.xml: Fast_Boot = 0")));
    EXPECT_TRUE(lines.contains(QStringLiteral("EnableFunctions.xml: Mnemonic of every row = (empty)")));
    EXPECT_TRUE(lines.contains(QStringLiteral("var.xml: MNEMONIC of every row = (empty)")));
    // SSID must be named in exactly one line, whatever its wording there.
    EXPECT_TRUE(lines.filter(QStringLiteral("SSID")).size() == 1);
}

// Values only a hand-edited file gives are composed all the same: the configuration is made, and
// each value the dialogs refuse is named first, in the language in use, as `check` names it.
TEST_F(NewConfigurationFromBankFileTest, ValuesTheDialogsRefuseAreKeptAndNamedFirst) {
    // A negative delay and a translate-table row whose data type the row check rejects are values
    // the dialogs refuse, yet the image can be composed from them.
    source.writeParGen("<Delay_From_Last_Byte>-1</Delay_From_Last_Byte>");
    source.writeTranslateTable(R"(<row DATA_TYPE="5" TCP_ADD_DEV="1" TCP_ADDRESS="0" RTU_ADD_DEV="1" )"
                               R"(RTU_ADDRESS="0" N_POINT="1" MNEMONIC=""/>)");
    const QByteArray image = test::writeBankFileOf(source, bankPath());
    // Swaps one entry of the texts in use for a German one; the expected ParGen.xml line shows
    // that the refusal is worded from that table in the language in use.
    world.state.Texts.set(142,
                          QStringLiteral("Fehler  Modbus Master!! Leerlaufzeit zwischen 0 und 60000 ms"));
    fill(QStringLiteral("Hand edited"), bankPath());
    clickOk();

    EXPECT_EQ(dialog->result(), QDialog::Accepted);
    EXPECT_TRUE(world.dialogs.errors.isEmpty());
    const QString folder = projectFolder(QStringLiteral("Hand edited"));
    const image::ImageSources sources = image::sourcesOfConfiguration(folder);
    EXPECT_EQ(image::Compose_Image(sources), image);
    ASSERT_EQ(world.dialogs.warnings.size(), 1);
    const QStringList lines = world.dialogs.warnings[0].split(u'\n');
    // At least five lines: the refusals heading, two refusals, a blank separator and the defaults
    // heading.
    ASSERT_GE(lines.size(), 5) << world.dialogs.warnings[0].toStdString();
    EXPECT_EQ(lines[0],
              QStringLiteral("The bank file holds values that the dialogs refuse. The new configuration "
                             "keeps them, so that it gives the same image; correct them before the "
                             "next update:"));
    EXPECT_EQ(lines[1],
              QStringLiteral("ParGen.xml: Fehler  Modbus Master!! Leerlaufzeit zwischen 0 und 60000 ms"));
    EXPECT_EQ(lines[2],
              QStringLiteral("var.xml: Error in Row 1!! Data Type must be Coil Status or Input Status or "
                             "Holding Register or Input Register"));
    // A blank line separates the refusals from the defaults section, which follows with the same
    // heading as in the previous test.
    EXPECT_EQ(lines[3], QString());
    EXPECT_EQ(lines[4],
              QStringLiteral(
                  "The bank file does not hold these values, so the new configuration has the defaults:"));
}

TEST_F(NewConfigurationFromBankFileTest, ABankFileThatHoldsEverythingGivesNoWarning) {
    // No ParGen.xml, every function on and no row: nothing of it is lost in an image.
    const QByteArray image = test::writeBankFileOf(source, bankPath());
    fill(QStringLiteral("Empty plant"), bankPath());
    clickOk();
    EXPECT_EQ(dialog->result(), QDialog::Accepted);
    EXPECT_TRUE(world.dialogs.errors.isEmpty());
    EXPECT_TRUE(world.dialogs.warnings.isEmpty());
    const QString folder = projectFolder(QStringLiteral("Empty plant"));
    // Files missing from the source stay missing in the new folder instead of being written with
    // default content.
    EXPECT_FALSE(QFileInfo::exists(joinPath(folder, QStringLiteral("ParGen.xml"))));
    EXPECT_FALSE(QFileInfo::exists(joinPath(folder, QStringLiteral("EnableFunctions.xml"))));
    const image::ImageSources sources = image::sourcesOfConfiguration(folder);
    EXPECT_EQ(image::Compose_Image(sources), image);
}

TEST_F(NewConfigurationFromBankFileTest, ARefusedBankFileNamesItAndEveryReasonAndCreatesNothing) {
    test::writeFullConfiguration(source);
    QByteArray image = source.compose();
    image[100] = 1; // a reserved byte, which also breaks the checksum
    test::writeFile(bankPath(), image);
    // The expected reasons are taken from analyseForRestore itself, so the test fixes only their
    // count, their order in the message and the keywords checked below.
    const QStringList reasons = image::analyseForRestore(image).refusals;
    ASSERT_EQ(reasons.size(), 2);

    fill(QStringLiteral("Plant"), bankPath());
    clickOk();
    ASSERT_EQ(world.dialogs.errors.size(), 1);
    // The message is a heading with the native path, followed by each reason on its own line in
    // the order the analysis gives them.
    EXPECT_EQ(world.dialogs.errors[0],
              QStringLiteral("No configuration can be made from the bank file %1, so none was created:\n")
                      .arg(QDir::toNativeSeparators(bankPath())) +
                  reasons.join(u'\n'));
    EXPECT_TRUE(world.dialogs.errors[0].contains(QStringLiteral("checksum"), Qt::CaseInsensitive));
    EXPECT_TRUE(world.dialogs.errors[0].contains(QStringLiteral("reserved bytes")));
    expectRefusedAndKept(QStringLiteral("Plant"), bankPath());
}

TEST_F(NewConfigurationFromBankFileTest, ABankFileThatCannotBeReadIsNamedWithTheProblem) {
    // A 100-byte file is too short to be an image, and the second line must state its length.
    test::writeFile(source.path(QStringLiteral("short.bin")), QByteArray(100, '\0'));
    // A folder with a .bin name must be refused as not being a regular file.
    QDir().mkpath(source.path(QStringLiteral("folder.bin")));
    // Returns false where the file cannot be made unreadable; that case is then left out of the
    // list.
    const bool unreadable = test::makeUnreadableFile(source.path(QStringLiteral("locked.bin")));
    struct Case {
        QString file;
        QString problem; // a part of the second line
    };
    // The missing file has no fixed text to look for; the loop still requires a non-empty second
    // line for it.
    std::vector<Case> cases = {
        {source.path(QStringLiteral("missing.bin")), QStringLiteral("")},
        {source.path(QStringLiteral("short.bin")), QStringLiteral("100 bytes long")},
        {source.path(QStringLiteral("folder.bin")), QStringLiteral("not a regular file")},
    };
    if (unreadable)
        cases.push_back({source.path(QStringLiteral("locked.bin")), QStringLiteral("")});
    for (const Case& c : cases) {
        SCOPED_TRACE(c.file.toStdString());
        // Cleared each round, because the dialog stays open and the list would otherwise keep the
        // error from the previous case.
        world.dialogs.errors.clear();
        fill(QStringLiteral("Plant"), c.file);
        clickOk();
        ASSERT_EQ(world.dialogs.errors.size(), 1);
        const QStringList lines = world.dialogs.errors[0].split(u'\n');
        ASSERT_EQ(lines.size(), 2) << world.dialogs.errors[0].toStdString();
        EXPECT_EQ(lines[0],
                  QStringLiteral("The bank file %1 could not be read, so no configuration was created:")
                      .arg(QDir::toNativeSeparators(c.file)));
        EXPECT_FALSE(lines[1].isEmpty());
        EXPECT_TRUE(lines[1].contains(c.problem)) << lines[1].toStdString();
        expectRefusedAndKept(QStringLiteral("Plant"), c.file);
    }
}

TEST_F(NewConfigurationFromBankFileTest, TheNameIsCheckedBeforeTheBankFile) {
    const QString missing = source.path(QStringLiteral("missing.bin"));
    // The bank file is missing in every case, yet only the name error may appear, which shows that
    // the name is checked first.
    const std::pair<QString, QString> cases[] = {
        {QString(), QStringLiteral("Error! Name Project is not valid")},
        {QStringLiteral("before"),
         QStringLiteral("Error! Name project is not valid because directory already exists")},
        {QStringLiteral("a:b"),
         QStringLiteral("Error! Name project is not valid\nA name cannot hold the character ':'.")},
    };
    for (const auto& [name, message] : cases) {
        world.dialogs.errors.clear();
        fill(name, missing);
        clickOk();
        // Exactly one message is allowed, with no bank-file error after it.
        EXPECT_EQ(world.dialogs.errors, QStringList{message}) << qPrintable(name);
        expectRefusedAndKept(name, missing);
    }
}

// Where the tests may mount, PROJECTS is a small file system that takes ParGen.xml but not the
// 2000-row var.xml; elsewhere every write fails.
TEST_F(NewConfigurationFromBankFileTest, AFailedWriteIsNamedAndLeavesNoHalfMadeConfiguration) {
    test::writeFullConfiguration(source, 2000);
    test::writeBankFileOf(source, bankPath());
    test::SmallFileSystem small(64);
    // Where no small file system can be mounted, writes are made to fail with ENOSPC instead, so
    // both paths lead to the same error text.
    std::optional<InjectedWriteFailure> injected;
    if (small.mounted()) {
        // Moves the projects and the current configuration onto the small file system, so that
        // expectRefusedAndKept still finds "Before" as the only entry there.
        world.state.ProjectsDir = small.path();
        QDir().mkdir(small.filePath(QStringLiteral("Before")));
        world.state.ProjectDir = small.filePath(QStringLiteral("Before"));
    } else {
        injected.emplace(ENOSPC);
    }

    fill(QStringLiteral("Plant"), bankPath());
    clickOk();
    ASSERT_EQ(world.dialogs.errors.size(), 1);
    const QStringList lines = world.dialogs.errors[0].split(u'\n');
    ASSERT_EQ(lines.size(), 2) << world.dialogs.errors[0].toStdString();
    EXPECT_EQ(
        lines[0],
        QStringLiteral("The files of the new configuration could not be written, so it was not created:"));
    // The second line starts with the folder being written and contains the system's text for
    // ENOSPC.
    EXPECT_TRUE(lines[1].startsWith(QDir::toNativeSeparators(projectFolder(QStringLiteral("Plant")))))
        << lines[1].toStdString();
    EXPECT_TRUE(lines[1].contains(QString::fromLocal8Bit(std::strerror(ENOSPC)))) << lines[1].toStdString();
    // No trace of "Plant" may remain, even where some of its files were written before the
    // failure.
    expectRefusedAndKept(QStringLiteral("Plant"), bankPath());
}

// From the main window: a bank file in NAT mode makes the Translate Table step available at once.
TEST(NewConfigurationFromTheMainWindow, ANatBankFileEnablesTheTranslateTableStep) {
    test::GuiWorld world;
    test::ConfigFolder source;
    test::writeFullConfiguration(source);
    const QString bankFile = source.path(QStringLiteral("bank_k.bin"));
    test::writeBankFileOf(source, bankFile);
    TFZevazerazueFirmWare window(world.context, world.dir.path());
    window.show();
    // Translate Table starts disabled, before any configuration has been made from the bank file.
    ASSERT_FALSE(window.findChild<FlatButton*>(QStringLiteral("Btn_TranslateTable"))->isEnabled());

    // The dialog opens modally, so it is filled in and accepted from a callback that runs when it
    // appears, while the click on New is still in progress.
    test::whenModalOpens(QStringLiteral("FNew_Project"), [&bankFile](QWidget* dialog) {
        dialog->findChild<QLineEdit*>(QStringLiteral("E_New_Proj"))->setText(QStringLiteral("Restored"));
        dialog->findChild<QLineEdit*>(QStringLiteral("E_Bank_File"))->setText(bankFile);
        dialog->findChild<FlatButton*>(QStringLiteral("Btn_OK"))->click();
    });
    window.findChild<FlatButton*>(QStringLiteral("Btn_New"))->click();
    // After the dialog closes, the window shows the new name and enables Translate Table without
    // anything being reopened.
    EXPECT_EQ(world.state.LastProjectName, QStringLiteral("Restored"));
    EXPECT_EQ(window.findChild<QLabel*>(QStringLiteral("L_Name_Conf_L2"))->text(),
              QStringLiteral("Restored"));
    EXPECT_TRUE(window.findChild<FlatButton*>(QStringLiteral("Btn_TranslateTable"))->isEnabled());
    EXPECT_TRUE(world.dialogs.errors.isEmpty());
    // The defaults warning of a full configuration still appears exactly once on this path.
    EXPECT_EQ(world.dialogs.warnings.size(), 1);
}

} // namespace
} // namespace zz
