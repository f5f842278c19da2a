/*
 * Checks that dialogs resized to twice the available screen area are brought back within it on
 * show, with their named buttons visible and on screen. A dialog that already fits keeps its size.
 * expectOnScreen compares the window frame and each button's global rectangle with the primary
 * screen's available geometry. SetUp starts the workspace and activates a Plant configuration
 * before any dialog is built.
 */
#include "gui/widgets/WindowFit.h"

#include "core/workspace/Workspace.h"
#include "gui/params/UParGen2.h"
#include "gui/tables/UTranslateTable_914.h"
#include "gui/widgets/BandedDialog.h"
#include "gui/widgets/FlatButton.h"
#include "support/GuiFakes.h"

#include <QDir>
#include <QGuiApplication>
#include <QLabel>
#include <QScreen>
#include <QScrollArea>
#include <QScrollBar>
#include <QVBoxLayout>
#include <gtest/gtest.h>
#include <memory>

namespace zz {
namespace {

// availableGeometry leaves out task bars and docks, so this is the area a window can really use.
QRect availableArea() {
    return QGuiApplication::primaryScreen()->availableGeometry();
}

// Every named button of the window lies wholly on the screen, so it can be clicked.
void expectOnScreen(QWidget* window, const QStringList& buttons) {
    const QRect area = availableArea();
    // The frame includes the title bar, so the whole window is checked, not only its client area.
    EXPECT_TRUE(area.contains(window->frameGeometry()))
        << window->frameGeometry().width() << "x" << window->frameGeometry().height() << " on "
        << area.width() << "x" << area.height();
    for (const QString& name : buttons) {
        auto* button = window->findChild<FlatButton*>(name);
        ASSERT_NE(button, nullptr) << qPrintable(name);
        // Maps the button's top-left corner to global coordinates so it can be compared with the
        // screen area.
        const QRect global(button->mapToGlobal(QPoint(0, 0)), button->size());
        EXPECT_TRUE(area.contains(global)) << qPrintable(name);
        EXPECT_TRUE(button->isVisible()) << qPrintable(name);
    }
}

class PlainDialog : public BandedDialog {
public:
    using BandedDialog::BandedDialog;
    // An empty body, so the band dialog can be shown with no language texts set.
    void Set_Lang() override {}
};

class WindowFitTest : public ::testing::Test {
protected:
    test::GuiWorld world;

    void SetUp() override {
        runWorkspaceStartUp(world.state, world.dir.path());
        QDir().mkpath(world.path(QStringLiteral("PROJECTS/Plant/bin")));
        activateConfiguration(world.state, QStringLiteral("Plant"));
    }

    // Larger than the screen, as a window laid out at twice the scale would be.
    QSize twiceTheScreen() const { return availableArea().size() * 2; }
};

TEST_F(WindowFitTest, ADialogTallerThanTheScreenScrollsItsContentAndKeepsItsButtonsOnScreen) {
    PlainDialog dialog(QStringLiteral("FTall"), QStringLiteral("KH883"), nullptr);
    auto* content = new QWidget;
    content->setObjectName(QStringLiteral("P_Content"));
    auto* column = new QVBoxLayout(content);
    // Eighty label rows are far taller than the screen, forcing the content to scroll.
    for (int i = 0; i < 80; ++i)
        column->addWidget(new QLabel(QStringLiteral("Row %1").arg(i), content));
    // scrollingContent wraps the content in a scroll area, which the test later finds as
    // P_Content_Scroll. Stretch 1 gives that area the spare height.
    dialog.bodyLayout()->addWidget(scrollingContent(content, &dialog), 1);
    dialog.addBandButton(QStringLiteral("Btn_OK"), QDialog::Accepted);
    dialog.addBandButton(QStringLiteral("Btn_Cancel"), QDialog::Rejected);
    // The oversize request must be cut back to the screen when the dialog is shown.
    dialog.resize(twiceTheScreen());
    dialog.show();

    expectOnScreen(&dialog, {QStringLiteral("Btn_OK"), QStringLiteral("Btn_Cancel")});
    auto* scroll = dialog.findChild<QScrollArea*>(QStringLiteral("P_Content_Scroll"));
    ASSERT_NE(scroll, nullptr);
    EXPECT_GT(scroll->verticalScrollBar()->maximum(), 0) << "the rows that do not fit are scrolled to";
    // The rows keep their height: none is squeezed to fit.
    EXPECT_GE(content->height(), content->minimumSizeHint().height());
}

TEST_F(WindowFitTest, AWindowThatFitsKeepsItsSize) {
    PlainDialog dialog(QStringLiteral("FSmall"), QStringLiteral("KH883"), nullptr);
    dialog.addBandButton(QStringLiteral("Btn_OK"), QDialog::Accepted);
    dialog.resize(300, 200);
    dialog.show();
    // 300 by 200 fits on the screen, so showing the dialog must not change its size.
    EXPECT_EQ(dialog.size(), QSize(300, 200));
}

TEST_F(WindowFitTest, SetCommunicationFitsTheScreenWithEverySectionOpen) {
    TFParGen2 dialog(world.context, nullptr);
    dialog.resize(twiceTheScreen());
    dialog.show();
    expectOnScreen(&dialog, {QStringLiteral("Btn_OK"), QStringLiteral("Btn_Cancel")});
    // Even the minimum size fits the screen height, so fitting the dialog never has to squeeze it
    // below its layout minimum.
    EXPECT_LE(dialog.minimumSizeHint().height(), availableArea().height());
    // Reopened, it fits again.
    dialog.hide();
    // Resizing again before the second show checks that the fit is applied on each show, not only
    // on the first.
    dialog.resize(twiceTheScreen());
    dialog.show();
    expectOnScreen(&dialog, {QStringLiteral("Btn_OK"), QStringLiteral("Btn_Cancel")});
}

TEST_F(WindowFitTest, TranslateTableFitsTheScreen) {
    TFTranslateTable_914 dialog(world.context, nullptr);
    dialog.resize(twiceTheScreen());
    dialog.show();
    expectOnScreen(&dialog, {QStringLiteral("Btn_OK"), QStringLiteral("Btn_Cancel")});
}

} // namespace
} // namespace zz
