/*
 * Drives the main window end to end inside a fake world. Each test writes settings, language and
 * configuration files under the world's directory, then builds the window with start() and checks
 * labels, enabled steps, dialogs and the files written. Modal dialogs are answered by
 * test::whenModalOpens callbacks registered before the click that opens them. Errors and warnings
 * are caught by the world's recording dialogs instead of being shown. The update check runs
 * against a fake version checker that the test answers by hand, and opened links are recorded
 * rather than launched.
 */
#include "core/workspace/Configurations.h"
#include "gui/widgets/BandedDialog.h"
#include "gui/widgets/ClickableLabel.h"
#include "gui/widgets/FlatButton.h"
#include "gui/workspace/UZevazerazueFirmWare.h"
#include "support/GuiFakes.h"
#include "support/TestFiles.h"

#include <QCoreApplication>
#include <QDialog>
#include <QDir>
#include <QFile>
#include <QFileDialog>
#include <QFileInfo>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QPushButton>
#include <QTest>
#include <chrono>
#include <condition_variable>
#include <cstdio>
#include <cstdlib>
#include <gtest/gtest.h>
#include <memory>
#include <mutex>
#include <sys/stat.h>
#include <thread>

namespace zz {
namespace {

// Holds one fake world per test and the window under test; the window is built only in start(), so
// every file written before that is what the window reads at start-up.
class MainWindowTest : public ::testing::Test {
protected:
    // Declared before the window, so the window is destroyed first and never outlives the context
    // and directory it was given.
    test::GuiWorld world;
    // Null until start(); a pointer lets a test start, close and start again with the same world.
    std::unique_ptr<TFZevazerazueFirmWare> window;

    void start() {
        // A second call builds the new window before the old one is destroyed by the reassignment.
        window = std::make_unique<TFZevazerazueFirmWare>(world.context, world.dir.path());
        window->show();
    }
    // Finds a descendant by object name; a miss is recorded as a failure naming the control, yet
    // null is still returned to the caller.
    template <typename T = QWidget> T* control(const char* name) const {
        T* widget = window->findChild<T*>(QString::fromUtf8(name));
        EXPECT_NE(widget, nullptr) << name;
        return widget;
    }
    QString labelText(const char* name) const { return control<QLabel>(name)->text(); }
    // A step button opens a modal dialog from its click; a synthetic mouse release would still be
    // in delivery while the dialog runs, so the button is clicked the way the keyboard does.
    void click(const char* name) { control<FlatButton>(name)->click(); }
    // The bin folder is always created; ParGen.xml is written only when content is given, so an
    // empty array leaves the configuration without a parameter file.
    void makeConfiguration(const QString& name, const QByteArray& parGen = {}) {
        QDir().mkpath(world.path(QStringLiteral("PROJECTS/%1/bin").arg(name)));
        if (!parGen.isEmpty())
            test::writeFile(world.path(QStringLiteral("PROJECTS/%1/ParGen.xml").arg(name)), parGen);
    }
    // Replaces the whole settings file with one that names only the last project, leaving every
    // other setting out of it.
    void remember(const QString& name) {
        test::writeFile(world.path(QStringLiteral("Zevazerazu.xml")),
                        "<Conf_Settings><lastproj><projectname>" + name.toUtf8() +
                            "</projectname></lastproj></Conf_Settings>");
    }
};

// With no files at all the window shows its default texts, keeps the translate-table step disabled
// and has neither an update link nor a running timer.
TEST_F(MainWindowTest, FirstRunShowsTheStepsAndWritesTheDefaultSettingsOnClose) {
    start();
    EXPECT_EQ(window->windowTitle(),
              QStringLiteral("Ostrel - Configurator KT883 - Modbus TCP Slave / Modbus Master "));
    EXPECT_EQ(labelText("L_SW_Code"), QStringLiteral("KT883"));
    EXPECT_EQ(labelText("L_SW_Desc"), QStringLiteral("Modbus TCP Slave / Modbus Master - Converter"));
    EXPECT_EQ(labelText("L_Begin"), QStringLiteral("Begin"));
    EXPECT_EQ(labelText("L_Step_5"), QStringLiteral("Step 5"));
    EXPECT_EQ(labelText("L_Name_Conf"), QStringLiteral("None Configuration Opened "));
    EXPECT_EQ(labelText("L_Name_Conf_L2"), QStringLiteral("Use Step1 to open or create new configuration"));
    EXPECT_EQ(control<FlatButton>("Btn_New")->text(), QStringLiteral("New Configuration"));
    EXPECT_EQ(control<FlatButton>("Btn_Open")->text(), QStringLiteral("Open Configuration"));
    EXPECT_EQ(control<FlatButton>("Btn_Prm_Gen")->text(), QStringLiteral("Set Communication"));
    EXPECT_EQ(control<FlatButton>("Btn_TranslateTable")->text(), QStringLiteral("Translate Table"));
    EXPECT_EQ(control<FlatButton>("Btn_Enable_Functions")->text(), QStringLiteral("Enabled Functions"));
    EXPECT_EQ(control<FlatButton>("Btn_CreateBin_UDP")->text(), QStringLiteral("Update via UDP"));
    EXPECT_EQ(control<FlatButton>("Btn_Info")->hint(), QStringLiteral("Information"));
    EXPECT_EQ(control<FlatButton>("Btn_Opz")->hint(), QStringLiteral("Options"));
    EXPECT_EQ(control<FlatButton>("Btn_Close")->hint(), QStringLiteral("Close Configurator"));
    EXPECT_FALSE(control<FlatButton>("Btn_TranslateTable")->isEnabled());
    EXPECT_FALSE(control<QLabel>("LL_Update")->isVisible());
    EXPECT_FALSE(window->updateTimer().isActive());
    EXPECT_TRUE(world.dialogs.errors.isEmpty());

    // Closing through the button runs the window's own close path, which writes the settings; the
    // expected bytes pin the element order and every default value.
    click("Btn_Close");
    EXPECT_FALSE(window->isVisible());
    EXPECT_EQ(
        test::readFile(world.path(QStringLiteral("Zevazerazu.xml"))),
        QByteArray("<Conf_Settings><lastproj><projectname/></lastproj><lastipadd><ipaddress>192.168.2.205"
                   "</ipaddress></lastipadd><lastlang><language>English</language></lastlang><lastinternet>"
                   "<enable_internet>0</enable_internet><enable_update>0</enable_update></lastinternet>"
                   "</Conf_Settings>"));
}

TEST_F(MainWindowTest, CreatesEveryWindowOnceInOrderAndKeepsTheTabOrder) {
    start();
    // Children are kept in the order they were created.
    QStringList names{window->objectName()};
    // Only top-level windows among the direct children are kept, so the list gives the order in
    // which the dialogs were created, after the main window's own name.
    for (QObject* child : window->children()) {
        if (child->isWidgetType() && static_cast<QWidget*>(child)->isWindow())
            names.append(child->objectName());
    }
    EXPECT_EQ(names,
              (QStringList{"FZevazerazueFirmWare", "FNew_Project", "FOpenConf", "FSoftOptions", "FAbout",
                           "FTranslateTable_914", "FBootTCP", "FParGen2", "FEnableFunctions"}));

    const QStringList tabOrder = {
        "LL_Update", "Btn_Info",    "Btn_Opz",           "Btn_Close",          "Btn_New",
        "Btn_Open",  "Btn_Prm_Gen", "Btn_CreateBin_UDP", "Btn_TranslateTable", "Btn_Enable_Functions"};
    // The focus chain, keeping only the controls that take the focus with Tab.
    QStringList chain;
    // Walks the focus chain from the update link, keeping names that take Tab focus; the walk ends
    // on returning to the start or once as many names as expected are gathered, so extra focusable
    // widgets further along are not compared.
    QWidget* w = control("LL_Update");
    do {
        if (w->focusPolicy() & Qt::TabFocus)
            chain.append(w->objectName());
        w = w->nextInFocusChain();
    } while (w != control("LL_Update") && chain.size() < tabOrder.size());
    EXPECT_EQ(chain, tabOrder);
}

TEST_F(MainWindowTest, StepsTwoToFiveRefuseWithoutAConfiguration) {
    // The remembered project has no folder, so start-up finds no configuration to open.
    remember(QStringLiteral("Deleted"));
    start();
    EXPECT_EQ(labelText("L_Name_Conf"), QStringLiteral("None Configuration Opened "));
    control<FlatButton>("Btn_TranslateTable")->setEnabled(true); // even if it could be clicked
    for (const char* button :
         {"Btn_Prm_Gen", "Btn_TranslateTable", "Btn_Enable_Functions", "Btn_CreateBin_UDP"}) {
        // Cleared for each button so each one must raise exactly this one error on its own.
        world.dialogs.errors.clear();
        click(button);
        EXPECT_EQ(world.dialogs.errors, QStringList{QStringLiteral("Error! Project not Valid")}) << button;
    }
    // Refusing a step must not create the missing configuration's folder.
    EXPECT_FALSE(QFileInfo::exists(world.path(QStringLiteral("PROJECTS/Deleted"))));
}

TEST_F(MainWindowTest, TranslateTableFollowsModeOfTheRememberedConfiguration) {
    struct Case {
        QByteArray parGen;
        bool enabled;
    };
    // Only MODE 1 enables the step; MODE 0, MODE 2, an empty MODE, a missing MODE element and a
    // missing ParGen.xml all leave it off.
    const Case cases[] = {{"<General_Parameter><MODE>1</MODE></General_Parameter>", true},
                          {"<General_Parameter><MODE>0</MODE></General_Parameter>", false},
                          {"<General_Parameter><MODE>2</MODE></General_Parameter>", false},
                          {"<General_Parameter><MODE></MODE></General_Parameter>", false},
                          {"<General_Parameter/>", false},
                          {{}, false}};
    int n = 0;
    for (const Case& c : cases) {
        // Names run C0, C1, and so on, so each case gets its own configuration folder.
        const QString name = QStringLiteral("C%1").arg(n++);
        makeConfiguration(name, c.parGen);
        remember(name);
        start();
        EXPECT_EQ(control<FlatButton>("Btn_TranslateTable")->isEnabled(), c.enabled) << c.parGen.constData();
        EXPECT_EQ(labelText("L_Name_Conf"), QStringLiteral("Opened Configuration of the Converter : "));
        EXPECT_EQ(labelText("L_Name_Conf_L2"), name);
        // Closed before the next start; closing writes the settings file, which the next
        // remember() replaces anyway.
        window->close();
    }
}

TEST_F(MainWindowTest, BrokenParameterFileDisablesTheStepAndSaysWhichFile) {
    // The root element is never closed, so the parameter file cannot be parsed.
    makeConfiguration(QStringLiteral("Broken"), "<General_Parameter><MODE>1</MODE>");
    remember(QStringLiteral("Broken"));
    start();
    EXPECT_FALSE(control<FlatButton>("Btn_TranslateTable")->isEnabled());
    ASSERT_EQ(world.dialogs.errors.size(), 1);
    EXPECT_TRUE(world.dialogs.errors[0].contains(QStringLiteral("ParGen.xml")))
        << qPrintable(world.dialogs.errors[0]);
    // The error must point at the file and at the line where parsing failed.
    EXPECT_TRUE(world.dialogs.errors[0].contains(QStringLiteral("line 1")));
}

// Creating a new configuration after one whose MODE enables the step must re-evaluate the step for
// the new one, which leaves it off.
TEST_F(MainWindowTest, NewConfigurationAfterANatOneLeavesTheStepDisabled) {
    makeConfiguration(QStringLiteral("Nat"), "<General_Parameter><MODE>1</MODE></General_Parameter>");
    remember(QStringLiteral("Nat"));
    start();
    ASSERT_TRUE(control<FlatButton>("Btn_TranslateTable")->isEnabled());

    // Registered before the click because the click does not return until the modal dialog closes;
    // typing the name and pressing Return accepts it.
    test::whenModalOpens(QStringLiteral("FNew_Project"), [](QWidget* dialog) {
        QTest::keyClicks(dialog->findChild<QLineEdit*>(QStringLiteral("E_New_Proj")),
                         QStringLiteral("Fresh"));
        QTest::keyClick(dialog->findChild<QLineEdit*>(QStringLiteral("E_New_Proj")), Qt::Key_Return);
    });
    click("Btn_New");
    EXPECT_EQ(world.state.LastProjectName, QStringLiteral("Fresh"));
    EXPECT_EQ(labelText("L_Name_Conf_L2"), QStringLiteral("Fresh"));
    EXPECT_FALSE(control<FlatButton>("Btn_TranslateTable")->isEnabled());
}

TEST_F(MainWindowTest, OpenMakesTheChosenConfigurationActive) {
    makeConfiguration(QStringLiteral("Routing"), "<General_Parameter><MODE>0</MODE></General_Parameter>");
    makeConfiguration(QStringLiteral("Nat"), "<General_Parameter><MODE>1</MODE></General_Parameter>");
    start();
    // Nat is reached with the keyboard from the top of the list instead of by index, so the test
    // does not depend on the order in which the list is filled.
    test::whenModalOpens(QStringLiteral("FOpenConf"), [](QWidget* dialog) {
        auto* list = dialog->findChild<QListWidget*>(QStringLiteral("ListBox1"));
        const auto items = list->findItems(QStringLiteral("Nat"), Qt::MatchExactly);
        ASSERT_EQ(items.size(), 1);
        list->setFocus();
        QTest::keyClick(list, Qt::Key_Home);
        // Ends because the ASSERT above proved that items[0] is in the list.
        while (list->currentItem() != items[0])
            QTest::keyClick(list, Qt::Key_Down);
        QTest::mouseClick(dialog->findChild<FlatButton*>(QStringLiteral("Btn_OK")), Qt::LeftButton);
    });
    click("Btn_Open");
    EXPECT_EQ(world.state.LastProjectName, QStringLiteral("Nat"));
    // ProjectDir is kept with native separators, so the expected path is converted the same way.
    EXPECT_EQ(world.state.ProjectDir, QDir::toNativeSeparators(world.path(QStringLiteral("PROJECTS/Nat"))));
    EXPECT_EQ(labelText("L_Name_Conf_L2"), QStringLiteral("Nat"));
    EXPECT_TRUE(control<FlatButton>("Btn_TranslateTable")->isEnabled());

    // Cancel changes nothing.
    test::whenModalOpens(QStringLiteral("FOpenConf"), [](QWidget* dialog) {
        QTest::mouseClick(dialog->findChild<FlatButton*>(QStringLiteral("Btn_Cancel")), Qt::LeftButton);
    });
    click("Btn_Open");
    EXPECT_EQ(world.state.LastProjectName, QStringLiteral("Nat"));
}

TEST_F(MainWindowTest, SetCommunicationClosingReEvaluatesTheTranslateTableStep) {
    makeConfiguration(QStringLiteral("P"), "<General_Parameter><MODE>0</MODE></General_Parameter>");
    remember(QStringLiteral("P"));
    start();
    ASSERT_FALSE(control<FlatButton>("Btn_TranslateTable")->isEnabled());
    // The file changes while the dialog is open (as its OK would write it).
    test::whenModalOpens(QStringLiteral("FParGen2"), [this](QWidget* dialog) {
        // Written through the path the window already holds for the open configuration, and the
        // dialog is then rejected: the step must follow the file even though nothing was accepted.
        test::writeFile(world.state.ParGenFile, "<General_Parameter><MODE>1</MODE></General_Parameter>");
        static_cast<QDialog*>(dialog)->reject();
    });
    click("Btn_Prm_Gen");
    EXPECT_TRUE(control<FlatButton>("Btn_TranslateTable")->isEnabled());
}

// Qt's own file chooser, its buttons and labels, in the language of the program: the one saved
// at start, and every one picked later; English brings Qt's English back.
TEST_F(MainWindowTest, QtsOwnDialogsSpeakTheLanguageInUse) {
    // Builds Qt's own non-native file dialog on each call so its texts reflect whichever
    // translator is installed at that moment; the look-in label is found by Qt's internal object
    // name.
    const auto fileChooserTexts = [] {
        QFileDialog chooser;
        chooser.setOption(QFileDialog::DontUseNativeDialog);
        QStringList texts;
        for (const QPushButton* button : chooser.findChildren<QPushButton*>())
            texts.append(button->text());
        texts.append(chooser.findChild<QLabel*>(QStringLiteral("lookInLabel"))->text());
        return texts;
    };
    // Read before any window exists, as the baseline of Qt's own texts.
    const QStringList english = fileChooserTexts();
    ASSERT_TRUE(english.contains(QStringLiteral("Cancel"))) << english.join(u'|').toStdString();

    test::writeFile(world.path(QStringLiteral("LANGUAGE/Deutsch.lng")), "STR0 = Anfang\n");
    test::writeFile(world.path(QStringLiteral("LANGUAGE/Italiano.lng")), "STR0 = Inizio\n");
    test::writeFile(world.path(QStringLiteral("Zevazerazu.xml")),
                    "<Conf_Settings><lastlang><language>Deutsch</language></lastlang></Conf_Settings>");
    // The German setting is applied during start-up, so Qt's texts change before any language is
    // picked.
    start();
    EXPECT_TRUE(fileChooserTexts().contains(QStringLiteral("Abbrechen")));
    EXPECT_TRUE(fileChooserTexts().contains(QStringLiteral("Suchen in:")));

    // Picked in Software Options: the texts are loaded, the remembered language stays until OK.
    QString picked = QStringLiteral("Italiano");
    // These are the same steps the options dialog takes: load the texts into the shared table,
    // then run the context's changeLanguage hook.
    LoadLanguage(world.state.Texts, world.state.LanguageDir, picked);
    world.context.changeLanguage();
    EXPECT_TRUE(fileChooserTexts().contains(QStringLiteral("Annulla")));
    picked = QStringLiteral("English");
    LoadLanguage(world.state.Texts, world.state.LanguageDir, picked);
    world.context.changeLanguage();
    // Choosing English must give back exactly the baseline texts, not just some of them.
    EXPECT_EQ(fileChooserTexts(), english);
    picked = QStringLiteral("Deutsch");
    LoadLanguage(world.state.Texts, world.state.LanguageDir, picked);
    world.context.changeLanguage();
    // Gone with the program's window.
    window.reset();
    EXPECT_EQ(fileChooserTexts(), english);
}

TEST_F(MainWindowTest, LanguageChangeReachesEveryWindowShownOrHiddenButNotTheAboutBox) {
    test::writeFile(world.path(QStringLiteral("LANGUAGE/Italiano.lng")),
                    "STR0 = Inizio\nSTR19 = Nuova versione\nSTR9 = Nessuna configurazione \xC2\xB6\nSTR25 = "
                    "Crea configurazione\n"
                    "STR33 = Apri\nSTR38 = Opzioni\nSTR57 = Aggiorna\nSTR89 = Comunicazione\n"
                    "STR162 = Tabella\nSTR500 = Funzioni\n");
    start();
    world.state.LanguageName = QStringLiteral("Italiano");
    LoadLanguage(world.state.Texts, world.state.LanguageDir, world.state.LanguageName);
    // The hook must be installed by the end of start-up; the test then calls it the way the
    // options dialog would.
    ASSERT_TRUE(world.context.changeLanguage);
    world.context.changeLanguage();

    EXPECT_EQ(labelText("L_Begin"), QStringLiteral("Inizio"));
    EXPECT_EQ(labelText("L_Name_Conf"), QStringLiteral("Nessuna configurazione "));
    EXPECT_TRUE(labelText("LL_Update").contains(QStringLiteral(">Nuova versione</a>")))
        << qPrintable(labelText("LL_Update"));
    // Every dialog is checked while hidden; the About box keeps its English title after the
    // language change.
    const std::pair<const char*, const char*> captions[] = {{"FNew_Project", "Crea configurazione"},
                                                            {"FOpenConf", "Apri"},
                                                            {"FSoftOptions", "Opzioni"},
                                                            {"FBootTCP", "Aggiorna"},
                                                            {"FParGen2", "Comunicazione"},
                                                            {"FTranslateTable_914", "Tabella"},
                                                            {"FEnableFunctions", "Funzioni"},
                                                            {"FAbout", "About..."}};
    for (const auto& [name, caption] : captions) {
        // The dialogs are looked up as children of the main window, where they were created.
        QWidget* dialog = window->findChild<QWidget*>(QString::fromUtf8(name));
        ASSERT_NE(dialog, nullptr) << name;
        EXPECT_FALSE(dialog->isVisible()) << name;
        EXPECT_EQ(dialog->windowTitle(), QString::fromUtf8(caption)) << name;
    }
}

TEST_F(MainWindowTest, UpdateTimerChecksAfterAMinuteThenEveryTwoHours) {
    test::writeFile(world.path(QStringLiteral("Zevazerazu.xml")),
                    "<Conf_Settings><lastinternet><enable_internet>1</enable_internet><enable_update>1"
                    "</enable_update></lastinternet></Conf_Settings>");
    start();
    QTimer& timer = window->updateTimer();
    EXPECT_TRUE(timer.isActive());
    // 60000 ms: the first check comes one minute after start.
    EXPECT_EQ(timer.interval(), 60000);

    // A 1 ms interval makes the first tick fire at once; waitUntil polls until the fake checker
    // reports a started check.
    timer.setInterval(1); // the first tick, without waiting a minute
    ASSERT_TRUE(test::waitUntil([this] { return world.versionChecker.started == 1; }));
    EXPECT_FALSE(timer.isActive()); // stopped while the check runs
    // The expectations that follow run right away, so the answer must take effect on the link and
    // the timer before answer() returns.
    world.versionChecker.answer(true);
    auto* link = control<QLabel>("LL_Update");
    EXPECT_TRUE(link->isVisible());
    EXPECT_EQ(link->text(), QStringLiteral("<a href=\"http://127.0.0.1:9/Home/download/download.asp#KH883\">"
                                           "New Version Available. Click Here for more Details</a>"));
    EXPECT_TRUE(timer.isActive());
    // 7200000 ms is two hours, the interval the timer is rearmed with once the check has been
    // answered.
    EXPECT_EQ(timer.interval(), 7200000);

    // Emitting the signal stands for a click on the link; the fake records the URL instead of
    // opening it.
    emit link->linkActivated(QStringLiteral("http://127.0.0.1:9/Home/download/download.asp#KH883"));
    EXPECT_EQ(world.urls.opened, QStringList{"http://127.0.0.1:9/Home/download/download.asp#KH883"});

    // Calling the tick slot directly starts a second check, and a "no" answer hides the link
    // again.
    window->Timer_UpdateTimer();
    world.versionChecker.answer(false);
    EXPECT_FALSE(link->isVisible());
}

// The link wraps inside the title band: the window neither widens nor moves when it shows.
TEST_F(MainWindowTest, UpdateLinkKeepsTheWindowSizeAndPosition) {
    test::writeFile(world.path(QStringLiteral("Zevazerazu.xml")),
                    "<Conf_Settings><lastinternet><enable_internet>1</enable_internet><enable_update>1"
                    "</enable_update></lastinternet></Conf_Settings>");
    start();
    // Pending show and layout events are handled first, so the recorded geometry is the settled
    // one.
    QCoreApplication::processEvents();
    const QRect before = window->frameGeometry();
    window->updateTimer().setInterval(1);
    ASSERT_TRUE(test::waitUntil([this] { return world.versionChecker.started == 1; }));
    world.versionChecker.answer(true);
    QCoreApplication::processEvents();
    auto* link = control<QLabel>("LL_Update");
    ASSERT_TRUE(link->isVisible());
    EXPECT_EQ(window->frameGeometry(), before);
    EXPECT_GT(link->width(), 0);
    // The whole text stays readable: the label is tall enough for its wrapped lines.
    EXPECT_GE(link->height(), link->heightForWidth(link->width()));
}

TEST_F(MainWindowTest, TimerStaysOffUnlessBothFlagsAreSet) {
    test::writeFile(world.path(QStringLiteral("Zevazerazu.xml")),
                    "<Conf_Settings><lastinternet><enable_internet>1</enable_internet><enable_update>0"
                    "</enable_update></lastinternet></Conf_Settings>");
    start();
    EXPECT_FALSE(window->updateTimer().isActive());
    // Setting the second flag and re-applying the rule starts the timer with the first-check
    // interval.
    world.state.EnableUpdateCheck = true;
    world.context.applyUpdateTimerRule();
    EXPECT_TRUE(window->updateTimer().isActive());
    EXPECT_EQ(window->updateTimer().interval(), 60000);
}

TEST_F(MainWindowTest, UpdateWritesTheBankFileBeforeTheDialogAndKeepsItAfterCancel) {
    // The parameter file holds only a timeout.
    makeConfiguration(QStringLiteral("P"), "<General_Parameter><TIME_OUT>1</TIME_OUT></General_Parameter>");
    remember(QStringLiteral("P"));
    start();
    const QString bank = world.path(QStringLiteral("PROJECTS/P/bin/bank_k.bin"));
    bool writtenWhenShown = false;
    test::whenModalOpens(QStringLiteral("FBootTCP"), [&](QWidget* dialog) {
        // The size is read at the moment the dialog appears, proving that the image is written
        // before the dialog opens and not by it.
        writtenWhenShown = test::readFile(bank).size() == 18432;
        static_cast<QDialog*>(dialog)->reject();
    });
    click("Btn_CreateBin_UDP");
    EXPECT_TRUE(writtenWhenShown);
    // The file is still there after Cancel, at the same size.
    EXPECT_EQ(test::readFile(bank).size(), 18432);
    EXPECT_TRUE(world.dialogs.errors.isEmpty());
}

TEST_F(MainWindowTest, UpdateStopsWithAnErrorWhenTheImageCannotBeComposedOrWritten) {
    makeConfiguration(QStringLiteral("P"));
    remember(QStringLiteral("P"));
    start();
    const QString bank = world.path(QStringLiteral("PROJECTS/P/bin/bank_k.bin"));
    // An earlier image lets the test see that a failed compose leaves the file untouched.
    test::writeFile(bank, "earlier image");
    const test::NoModalAllowed noUpdateDialog;

    // A broken translate table: no bank file is written and the dialog does not open.
    test::writeFile(world.path(QStringLiteral("PROJECTS/P/var.xml")), "<TCP_TO_RTU><row");
    click("Btn_CreateBin_UDP");
    ASSERT_EQ(world.dialogs.errors.size(), 1);
    EXPECT_TRUE(world.dialogs.errors[0].contains(QStringLiteral("var.xml")))
        << qPrintable(world.dialogs.errors[0]);
    EXPECT_EQ(test::readFile(bank), QByteArray("earlier image"));

    // A bank file that cannot be written: a folder stands in its place.
    QFile::remove(world.path(QStringLiteral("PROJECTS/P/var.xml")));
    // var.xml is removed so the image composes again and only the write can fail.
    QFile::remove(bank);
    // A directory at the bank path makes opening it for writing fail.
    QDir().mkpath(bank);
    world.dialogs.errors.clear();
    click("Btn_CreateBin_UDP");
    ASSERT_EQ(world.dialogs.errors.size(), 1);
    EXPECT_TRUE(world.dialogs.errors[0].contains(QStringLiteral("bank_k.bin")))
        << qPrintable(world.dialogs.errors[0]);
    // The message must start with the fixed lead text, whatever follows it.
    EXPECT_TRUE(
        world.dialogs.errors[0].startsWith(QStringLiteral("The configuration image could not be written")));
}

TEST_F(MainWindowTest, MakerLinkOpensTheHomePage) {
    start();
    auto* link = control<ClickableLabel>("L_Ostrel");
    EXPECT_EQ(link->text(), QStringLiteral("127.0.0.1"));
    QTest::mouseClick(link, Qt::LeftButton);
    // The label shows only the host, while the address that is opened is the full page.
    EXPECT_EQ(world.urls.opened, QStringList{"http://127.0.0.1:9/HOME/default.asp?frompg=KT883"});
}

TEST_F(MainWindowTest, StartupProblemsAreToldAndAFailedSaveIsShown) {
    test::writeFile(world.path(QStringLiteral("Zevazerazu.xml")), "<Conf_Settings><lastproj>");
    start();
    // Start-up problems are reported after the window is up, so the test waits for the warning
    // instead of checking right after start.
    ASSERT_TRUE(test::waitUntil([this] { return !world.dialogs.warnings.isEmpty(); }));
    EXPECT_TRUE(world.dialogs.warnings[0].contains(QStringLiteral("Zevazerazu.xml")));

    // The settings file cannot be replaced: a folder stands where its temporary file would go.
    QFile::remove(world.path(QStringLiteral("Zevazerazu.xml")));
    QDir().mkpath(world.path(QStringLiteral("Zevazerazu.xml")));
    // Closing saves the settings, and the failed save is reported as one error naming the file.
    window->close();
    ASSERT_EQ(world.dialogs.errors.size(), 1);
    EXPECT_TRUE(world.dialogs.errors[0].contains(QStringLiteral("Zevazerazu.xml")));
}

// A start-up that blocked on a file would hang the test run; this ends it with a clear message.
class Watchdog {
public:
    // The thread starts at once and waits up to `seconds` for the destructor's signal; on timeout
    // it prints and ends the whole process with _Exit, which runs no destructors or exit handlers,
    // because the blocked main thread could not end the run itself.
    Watchdog(int seconds, const char* what)
        : m_thread([this, seconds, what] {
            std::unique_lock lock(m_mutex);
            // The predicate form covers spurious wakeups and a finish flagged before the wait
            // began.
            if (!m_done.wait_for(lock, std::chrono::seconds(seconds), [this] { return m_finished; })) {
                std::fprintf(stderr, "still blocked after %d s: %s\n", seconds, what);
                std::_Exit(1);
            }
        }) {}
    // The flag is set under the lock before notifying, so the waiting thread cannot miss it; the
    // join means a Watchdog never outlives its thread.
    ~Watchdog() {
        {
            const std::lock_guard lock(m_mutex);
            m_finished = true;
        }
        m_done.notify_one();
        m_thread.join();
    }

private:
    std::mutex m_mutex;
    std::condition_variable m_done;
    bool m_finished = false;
    // Declared last, so the mutex, condition variable and flag are constructed before the thread
    // starts using them.
    std::thread m_thread;
};

TEST_F(MainWindowTest, AFifoAsTheSettingsOrLanguageFileIsToldAndNeverWaitedOn) {
    struct Case {
        const char* fifo;
        QByteArray settings; // empty: none written
    };
    // The first case makes the settings file itself a fifo; the second writes settings choosing
    // Italian and makes that language file a fifo.
    const Case cases[] = {
        {"Zevazerazu.xml", {}},
        {"LANGUAGE/Italiano.lng",
         "<Conf_Settings><lastlang><language>Italiano</language></lastlang></Conf_Settings>"},
    };
    for (const Case& c : cases) {
        // Each case gets its own world, since the fifo must be in place in a fresh directory
        // before the window starts.
        test::GuiWorld fresh;
        QDir().mkpath(fresh.path(QStringLiteral("LANGUAGE")));
        if (!c.settings.isEmpty())
            test::writeFile(fresh.path(QStringLiteral("Zevazerazu.xml")), c.settings);
        const QString fifo = fresh.path(QString::fromUtf8(c.fifo));
        // Opening a fifo for reading with no writer blocks, which is exactly what the window's
        // start-up must avoid.
        ASSERT_EQ(::mkfifo(QFile::encodeName(fifo).constData(), 0600), 0) << c.fifo;
        {
            // The watchdog spans construction, showing and the wait, so a block anywhere there
            // ends the run after 20 s with the fifo named.
            const Watchdog watchdog(20, c.fifo);
            // Built on the stack inside this block, so it is destroyed before the warnings are
            // counted.
            TFZevazerazueFirmWare started(fresh.context, fresh.dir.path());
            started.show();
            EXPECT_TRUE(started.isVisible()) << c.fifo;
            // The problems of the start-up are told once the window is up.
            EXPECT_TRUE(test::waitUntil([&fresh] { return !fresh.dialogs.warnings.isEmpty(); })) << c.fifo;
        }
        // Exactly one warning, naming the fifo by its file name.
        ASSERT_EQ(fresh.dialogs.warnings.size(), 1) << c.fifo;
        EXPECT_TRUE(fresh.dialogs.warnings[0].contains(QFileInfo(fifo).fileName()))
            << fresh.dialogs.warnings[0].toStdString();
    }
}

} // namespace
} // namespace zz
