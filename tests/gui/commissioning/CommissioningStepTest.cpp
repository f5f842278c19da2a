/*
 * Drives the main window's sixth step, the button that opens the commissioning window. The tests
 * check when it is enabled with and without an open configuration, what a click opens, where Tab
 * reaches it and how a language change reaches it. Each test writes its files into the world's
 * folder before calling start, and the window, once shown, already reflects them.
 */
#include "PlantConfiguration.h"
#include "core/workspace/Configurations.h"
#include "gui/widgets/FlatButton.h"
#include "gui/workspace/UZevazerazueFirmWare.h"
#include "support/GuiFakes.h"

#include <QDialog>
#include <QDir>
#include <QLabel>
#include <QLineEdit>
#include <QTest>
#include <gtest/gtest.h>
#include <memory>

namespace zz {
namespace {

class CommissioningStepTest : public ::testing::Test {
protected:
    test::GuiWorld world;
    std::unique_ptr<TFZevazerazueFirmWare> window;

    // Builds and shows the main window on the world's context and folder, so any configuration it
    // should find must be written before this call.
    void start() {
        window = std::make_unique<TFZevazerazueFirmWare>(world.context, world.dir.path());
        window->show();
    }
    // Looks a child up by object name, records a failure naming it when none is found, and returns
    // null in that case.
    template <typename T = QWidget> T* control(const char* name) const {
        T* widget = window->findChild<T*>(QString::fromUtf8(name));
        EXPECT_NE(widget, nullptr) << name;
        return widget;
    }
    // Writes the settings file with the given name as the last configuration opened; a window
    // started afterwards comes up with that configuration, as the tests below show.
    void remember(const QString& name) {
        test::writeFile(world.path(QStringLiteral("Zevazerazu.xml")),
                        "<Conf_Settings><lastproj><projectname>" + name.toUtf8() +
                            "</projectname></lastproj></Conf_Settings>");
    }
};

TEST_F(CommissioningStepTest, StepSixIsThereExactlyWhileAConfigurationIsOpen) {
    start();
    EXPECT_EQ(control<QLabel>("L_Step_6")->text(), QStringLiteral("Step 6"));
    EXPECT_EQ(control<FlatButton>("Btn_Commissioning")->text(), QStringLiteral("Test"));
    EXPECT_FALSE(control<FlatButton>("Btn_Commissioning")->isEnabled());

    // A new configuration makes it usable at once.
    test::whenModalOpens(QStringLiteral("FNew_Project"), [](QWidget* dialog) {
        dialog->findChild<QLineEdit*>(QStringLiteral("E_New_Proj"))->setText(QStringLiteral("Plant"));
        dialog->findChild<FlatButton*>(QStringLiteral("Btn_OK"))->click();
    });
    // The handler is registered before the click because the click does not return until the
    // handler has filled in the modal New dialog and pressed OK.
    control<FlatButton>("Btn_New")->click();
    ASSERT_FALSE(world.state.ProjectDir.isEmpty());
    EXPECT_TRUE(control<FlatButton>("Btn_Commissioning")->isEnabled());
}

TEST_F(CommissioningStepTest, ARememberedConfigurationEnablesItAndAClickOpensTheWindow) {
    QDir().mkpath(world.path(QStringLiteral("PROJECTS/Plant/bin")));
    test::writePlantConfiguration(world.path(QStringLiteral("PROJECTS/Plant")), test::plantRows(), 40, true);
    remember(QStringLiteral("Plant"));
    start();
    ASSERT_TRUE(control<FlatButton>("Btn_Commissioning")->isEnabled());
    bool opened = false;
    test::whenModalOpens(QStringLiteral("FCommissioning"), [&opened](QWidget* dialog) {
        opened = true;
        EXPECT_EQ(dialog->windowTitle(), QStringLiteral("Commissioning"));
        // Escape closes the dialog, so the click returns and the test can go on.
        QTest::keyClick(dialog, Qt::Key_Escape);
    });
    control<FlatButton>("Btn_Commissioning")->click();
    EXPECT_TRUE(opened);
    EXPECT_TRUE(world.dialogs.errors.isEmpty()) << world.dialogs.errors.join(u'\n').toStdString();
}

TEST_F(CommissioningStepTest, TabReachesItAfterTheOtherSteps) {
    QDir().mkpath(world.path(QStringLiteral("PROJECTS/Plant/bin")));
    remember(QStringLiteral("Plant"));
    start();
    QWidget* before = control("Btn_Enable_Functions");
    QWidget* next = before->nextInFocusChain();
    // Walks the focus chain past widgets that take no Tab focus; arriving back at the start ends
    // the walk.
    while (next != before && !(next->focusPolicy() & Qt::TabFocus))
        next = next->nextInFocusChain();
    EXPECT_EQ(next->objectName(), QStringLiteral("Btn_Commissioning"));
}

TEST_F(CommissioningStepTest, ALanguageChangeReachesTheStepAndAnOpenedWindow) {
    QDir().mkpath(world.path(QStringLiteral("PROJECTS/Plant/bin")));
    test::writePlantConfiguration(world.path(QStringLiteral("PROJECTS/Plant")), test::plantRows(), 40, true);
    remember(QStringLiteral("Plant"));
    start();
    test::whenModalOpens(QStringLiteral("FCommissioning"),
                         [](QWidget* dialog) { QTest::keyClick(dialog, Qt::Key_Escape); });
    control<FlatButton>("Btn_Commissioning")->click();
    // Texts 800 and 803 are what the step label and the commissioning window's title show, as the
    // checks below bear out.
    world.state.Texts.set(800, QStringLiteral("Passo 6"));
    world.state.Texts.set(803, QStringLiteral("Messa in servizio"));
    world.context.changeLanguage();
    EXPECT_EQ(control<QLabel>("L_Step_6")->text(), QStringLiteral("Passo 6"));
    // The dialog closed with Escape above is still a child of the window, so it can be found and
    // its title checked.
    EXPECT_EQ(window->findChild<QDialog*>(QStringLiteral("FCommissioning"))->windowTitle(),
              QStringLiteral("Messa in servizio"));
}

} // namespace
} // namespace zz
