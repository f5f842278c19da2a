/*
 * Drives the TCP boot-update dialog through its child widgets, which it finds by object name, much
 * as a user would: it types an address, clicks Ping, waits on isChecking() and reads the LPing
 * label. The world's echo object sets each answer, delay and sequence of answers, and records
 * every host asked. Tests cover texts, focus order, filling the edits from the remembered address,
 * and how a check's outcome gates Next onto the options page. They also cover the Update button,
 * which writes Ethernet_Update.xml and starts the updater program; the tests then read the record
 * that program leaves. SetUp builds a fresh world and dialog for each test, and TearDown kills an
 * updater that a test left running.
 */
#include "core/common/Xml.h"
#include "core/lang/AddedTexts.h"
#include "core/update/JobFile.h"
#include "core/update/SystemIcmpEcho.h"
#include "core/workspace/Workspace.h"
#include "gui/update/UBootTCP.h"
#include "gui/widgets/FlatButton.h"
#include "support/GuiFakes.h"
#include "support/TestFiles.h"

#include <QApplication>
#include <QCheckBox>
#include <QDir>
#include <QElapsedTimer>
#include <QFile>
#include <QLabel>
#include <QLineEdit>
#include <QTest>
#include <array>
#include <gtest/gtest.h>
#include <memory>

#ifndef Q_OS_WIN
#include <csignal>
#endif

namespace zz {
namespace {

using namespace std::chrono_literals;

// Expected text colours of the LPing label: green after an answered check, red for every failed
// outcome, compared through resultColor().
const QColor kGreen{0, 128, 0};
const QColor kRed{255, 0, 0};

// Controls of the address page. expectAddressPage wants all of them visible, and the successful
// ping case wants all of them hidden.
const char* const kAddressPageControls[] = {"L_IP_Address", "E_IP1",      "E_IP2",   "E_IP3",  "E_IP4",
                                            "Label2",       "Label3",     "Label4",  "L_Ping", "Btn_Ping",
                                            "LPing",        "Btn_Cancel", "Btn_Next"};
// Controls of the options page, checked the opposite way round from the address-page list.
const char* const kOptionsPageControls[] = {"L_Options", "CB_Firmware",  "CB_Read_Firm",
                                            "CB_Conf",   "CB_Read_Conf", "Btn_Update"};

// Each test gets its own temporary workspace and dialog. The helpers find widgets by object name,
// so renaming a control in the dialog breaks these tests.
class BootTcpDialogTest : public ::testing::Test {
protected:
    // Declared before dialog so that, as members are destroyed in reverse order, the dialog goes
    // before the world whose context it was built with.
    test::GuiWorld world;
    // Owned here and replaced whenever createDialog runs again.
    std::unique_ptr<TFBootTCP> dialog;

    // Order matters: the workspace and the Plant configuration, with its bin folder, must exist
    // before createDialog hands world.context to the dialog.
    void SetUp() override {
        runWorkspaceStartUp(world.state, world.dir.path());
        // mkpath also creates the missing parents; the job test later expects bank_k.bin under
        // this folder.
        QDir().mkpath(world.path(QStringLiteral("PROJECTS/Plant/bin")));
        activateConfiguration(world.state, QStringLiteral("Plant"));
        createDialog();
    }

    // gtest runs TearDown even after a failed assertion, so a process id stored in m_leftRunning
    // is killed however the test ended; zero means nothing to kill.
    void TearDown() override {
#ifndef Q_OS_WIN
        // A stand-in left running past the time limit is not needed any more.
        if (m_leftRunning > 0)
            ::kill(static_cast<pid_t>(m_leftRunning), SIGKILL);
#endif
    }

    // Also called after changing world.context, as the loopback test does, so that the new dialog
    // picks up the new echo and ping limits.
    void createDialog() {
        dialog = std::make_unique<TFBootTCP>(world.context, nullptr);
    }

    // A missing control records a failure that names it, but the pointer is returned anyway, so
    // callers that dereference it depend on the control existing.
    template <typename T = QWidget> T* control(const char* name) const {
        T* widget = dialog->findChild<T*>(QString::fromUtf8(name));
        EXPECT_NE(widget, nullptr) << name;
        return widget;
    }
    // i runs from 1 to 4 and maps to E_IP1 to E_IP4.
    QLineEdit* edit(int i) const {
        return control<QLineEdit>(QStringLiteral("E_IP%1").arg(i).toUtf8().constData());
    }
    // The LPing label holds the outcome of the last check, the checking text, or nothing.
    QString result() const {
        return control<QLabel>("LPing")->text();
    }
    // Reads the WindowText role, the colour the dialog is expected to set for success or failure.
    QColor resultColor() const {
        return control<QLabel>("LPing")->palette().color(QPalette::WindowText);
    }
    // Looks texts up by index in the workspace's text table, so tests compare against whatever the
    // table holds rather than fixed wording.
    QString text(int index) const {
        return world.state.Texts[index];
    }

    // Each edit is cleared first and then gets real key events, so the dialog's own key handling
    // sees the typing. parts[i] goes to E_IP(i+1).
    void typeAddress(const std::array<QString, 4>& parts) {
        for (int i = 0; i < 4; ++i) {
            edit(i + 1)->clear();
            QTest::keyClicks(edit(i + 1), parts[static_cast<std::size_t>(i)]);
        }
    }
    void clickPing() {
        QTest::mouseClick(control<FlatButton>("Btn_Ping"), Qt::LeftButton);
    }
    // Polls for up to 15000 ms. An ASSERT inside a void helper returns only from the helper, so
    // the calling test goes on after a timeout.
    void waitForTheCheck() {
        ASSERT_TRUE(test::waitUntil([this] { return !dialog->isChecking(); }, 15000))
            << "the check never ended";
    }
    // Clicks Ping and waits until the check has told its outcome.
    void ping() {
        clickPing();
        // The check runs asynchronously: it must still be running when the click returns, before
        // the event loop has had a chance to deliver an answer.
        EXPECT_TRUE(dialog->isChecking());
        waitForTheCheck();
    }
    void next() {
        QTest::mouseClick(control<FlatButton>("Btn_Next"), Qt::LeftButton);
    }
    // Makes every echo request answered so that the check passes. The ASSERT makes sure that
    // callers on the options page really got there.
    void toOptionsPage() {
        world.echo->answerWith(EchoResult::Answered);
        ping();
        next();
        ASSERT_TRUE(dialog->onOptionsPage());
    }
    // The update button opens the modal progress window, so it is clicked the keyboard's way.
    void update() {
        // click() returns only after the modal progress window has closed, which the timing tests
        // rely on when they measure elapsed time around update().
        control<FlatButton>("Btn_Update")->click();
    }

    // The page check is by visibility: the dialog is expected to hide one group of controls and
    // show the other rather than switch widgets.
    void expectAddressPage() const {
        EXPECT_FALSE(dialog->onOptionsPage());
        for (const char* name : kAddressPageControls)
            EXPECT_TRUE(control(name)->isVisible()) << name;
        for (const char* name : kOptionsPageControls)
            EXPECT_FALSE(control(name)->isVisible()) << name;
    }

    // Process id of an updater left running past the time limit; zero means none.
    qint64 m_leftRunning = 0;
};

// First show: fixed captions, all four option boxes ticked, an empty result and Esegui_Ping still
// false.
TEST_F(BootTcpDialogTest, ShowsTheAddressPageWithItsTexts) {
    dialog->show();
    EXPECT_EQ(dialog->windowTitle(), QStringLiteral("Update Firmware from Etherner (UDP)"));
    EXPECT_EQ(control<QLabel>("L_SW_Code")->text(), QStringLiteral("KT883"));
    EXPECT_EQ(control<QLabel>("L_SW_Desc")->text(), QStringLiteral("Update Firmware from Etherner (UDP)"));
    EXPECT_EQ(control<QLabel>("L_IP_Address")->text(), QStringLiteral("Insert the IP Address of KH883"));
    // The three labels between the four address edits.
    for (const char* dot : {"Label2", "Label3", "Label4"})
        EXPECT_EQ(control<QLabel>(dot)->text(), QStringLiteral(".")) << dot;
    EXPECT_EQ(control<QLabel>("L_Ping")->text(), QStringLiteral("Check the Connection the device"));
    EXPECT_EQ(control<FlatButton>("Btn_Ping")->text(), QStringLiteral("Ping"));
    EXPECT_EQ(control<FlatButton>("Btn_Cancel")->text(), QStringLiteral("Cancel"));
    EXPECT_EQ(control<FlatButton>("Btn_Next")->text(), QStringLiteral("Next"));
    EXPECT_EQ(control<QLabel>("L_Options")->text(), QStringLiteral("Update Device Options"));
    EXPECT_EQ(control<FlatButton>("Btn_Update")->text(), QStringLiteral("Execute update firmware"));
    // Box object names paired with their expected captions.
    const std::pair<const char*, const char*> boxes[] = {{"CB_Firmware", "Firmware"},
                                                         {"CB_Read_Firm", "Read Firmware when finish"},
                                                         {"CB_Conf", "Configuration"},
                                                         {"CB_Read_Conf", "Read Configuration when finish"}};
    for (const auto& [name, caption] : boxes) {
        EXPECT_EQ(control<QCheckBox>(name)->text(), QString::fromUtf8(caption));
        EXPECT_TRUE(control<QCheckBox>(name)->isChecked()) << name;
    }
    EXPECT_EQ(result(), QString());
    expectAddressPage();
    EXPECT_FALSE(dialog->Esegui_Ping);
}

// Only the relative order of these names counts. Other widgets in the chain are ignored, and the
// hidden options-page controls still take part in the focus chain.
TEST_F(BootTcpDialogTest, KeyboardOrderFollowsTheAddressButtonsBoxesAndPing) {
    const QStringList expected = {"E_IP1",        "E_IP2",      "E_IP3",        "E_IP4",
                                  "Btn_Cancel",   "Btn_Update", "Btn_Next",     "CB_Firmware",
                                  "CB_Read_Firm", "CB_Conf",    "CB_Read_Conf", "Btn_Ping"};
    QStringList seen;
    QWidget* widget = edit(1);
    // do-while, so E_IP1 itself is recorded before the walk. The loop ends when the chain wraps
    // back to it, and the contains check stops a widget from being counted twice.
    do {
        if (expected.contains(widget->objectName()) && !seen.contains(widget->objectName()))
            seen.append(widget->objectName());
        widget = widget->nextInFocusChain();
    } while (widget != edit(1));
    EXPECT_EQ(seen, expected);
}

// name labels the case, remembered goes into LastIpAddress before show, and parts are the expected
// texts of E_IP1 to E_IP4.
struct FillCase {
    const char* name;
    const char* remembered;
    std::array<const char*, 4> parts;
};

// Lets gtest print a failing case by its name instead of dumping the struct's bytes.
void PrintTo(const FillCase& c, std::ostream* os) {
    *os << c.name;
}

class BootTcpFillTest : public BootTcpDialogTest, public ::testing::WithParamInterface<FillCase> {};

// The edits hold 1.2.3.4 from an earlier opening; the remembered address replaces them only
// when it is a valid address.
TEST_P(BootTcpFillTest, FillsTheEditsFromTheRememberedAddress) {
    // The edits are preset to 1, 2, 3, 4 so that a rejected address shows up as untouched edits
    // rather than cleared ones.
    const FillCase& c = GetParam();
    for (int i = 1; i <= 4; ++i)
        edit(i)->setText(QString::number(i));
    world.state.LastIpAddress = QString::fromUtf8(c.remembered);
    // The fill happens when the dialog is shown, not when it is built.
    dialog->show();
    for (int i = 0; i < 4; ++i)
        EXPECT_EQ(edit(i + 1)->text(), QString::fromUtf8(c.parts[static_cast<std::size_t>(i)]))
            << "E_IP" << i + 1;
    EXPECT_EQ(world.state.LastIpAddress, QString::fromUtf8(c.remembered)) << "showing changes nothing";
}

INSTANTIATE_TEST_SUITE_P(
    Table, BootTcpFillTest,
    ::testing::Values(FillCase{"Valid", "192.168.2.205", {"192", "168", "2", "205"}},
                      FillCase{"PartsAreTrimmed", "  10 . 0 .7 . 42 ", {"10", "0", "7", "42"}},
                      FillCase{"ThreePartsLeaveTheEdits", "10.0.0", {"1", "2", "3", "4"}},
                      FillCase{"PartAbove255LeavesTheEdits", "10.0.0.300", {"1", "2", "3", "4"}},
                      FillCase{"NotANumberLeavesTheEdits", "10.0.x.1", {"1", "2", "3", "4"}},
                      FillCase{"EmptyLeavesTheEdits", "", {"1", "2", "3", "4"}}),
    [](const auto& info) { return std::string(info.param.name); });

// In E_IP1 to E_IP3 a dot acts like Tab, while E_IP4 takes the dot as ordinary text.
TEST_F(BootTcpDialogTest, ADotInTheFirstThreePartsMovesOnWithoutBeingTyped) {
    dialog->show();
    for (int i = 1; i <= 3; ++i) {
        edit(i)->setFocus();
        // Key events go to the focused widget, so the loop waits until the dialog reports that
        // edit as focused before typing.
        ASSERT_TRUE(test::waitUntil([&] { return dialog->focusWidget() == edit(i); }));
        const QString before = edit(i)->text();
        QTest::keyClick(edit(i), '.');
        EXPECT_EQ(edit(i)->text(), before) << "E_IP" << i;
        EXPECT_EQ(dialog->focusWidget(), edit(i + 1)) << "after E_IP" << i;
        // As after Tab, the next part is selected, so typing replaces it.
        EXPECT_EQ(edit(i + 1)->selectedText(), edit(i + 1)->text());
    }
    // E_IP4 has no next part, so "1.2" is typed as is.
    edit(4)->clear();
    QTest::keyClicks(edit(4), QStringLiteral("1.2"));
    EXPECT_EQ(edit(4)->text(), QStringLiteral("1.2")) << "the last part takes the dot";

    // A next part that cannot take the focus: the dot is still swallowed.
    edit(2)->setEnabled(false);
    edit(1)->setFocus();
    ASSERT_TRUE(test::waitUntil([&] { return dialog->focusWidget() == edit(1); }));
    QTest::keyClick(edit(1), '.');
    EXPECT_EQ(edit(1)->text(), QStringLiteral("192"));
    EXPECT_EQ(dialog->focusWidget(), edit(1));
}

TEST_F(BootTcpDialogTest, NextBeforeAnyCheckRefuses) {
    dialog->show();
    next();
    EXPECT_EQ(world.dialogs.errors, QStringList{QStringLiteral("Device not found in network")});
    expectAddressPage();
    EXPECT_EQ(world.state.LastIpAddress, QStringLiteral("192.168.2.205"));
}

// echo is the answer every request gets, text is the index into the text table expected in LPing,
// and red marks a failed outcome, which also refuses Next.
struct PingCase {
    const char* name;
    EchoResult echo;
    int text;
    bool red;
};

void PrintTo(const PingCase& c, std::ostream* os) {
    *os << c.name;
}

class BootTcpPingTest : public BootTcpDialogTest, public ::testing::WithParamInterface<PingCase> {};

TEST_P(BootTcpPingTest, ShowsTheOutcomeAndGatesNext) {
    const PingCase& c = GetParam();
    dialog->show();
    typeAddress({"10", "0 ", "0", "1"});
    world.echo->answerWith(c.echo);
    ping();
    EXPECT_EQ(result(), text(c.text));
    EXPECT_EQ(resultColor(), c.red ? kRed : kGreen);
    EXPECT_EQ(world.echo->hosts().value(0), QStringLiteral("10.0 .0.1")) << "the texts as typed";

    // Next follows the check: refused with the error on every red outcome, otherwise it switches
    // pages and stores the typed address.
    next();
    if (c.red) {
        EXPECT_FALSE(dialog->Esegui_Ping);
        EXPECT_EQ(world.dialogs.errors, QStringList{QStringLiteral("Device not found in network")});
        expectAddressPage();
        EXPECT_EQ(world.state.LastIpAddress, QStringLiteral("192.168.2.205"));
    } else {
        EXPECT_TRUE(dialog->Esegui_Ping);
        EXPECT_TRUE(world.dialogs.errors.isEmpty());
        EXPECT_TRUE(dialog->onOptionsPage());
        for (const char* name : kAddressPageControls)
            EXPECT_FALSE(control(name)->isVisible()) << name;
        for (const char* name : kOptionsPageControls)
            EXPECT_TRUE(control(name)->isVisible()) << name;
        EXPECT_EQ(world.state.LastIpAddress, QStringLiteral("10.0 .0.1"));
    }
}

// The first three cases give the expected text as a raw table index; NoWayToPing uses the added::
// constant instead.
INSTANTIATE_TEST_SUITE_P(Table, BootTcpPingTest,
                         ::testing::Values(PingCase{"Answered", EchoResult::Answered, 69, false},
                                           PingCase{"NoAnswer", EchoResult::NoAnswer, 70, true},
                                           PingCase{"UnusableAddress", EchoResult::Error, 71, true},
                                           PingCase{"NoWayToPing", EchoResult::NoWayToPing,
                                                    added::NoWayToPing, true}),
                         [](const auto& info) { return std::string(info.param.name); });

// The first request is answered and the later ones are not. More than two requests shows that the
// check keeps asking until its time runs out, and the result follows the last reply.
TEST_F(BootTcpDialogTest, TheLastAttemptDecides) {
    dialog->show();
    // An answer, then silence until the check's time has passed.
    world.echo->answerInTurn({EchoResult::Answered, EchoResult::NoAnswer});
    ping();
    EXPECT_EQ(result(), QStringLiteral("Device Not Found!"));
    EXPECT_GT(world.echo->requests(), 2);
}

// A passing check followed by a failing one: the flag set by the first must not survive.
TEST_F(BootTcpDialogTest, ASuccessThenAFailureRefusesNext) {
    dialog->show();
    world.echo->answerWith(EchoResult::Answered);
    ping();
    EXPECT_EQ(result(), QStringLiteral("Device Found!"));
    EXPECT_TRUE(dialog->Esegui_Ping);

    world.echo->answerWith(EchoResult::NoAnswer);
    clickPing();
    EXPECT_FALSE(dialog->Esegui_Ping) << "cleared when the check starts";
    waitForTheCheck();
    EXPECT_EQ(result(), QStringLiteral("Device Not Found!"));
    EXPECT_FALSE(dialog->Esegui_Ping);
    next();
    // Exactly one error, from this Next; none came from the earlier steps.
    EXPECT_EQ(world.dialogs.errors.size(), 1);
    expectAddressPage();
}

// The answer delay keeps the first check running while the second click and the other input
// happen.
TEST_F(BootTcpDialogTest, ASecondClickDuringACheckStartsNothingAndTheWindowStaysUsable) {
    dialog->show();
    world.echo->setAnswerDelay(60ms);
    clickPing();
    clickPing();
    // The window takes input while the check runs.
    EXPECT_TRUE(test::waitUntil([this] { return world.echo->requests() == 1; }));
    EXPECT_TRUE(dialog->isChecking());
    next();
    EXPECT_EQ(world.dialogs.errors.size(), 1) << "no Next during the check";
    QTest::keyClicks(edit(4), QStringLiteral("0"));
    QTest::keyClick(edit(4), Qt::Key_Backspace);
    // Typing 0 and then Backspace brings E_IP4 back to 205, so the address matches the checked one
    // again and the outcome is still shown afterwards.
    EXPECT_EQ(edit(4)->text(), QStringLiteral("205"));
    waitForTheCheck();
    EXPECT_EQ(result(), QStringLiteral("Device Found!"));
    // Two requests for one check, so the second click sent nothing.
    EXPECT_EQ(world.echo->requests(), 2) << "one check of two answered requests";
}

// The check vouches for the address it was given: editing the address afterwards, or while the
// check runs, asks for a new check before Next.
TEST_F(BootTcpDialogTest, ChangingTheAddressAfterACheckNeedsANewOne) {
    // Checks the default 192.168.2.205. Typing 9 then gives 2059 and clears the result.
    dialog->show();
    ping();
    ASSERT_EQ(result(), QStringLiteral("Device Found!"));
    QTest::keyClicks(edit(4), QStringLiteral("9"));
    EXPECT_EQ(result(), QString());
    next();
    EXPECT_EQ(world.dialogs.errors.size(), 1);

    world.echo->setAnswerDelay(60ms);
    clickPing();
    QTest::keyClicks(edit(3), QStringLiteral("1"));
    waitForTheCheck();
    // Index 2 because the first check sent two requests (0 and 1), so this check's first request
    // is the third one recorded.
    EXPECT_EQ(world.echo->hosts().value(2), QStringLiteral("192.168.2.2059"));
    // While this check ran, typing 1 into E_IP3 turned 2 into 21, so an answer about
    // 192.168.2.2059 is not shown.
    EXPECT_EQ(result(), QString()) << "the answer was about the earlier address";
    EXPECT_FALSE(dialog->Esegui_Ping);

    ping();
    EXPECT_EQ(result(), QStringLiteral("Device Found!"));
    next();
    EXPECT_TRUE(dialog->onOptionsPage());
    // Stored as typed once a check of the current address passes: 192.168.21.2059.
    EXPECT_EQ(world.state.LastIpAddress, QStringLiteral("192.168.21.2059"));
}

// A short probe against the loopback decides whether the system can ping at all; if not, the test
// is skipped rather than failed.
TEST_F(BootTcpDialogTest, PingsLoopbackForReal) {
    if (SystemIcmpEcho().echo(QStringLiteral("127.0.0.1"), 400ms) == EchoResult::NoWayToPing)
        GTEST_SKIP() << "this system grants no ICMP socket and has no usable ping program";
    // The real echo and default limits go into the context before createDialog, so the new dialog
    // uses them instead of the world's echo.
    world.context.icmpEcho = makeSystemIcmpEcho();
    world.context.pingLimits = PingLimits{};
    createDialog();
    world.state.LastIpAddress = QStringLiteral("127.0.0.1");
    dialog->show();
    ping();
    EXPECT_EQ(result(), QStringLiteral("Device Found!"));
    EXPECT_EQ(resultColor(), kGreen);
    next();
    EXPECT_TRUE(dialog->onOptionsPage());
}

TEST_F(BootTcpDialogTest, UpdateWritesTheJobAndRunsTheUpdater) {
    world.installStandInUpdater();
    world.state.LastIpAddress = QStringLiteral("127.0.0.1");
    dialog->show();
    toOptionsPage();
    // Unticking CB_Read_Firm sets the firmware operation's read-back to 0.
    control<QCheckBox>("CB_Read_Firm")->setChecked(false);
    update();

    EXPECT_TRUE(world.dialogs.errors.isEmpty()) << qPrintable(world.dialogs.errors.join('\n'));
    pugi::xml_document job;
    xml::load(job, world.path(QStringLiteral("Ethernet_Update.xml")));
    const pugi::xml_node root = xml::firstTopLevelNode(job);
    EXPECT_STREQ(root.name(), "Ethernet_Update");
    EXPECT_EQ(xml::childText(root, "IP_Address_Dev"), QStringLiteral("127.0.0.1"));
    std::vector<pugi::xml_node> operations;
    for (pugi::xml_node op : xml::childElement(root, "Operations").children("Operation"))
        operations.push_back(op);
    // Both boxes stay ticked, so there are two operations in order: firmware from
    // MASTER/Sim883.sim, then configuration from the Plant bin folder.
    ASSERT_EQ(operations.size(), 2u);
    EXPECT_EQ(xml::childText(operations[0], "Ope_FileName"),
              QDir::toNativeSeparators(world.path(QStringLiteral("MASTER/Sim883.sim"))));
    // Both flags are 0 for the firmware operation with read-back unticked, and both are 1 for the
    // configuration with CB_Read_Conf ticked.
    EXPECT_EQ(xml::childText(operations[0], "Ope_Read_Back"), QStringLiteral("0"));
    EXPECT_EQ(xml::childText(operations[0], "Ope_GoToApp_After"), QStringLiteral("0"));
    EXPECT_EQ(xml::childText(operations[1], "Ope_FileName"),
              QDir::toNativeSeparators(world.path(QStringLiteral("PROJECTS/Plant/bin/bank_k.bin"))));
    EXPECT_EQ(xml::childText(operations[1], "Ope_Read_Back"), QStringLiteral("1"));
    EXPECT_EQ(xml::childText(operations[1], "Ope_GoToApp_After"), QStringLiteral("1"));

    // Started without arguments; it read the job written just before.
    EXPECT_EQ(world.standInRecord(),
              "started\n"
              "IP_Address_Dev=127.0.0.1\n"
              "Ope_FileName=" +
                  QDir::toNativeSeparators(world.path("MASTER/Sim883.sim")).toUtf8() + "\nOpe_FileName=" +
                  QDir::toNativeSeparators(world.path("PROJECTS/Plant/bin/bank_k.bin")).toUtf8() +
                  "\nOperations=2\nended\n");
    EXPECT_TRUE(dialog->isVisible());
    EXPECT_TRUE(dialog->onOptionsPage()) << "the dialog stays on the options page";
}

// The updater is set to run for 400 ms, and update() must not return before it ends.
TEST_F(BootTcpDialogTest, TheProgressWindowHoldsTheProgramUntilTheUpdaterEnds) {
    world.installStandInUpdater(400);
    dialog->show();
    toOptionsPage();
    bool sawProgress = false;
    // The callback runs once the progress window has opened as the active modal widget, while
    // update() is still blocked inside it.
    test::whenModalOpens(QStringLiteral("FUpdateProgress"), [&](QWidget* progress) {
        sawProgress = true;
        EXPECT_EQ(QApplication::activeModalWidget(), progress);
        EXPECT_TRUE(progress->isModal());
        EXPECT_EQ(progress->windowTitle(), QStringLiteral("Updating the device"));
        EXPECT_EQ(progress->findChild<QLabel*>(QStringLiteral("L_Progress"))->text(),
                  QStringLiteral("The update program is running... 0 s"));
        // Neither the close box nor Escape ends the wait.
        progress->close();
        QTest::keyClick(progress, Qt::Key_Escape);
        EXPECT_TRUE(progress->isVisible());
    });
    QElapsedTimer clock;
    clock.start();
    update();
    EXPECT_TRUE(sawProgress);
    EXPECT_GE(clock.elapsed(), 400);
    EXPECT_TRUE(world.standInRecord().endsWith("ended\n")) << world.standInRecord().toStdString();
    // Once the progress window is gone, the dialog is the active modal widget again.
    EXPECT_EQ(QApplication::activeModalWidget(), dialog.get()) << "the progress window has closed";
}

// The updater would run for 5000 ms but the wait is cut at 150 ms, so update() returns in between.
TEST_F(BootTcpDialogTest, TheWaitEndsAtTheTimeLimitWithTheUpdaterStillRunning) {
    world.installStandInUpdater(5000);
    world.updater.setTimeLimit(150ms);
    dialog->show();
    toOptionsPage();
    QElapsedTimer clock;
    clock.start();
    update();
    // Stored so that TearDown kills the process this test leaves running.
    m_leftRunning = world.updater.processId();
    EXPECT_GE(clock.elapsed(), 150);
    EXPECT_LT(clock.elapsed(), 5000);
    EXPECT_TRUE(world.standInRecord().startsWith("started\n"));
    // The record shows it started and never ended before update() returned.
    EXPECT_FALSE(world.standInRecord().contains("ended"));
    EXPECT_TRUE(world.dialogs.errors.isEmpty());
}

// Only the firmware file is installed, not the updater program.
TEST_F(BootTcpDialogTest, AMissingUpdaterIsAnError) {
    world.installFirmwareFile();
    dialog->show();
    toOptionsPage();
    update();
    const QString program = QDir::toNativeSeparators(updaterProgramPath(world.state.AppDir));
    // The error is the UpdaterMissing text followed directly by the program path in native
    // separators.
    EXPECT_EQ(world.dialogs.errors, QStringList{text(added::UpdaterMissing) + program});
    // The job file is still written: the missing program is found out only after it.
    EXPECT_TRUE(QFile::exists(world.path(QStringLiteral("Ethernet_Update.xml"))));
    EXPECT_TRUE(dialog->onOptionsPage());
    EXPECT_FALSE(world.updater.isRunning());
}

#ifndef Q_OS_WIN
TEST_F(BootTcpDialogTest, AnUpdaterThatCannotBeStartedIsAnError) {
    world.installStandInUpdater();
    // Read and write for the owner only, without execute, so the program exists but cannot be
    // started.
    QFile::setPermissions(updaterProgramPath(world.state.AppDir), QFile::ReadOwner | QFile::WriteOwner);
    dialog->show();
    toOptionsPage();
    update();
    ASSERT_EQ(world.dialogs.errors.size(), 1);
    EXPECT_TRUE(world.dialogs.errors[0].startsWith(text(added::UpdaterNotStarted)))
        << qPrintable(world.dialogs.errors[0]);
    EXPECT_TRUE(world.standInRecord().isEmpty());
}
#endif

TEST_F(BootTcpDialogTest, AJobFileThatCannotBeWrittenStopsTheUpdate) {
    world.installStandInUpdater();
    // A folder stands where the job file goes.
    QDir().mkpath(world.path(QStringLiteral("Ethernet_Update.xml")));
    dialog->show();
    toOptionsPage();
    update();
    ASSERT_EQ(world.dialogs.errors.size(), 1);
    EXPECT_TRUE(world.dialogs.errors[0].startsWith(text(added::JobFileNotSaved)))
        << qPrintable(world.dialogs.errors[0]);
    EXPECT_TRUE(world.dialogs.errors[0].contains(QStringLiteral("Ethernet_Update.xml")))
        << qPrintable(world.dialogs.errors[0]);
    EXPECT_TRUE(world.standInRecord().isEmpty()) << "the updater was not started";
    EXPECT_TRUE(dialog->onOptionsPage());
}

// Reopening returns to the address page with no result and no passing check, but the option boxes
// keep their ticks.
TEST_F(BootTcpDialogTest, ReopeningStartsOverButKeepsTheChosenOptions) {
    world.installStandInUpdater();
    dialog->show();
    toOptionsPage();
    control<QCheckBox>("CB_Conf")->setChecked(false);
    update();
    dialog->close();

    dialog->show();
    expectAddressPage();
    EXPECT_EQ(result(), QString());
    EXPECT_FALSE(dialog->Esegui_Ping);
    EXPECT_FALSE(control<QCheckBox>("CB_Conf")->isChecked());
    EXPECT_TRUE(control<QCheckBox>("CB_Firmware")->isChecked());
    next();
    EXPECT_EQ(world.dialogs.errors, QStringList{QStringLiteral("Device not found in network")});
}

// The first check still has its 40 ms answer pending when the dialog is rejected.
TEST_F(BootTcpDialogTest, ACheckOfAnEarlierOpeningNeitherBlocksNorPassesTheNextOne) {
    dialog->show();
    world.echo->setAnswerDelay(40ms);
    clickPing();
    ASSERT_TRUE(test::waitUntil([this] { return world.echo->requests() == 1; }));
    dialog->reject();

    world.echo->answerWith(EchoResult::NoAnswer);
    dialog->show();
    clickPing(); // starts at once although the old check still runs
    EXPECT_TRUE(dialog->isChecking());
    waitForTheCheck();
    EXPECT_EQ(result(), QStringLiteral("Device Not Found!"));
    EXPECT_FALSE(dialog->Esegui_Ping);
    // The old check's answer, whenever it comes, changes nothing.
    QTest::qWait(150);
    EXPECT_EQ(result(), QStringLiteral("Device Not Found!"));
    EXPECT_FALSE(dialog->Esegui_Ping);
}

// Cancel rejects the dialog, which emits finished with QDialog::Rejected.
TEST_F(BootTcpDialogTest, CancelClosesTheDialog) {
    int closedWith = -1;
    QObject::connect(dialog.get(), &QDialog::finished, [&](int r) { closedWith = r; });
    dialog->show();
    QTest::mouseClick(control<FlatButton>("Btn_Cancel"), Qt::LeftButton);
    EXPECT_FALSE(dialog->isVisible());
    EXPECT_EQ(closedWith, QDialog::Rejected);
    EXPECT_TRUE(world.dialogs.errors.isEmpty());
}

// While checking, LPing shows the PingChecking text and Ping is disabled until the check ends.
TEST_F(BootTcpDialogTest, WhileACheckRunsItSaysSoAndPingIsDisabled) {
    dialog->show();
    world.echo->setAnswerDelay(60ms);
    world.echo->answerWith(EchoResult::Answered);
    clickPing();
    ASSERT_TRUE(dialog->isChecking());
    EXPECT_EQ(result(), text(added::PingChecking));
    EXPECT_FALSE(control<FlatButton>("Btn_Ping")->isEnabled());
    waitForTheCheck();
    EXPECT_EQ(result(), QStringLiteral("Device Found!"));
    EXPECT_TRUE(control<FlatButton>("Btn_Ping")->isEnabled());
}

// Typing 7 makes 2057, so at the end of the check the address differs from the checked one and
// LPing is cleared instead of showing the outcome.
TEST_F(BootTcpDialogTest, AnAddressChangedDuringTheCheckLeavesNoStaleCheckingText) {
    dialog->show();
    world.echo->setAnswerDelay(60ms);
    clickPing();
    ASSERT_TRUE(dialog->isChecking());
    QTest::keyClicks(edit(4), QStringLiteral("7"));
    EXPECT_EQ(result(), text(added::PingChecking)) << "the check still runs";
    waitForTheCheck();
    EXPECT_EQ(result(), QString());
    EXPECT_TRUE(control<FlatButton>("Btn_Ping")->isEnabled());
}

// Return and Enter in each edit start a check and do not act as a default button: the dialog
// neither closes nor moves to the options page.
TEST_F(BootTcpDialogTest, EnterInAnAddressFieldPressesPing) {
    world.echo->answerWith(EchoResult::Answered);
    dialog->show();
    for (int i = 1; i <= 4; ++i) {
        for (Qt::Key key : {Qt::Key_Return, Qt::Key_Enter}) {
            const int before = world.echo->requests();
            QTest::keyClick(edit(i), key);
            EXPECT_TRUE(dialog->isChecking()) << "field " << i;
            EXPECT_TRUE(dialog->isVisible()) << "field " << i;
            EXPECT_FALSE(dialog->onOptionsPage());
            waitForTheCheck();
            EXPECT_GT(world.echo->requests(), before) << "field " << i;
        }
    }
    EXPECT_TRUE(world.dialogs.errors.isEmpty()) << "Next was not pressed";
}

TEST_F(BootTcpDialogTest, WithNeitherOperationTickedUpdateIsDisabled) {
    dialog->show();
    toOptionsPage();
    auto* updateButton = control<FlatButton>("Btn_Update");
    // The Update button is enabled when at least one of Firmware and Configuration is ticked.
    const struct {
        bool firmware, configuration, enabled;
    } cases[] = {{true, true, true}, {false, true, true}, {true, false, true}, {false, false, false}};
    for (const auto& c : cases) {
        control<QCheckBox>("CB_Firmware")->setChecked(c.firmware);
        control<QCheckBox>("CB_Conf")->setChecked(c.configuration);
        EXPECT_EQ(updateButton->isEnabled(), c.enabled) << c.firmware << c.configuration;
    }
}

// The firmware file is removed, so the firmware check must fail before the job file is written or
// the updater started.
TEST_F(BootTcpDialogTest, AMissingFirmwareFileIsRefusedBeforeAnythingIsWritten) {
    world.installStandInUpdater();
    QFile::remove(world.path(QStringLiteral("MASTER/Sim883.sim")));
    dialog->show();
    toOptionsPage();
    update();
    const QString firmware = QDir::toNativeSeparators(world.path(QStringLiteral("MASTER/Sim883.sim")));
    EXPECT_EQ(world.dialogs.errors, QStringList{text(added::FirmwareFileMissing) + firmware});
    EXPECT_FALSE(QFile::exists(world.path(QStringLiteral("Ethernet_Update.xml"))));
    EXPECT_TRUE(world.standInRecord().isEmpty());

    // The configuration alone needs no firmware file.
    world.dialogs.errors.clear();
    control<QCheckBox>("CB_Firmware")->setChecked(false);
    update();
    EXPECT_TRUE(world.dialogs.errors.isEmpty()) << qPrintable(world.dialogs.errors.join('\n'));
    // With the firmware unticked, the job has one operation and the updater runs to its end.
    EXPECT_TRUE(world.standInRecord().endsWith("Operations=1\nended\n"))
        << world.standInRecord().toStdString();
}

#ifndef Q_OS_WIN
// The updater runs past the 150 ms wait and is still alive when Update is pressed again.
TEST_F(BootTcpDialogTest, AnUpdaterStillRunningPastTheWindowIsNotStartedTwice) {
    world.installStandInUpdater(5000);
    world.updater.setTimeLimit(150ms);
    dialog->show();
    toOptionsPage();
    update();
    m_leftRunning = world.updater.processId();
    ASSERT_TRUE(world.updater.isUpdaterAlive());
    // The job as written for the running updater, kept so that the second update can be shown to
    // leave it unchanged.
    const QByteArray job = test::readFile(world.path(QStringLiteral("Ethernet_Update.xml")));
    control<QCheckBox>("CB_Conf")->setChecked(false);

    update();
    // The second press only warns; no second process is started and the job is not rewritten.
    EXPECT_EQ(world.dialogs.warnings, QStringList{text(added::UpdaterStillRunning)});
    EXPECT_EQ(world.standInRecord().count("started\n"), 1) << "no second updater";
    EXPECT_EQ(test::readFile(world.path(QStringLiteral("Ethernet_Update.xml"))), job)
        << "the running updater's job is left alone";
    EXPECT_EQ(control<QLabel>("L_UpdaterEnded")->text(), QString());

    ::kill(static_cast<pid_t>(m_leftRunning), SIGKILL);
    // After the kill, the dialog must notice that the updater has ended and say so in
    // L_UpdaterEnded.
    ASSERT_TRUE(test::waitUntil([this] { return !world.updater.isUpdaterAlive(); }, 10000));
    m_leftRunning = 0;
    const QString ended = control<QLabel>("L_UpdaterEnded")->text();
    EXPECT_TRUE(ended.startsWith(QStringLiteral("The update program ended after "))) << qPrintable(ended);
    EXPECT_TRUE(control<QLabel>("L_UpdaterEnded")->isVisible());

    // A program with no run time, so the next update starts and ends within the call.
    world.installStandInUpdater(0);
    update();
    EXPECT_EQ(world.dialogs.warnings.size(), 1) << "started once the first had ended";
    EXPECT_EQ(world.standInRecord().count("started\n"), 2);
    // L_UpdaterEnded now shows the UpdaterEndedAfter text with 0 filled in by arg, from this run.
    EXPECT_EQ(control<QLabel>("L_UpdaterEnded")->text(), text(added::UpdaterEndedAfter).arg(0));
}
#endif

} // namespace
} // namespace zz
