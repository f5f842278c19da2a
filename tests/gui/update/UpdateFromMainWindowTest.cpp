/*
 * Drives the main window's UDP image button from start to finish inside a GuiWorld directory. Each
 * test writes the project files (ParGen.xml, var.xml) and the settings file that names the last
 * project, builds the main window and clicks Btn_CreateBin_UDP. The update dialog is modal, so the
 * click returns only after it closes. A whenModalOpens handler is registered before the click; it
 * works the dialog while it is open and saves what it sees into captured locals, which the
 * assertions read afterwards. Questions and errors go to world.dialogs, whose answers queue is
 * filled beforehand.
 */
#include "core/common/Xml.h"
#include "gui/update/UBootTCP.h"
#include "gui/widgets/FlatButton.h"
#include "gui/workspace/UZevazerazueFirmWare.h"
#include "support/GuiFakes.h"
#include "support/TestFiles.h"

#include <QApplication>
#include <QDir>
#include <QFileInfo>
#include <QLabel>
#include <QLineEdit>
#include <QTest>
#include <deque>
#include <gtest/gtest.h>
#include <memory>

namespace zz {
namespace {

// The whole last step: the bank file, the device check at loopback, the options page, the job
// file and the updater, and the address remembered in the settings file.
TEST(UpdateFromMainWindowTest, UpdateViaUdpChecksTheDeviceAndRunsTheUpdater) {
    // GuiWorld supplies the temporary directory, the recorded dialogs, the echo whose hosts()
    // lists the addresses contacted, and the settings state that is read back at the end.
    test::GuiWorld world;
    // The bin folder is made beforehand; the bank file bank_k.bin is written into it.
    QDir().mkpath(world.path(QStringLiteral("PROJECTS/P/bin")));
    test::writeFile(world.path(QStringLiteral("PROJECTS/P/ParGen.xml")),
                    "<General_Parameter><TIME_OUT>1</TIME_OUT></General_Parameter>");
    // The settings file names P as the last project, so the window opens on the project written
    // above.
    test::writeFile(world.path(QStringLiteral("Zevazerazu.xml")),
                    "<Conf_Settings><lastproj><projectname>P</projectname></lastproj></Conf_Settings>");
    // The updater installed here keeps a record, read with standInRecord, that the checks on the
    // record below inspect.
    world.installStandInUpdater();
    auto window = std::make_unique<TFZevazerazueFirmWare>(world.context, world.dir.path());
    window->show();

    const QString bank = world.path(QStringLiteral("PROJECTS/P/bin/bank_k.bin"));
    QByteArray bankWhenShown;
    QString resultShown;
    bool onOptionsPage = false;
    QByteArray recordAfterUpdate;
    // The handler must be registered before the click, because the click blocks inside the modal
    // dialog and the handler runs while it is shown.
    test::whenModalOpens(QStringLiteral("FBootTCP"), [&](QWidget* shown) {
        auto* dialog = static_cast<TFBootTCP*>(shown);
        // The bank file is read the moment the dialog appears, to show it already exists at that
        // point.
        bankWhenShown = test::readFile(bank);
        const char* parts[] = {"127", "0", "0", "1"};
        // Each of E_IP1 to E_IP4 is cleared before typing, so a remembered address cannot run
        // ahead of the typed part.
        for (int i = 0; i < 4; ++i) {
            auto* edit = dialog->findChild<QLineEdit*>(QStringLiteral("E_IP%1").arg(i + 1));
            edit->clear();
            QTest::keyClicks(edit, QString::fromUtf8(parts[i]));
        }
        QTest::mouseClick(dialog->findChild<FlatButton*>(QStringLiteral("Btn_Ping")), Qt::LeftButton);
        // The device check does not finish inside the click, so the test waits for isChecking to
        // turn false before reading LPing; earlier, the label could still hold an older state.
        test::waitUntil([dialog] { return !dialog->isChecking(); });
        resultShown = dialog->findChild<QLabel*>(QStringLiteral("LPing"))->text();
        QTest::mouseClick(dialog->findChild<FlatButton*>(QStringLiteral("Btn_Next")), Qt::LeftButton);
        // Btn_Update is clicked only if Btn_Next actually reached the options page; otherwise
        // findChild could return a button that is not meant to be used yet.
        onOptionsPage = dialog->onOptionsPage();
        if (onOptionsPage)
            dialog->findChild<FlatButton*>(QStringLiteral("Btn_Update"))->click();
        // The record is taken before close, so it shows the state right after the update run.
        recordAfterUpdate = world.standInRecord();
        dialog->close();
    });
    // Returns only after the handler above has closed the update dialog.
    window->findChild<FlatButton*>(QStringLiteral("Btn_CreateBin_UDP"))->click();

    // All recorded errors are joined into the message, so a failure prints every one of them.
    EXPECT_TRUE(world.dialogs.errors.isEmpty()) << qPrintable(world.dialogs.errors.join('\n'));
    EXPECT_EQ(bankWhenShown.size(), 18432) << "the bank file is written before the dialog opens";
    // value(0) returns an empty string when no host was contacted, so the check fails cleanly and
    // does not index past the end.
    EXPECT_EQ(world.echo->hosts().value(0), QStringLiteral("127.0.0.1"));
    EXPECT_EQ(resultShown, QStringLiteral("Device Found!"));
    EXPECT_TRUE(onOptionsPage);

    // The job file is read from the root of the world directory, not from the project folder.
    pugi::xml_document job;
    xml::load(job, world.path(QStringLiteral("Ethernet_Update.xml")));
    const pugi::xml_node root = xml::topLevelElement(job, "Ethernet_Update");
    EXPECT_EQ(xml::childText(root, "IP_Address_Dev"), QStringLiteral("127.0.0.1"));
    // The updater sees the path in native form (backslashes on Windows), so the expected line is
    // built the same way.
    const QByteArray bankPath = QDir::toNativeSeparators(bank).toUtf8();
    // The record must open with started followed at once by the address, contain the bank path and
    // close with Operations=2 and ended.
    EXPECT_TRUE(recordAfterUpdate.startsWith("started\nIP_Address_Dev=127.0.0.1\n"))
        << recordAfterUpdate.toStdString();
    EXPECT_TRUE(recordAfterUpdate.contains("Ope_FileName=" + bankPath + '\n'))
        << recordAfterUpdate.toStdString();
    EXPECT_TRUE(recordAfterUpdate.endsWith("Operations=2\nended\n")) << recordAfterUpdate.toStdString();

    // The address that answered is remembered and saved with the settings.
    EXPECT_EQ(world.state.LastIpAddress, QStringLiteral("127.0.0.1"));
    // The settings file is checked only after the window closes, since the test expects the saved
    // address to be there after close.
    window->close();
    EXPECT_TRUE(test::readFile(world.path(QStringLiteral("Zevazerazu.xml")))
                    .contains("<lastipadd><ipaddress>127.0.0.1</ipaddress></lastipadd>"))
        << test::readFile(world.path(QStringLiteral("Zevazerazu.xml"))).toStdString();
}

// Rows that would break the routing are named before the image is written; No writes nothing,
// Yes goes on. A clean configuration asks nothing.
TEST(UpdateFromMainWindowTest, ProblemsOfTheConfigurationAreAskedAboutBeforeTheImageIsWritten) {
    // table is written as var.xml, answers are the Yes/No replies in order, questions is the
    // number of questions expected and written says whether bank_k.bin should exist.
    struct Case {
        const char* table;
        std::deque<bool> answers;
        int questions;
        bool written;
    };
    // Both rows use data type 3 on TCP device 1 with 10 points: row a covers addresses 0 to 9 and
    // row b covers 5 to 14, so 5 to 9 are shared and rows 1 and 2 are named.
    const char* overlapping = "<TCP_TO_RTU>"
                              "<row DATA_TYPE=\"3\" TCP_ADD_DEV=\"1\" TCP_ADDRESS=\"0\" RTU_ADD_DEV=\"2\" "
                              "RTU_ADDRESS=\"0\" N_POINT=\"10\" MNEMONIC=\"a\"/>"
                              "<row DATA_TYPE=\"3\" TCP_ADD_DEV=\"1\" TCP_ADDRESS=\"5\" RTU_ADD_DEV=\"3\" "
                              "RTU_ADDRESS=\"0\" N_POINT=\"10\" MNEMONIC=\"b\"/>"
                              "</TCP_TO_RTU>";
    // A single row can overlap nothing, so no question is expected.
    const char* clean = "<TCP_TO_RTU>"
                        "<row DATA_TYPE=\"3\" TCP_ADD_DEV=\"1\" TCP_ADDRESS=\"0\" RTU_ADD_DEV=\"2\" "
                        "RTU_ADDRESS=\"0\" N_POINT=\"10\" MNEMONIC=\"a\"/>"
                        "</TCP_TO_RTU>";
    // false answers No and nothing is written; true answers Yes and the image is written anyway.
    const Case cases[] = {
        {overlapping, {false}, 1, false},
        {overlapping, {true}, 1, true},
        {clean, {}, 0, true},
    };
    for (const Case& c : cases) {
        // A fresh world for each case, so files, answers and recorded questions do not carry over.
        test::GuiWorld world;
        QDir().mkpath(world.path(QStringLiteral("PROJECTS/P")));
        test::writeFile(world.path(QStringLiteral("PROJECTS/P/ParGen.xml")),
                        "<General_Parameter><MODE>1</MODE></General_Parameter>");
        test::writeFile(world.path(QStringLiteral("PROJECTS/P/var.xml")), c.table);
        test::writeFile(world.path(QStringLiteral("Zevazerazu.xml")),
                        "<Conf_Settings><lastproj><projectname>P</projectname></lastproj></Conf_Settings>");
        // Each question takes the next answer from the front of this queue.
        world.dialogs.answers = c.answers;
        auto window = std::make_unique<TFZevazerazueFirmWare>(world.context, world.dir.path());
        window->show();
        if (c.written) // the update dialog opens only when the image is written
            test::whenModalOpens(QStringLiteral("FBootTCP"), [](QWidget* shown) { shown->close(); });
        window->findChild<FlatButton*>(QStringLiteral("Btn_CreateBin_UDP"))->click();

        // ASSERT ends the whole test, not just this case, so later cases are skipped after a
        // failure here; it also keeps front() below away from an empty list.
        ASSERT_EQ(world.dialogs.questions.size(), c.questions)
            << qPrintable(world.dialogs.questions.join('\n'));
        if (c.questions > 0) {
            EXPECT_TRUE(world.dialogs.questions.front().contains(QStringLiteral("Rows 1 and 2")))
                << qPrintable(world.dialogs.questions.front());
            EXPECT_TRUE(world.dialogs.questions.front().contains(QStringLiteral("Write the image anyway?")));
        }
        // Only PROJECTS/P is made here, so bank_k.bin can exist only if the write created it.
        EXPECT_EQ(QFileInfo::exists(world.path(QStringLiteral("PROJECTS/P/bin/bank_k.bin"))), c.written);
    }
}

// The question lists its problems in the language in use: the check messages and the prefix of a
// warning come from the string table as every other text does.
TEST(UpdateFromMainWindowTest, TheQuestionBeforeTheUpdateIsInTheLanguageInUse) {
    test::GuiWorld world;
    QDir().mkpath(world.path(QStringLiteral("PROJECTS/P")));
    // TCP_PORT 70000 is above 65535, which produces the ParGen.xml line expected below.
    test::writeFile(world.path(QStringLiteral("PROJECTS/P/ParGen.xml")),
                    "<General_Parameter><MODE>1</MODE><TCP_PORT>70000</TCP_PORT></General_Parameter>");
    // Row 1 has TCP_ADD_DEV 0, outside 1 to 247; row 2 has N_POINT 65535, above 127; rows 3 and 4
    // share addresses 5 to 9 on device 1 and give the warning.
    test::writeFile(
        world.path(QStringLiteral("PROJECTS/P/var.xml")),
        "<TCP_TO_RTU><row DATA_TYPE=\"3\" TCP_ADD_DEV=\"0\" TCP_ADDRESS=\"0\" RTU_ADD_DEV=\"2\" "
        "RTU_ADDRESS=\"0\" N_POINT=\"10\" MNEMONIC=\"\"/>"
        "<row DATA_TYPE=\"3\" TCP_ADD_DEV=\"1\" TCP_ADDRESS=\"0\" RTU_ADD_DEV=\"2\" RTU_ADDRESS=\"0\" "
        "N_POINT=\"65535\" MNEMONIC=\"\"/>"
        "<row DATA_TYPE=\"3\" TCP_ADD_DEV=\"1\" TCP_ADDRESS=\"0\" RTU_ADD_DEV=\"2\" RTU_ADDRESS=\"0\" "
        "N_POINT=\"10\" MNEMONIC=\"\"/>"
        "<row DATA_TYPE=\"3\" TCP_ADD_DEV=\"1\" TCP_ADDRESS=\"5\" RTU_ADD_DEV=\"2\" RTU_ADDRESS=\"0\" "
        "N_POINT=\"10\" MNEMONIC=\"\"/></TCP_TO_RTU>");
    // Only the entries these checks need are given. The expected lines show how the ¶ marks of
    // STR176 and STR738 come out, and STR670 gets the row numbers as %1 and %2 and the register
    // kind as %3.
    test::writeFile(
        world.path(QStringLiteral("LANGUAGE/Deutsch.lng")),
        "STR140 = Fehler Modbus TCP Slave!! PORT muss zwischen 0 und 65535 liegen\n"
        "STR176 = Fehler in Zeile ¶ ¶\n"
        "STR178 = !! Slave ID TCP muss zwischen 1 und 247 liegen\n"
        "STR182 = !! NPoint muss zwischen 1 und 127 liegen\n"
        "STR670 = Die Zeilen %1 und %2 belegen beide die %3-Adressen %5 bis %6 von Slave ID TCP %4\n"
        "STR738 = ¶Warnung: ¶\n");
    // lastlang selects the Deutsch table written above.
    test::writeFile(world.path(QStringLiteral("Zevazerazu.xml")),
                    "<Conf_Settings><lastproj><projectname>P</projectname></lastproj>"
                    "<lastlang><language>Deutsch</language></lastlang></Conf_Settings>");
    auto window = std::make_unique<TFZevazerazueFirmWare>(world.context, world.dir.path());
    window->show();
    window->findChild<FlatButton*>(QStringLiteral("Btn_CreateBin_UDP"))->click();
    ASSERT_EQ(world.dialogs.questions.size(), 1);
    const QString question = world.dialogs.questions.front();
    // Each problem is listed with the name of the file it came from.
    for (const char* line :
         {"ParGen.xml: Fehler Modbus TCP Slave!! PORT muss zwischen 0 und 65535 liegen",
          "var.xml: Fehler in Zeile 1!! Slave ID TCP muss zwischen 1 und 247 liegen",
          "var.xml: Fehler in Zeile 2!! NPoint muss zwischen 1 und 127 liegen",
          "var.xml: Warnung: Die Zeilen 3 und 4 belegen beide die Holding Register-Adressen"})
        EXPECT_TRUE(question.contains(QString::fromUtf8(line))) << line << "\n" << question.toStdString();
    // No English Error text is allowed, so no message may fall back to the default texts.
    EXPECT_FALSE(question.contains(QStringLiteral("Error"))) << question.toStdString();
}

} // namespace
} // namespace zz
