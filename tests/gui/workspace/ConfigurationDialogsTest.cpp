/*
 * Tests the new-configuration and open-configuration dialogs against a temporary workspace from
 * test::GuiWorld, reading recorded error texts from world.dialogs.errors. NewProjectDialogTest
 * types names into E_New_Proj and presses OK, then checks the refusal texts, the created folder
 * and world.state. OpenConfDialogTest makes folders under PROJECTS, opens the dialog and checks
 * which folders are listed, which one is preselected and the name kept in Name_Conf. Both fixtures
 * run the workspace start-up first, so the PROJECTS paths in world.state are set.
 */
#include "core/workspace/Configurations.h"
#include "core/workspace/Workspace.h"
#include "gui/widgets/FlatButton.h"
#include "gui/workspace/UNew_Project.h"
#include "gui/workspace/UOpenConf.h"
#include "support/GuiFakes.h"
#include "support/TestFiles.h"

#include <QDir>
#include <QFileInfo>
#include <QLineEdit>
#include <QListWidget>
#include <QTest>
#include <gtest/gtest.h>

namespace zz {
namespace {

class NewProjectDialogTest : public ::testing::Test {
protected:
    test::GuiWorld world;
    std::unique_ptr<TFNew_Project> dialog;

    void SetUp() override {
        runWorkspaceStartUp(world.state, world.dir.path());
        dialog = std::make_unique<TFNew_Project>(world.context, nullptr);
        dialog->show();
    }
    QLineEdit* nameField() const { return dialog->findChild<QLineEdit*>(QStringLiteral("E_New_Proj")); }
    // Clears first so each name is typed into an empty field, key by key.
    void type(const QString& text) {
        nameField()->clear();
        QTest::keyClicks(nameField(), text);
    }
    void clickOk() {
        QTest::mouseClick(dialog->findChild<FlatButton*>(QStringLiteral("Btn_OK")), Qt::LeftButton);
    }
};

TEST_F(NewProjectDialogTest, ShowsItsTextsAndStartsEmptyWithTheFocusInTheName) {
    EXPECT_EQ(dialog->windowTitle(), QStringLiteral("Create New Configuration"));
    EXPECT_EQ(dialog->findChild<QLabel*>(QStringLiteral("L_SW_Code"))->text(), QStringLiteral("KT883"));
    EXPECT_EQ(dialog->findChild<QLabel*>(QStringLiteral("L_SW_Desc"))->text(),
              QStringLiteral("Create New Configuration"));
    EXPECT_EQ(dialog->findChild<QLabel*>(QStringLiteral("Label1"))->text(),
              QStringLiteral("Name of the new Configuration"));
    EXPECT_EQ(dialog->findChild<FlatButton*>(QStringLiteral("Btn_OK"))->text(), QStringLiteral("OK"));
    EXPECT_EQ(dialog->findChild<FlatButton*>(QStringLiteral("Btn_Cancel"))->text(), QStringLiteral("Cancel"));
    // Leaves text in the field so the reopen below shows that a new showing starts empty.
    type(QStringLiteral("left over"));
    dialog->hide();
    dialog->show();
    EXPECT_EQ(nameField()->text(), QString());
    // Focus can arrive after show returns, so the check polls.
    EXPECT_TRUE(test::waitUntil([this] { return nameField()->hasFocus(); }));
}

TEST_F(NewProjectDialogTest, EachRefusalShowsItsTextAndKeepsTheTypedName) {
    // Backs the two "already exists" cases, including the lower-case one, which must match
    // ignoring case.
    QDir().mkpath(world.path(QStringLiteral("PROJECTS/Existing")));
    struct Case {
        QString name;
        QString message;
    };
    // Each case pairs a name with the single error text it must produce. For a reserved name with
    // an extension, the message names only the part before the dot.
    const Case cases[] = {
        {QString(), QStringLiteral("Error! Name Project is not valid")},
        {QStringLiteral("Existing"),
         QStringLiteral("Error! Name project is not valid because directory already exists")},
        {QStringLiteral("existing"),
         QStringLiteral("Error! Name project is not valid because directory already exists")},
        {QStringLiteral("a:b"),
         QStringLiteral("Error! Name project is not valid\nA name cannot hold the character ':'.")},
        {QStringLiteral("sub/dir"),
         QStringLiteral("Error! Name project is not valid\nA name cannot hold the character '/'.")},
        {QStringLiteral("CON"),
         QStringLiteral("Error! Name project is not valid\nThe name CON is reserved by Windows.")},
        {QStringLiteral("com\u00B9.txt"),
         QStringLiteral("Error! Name project is not valid\nThe name com\u00B9 is reserved by Windows.")},
        {QStringLiteral(".plant"),
         QStringLiteral("Error! Name project is not valid\nA name cannot begin with a dot: "
                        "on Linux such a folder is hidden and could not be opened again.")},
        {QStringLiteral("plant."),
         QStringLiteral("Error! Name project is not valid\nA name cannot end with a dot or a blank.")},
    };
    for (const Case& c : cases) {
        // Clearing per case makes the check see only the errors from this name.
        world.dialogs.errors.clear();
        type(c.name);
        clickOk();
        // Exactly one message per refusal, with the dialog still open, the typed name kept and no
        // project directory set.
        EXPECT_EQ(world.dialogs.errors, QStringList{c.message}) << qPrintable(c.name);
        EXPECT_TRUE(dialog->isVisible());
        EXPECT_EQ(nameField()->text(), c.name);
        EXPECT_EQ(world.state.ProjectDir, QString());
    }
}

TEST_F(NewProjectDialogTest, EnterInTheNameIsOk) {
    type(QStringLiteral("Plant 7"));
    // Return in the name field acts as OK.
    QTest::keyClick(nameField(), Qt::Key_Return);
    EXPECT_EQ(dialog->result(), QDialog::Accepted);
    EXPECT_FALSE(dialog->isVisible());
    // Accepting creates the folder with its bin subfolder, a blank in the name allowed, and
    // records the name as the last project.
    EXPECT_TRUE(QFileInfo(world.path(QStringLiteral("PROJECTS/Plant 7/bin"))).isDir());
    EXPECT_EQ(world.state.LastProjectName, QStringLiteral("Plant 7"));
}

TEST_F(NewProjectDialogTest, CancelAfterAnErrorKeepsThePreviousConfiguration) {
    QDir().mkpath(world.path(QStringLiteral("PROJECTS/Before")));
    // Makes Before the active configuration so the test can see it survive the cancelled creation.
    activateConfiguration(world.state, QStringLiteral("Before"));
    // The bar character is refused, giving exactly one error before Cancel is pressed.
    type(QStringLiteral("bad|name"));
    clickOk();
    ASSERT_EQ(world.dialogs.errors.size(), 1);
    QTest::mouseClick(dialog->findChild<FlatButton*>(QStringLiteral("Btn_Cancel")), Qt::LeftButton);
    EXPECT_FALSE(dialog->isVisible());
    EXPECT_EQ(dialog->result(), QDialog::Rejected);
    EXPECT_EQ(world.state.LastProjectName, QStringLiteral("Before"));
    // Cancel leaves both the last project name and the project directory pointing at Before.
    EXPECT_EQ(world.state.ProjectDir, joinPath(world.state.ProjectsDir, QStringLiteral("Before")));
}

class OpenConfDialogTest : public ::testing::Test {
protected:
    test::GuiWorld world;
    std::unique_ptr<TFOpenConf> dialog;

    void SetUp() override { runWorkspaceStartUp(world.state, world.dir.path()); }
    // Creates one folder under PROJECTS for each name.
    void make(std::initializer_list<const char*> names) {
        for (const char* name : names)
            QDir().mkpath(world.path(QStringLiteral("PROJECTS/") + QString::fromUtf8(name)));
    }
    QListWidget* list() const { return dialog->findChild<QListWidget*>(QStringLiteral("ListBox1")); }
    QStringList listed() const {
        QStringList names;
        for (int i = 0; i < list()->count(); ++i)
            names.append(list()->item(i)->text());
        return names;
    }
    // Builds the dialog on the first call only; later calls show the same dialog again, which is
    // how the tests reopen it.
    void open() {
        if (!dialog)
            dialog = std::make_unique<TFOpenConf>(world.context, nullptr);
        dialog->show();
    }
};

TEST_F(OpenConfDialogTest, ListsVisibleFoldersAndPreselectsTheActiveOneIgnoringCase) {
    // .hidden begins with a dot and notes.txt is a file, so neither may be listed.
    make({"Alpha", "plant-b", ".hidden", "Gamma"});
    test::writeFile(world.path(QStringLiteral("PROJECTS/notes.txt")), "x");
    // The active directory differs from plant-b only in case.
    world.state.ProjectDir = joinPath(world.state.ProjectsDir, QStringLiteral("PLANT-B"));
    open();
    QStringList names = listed();
    // The dialog keeps the order listConfigurations gives, which is not sorted, so the names are
    // compared again once sorted.
    EXPECT_EQ(names, listConfigurations(world.state.ProjectsDir)); // file system order, unsorted
    names.sort();
    EXPECT_EQ(names, (QStringList{"Alpha", "Gamma", "plant-b"}));
    EXPECT_EQ(list()->currentItem()->text(), QStringLiteral("plant-b"));
    EXPECT_EQ(dialog->Name_Conf, QStringLiteral("plant-b"));
}

TEST_F(OpenConfDialogTest, TheExactNameWinsOverOneDifferingOnlyInCase) {
    // Three names that differ only in case; the active Plant must be chosen over the other two.
    make({"plant", "Plant", "PLANT"});
    world.state.ProjectDir = joinPath(world.state.ProjectsDir, QStringLiteral("Plant"));
    open();
    EXPECT_EQ(list()->currentItem()->text(), QStringLiteral("Plant"));
    EXPECT_EQ(dialog->Name_Conf, QStringLiteral("Plant"));
}

TEST_F(OpenConfDialogTest, WithoutAnActiveConfigurationTheFirstIsPreselectedAndConfirmingKeepsIt) {
    make({"One", "Two"});
    open();
    // With no active configuration, row 0 is current and Name_Conf already holds its text.
    EXPECT_EQ(list()->currentRow(), 0);
    EXPECT_EQ(dialog->Name_Conf, list()->item(0)->text());
    QTest::mouseClick(dialog->findChild<FlatButton*>(QStringLiteral("Btn_OK")), Qt::LeftButton);
    EXPECT_EQ(dialog->result(), QDialog::Accepted);
}

TEST_F(OpenConfDialogTest, ClickingAndTheKeyboardChooseAndTheNameIsKeptWhenTheListIsEmpty) {
    make({"One", "Two"});
    open();
    // With two rows, 1 minus the current row picks the other one: 0 gives 1, and 1 gives 0.
    const int other = 1 - list()->currentRow();
    QTest::mouseClick(list()->viewport(), Qt::LeftButton, {},
                      list()->visualItemRect(list()->item(other)).center());
    EXPECT_EQ(dialog->Name_Conf, list()->item(other)->text());
    // The arrow key moves back to the row that was first current, and Name_Conf follows it.
    QTest::keyClick(list(), other == 1 ? Qt::Key_Up : Qt::Key_Down);
    EXPECT_EQ(dialog->Name_Conf, list()->item(1 - other)->text());
    const QString chosen = dialog->Name_Conf;
    dialog->hide();

    // Emptying PROJECTS leaves nothing to list; reopening must keep the name chosen before.
    QDir(world.state.ProjectsDir).removeRecursively();
    QDir().mkpath(world.state.ProjectsDir);
    open();
    EXPECT_EQ(list()->count(), 0);
    EXPECT_EQ(dialog->Name_Conf, chosen);
}

TEST_F(OpenConfDialogTest, EnterInTheListConfirmsLikeOk) {
    make({"One", "Two"});
    // Both Return and keypad Enter are tried, reopening the same dialog each round.
    for (Qt::Key key : {Qt::Key_Return, Qt::Key_Enter}) {
        open();
        QTest::keyClick(list(), Qt::Key_Down);
        const QString chosen = list()->currentItem()->text();
        // Enter closes the dialog and accepts it, with the current item as the chosen name.
        QTest::keyClick(list(), key);
        EXPECT_FALSE(dialog->isVisible()) << key;
        EXPECT_EQ(dialog->result(), QDialog::Accepted) << key;
        EXPECT_EQ(dialog->Name_Conf, chosen) << key;
    }
}

} // namespace
} // namespace zz
