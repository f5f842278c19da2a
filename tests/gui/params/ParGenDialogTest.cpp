/*
 * Drives the communication-parameter dialog TFParGen2 through its own widgets, as a user would,
 * and checks what it shows, what it refuses and what it writes to the parameter file. The fixture
 * starts a workspace, activates the configuration "Plant" and takes the file path from the shared
 * state. It then builds the dialog, which each test shows with open() before touching any control.
 * Helpers find controls by object name, type or click into them and read the saved file back,
 * while errors and questions land in world.dialogs and queued answers decide each question.
 * Parameterized suites cover every refusal, each kind of edit, the dot key and values without a
 * visible control, and a last fixture goes through the main window.
 */
#include "core/common/Xml.h"
#include "core/workspace/Workspace.h"
#include "gui/params/UParGen2.h"
#include "gui/widgets/CategoryPanel.h"
#include "gui/widgets/CategoryPanelGroup.h"
#include "gui/widgets/FlatButton.h"
#include "gui/workspace/UZevazerazueFirmWare.h"
#include "support/GuiFakes.h"
#include "support/ParGenFixtures.h"
#include "support/TestFiles.h"
#include "support/WheelEvents.h"

#include <QApplication>
#include <QCheckBox>
#include <QComboBox>
#include <QDir>
#include <QFileInfo>
#include <QLabel>
#include <QLineEdit>
#include <QScrollBar>
#include <QTest>
#include <functional>
#include <gtest/gtest.h>
#include <map>
#include <memory>

namespace zz {
namespace {

// Tests compare the saved bytes against this exactly, so any change in element order, spacing or
// the trailing comment of a saved file fails them, not just a changed value.
const QByteArray& kDefaultFile = test::kDefaultParGenFile;

// The text of each element of a parameter file, by name.
std::map<std::string, QString> elementsOf(const QByteArray& bytes) {
    // Collects only the direct children of General_Parameter, keyed by element name; a name that
    // occurs twice keeps the text of the last one, because the map index overwrites.
    pugi::xml_document doc;
    xml::parse(doc, bytes, QStringLiteral("ParGen.xml"));
    // Sorted by name, so tests look elements up by name and never depend on their order in the
    // file; an element missing from the file reads back as an empty QString through operator[].
    std::map<std::string, QString> elements;
    for (pugi::xml_node child : doc.child("General_Parameter").children())
        elements[child.name()] = xml::text(child);
    // For a file written by the dialog this holds 33 entries, one per element, as the
    // corrected-port test counts.
    return elements;
}

// Every control Tab reaches, in its order.
const QStringList kTabCycle = {
    "CP_Operation_Mode_914_Heading",
    "CB_OperationMode_OperationMode",
    "CP_Modbus_TCP_Slave_Heading",
    "E_ModbusTCPSlave_IP1",
    "E_ModbusTCPSlave_IP2",
    "E_ModbusTCPSlave_IP3",
    "E_ModbusTCPSlave_IP4",
    "E_ModbusTCPSlave_SM1",
    "E_ModbusTCPSlave_SM2",
    "E_ModbusTCPSlave_SM3",
    "E_ModbusTCPSlave_SM4",
    "CB_ModbusTCPSlave_GAT",
    "E_ModbusTCPSlave_GAT1",
    "E_ModbusTCPSlave_GAT2",
    "E_ModbusTCPSlave_GAT3",
    "E_ModbusTCPSlave_GAT4",
    "E_ModbusTCPSlave_Port",
    "CB_ModbusTCPSlave_EnUDP",
    "CB_ModbusTCPSlave_EnSpecialCmd",
    "CB_ModbusTCPSlave_CancTwoByte",
    "CB_ModbusTCPSlave_NoTCPFrame",
    "CB_ModbusTCPSlave_FastS",
    "CP_Modbus_Master_Heading",
    "CB_Modbus_Master_Baudrate",
    "CB_Modbus_Master_Parity",
    "E_Modbus_Master_TimeOut",
    "CB_Modbus_Master_RS485StopBits",
    "E_Modbus_Master_Communication",
    "CB_Modbus_Master_DataBits",
    "E_Modbus_Master_Time_Between_Byte",
    "CB_Modbus_Master_Filter",
    "Btn_OK",
    "Btn_Cancel",
};

// Each test gets a fresh temporary workspace and a fresh dialog, and no parameter file exists on
// disk until a test writes one or the dialog saves; several tests rely on that through
// QFileInfo::exists(file) being false after a refusal.
class ParGenDialogTest : public ::testing::Test {
public:
    // Holds the workspace state, its temporary directory, the context handed to the dialog and the
    // fake message boxes whose errors, questions and answers the tests read and set.
    test::GuiWorld world;
    // Owned by the fixture and built with no parent, so it is a top-level window that the tests
    // show, hide and show again within one test.
    std::unique_ptr<TFParGen2> dialog;
    // Path of the parameter file as the state gives it after activation; saved() reads this path,
    // so a test that redirects the state to another path reads that one directly.
    QString file;

    // The order matters: the workspace must be started before a configuration can be activated,
    // and activation is what fills ParGenFile.
    void SetUp() override {
        runWorkspaceStartUp(world.state, world.dir.path());
        // Creates PROJECTS/Plant/bin under the temporary directory before "Plant" is activated;
        // the file path read next must then be non-empty or the whole test stops here.
        QDir().mkpath(world.path(QStringLiteral("PROJECTS/Plant/bin")));
        activateConfiguration(world.state, QStringLiteral("Plant"));
        file = world.state.ParGenFile;
        ASSERT_FALSE(file.isEmpty());
        // Built only after the path is known; a test that changes world.state.ParGenFile
        // afterwards still sees the dialog write to the new path, as the failing-save test shows.
        dialog = std::make_unique<TFParGen2>(world.context, nullptr);
    }

    // Shows the dialog as the main window does, and lets a deferred error box through.
    void open() {
        dialog->show();
        // Errors raised while the dialog loads may arrive later still, so the tests about broken
        // files wait for them with test::waitUntil rather than relying on this one pass.
        QCoreApplication::processEvents();
    }
    // A missing name is recorded as a non-fatal failure that carries the name, and the null
    // pointer is still returned to the caller.
    template <typename T = QWidget> T* control(const char* name) const {
        T* widget = dialog->findChild<T*>(QString::fromLatin1(name));
        EXPECT_NE(widget, nullptr) << name;
        return widget;
    }
    QString text(const char* name) const { return control<QLineEdit>(name)->text(); }
    QString labelText(const char* name) const { return control<QLabel>(name)->text(); }
    QString listText(const char* name) const { return control<QComboBox>(name)->currentText(); }
    int listPosition(const char* name) const { return control<QComboBox>(name)->currentIndex(); }
    bool checked(const char* name) const { return control<QCheckBox>(name)->isChecked(); }
    // Goes through real key events, so the dialog's key handling and its change tracking see the
    // typing; selectAll first makes the new text replace the old instead of joining it.
    void type(const char* name, const QString& value) {
        QLineEdit* edit = control<QLineEdit>(name);
        edit->selectAll();
        // An empty value is sent as Delete on the selection, since typing an empty string would
        // send no keys and leave the old text in place.
        if (value.isEmpty())
            QTest::keyClick(edit, Qt::Key_Delete);
        else
            QTest::keyClicks(edit, value);
    }
    // Sets the position directly rather than by mouse; position 1 in the operation-mode list is
    // "NAT Mode", as the first test shows "Routing Mode" at position 0.
    void select(const char* name, int position) { control<QComboBox>(name)->setCurrentIndex(position); }
    // Near the left end, where a check box that spans its row has its box and text.
    void click(const char* name) {
        QWidget* widget = control<QWidget>(name);
        // Clicks six pixels from the left edge at mid-height, for example at (6, 10) on a control
        // 20 pixels high; buttons are clicked the same way.
        QTest::mouseClick(widget, Qt::LeftButton, {}, QPoint(6, widget->height() / 2));
    }
    // Reads the caption of a CategoryPanel, which the tests expect as a numbered title such as "2.
    // Modbus TCP Slave".
    QString heading(const char* panel) const { return control<CategoryPanel>(panel)->caption(); }
    // Reads the whole file as bytes, so comparisons include everything the dialog wrote, comments
    // too.
    QByteArray saved() const { return test::readFile(file); }
};

// With no file on disk the dialog must show its defaults, count them as unchanged, and on OK write
// exactly the default file.
TEST_F(ParGenDialogTest, ShowsTheDefaultsWithoutAFileAndOkWritesThem) {
    open();
    EXPECT_EQ(dialog->windowTitle(), QStringLiteral("Set Communication"));
    EXPECT_EQ(labelText("L_SW_Code"), QStringLiteral("KT883"));
    EXPECT_EQ(labelText("L_SW_Desc"), QStringLiteral("Set Communication Setting"));
    EXPECT_EQ(control<FlatButton>("Btn_OK")->text(), QStringLiteral("OK"));
    EXPECT_EQ(control<FlatButton>("Btn_Cancel")->text(), QStringLiteral("Cancel"));
    EXPECT_EQ(heading("CP_Operation_Mode_914"), QStringLiteral("1. Operation Mode"));
    EXPECT_EQ(heading("CP_Modbus_TCP_Slave"), QStringLiteral("2. Modbus TCP Slave"));
    EXPECT_EQ(heading("CP_Modbus_Master"), QStringLiteral("3. Modbus Master"));

    EXPECT_EQ(listText("CB_OperationMode_OperationMode"), QStringLiteral("Routing Mode"));
    // The twelve byte fields in the order address, mask, gateway, joined with spaces so one
    // comparison covers all of them.
    const QStringList bytes = {
        text("E_ModbusTCPSlave_IP1"),  text("E_ModbusTCPSlave_IP2"),  text("E_ModbusTCPSlave_IP3"),
        text("E_ModbusTCPSlave_IP4"),  text("E_ModbusTCPSlave_SM1"),  text("E_ModbusTCPSlave_SM2"),
        text("E_ModbusTCPSlave_SM3"),  text("E_ModbusTCPSlave_SM4"),  text("E_ModbusTCPSlave_GAT1"),
        text("E_ModbusTCPSlave_GAT2"), text("E_ModbusTCPSlave_GAT3"), text("E_ModbusTCPSlave_GAT4")};
    EXPECT_EQ(bytes.join(QLatin1Char(' ')), QStringLiteral("192 168 0 10 255 255 255 0 192 168 0 1"));
    EXPECT_EQ(text("E_ModbusTCPSlave_Port"), QStringLiteral("502"));
    for (const char* box :
         {"CB_ModbusTCPSlave_GAT", "CB_ModbusTCPSlave_EnUDP", "CB_ModbusTCPSlave_EnSpecialCmd",
          "CB_ModbusTCPSlave_CancTwoByte", "CB_ModbusTCPSlave_NoTCPFrame", "CB_ModbusTCPSlave_FastS",
          "CB_Modbus_Master_Filter"})
        EXPECT_FALSE(checked(box)) << box;
    EXPECT_EQ(listText("CB_Modbus_Master_Baudrate"), QStringLiteral("115200"));
    EXPECT_EQ(listText("CB_Modbus_Master_Parity"), QStringLiteral("NONE"));
    EXPECT_EQ(listText("CB_Modbus_Master_DataBits"), QStringLiteral("8"));
    EXPECT_EQ(listText("CB_Modbus_Master_RS485StopBits"), QStringLiteral("1"));
    EXPECT_EQ(text("E_Modbus_Master_TimeOut"), QStringLiteral("1000"));
    EXPECT_EQ(text("E_Modbus_Master_Communication"), QStringLiteral("0"));
    EXPECT_EQ(text("E_Modbus_Master_Time_Between_Byte"), QStringLiteral("0"));
    // Loading defaults is not an edit; otherwise Cancel right after opening would ask a question.
    EXPECT_FALSE(dialog->isChanged());

    // No question and no error are raised: the defaults pass every check, the dialog hides with
    // Accepted, and the written bytes equal kDefaultFile.
    click("Btn_OK");
    EXPECT_TRUE(world.dialogs.errors.isEmpty());
    EXPECT_FALSE(dialog->isVisible());
    EXPECT_EQ(dialog->result(), QDialog::Accepted);
    EXPECT_EQ(saved(), kDefaultFile);
}

// The wireless and serial rows exist with their labels and lists, but are not shown; only the
// check boxes and the visible rows can be reached by the user.
TEST_F(ParGenDialogTest, ShowsTheLabelsOfEveryRowAndHidesTheWirelessAndSerialRows) {
    open();
    const std::pair<const char*, const char*> texts[] = {
        {"L_OperationMode_OperationMode", "Operation Mode"},
        {"L_ModbusTCPSlave_IP", "IP ADDRESS"},
        {"L_ModbusTCPSlave_SM", "SUBNET Mask"},
        {"L_ModbusTCPSlave_Port", "Port"},
        {"L_Modbus_Master_Baudrate", "Baudrate"},
        {"L_Modbus_Master_Parity", "Parity"},
        {"L_Modbus_Master_RS485StopBits", "Stop Bits"},
        {"L_Modbus_Master_DataBits", "Data Bits"},
        {"L_Modbus_Master_TimeOut", "TimeOut (ms)"},
        {"L_Modbus_Master_Communication", "Communication Idle Time (ms)"},
        {"L_Modbus_Master_Time_Between_Byte", "Time Between Bytes (ms)"},
        {"L_ModbusTCPSlave_SSID", "SSID"},
        {"L_ModbusTCPSlave_PWD", "Password"},
        {"L_ModbusTCPSlave_PWD_Type", "Type"},
        {"L_Modbus_Master_Serial", "Serial"},
    };
    // Labels of hidden rows are checked too, because their texts are set whether or not the row is
    // shown.
    for (const auto& [name, expected] : texts)
        EXPECT_EQ(labelText(name), QString::fromUtf8(expected)) << name;
    const std::pair<const char*, const char*> boxes[] = {
        {"CB_ModbusTCPSlave_GAT", "GATEWAY"},
        {"CB_ModbusTCPSlave_EnUDP", "Enable UDP Port"},
        {"CB_ModbusTCPSlave_EnSpecialCmd", "Enable Special Command"},
        {"CB_ModbusTCPSlave_CancTwoByte", "Cancel the First Two Bytes"},
        {"CB_ModbusTCPSlave_NoTCPFrame", "No TCP Frame on RTU TimeOut"},
        {"CB_ModbusTCPSlave_FastS", "Fast StartUp (only 100Mbps)"},
        {"CB_Modbus_Master_Filter", "Modbus Filter"},
    };
    // Each box must carry its text and be visible, unlike the eight hidden controls checked below.
    for (const auto& [name, expected] : boxes) {
        EXPECT_EQ(control<QCheckBox>(name)->text(), QString::fromUtf8(expected)) << name;
        EXPECT_TRUE(control<QCheckBox>(name)->isVisible()) << name;
    }
    // control() with its default QWidget type, since the hidden set mixes labels, edits and lists.
    for (const char* hidden :
         {"L_ModbusTCPSlave_SSID", "E_ModbusTCPSlave_SSID", "L_ModbusTCPSlave_PWD", "E_ModbusTCPSlave_PWD",
          "L_ModbusTCPSlave_PWD_Type", "CB_ModbusTCPSlave_PWD_Type", "L_Modbus_Master_Serial",
          "CB_Modbus_Master_Serial"})
        EXPECT_FALSE(control(hidden)->isVisible()) << hidden;

    // Sixteen baud rates with 12000000 last at position 15; a value outside the list cannot be
    // typed, because the list is not editable.
    EXPECT_EQ(control<QComboBox>("CB_Modbus_Master_Baudrate")->count(), 16);
    EXPECT_EQ(control<QComboBox>("CB_Modbus_Master_Baudrate")->itemText(15), QStringLiteral("12000000"));
    EXPECT_FALSE(control<QComboBox>("CB_Modbus_Master_Baudrate")->isEditable());
    // Joins every item of a list with commas, e.g. "1,2" for the stop bits, so a whole list is
    // compared in one step.
    const auto items = [this](const char* name) {
        QStringList all;
        for (int i = 0; i < control<QComboBox>(name)->count(); ++i)
            all.append(control<QComboBox>(name)->itemText(i));
        return all.join(QLatin1Char(','));
    };
    EXPECT_EQ(items("CB_OperationMode_OperationMode"), QStringLiteral("Routing Mode,NAT Mode"));
    EXPECT_EQ(items("CB_ModbusTCPSlave_PWD_Type"), QStringLiteral("Unsecured,WEP,WPA,WPA2"));
    EXPECT_EQ(items("CB_Modbus_Master_Parity"), QStringLiteral("NONE,ODD,EVEN"));
    EXPECT_EQ(items("CB_Modbus_Master_RS485StopBits"), QStringLiteral("1,2"));
    EXPECT_EQ(items("CB_Modbus_Master_DataBits"), QStringLiteral("8,7"));
    EXPECT_EQ(items("CB_Modbus_Master_Serial"), QStringLiteral("RS232,RS485"));

    // "Cancel the First Two Bytes" is drawn as a sub-option of the box above it.
    const auto left = [this](const char* name) {
        // Position of the control's top-left corner in dialog coordinates; a larger x means the
        // control is indented.
        return control(name)->mapTo(dialog.get(), QPoint(0, 0)).x();
    };
    // Indented further than Enable Special Command, while the box below it lines up with Enable
    // Special Command again.
    EXPECT_GT(left("CB_ModbusTCPSlave_CancTwoByte"), left("CB_ModbusTCPSlave_EnSpecialCmd"));
    EXPECT_EQ(left("CB_ModbusTCPSlave_NoTCPFrame"), left("CB_ModbusTCPSlave_EnSpecialCmd"));
}

// Follows the widget focus chain rather than pressing Tab, so it shows the order the dialog set
// up; the real key walk is tested further down.
TEST_F(ParGenDialogTest, TabGoesThroughTheSectionsInTheirOrder) {
    open();
    const QStringList& expected = kTabCycle;
    // The focus chain, keeping only what Tab can reach.
    QStringList chain;
    QWidget* start = control("CP_Operation_Mode_914_Heading");
    QWidget* w = start;
    do {
        // Keeps only widgets that take Tab focus and are visible and enabled; labels and the
        // hidden wireless and serial rows drop out here.
        if ((w->focusPolicy() & Qt::TabFocus) && w->isVisible() && w->isEnabled())
            chain.append(w->objectName());
        // The chain is circular, so the walk ends when it comes back to the first heading or once
        // it holds as many names as expected.
        w = w->nextInFocusChain();
    } while (w != start && chain.size() < expected.size());
    EXPECT_EQ(chain, expected);
}

// Writes a file holding every element, including values the controls cannot map: "0x0A" and "abc"
// as byte text and BAUD 20 beyond the sixteen baud rates.
TEST_F(ParGenDialogTest, ShowsEveryValueOfTheFileAndWritesThemBack) {
    test::writeFile(file,
                    "<General_Parameter><MODE>1</MODE><TCP_IP1>10</TCP_IP1><TCP_IP2>0x0A</TCP_IP2>"
                    "<TCP_IP3>3</TCP_IP3><TCP_IP4>4</TCP_IP4><TCP_SUB1>255</TCP_SUB1><TCP_SUB2>254</TCP_SUB2>"
                    "<TCP_SUB3>253</TCP_SUB3><TCP_SUB4>252</TCP_SUB4><TCP_GAT1>10</TCP_GAT1>"
                    "<TCP_GAT2>abc</TCP_GAT2><TCP_GAT3>30</TCP_GAT3><TCP_GAT4>40</TCP_GAT4>"
                    "<TCP_PORT>5020</TCP_PORT><EN_Gateway>0</EN_Gateway><UDP_Port>1</UDP_Port>"
                    "<Enable_AA55>1</Enable_AA55><Cancel_AA55>1</Cancel_AA55>"
                    "<NoFrame_RTU_Timeout>1</NoFrame_RTU_Timeout><Fast_Boot>1</Fast_Boot>"
                    "<SSID>plant</SSID><Password>secret</Password><Protection_Type>2</Protection_Type>"
                    "<SEL_SER>1</SEL_SER><BAUD>20</BAUD><PARITY>3</PARITY><DATABITS>1</DATABITS>"
                    "<TIME_OUT>250</TIME_OUT><StopBit_RS485>1</StopBit_RS485>"
                    "<Delay_From_Last_Byte>50</Delay_From_Last_Byte>"
                    "<Enable_Delay_From_Last_Byte>1</Enable_Delay_From_Last_Byte>"
                    "<Time_Between_Byte>7</Time_Between_Byte><Modbus_Filter>1</Modbus_Filter>"
                    "</General_Parameter>");
    open();
    // MODE 1 shows as position 1, "NAT Mode"; byte fields show their text as written, without any
    // conversion.
    EXPECT_EQ(listText("CB_OperationMode_OperationMode"), QStringLiteral("NAT Mode"));
    EXPECT_EQ(text("E_ModbusTCPSlave_IP2"), QStringLiteral("0x0A"));
    EXPECT_EQ(text("E_ModbusTCPSlave_SM4"), QStringLiteral("252"));
    EXPECT_EQ(text("E_ModbusTCPSlave_GAT2"), QStringLiteral("abc"));
    EXPECT_EQ(text("E_ModbusTCPSlave_Port"), QStringLiteral("5020"));
    EXPECT_FALSE(checked("CB_ModbusTCPSlave_GAT"));
    EXPECT_TRUE(checked("CB_ModbusTCPSlave_CancTwoByte"));
    EXPECT_TRUE(checked("CB_Modbus_Master_Filter"));
    // BAUD 20 matches no item, so the list shows no selection at all and reports position -1.
    EXPECT_EQ(listPosition("CB_Modbus_Master_Baudrate"), -1);
    // The file holds PARITY 3, DATABITS 1 and StopBit_RS485 1, which the dialog shows as "ODD",
    // "7" and "2".
    EXPECT_EQ(listText("CB_Modbus_Master_Parity"), QStringLiteral("ODD"));
    EXPECT_EQ(listText("CB_Modbus_Master_DataBits"), QStringLiteral("7"));
    EXPECT_EQ(listText("CB_Modbus_Master_RS485StopBits"), QStringLiteral("2"));
    EXPECT_EQ(text("E_Modbus_Master_TimeOut"), QStringLiteral("250"));
    EXPECT_EQ(text("E_Modbus_Master_Communication"), QStringLiteral("50"));
    EXPECT_EQ(text("E_Modbus_Master_Time_Between_Byte"), QStringLiteral("7"));
    // Protection_Type 2 shows as "WPA" and SEL_SER 1 as "RS232" in the hidden lists.
    EXPECT_EQ(listText("CB_ModbusTCPSlave_PWD_Type"), QStringLiteral("WPA"));
    EXPECT_EQ(listText("CB_Modbus_Master_Serial"), QStringLiteral("RS232"));
    // Showing a file's values is not an edit, however odd they are.
    EXPECT_FALSE(dialog->isChanged());

    // All the odd values pass: the gateway box is unchecked, so "abc" is not checked, and nothing
    // in the file is refused.
    click("Btn_OK");
    EXPECT_TRUE(world.dialogs.errors.isEmpty());
    // Written back element for element in the same order, with BAUD as -1 from the empty list
    // position and a comment after the root; Enable_Delay_From_Last_Byte and the hidden SSID,
    // Password, Protection_Type and SEL_SER keep their values although no visible control shows
    // them.
    EXPECT_EQ(
        saved(),
        QByteArray("<General_Parameter><MODE>1</MODE><TCP_IP1>10</TCP_IP1><TCP_IP2>0x0A</TCP_IP2>"
                   "<TCP_IP3>3</TCP_IP3><TCP_IP4>4</TCP_IP4><TCP_SUB1>255</TCP_SUB1><TCP_SUB2>254</TCP_SUB2>"
                   "<TCP_SUB3>253</TCP_SUB3><TCP_SUB4>252</TCP_SUB4><TCP_GAT1>10</TCP_GAT1>"
                   "<TCP_GAT2>abc</TCP_GAT2><TCP_GAT3>30</TCP_GAT3><TCP_GAT4>40</TCP_GAT4>"
                   "<TCP_PORT>5020</TCP_PORT><EN_Gateway>0</EN_Gateway><UDP_Port>1</UDP_Port>"
                   "<Enable_AA55>1</Enable_AA55><Cancel_AA55>1</Cancel_AA55>"
                   "<NoFrame_RTU_Timeout>1</NoFrame_RTU_Timeout><Fast_Boot>1</Fast_Boot>"
                   "<SSID>plant</SSID><Password>secret</Password><Protection_Type>2</Protection_Type>"
                   "<SEL_SER>1</SEL_SER><BAUD>-1</BAUD><PARITY>3</PARITY><DATABITS>1</DATABITS>"
                   "<TIME_OUT>250</TIME_OUT><StopBit_RS485>1</StopBit_RS485>"
                   "<Delay_From_Last_Byte>50</Delay_From_Last_Byte>"
                   "<Enable_Delay_From_Last_Byte>1</Enable_Delay_From_Last_Byte>"
                   "<Time_Between_Byte>7</Time_Between_Byte><Modbus_Filter>1</Modbus_Filter>"
                   "</General_Parameter><!--SW_VERSION = 1.002-->"));
}

// One refused edit: its name becomes the test name, edit applies the changes to a shown dialog,
// and textIndex picks the entry of world.state.Texts that must be the only error.
struct Refusal {
    // Also used by the name generator of the instantiation, so each name must be a valid gtest
    // name and unique within the suite.
    const char* name;
    std::function<void(ParGenDialogTest&)> edit;
    int textIndex;
    // Lets gtest print the case by its name instead of dumping the bytes of the lambda.
    friend void PrintTo(const Refusal& v, std::ostream* os) { *os << v.name; }
};

// Inherits the whole fixture, so every case starts with no file and a fresh dialog.
class ParGenRefusalTest : public ParGenDialogTest, public ::testing::WithParamInterface<Refusal> {};

// A refusal must raise exactly one message, keep the dialog shown, write no file and leave every
// typed value in place.
TEST_P(ParGenRefusalTest, ShowsTheFirstFailingCheckAndKeepsTheDialogOpen) {
    open();
    GetParam().edit(*this);
    // Taken after the edit and before OK, so the last check proves OK changed none of the values
    // while refusing.
    const GeneralParameters typed = dialog->currentValues();
    click("Btn_OK");
    // Only one error even in cases with two bad values: the checks stop at the first failure.
    EXPECT_EQ(world.dialogs.errors, QStringList{world.state.Texts[GetParam().textIndex]});
    EXPECT_TRUE(dialog->isVisible());
    EXPECT_FALSE(QFileInfo::exists(file));
    EXPECT_EQ(dialog->currentValues(), typed);
}

// Each case changes only what it needs on top of the defaults, so the named control is the one
// whose check fails.
INSTANTIATE_TEST_SUITE_P(
    Checks, ParGenRefusalTest,
    ::testing::Values(
        Refusal{"Port65536", [](ParGenDialogTest& t) { t.type("E_ModbusTCPSlave_Port", "65536"); }, 140},
        Refusal{"Mask3Is256BeforeABadPort",
                [](ParGenDialogTest& t) {
                    // The mask byte is made bad before the port, yet the expected text belongs to
                    // the mask, so the mask is checked before the port.
                    t.type("E_ModbusTCPSlave_SM3", "256");
                    t.type("E_ModbusTCPSlave_Port", "-1");
                },
                134},
        Refusal{"EmptyIp1", [](ParGenDialogTest& t) { t.type("E_ModbusTCPSlave_IP1", ""); }, 128},
        Refusal{"GatewayByteWithTheBoxChecked",
                [](ParGenDialogTest& t) {
                    // Ticks the gateway box first; with it unchecked the same letter passes, as
                    // the gateway-letters test shows.
                    t.click("CB_ModbusTCPSlave_GAT");
                    t.type("E_ModbusTCPSlave_GAT4", "x");
                },
                139},
        Refusal{"TimeOut", [](ParGenDialogTest& t) { t.type("E_Modbus_Master_TimeOut", "100000001"); }, 141},
        Refusal{"IdleTime", [](ParGenDialogTest& t) { t.type("E_Modbus_Master_Communication", "60001"); },
                142},
        Refusal{"EightDataBitsTwoStopBitsEven",
                [](ParGenDialogTest& t) {
                    // Stop bits at position 1 is "2" and parity at position 2 is "EVEN"; with the
                    // default 8 data bits this combination is refused.
                    t.select("CB_Modbus_Master_RS485StopBits", 1);
                    t.select("CB_Modbus_Master_Parity", 2);
                },
                322},
        Refusal{"SevenDataBitsOneStopBitNone",
                [](ParGenDialogTest& t) { t.select("CB_Modbus_Master_DataBits", 1); }, 323},
        Refusal{"TimeBetweenBytes",
                [](ParGenDialogTest& t) { t.type("E_Modbus_Master_Time_Between_Byte", "101"); }, 326}),
    [](const auto& info) { return std::string(info.param.name); });

// With the gateway box unchecked the four gateway bytes are not checked at all and are saved as
// typed.
TEST_F(ParGenDialogTest, GatewayLettersPassWhileTheBoxIsUnchecked) {
    open();
    for (const char* name :
         {"E_ModbusTCPSlave_GAT1", "E_ModbusTCPSlave_GAT2", "E_ModbusTCPSlave_GAT3", "E_ModbusTCPSlave_GAT4"})
        type(name, QStringLiteral("abc"));
    click("Btn_OK");
    EXPECT_TRUE(world.dialogs.errors.isEmpty());
    EXPECT_EQ(elementsOf(saved())["TCP_GAT3"], QStringLiteral("abc"));
}

// A character the file cannot hold is refused with a message naming the field, before anything is
// written.
TEST_F(ParGenDialogTest, AGatewayCharacterTheFileCannotHoldIsRefusedNamingTheFieldAndNothingIsWritten) {
    open();
    // setText bypasses key events, so the control character reaches the field even if typing would
    // not let it in.
    control<QLineEdit>("E_ModbusTCPSlave_GAT2")->setText(QStringLiteral("1") + QChar(0x7));
    click("Btn_OK");
    EXPECT_EQ(
        world.dialogs.errors,
        QStringList{QStringLiteral(
            "GATEWAY: the text holds a character that the communication parameters file cannot hold.")});
    EXPECT_FALSE(QFileInfo::exists(file));
    EXPECT_TRUE(dialog->isVisible());

    // With the character gone the next OK saves; the error count stays at 1, so the save raised
    // nothing new.
    control<QLineEdit>("E_ModbusTCPSlave_GAT2")->setText(QStringLiteral("1"));
    click("Btn_OK");
    EXPECT_EQ(world.dialogs.errors.size(), 1);
    EXPECT_EQ(elementsOf(saved())["TCP_GAT2"], QStringLiteral("1"));
}

// OK is the default button, so Return in any field runs the same checks as clicking OK.
TEST_F(ParGenDialogTest, EnterInAFieldIsOkWithEveryCheck) {
    open();
    EXPECT_TRUE(control<FlatButton>("Btn_OK")->isDefault());
    EXPECT_FALSE(control<FlatButton>("Btn_Cancel")->isDefault());
    // 65536 is one above the port limit in the message, so Return is refused and the dialog stays
    // open.
    type("E_ModbusTCPSlave_Port", QStringLiteral("65536"));
    QTest::keyClick(control<QLineEdit>("E_ModbusTCPSlave_Port"), Qt::Key_Return);
    EXPECT_EQ(world.dialogs.errors,
              QStringList{QStringLiteral("Error  Modbus TCP Slave!! PORT must be between 0 and 65535")});
    EXPECT_TRUE(dialog->isVisible());
    EXPECT_FALSE(QFileInfo::exists(file));

    type("E_ModbusTCPSlave_Port", QStringLiteral("503"));
    // Keypad Enter in another field also accepts once every value passes.
    QTest::keyClick(control<QLineEdit>("E_Modbus_Master_TimeOut"), Qt::Key_Enter, Qt::KeypadModifier);
    EXPECT_FALSE(dialog->isVisible());
    EXPECT_EQ(dialog->result(), QDialog::Accepted);
    EXPECT_EQ(elementsOf(saved())["TCP_PORT"], QStringLiteral("503"));
}

// Other edits made alongside a refused value are kept and all end up in the file once the refused
// value is corrected.
TEST_F(ParGenDialogTest, AnInvalidPortIsRefusedThenTheCorrectedValueIsSaved) {
    open();
    type("E_ModbusTCPSlave_IP4", QStringLiteral("77"));
    type("E_ModbusTCPSlave_Port", QStringLiteral("65536"));
    select("CB_OperationMode_OperationMode", 1);
    click("Btn_OK");
    EXPECT_EQ(world.dialogs.errors,
              QStringList{QStringLiteral("Error  Modbus TCP Slave!! PORT must be between 0 and 65535")});
    EXPECT_TRUE(dialog->isVisible());
    EXPECT_FALSE(QFileInfo::exists(file));

    // 65535, the upper end of the range the message names, is accepted.
    type("E_ModbusTCPSlave_Port", QStringLiteral("65535"));
    click("Btn_OK");
    EXPECT_EQ(world.dialogs.errors.size(), 1);
    EXPECT_FALSE(dialog->isVisible());
    EXPECT_EQ(dialog->result(), QDialog::Accepted);
    auto elements = elementsOf(saved());
    // 33 elements, one for each element of a full file: the dialog writes them all even when only
    // three values were changed.
    EXPECT_EQ(elements.size(), 33u);
    EXPECT_EQ(elements["TCP_PORT"], QStringLiteral("65535"));
    EXPECT_EQ(elements["TCP_IP4"], QStringLiteral("77"));
    // MODE 1 from selecting position 1 before the first OK, which survived the refusal.
    EXPECT_EQ(elements["MODE"], QStringLiteral("1"));
}

// The file holds only TCP_IP1; Cancel without edits must leave it untouched rather than write the
// missing elements.
TEST_F(ParGenDialogTest, CancelWithoutChangesClosesWithoutAQuestion) {
    test::writeFile(file, "<General_Parameter><TCP_IP1>10</TCP_IP1></General_Parameter>");
    open();
    click("Btn_Cancel");
    EXPECT_TRUE(world.dialogs.questions.isEmpty());
    EXPECT_FALSE(dialog->isVisible());
    EXPECT_EQ(dialog->result(), QDialog::Rejected);
    EXPECT_EQ(saved(), QByteArray("<General_Parameter><TCP_IP1>10</TCP_IP1></General_Parameter>"));
}

// Each answer in the queue is used by one question: false keeps the dialog open with the edit,
// true closes it without saving.
TEST_F(ParGenDialogTest, CancelAfterAnEditAsksAndNoKeepsTheEdits) {
    const QByteArray original = "<General_Parameter><TCP_IP1>10</TCP_IP1></General_Parameter>";
    test::writeFile(file, original);
    open();
    type("E_ModbusTCPSlave_IP1", QStringLiteral("11"));
    // The answer must be queued before the click, since the question is asked during it.
    world.dialogs.answers = {false};
    click("Btn_Cancel");
    EXPECT_EQ(world.dialogs.questions,
              QStringList{QStringLiteral("Do you want to exit without saving changes?")});
    EXPECT_TRUE(dialog->isVisible());
    EXPECT_EQ(text("E_ModbusTCPSlave_IP1"), QStringLiteral("11"));

    world.dialogs.answers = {true};
    click("Btn_Cancel");
    EXPECT_EQ(world.dialogs.questions.size(), 2);
    EXPECT_FALSE(dialog->isVisible());
    EXPECT_EQ(dialog->result(), QDialog::Rejected);
    // The file keeps its original bytes after the second Cancel; nothing typed was written.
    EXPECT_EQ(saved(), original);

    // The next showing reads the file again.
    open();
    // Reopening shows the file's 10 again, not the 11 typed before Cancel, and starts unchanged,
    // so the next Cancel raises no third question.
    EXPECT_EQ(text("E_ModbusTCPSlave_IP1"), QStringLiteral("10"));
    EXPECT_FALSE(dialog->isChanged());
    click("Btn_Cancel");
    EXPECT_EQ(world.dialogs.questions.size(), 2);
}

// One kind of edit: change alters a control, changeBack returns it to the default value by a
// second edit of the same kind.
struct Edit {
    const char* name;
    std::function<void(ParGenDialogTest&)> change;
    std::function<void(ParGenDialogTest&)> changeBack;
    friend void PrintTo(const Edit& v, std::ostream* os) { *os << v.name; }
};

// Inherits the whole fixture; each case starts from the defaults shown without a file.
class ParGenEditTest : public ParGenDialogTest, public ::testing::WithParamInterface<Edit> {};

// isChanged stays true once any edit has been made, even when the values are equal to the defaults
// again, so Cancel still asks.
TEST_P(ParGenEditTest, AChangeChangedBackStillAsks) {
    open();
    GetParam().change(*this);
    EXPECT_TRUE(dialog->isChanged());
    GetParam().changeBack(*this);
    EXPECT_TRUE(dialog->isChanged());
    // The values equal the default GeneralParameters, proving changeBack restored them; position 7
    // in the baud list must therefore be the default 115200.
    EXPECT_EQ(dialog->currentValues(), GeneralParameters{});
    click("Btn_Cancel");
    // The fixture queues no answer before this Cancel, and the dialog stays shown.
    EXPECT_EQ(world.dialogs.questions.size(), 1);
    EXPECT_TRUE(dialog->isVisible());
}

INSTANTIATE_TEST_SUITE_P(
    Controls, ParGenEditTest,
    ::testing::Values(Edit{"Field", [](ParGenDialogTest& t) { t.type("E_Modbus_Master_TimeOut", "5"); },
                           [](ParGenDialogTest& t) {
                               // 1000 is the default timeout the first test shows.
                               t.type("E_Modbus_Master_TimeOut", "1000");
                           }},
                      Edit{"List", [](ParGenDialogTest& t) { t.select("CB_Modbus_Master_Baudrate", 3); },
                           [](ParGenDialogTest& t) {
                               // Position 3 differs from the default; position 7 returns the list
                               // to it.
                               t.select("CB_Modbus_Master_Baudrate", 7);
                           }},
                      Edit{"CheckBox", [](ParGenDialogTest& t) { t.click("CB_ModbusTCPSlave_FastS"); },
                           [](ParGenDialogTest& t) {
                               // A second click unticks the box again, giving two edits but the
                               // default value.
                               t.click("CB_ModbusTCPSlave_FastS");
                           }}),
    [](const auto& info) { return std::string(info.param.name); });

// Closing the window rejects at once, asking nothing and writing nothing, even after an edit,
// unlike Cancel and Escape.
TEST_F(ParGenDialogTest, TheCloseBoxLeavesWithoutAQuestionAndWritesNothing) {
    open();
    type("E_ModbusTCPSlave_IP1", QStringLiteral("11"));
    dialog->close();
    EXPECT_TRUE(world.dialogs.questions.isEmpty());
    EXPECT_FALSE(dialog->isVisible());
    EXPECT_EQ(dialog->result(), QDialog::Rejected);
    EXPECT_FALSE(QFileInfo::exists(file));
}

// Escape goes through the same question as Cancel once an edit was made, and with no answer given
// the dialog stays open.
TEST_F(ParGenDialogTest, EscapeAsksLikeCancelAfterAnEdit) {
    open();
    type("E_ModbusTCPSlave_IP1", QStringLiteral("11"));
    QTest::keyClick(control("E_ModbusTCPSlave_Port"), Qt::Key_Escape);
    EXPECT_EQ(world.dialogs.questions.size(), 1);
    EXPECT_TRUE(dialog->isVisible());
}

// Focus only moves in an active window, so every dot-key test first shows the dialog and waits
// until it is active.
class DotKeyTest : public ParGenDialogTest {
protected:
    void SetUp() override {
        ParGenDialogTest::SetUp();
        open();
        dialog->activateWindow();
        // Stops the test here if the window never becomes active, rather than reporting focus
        // failures below.
        ASSERT_TRUE(QTest::qWaitForWindowActive(dialog.get()));
    }
    // Waits until the focus really arrives before sending the dot, because setFocus takes effect
    // through the event loop.
    void typeDotIn(const char* name) {
        control(name)->setFocus();
        ASSERT_TRUE(test::waitUntil([&] { return control(name)->hasFocus(); }));
        QTest::keyClick(control(name), '.');
    }
    // An empty name means no widget of the application has focus.
    QString focused() const {
        return QApplication::focusWidget() ? QApplication::focusWidget()->objectName() : QString();
    }
};

// A dot typed in the field named from must move the focus to the field named to.
struct DotMove {
    const char* from;
    const char* to;
    friend void PrintTo(const DotMove& v, std::ostream* os) { *os << v.from; }
};

class DotChainTest : public DotKeyTest, public ::testing::WithParamInterface<DotMove> {};

// The dot moves the focus and is not inserted into the field it was typed in.
TEST_P(DotChainTest, MovesToTheNextByteAndInsertsNothing) {
    const QString before = text(GetParam().from);
    typeDotIn(GetParam().from);
    EXPECT_EQ(focused(), QString::fromLatin1(GetParam().to));
    EXPECT_EQ(text(GetParam().from), before);
}

// Moves go across the groups, e.g. from the fourth address byte to the first mask byte and from
// the last mask byte to the first gateway byte.
INSTANTIATE_TEST_SUITE_P(Chain, DotChainTest,
                         ::testing::Values(DotMove{"E_ModbusTCPSlave_IP1", "E_ModbusTCPSlave_IP2"},
                                           DotMove{"E_ModbusTCPSlave_IP4", "E_ModbusTCPSlave_SM1"},
                                           DotMove{"E_ModbusTCPSlave_SM2", "E_ModbusTCPSlave_SM3"},
                                           DotMove{"E_ModbusTCPSlave_SM4", "E_ModbusTCPSlave_GAT1"},
                                           DotMove{"E_ModbusTCPSlave_GAT3", "E_ModbusTCPSlave_GAT4"},
                                           // The chain ends at the last gateway byte.
                                           DotMove{"E_ModbusTCPSlave_GAT4", "E_ModbusTCPSlave_GAT4"}),
                         [](const auto& info) { return std::string(info.param.from).substr(17); });

// After showing, the focus starts on the operation-mode list, not on the first heading that Tab
// reaches.
TEST_F(DotKeyTest, OpensWithTheFocusOnTheOperationMode) {
    EXPECT_EQ(focused(), QStringLiteral("CB_OperationMode_OperationMode"));
}

// A whole address and mask typed key by key into the focused field, with each dot moving to the
// next byte.
TEST_F(DotKeyTest, ADottedAddressFillsTheFourBytes) {
    // Selects the 192 first, so the typed 10 replaces it.
    control<QLineEdit>("E_ModbusTCPSlave_IP1")->selectAll();
    control("E_ModbusTCPSlave_IP1")->setFocus();
    ASSERT_TRUE(test::waitUntil([&] { return control("E_ModbusTCPSlave_IP1")->hasFocus(); }));
    // Keys go to whichever widget has the focus at that moment; "10.1.20.3.255.255.0.0" fills IP1
    // to IP4 and then SM1 to SM4.
    for (const QChar c : QStringLiteral("10.1.20.3.255.255.0.0"))
        QTest::keyClick(QApplication::focusWidget(), c.toLatin1());
    EXPECT_EQ(text("E_ModbusTCPSlave_IP1"), QStringLiteral("10"));
    // The next field's default 168 is replaced by the typed 1, so moving by dot leaves the next
    // byte ready to be overwritten.
    EXPECT_EQ(text("E_ModbusTCPSlave_IP2"), QStringLiteral("1"));
    EXPECT_EQ(text("E_ModbusTCPSlave_IP3"), QStringLiteral("20"));
    EXPECT_EQ(text("E_ModbusTCPSlave_IP4"), QStringLiteral("3"));
    EXPECT_EQ(text("E_ModbusTCPSlave_SM3"), QStringLiteral("0"));
    EXPECT_EQ(text("E_ModbusTCPSlave_SM4"), QStringLiteral("0"));
    // The last byte takes no dot, so the focus stays on the fourth mask byte.
    EXPECT_EQ(focused(), QStringLiteral("E_ModbusTCPSlave_SM4"));
}

// With the next byte disabled the dot neither moves the focus nor goes into the field, which keeps
// its 192.
TEST_F(DotKeyTest, ADotIsDroppedWhenTheNextByteCannotTakeTheFocus) {
    control("E_ModbusTCPSlave_IP2")->setEnabled(false);
    typeDotIn("E_ModbusTCPSlave_IP1");
    EXPECT_EQ(focused(), QStringLiteral("E_ModbusTCPSlave_IP1"));
    EXPECT_EQ(text("E_ModbusTCPSlave_IP1"), QStringLiteral("192"));
}

// The dot moves the focus only in byte fields; other fields keep it as text, and byte fields take
// letters and signs, which are only checked on OK.
TEST_F(DotKeyTest, OtherFieldsTakeTheDotAndByteFieldsTakeAnyOtherCharacter) {
    type("E_ModbusTCPSlave_Port", QStringLiteral("5.5"));
    type("E_Modbus_Master_TimeOut", QStringLiteral("1.5"));
    type("E_ModbusTCPSlave_IP3", QStringLiteral("-a+1234"));
    EXPECT_EQ(text("E_ModbusTCPSlave_Port"), QStringLiteral("5.5"));
    EXPECT_EQ(text("E_Modbus_Master_TimeOut"), QStringLiteral("1.5"));
    EXPECT_EQ(text("E_ModbusTCPSlave_IP3"), QStringLiteral("-a+1234"));
}

// A wheel turn scrolls the sections only while the pointer is over their viewport, not over the
// title or button panels.
TEST_F(ParGenDialogTest, TheWheelScrollsTheSectionsOnlyWithThePointerOverThem) {
    // Holds the wheel at three lines per notch, so one notch must move the bar by 3 steps.
    test::WheelLinesGuard guard(3);
    open();
    // A 320 pixel high dialog makes the sections taller than their viewport, and the assertion
    // below requires more than one notch of room.
    dialog->resize(dialog->width(), 320);
    QCoreApplication::processEvents();
    auto* group = control<CategoryPanelGroup>("CPG");
    QScrollBar* bar = group->verticalScrollBar();
    ASSERT_GT(bar->maximum(), 3 * bar->singleStep());
    bar->setValue(0);

    // -120 is one notch towards the user, which scrolls the sections down by 3 steps.
    test::turnWheelAt(dialog.get(), test::centreIn(dialog.get(), group->viewport()), -120);
    EXPECT_EQ(bar->value(), 3 * bar->singleStep());
    // Wheel turns over the title and button panels leave the bar where it was.
    test::turnWheelAt(dialog.get(), test::centreIn(dialog.get(), control("P_Title")), -120);
    test::turnWheelAt(dialog.get(), test::centreIn(dialog.get(), control("P_Button")), -120);
    EXPECT_EQ(bar->value(), 3 * bar->singleStep());

    // The next showing starts at the top, where the focus is.
    click("Btn_Cancel");
    open();
    // After Cancel and reopening, the bar is back at 0.
    EXPECT_EQ(bar->value(), 0);
}

// Values of the four elements that have no visible control, written to a file and expected back
// unchanged after OK.
struct HiddenValues {
    const char* name;
    QString ssid;
    QString password;
    QString protectionType;
    QString serial;
    friend void PrintTo(const HiddenValues& v, std::ostream* os) { *os << v.name; }
};

class HiddenValuesTest : public ParGenDialogTest, public ::testing::WithParamInterface<HiddenValues> {};

// Builds a file with only the four hidden elements, written through the xml helpers so that markup
// characters in the values are escaped in the file.
TEST_P(HiddenValuesTest, SurviveAnOpenAndSave) {
    const HiddenValues& v = GetParam();
    pugi::xml_document doc;
    pugi::xml_node root = doc.append_child("General_Parameter");
    xml::appendTextElement(root, "SSID", v.ssid);
    xml::appendTextElement(root, "Password", v.password);
    xml::appendTextElement(root, "Protection_Type", v.protectionType);
    xml::appendTextElement(root, "SEL_SER", v.serial);
    test::writeFile(file, xml::toBytes(doc));
    open();
    // Every other element falls back to its default, which passes the checks, so OK saves without
    // any error.
    click("Btn_OK");
    ASSERT_TRUE(world.dialogs.errors.isEmpty());
    auto elements = elementsOf(saved());
    EXPECT_EQ(elements["SSID"], v.ssid);
    EXPECT_EQ(elements["Password"], v.password);
    EXPECT_EQ(elements["Protection_Type"], v.protectionType);
    EXPECT_EQ(elements["SEL_SER"], v.serial);
}

// The cases cover an empty password, leading and trailing blanks, markup and accented characters,
// a line break and a tab, and very long text.
INSTANTIATE_TEST_SUITE_P(
    Values, HiddenValuesTest,
    ::testing::Values(HiddenValues{"Plain", "ssid_name", "", "0", "0"},
                      HiddenValues{"Blanks", "Plant net", "  two words  ", "3", "1"},
                      HiddenValues{"MarkupAndAccents", "Caf\u00e9 <5G>", "a&b\"c'd<e>", "1", "0"},
                      HiddenValues{"LineBreakAndTab", "a\nb\tc", "x\ny", "1", "0"},
                      // Longer than the device takes, and longer than any edit's usual limit.
                      HiddenValues{"Long", QString(40, QLatin1Char('s')), QString(40000, QLatin1Char('p')),
                                   "2", "1"}),
    [](const auto& info) { return std::string(info.param.name); });

// A file that is not well formed is reported, the dialog shows defaults, and on save the broken
// bytes are kept beside the new file.
TEST_F(ParGenDialogTest, AFileThatIsNotWellFormedIsReportedShowsDefaultsAndIsKeptOnSave) {
    // A good file shown first, so the test can prove that its values do not carry over into the
    // next showing.
    test::writeFile(file, "<General_Parameter><TCP_IP1>10</TCP_IP1></General_Parameter>");
    open();
    ASSERT_EQ(text("E_ModbusTCPSlave_IP1"), QStringLiteral("10"));
    click("Btn_Cancel");

    const QByteArray broken = "<General_Parameter>\n<TCP_IP1>11</TCP_IP1>\n<TCP_IP2>12</TCP_PI2>\n";
    test::writeFile(file, broken);
    open();
    // The error arrives after showing, so the test waits for it rather than checking at once.
    ASSERT_TRUE(test::waitUntil([this] { return !world.dialogs.errors.isEmpty(); }));
    ASSERT_EQ(world.dialogs.errors.size(), 1);
    const QString error = world.dialogs.errors.first();
    // Begins with the text table's entry 630 and carries the native path of the file and the
    // failing line.
    EXPECT_TRUE(error.startsWith(world.state.Texts[630])) << error.toStdString();
    EXPECT_TRUE(error.contains(QDir::toNativeSeparators(file))) << error.toStdString();
    EXPECT_TRUE(error.contains(QStringLiteral("line 3"))) << error.toStdString();
    // Neither the earlier showing's values nor anything of the broken file.
    EXPECT_EQ(dialog->currentValues(), GeneralParameters{});
    EXPECT_FALSE(dialog->isChanged());

    click("Btn_OK");
    EXPECT_FALSE(dialog->isVisible());
    // The broken bytes are copied to the same path with ".bad" added, and the default file is
    // written in its place.
    EXPECT_EQ(test::readFile(file + QStringLiteral(".bad")), broken);
    EXPECT_EQ(saved(), kDefaultFile);

    // A good file is not kept again.
    QFile::remove(file + QStringLiteral(".bad"));
    open();
    click("Btn_OK");
    EXPECT_FALSE(QFileInfo::exists(file + QStringLiteral(".bad")));
    // Still only the one error from the broken file.
    EXPECT_EQ(world.dialogs.errors.size(), 1);
}

// A comment before the root makes the file's values be ignored and reported, so port 600 shows as
// the default 502.
TEST_F(ParGenDialogTest, ValuesBehindACommentAreReportedAndKeptOnSave) {
    const QByteArray handEdited =
        "<!-- by hand --><General_Parameter><TCP_PORT>600</TCP_PORT></General_Parameter>";
    test::writeFile(file, handEdited);
    open();
    ASSERT_TRUE(test::waitUntil([this] { return !world.dialogs.errors.isEmpty(); }));
    // Begins with the text table's entry 633.
    EXPECT_TRUE(world.dialogs.errors.first().startsWith(world.state.Texts[633]))
        << world.dialogs.errors.first().toStdString();
    EXPECT_EQ(text("E_ModbusTCPSlave_Port"), QStringLiteral("502"));
    click("Btn_OK");
    // The hand-edited file is kept under ".bad" and the defaults are written in its place.
    EXPECT_EQ(test::readFile(file + QStringLiteral(".bad")), handEdited);
    EXPECT_EQ(saved(), kDefaultFile);
}

// Points the state at a folder that does not exist, so writing the file fails.
TEST_F(ParGenDialogTest, ASaveThatFailsIsReportedAndTheDialogStaysOpenWithTheValues) {
    world.state.ParGenFile = world.path(QStringLiteral("PROJECTS/Gone/ParGen.xml"));
    open();
    type("E_ModbusTCPSlave_IP1", QStringLiteral("11"));
    click("Btn_OK");
    ASSERT_EQ(world.dialogs.errors.size(), 1);
    // Begins with the text table's entry 632 and names the file.
    EXPECT_TRUE(world.dialogs.errors.first().startsWith(world.state.Texts[632]));
    EXPECT_TRUE(world.dialogs.errors.first().contains(QStringLiteral("ParGen.xml")));
    EXPECT_TRUE(dialog->isVisible());
    EXPECT_EQ(text("E_ModbusTCPSlave_IP1"), QStringLiteral("11"));
    // After the failed save the edit still counts as unchanged-not, so Cancel would still ask.
    EXPECT_TRUE(dialog->isChanged());

    // Once the folder exists the same OK succeeds and writes the typed 11.
    QDir().mkpath(world.path(QStringLiteral("PROJECTS/Gone")));
    click("Btn_OK");
    EXPECT_FALSE(dialog->isVisible());
    EXPECT_EQ(dialog->result(), QDialog::Accepted);
    EXPECT_EQ(elementsOf(test::readFile(world.state.ParGenFile))["TCP_IP1"], QStringLiteral("11"));
}

// Set_Lang takes every text again from the table, so entries changed after construction show once
// it is called.
TEST_F(ParGenDialogTest, ALanguageChangeRetextsEveryControlHeadingsAndLabelIncluded) {
    TextTable& texts = world.state.Texts;
    texts.set(89, QStringLiteral("Imposta Comunicazione"));
    texts.set(91, QStringLiteral("Modo Operativo"));
    texts.set(94, QStringLiteral("Modo operativo"));
    texts.set(98, QStringLiteral("Slave Modbus TCP"));
    texts.set(108, QStringLiteral("Master Modbus"));
    texts.set(92, QStringLiteral("Modo Routing"));
    texts.set(93, QStringLiteral("Modo NAT"));
    texts.set(99, QStringLiteral("INDIRIZZO IP"));
    texts.set(105, QStringLiteral("Annulla i primi due byte"));
    texts.set(248, QStringLiteral("Non protetto"));
    texts.set(324, QStringLiteral("Tempo tra i byte (ms)"));
    // Lists away from position 0 first, so that the refill's selection shows.
    select("CB_OperationMode_OperationMode", 1);
    select("CB_ModbusTCPSlave_PWD_Type", 3);
    // Refilling the translated lists resets their selection to position 0, as the following checks
    // expect.
    dialog->Set_Lang();

    EXPECT_EQ(dialog->windowTitle(), QStringLiteral("Imposta Comunicazione"));
    EXPECT_EQ(labelText("L_ModbusTCPSlave_IP"), QStringLiteral("INDIRIZZO IP"));
    EXPECT_EQ(control<QCheckBox>("CB_ModbusTCPSlave_CancTwoByte")->text(),
              QStringLiteral("Annulla i primi due byte"));
    EXPECT_EQ(labelText("L_Modbus_Master_Time_Between_Byte"), QStringLiteral("Tempo tra i byte (ms)"));
    EXPECT_EQ(control<QComboBox>("CB_OperationMode_OperationMode")->itemText(1), QStringLiteral("Modo NAT"));
    EXPECT_EQ(control<QComboBox>("CB_OperationMode_OperationMode")->currentIndex(), 0);
    EXPECT_EQ(listText("CB_OperationMode_OperationMode"), QStringLiteral("Modo Routing"));
    EXPECT_EQ(control<QComboBox>("CB_ModbusTCPSlave_PWD_Type")->currentIndex(), 0);
    EXPECT_EQ(listText("CB_ModbusTCPSlave_PWD_Type"), QStringLiteral("Non protetto"));
    // Still four items after the refill, none added or lost.
    EXPECT_EQ(control<QComboBox>("CB_ModbusTCPSlave_PWD_Type")->count(), 4);
    // The headings and the label beside the operation mode follow the language too.
    EXPECT_EQ(heading("CP_Operation_Mode_914"), QStringLiteral("1. Modo Operativo"));
    EXPECT_EQ(heading("CP_Modbus_TCP_Slave"), QStringLiteral("2. Slave Modbus TCP"));
    EXPECT_EQ(heading("CP_Modbus_Master"), QStringLiteral("3. Master Modbus"));
    EXPECT_EQ(labelText("L_OperationMode_OperationMode"), QStringLiteral("Modo operativo"));
    // The fixed list items stay.
    EXPECT_EQ(control<QComboBox>("CB_Modbus_Master_Parity")->itemText(0), QStringLiteral("NONE"));
}

// Tab and Shift+Tab go round every control and back, never stopping on the scroll area that
// holds the sections.
TEST_F(ParGenDialogTest, TabWalksTheWholeCycleFromCancelToTheFirstHeadingAndBack) {
    // Unlike the focus-chain walk above, this presses Tab itself, so the dialog's own key handling
    // decides each step.
    open();
    dialog->activateWindow();
    ASSERT_TRUE(QTest::qWaitForWindowActive(dialog.get()));
    QWidget* first = control("CP_Operation_Mode_914_Heading");
    // Starts on the first heading as if Tab had reached it.
    first->setFocus(Qt::TabFocusReason);
    QStringList forward;
    // At most 60 steps, more than the cycle's length, so a cycle that never returns to the first
    // heading ends the loop instead of running forever.
    for (int step = 0; step < 60; ++step) {
        forward.append(QApplication::focusWidget()->objectName());
        QTest::keyClick(QApplication::focusWidget(), Qt::Key_Tab);
        if (QApplication::focusWidget() == first)
            break;
    }
    // Prints the names visited if the walk never came back.
    ASSERT_EQ(QApplication::focusWidget(), first) << forward.join(u' ').toStdString();
    EXPECT_EQ(forward, kTabCycle);
    // Backwards, the same cycle the other way round.
    QStringList backward;
    for (int step = 0; step < 60; ++step) {
        // Each Shift+Tab lands on the control before; prepending puts the names back in forward
        // order for the comparison.
        QTest::keyClick(QApplication::focusWidget(), Qt::Key_Backtab, Qt::ShiftModifier);
        backward.prepend(QApplication::focusWidget()->objectName());
        if (QApplication::focusWidget() == first)
            break;
    }
    EXPECT_EQ(backward, forward);
}

// Clicking a heading hides its section's controls and leaves the other sections as they are.
TEST_F(ParGenDialogTest, TheSectionsCollapseFromTheirHeadings) {
    open();
    QWidget* slaveHeading = control("CP_Modbus_TCP_Slave_Heading");
    QTest::mouseClick(slaveHeading, Qt::LeftButton);
    EXPECT_FALSE(control("E_ModbusTCPSlave_IP1")->isVisible());
    EXPECT_TRUE(control("CB_Modbus_Master_Baudrate")->isVisible());
    QTest::mouseClick(slaveHeading, Qt::LeftButton);
    EXPECT_TRUE(control("E_ModbusTCPSlave_IP1")->isVisible());
    // Expanding shows the section again but keeps the wireless rows hidden.
    EXPECT_FALSE(control("E_ModbusTCPSlave_SSID")->isVisible());
}

// Through the real main window: the Translate Table step follows the saved operation mode.
class ParGenFromMainWindowTest : public ::testing::Test {
protected:
    // Owns the workspace the window opens, with its temporary directory and fake message boxes.
    test::GuiWorld world;
    // The real main window, built after its settings file exists.
    std::unique_ptr<TFZevazerazueFirmWare> window;

    void SetUp() override {
        // Creates the project folder and a settings file naming Plant as the last project, before
        // the window is built from the temporary directory.
        QDir().mkpath(world.path(QStringLiteral("PROJECTS/Plant/bin")));
        test::writeFile(
            world.path(QStringLiteral("Zevazerazu.xml")),
            "<Conf_Settings><lastproj><projectname>Plant</projectname></lastproj></Conf_Settings>");
        window = std::make_unique<TFZevazerazueFirmWare>(world.context, world.dir.path());
        window->show();
    }
    // Returns null when no button has that name.
    FlatButton* button(const char* name) const {
        return window->findChild<FlatButton*>(QString::fromLatin1(name));
    }
    // Opens Set Communication, picks the operation mode and leaves with `leaveWith`.
    void setOperationMode(int position, const char* leaveWith) {
        bool acted = false;
        // Runs once the modal named FParGen2 opens: it selects the position and queues a yes, so a
        // Cancel after that change closes without saving.
        test::whenModalOpens(QStringLiteral("FParGen2"), [&](QWidget* dialog) {
            dialog->findChild<QComboBox*>(QStringLiteral("CB_OperationMode_OperationMode"))
                ->setCurrentIndex(position);
            world.dialogs.answers = {true};
            dialog->findChild<FlatButton*>(QString::fromLatin1(leaveWith))->click();
            acted = true;
        });
        // Opens Set Communication; the click returns only after the callback has closed the
        // dialog.
        button("Btn_Prm_Gen")->click();
        // Fails if the modal never opened and the callback never ran.
        EXPECT_TRUE(acted);
    }
};

// The Translate Table button follows the operation mode only once it is saved: NAT mode enables
// it, routing mode disables it again.
TEST_F(ParGenFromMainWindowTest, NatModeSavedEnablesTheTranslateTableAndRoutingModeDisablesIt) {
    ASSERT_FALSE(button("Btn_TranslateTable")->isEnabled());
    setOperationMode(kNatMode, "Btn_OK");
    EXPECT_TRUE(button("Btn_TranslateTable")->isEnabled());
    EXPECT_TRUE(world.state.TranslateTableEnabled);

    // Choosing without saving changes nothing.
    setOperationMode(kRoutingMode, "Btn_Cancel");
    EXPECT_TRUE(button("Btn_TranslateTable")->isEnabled());

    setOperationMode(kRoutingMode, "Btn_OK");
    EXPECT_FALSE(button("Btn_TranslateTable")->isEnabled());
    EXPECT_TRUE(world.dialogs.errors.isEmpty());
}

} // namespace
} // namespace zz
