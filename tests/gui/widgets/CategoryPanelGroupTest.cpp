/*
 * Drives a CategoryPanelGroup of three stacked, collapsible panels through layout, heading
 * activation, chevron painting and mouse-wheel scrolling. The fixture builds the window in SetUp
 * and calls settle, so layout has run before any test measures positions. Two parameterised suites
 * reuse that fixture: one feeds click or key variants to a heading, the other sets the system's
 * lines per wheel notch. Wheel tests send raw angle deltas, where 120 is one notch, and compare
 * the scroll bar value against multiples of its single step.
 */
#include "gui/widgets/CategoryPanelGroup.h"

#include "gui/widgets/CategoryPanel.h"
#include "support/WheelEvents.h"

#include <QComboBox>
#include <QImage>
#include <QLabel>
#include <QLineEdit>
#include <QScrollBar>
#include <QTest>
#include <QVBoxLayout>
#include <gtest/gtest.h>

namespace zz {
namespace {

// A window with a label above a group of three panels, each taller than half the group.
class CategoryPanelGroupTest : public ::testing::Test {
protected:
    QWidget window;
    QLabel* above = nullptr;
    CategoryPanelGroup* group = nullptr;
    QComboBox* list = nullptr;

    void SetUp() override {
        auto* layout = new QVBoxLayout(&window);
        above = new QLabel(QStringLiteral("above"), &window);
        // A fixed height keeps the label a known strip outside the group, so the point at its
        // centre is off the scrolling column.
        above->setFixedHeight(40);
        group = new CategoryPanelGroup(QStringLiteral("CPG"), &window);
        layout->addWidget(above);
        layout->addWidget(group);
        for (int p = 0; p < 3; ++p) {
            CategoryPanel* panel = group->addPanel(QStringLiteral("CP_%1").arg(p));
            panel->setCaption(QStringLiteral("%1. Section").arg(p + 1));
            auto* rows = new QVBoxLayout(panel->content());
            if (p == 0) {
                list = new QComboBox(panel->content());
                list->addItems({QStringLiteral("a"), QStringLiteral("b"), QStringLiteral("c")});
                // A middle index can move either up or down, so the wheel test can tell whether a
                // turn changed it.
                list->setCurrentIndex(1);
                rows->addWidget(list);
            }
            // Five line edits per panel make each panel tall enough that the three together
            // overflow the group.
            for (int i = 0; i < 5; ++i)
                rows->addWidget(new QLineEdit(panel->content()));
        }
        // 260 pixels, less the 40-pixel label, leaves the group too short for the three panels,
        // which the scroll tests need.
        window.resize(300, 260);
        window.show();
        settle();
    }
    // Several rounds of event processing let posted layout and show events run before a test reads
    // geometry.
    static void settle() {
        for (int i = 0; i < 5; ++i)
            QCoreApplication::processEvents();
    }
    CategoryPanel* panel(int i) const { return group->panels().at(i); }
    QScrollBar* bar() const { return group->verticalScrollBar(); }
    // The centre of the group's viewport in window coordinates, where wheel events land on the
    // column.
    QPoint overColumn() const { return test::centreIn(const_cast<QWidget*>(&window), group->viewport()); }
};

TEST_F(CategoryPanelGroupTest, StacksThePanelsFromTheTopWithoutGaps) {
    EXPECT_EQ(panel(0)->y(), 0);
    EXPECT_EQ(panel(1)->y(), panel(0)->y() + panel(0)->height());
    EXPECT_EQ(panel(2)->y(), panel(1)->y() + panel(1)->height());
    EXPECT_EQ(panel(0)->caption(), QStringLiteral("1. Section"));
    // The three panels do not fit, so the column scrolls.
    EXPECT_GT(bar()->maximum(), 0);
    EXPECT_TRUE(bar()->isVisible());
}

struct Activation {
    const char* name;
    int key; // 0: a click
    // Whether this way of activating should collapse the panel; false expects no change at all.
    bool toggles;
    // Names each parameter in gtest output by its name field.
    friend void PrintTo(const Activation& a, std::ostream* os) { *os << a.name; }
};

class HeadingActivationTest : public CategoryPanelGroupTest,
                              public ::testing::WithParamInterface<Activation> {
protected:
    // Key 0 stands for a mouse click; any other value is sent to the heading as that key. settle
    // lets the relayout finish before heights are read.
    void activate(CategoryPanelHeading* heading) {
        if (GetParam().key == 0)
            QTest::mouseClick(heading, Qt::LeftButton);
        else
            QTest::keyClick(heading, Qt::Key(GetParam().key));
        settle();
    }
};

TEST_P(HeadingActivationTest, CollapsesAndExpandsThePanel) {
    CategoryPanel* second = panel(1);
    const int expandedHeight = second->height();
    const int headingHeight = second->heading()->height();
    // The heading must be shorter than the whole panel, or the collapsed-height check could not
    // tell the two states apart.
    ASSERT_GT(expandedHeight, headingHeight);

    activate(second->heading());
    if (!GetParam().toggles) {
        EXPECT_FALSE(second->isCollapsed());
        EXPECT_EQ(second->height(), expandedHeight);
        return;
    }
    EXPECT_TRUE(second->isCollapsed());
    EXPECT_FALSE(second->content()->isVisible());
    EXPECT_EQ(second->height(), headingHeight);
    // Collapsing closes the gap: the third panel now starts right after the second panel's
    // heading.
    EXPECT_EQ(panel(2)->y(), second->y() + headingHeight);

    // Activating again must restore the exact height measured before collapsing.
    activate(second->heading());
    EXPECT_FALSE(second->isCollapsed());
    EXPECT_TRUE(second->content()->isVisible());
    EXPECT_EQ(second->height(), expandedHeight);
}

// Click, Space, Return and Enter toggle; Key_A checks that any other key leaves the panel alone.
// The lambda names each instance after its parameter.
INSTANTIATE_TEST_SUITE_P(Ways, HeadingActivationTest,
                         ::testing::Values(Activation{"Click", 0, true},
                                           Activation{"Space", Qt::Key_Space, true},
                                           Activation{"Return", Qt::Key_Return, true},
                                           Activation{"Enter", Qt::Key_Enter, true},
                                           Activation{"OtherKey", Qt::Key_A, false}),
                         [](const auto& info) { return std::string(info.param.name); });

TEST_F(CategoryPanelGroupTest, TheChevronAtTheRightEndFlipsWithTheState) {
    CategoryPanelHeading* heading = panel(0)->heading();
    const QImage open = heading->grab().toImage();
    panel(0)->setCollapsed(true);
    settle();
    const QImage collapsed = heading->grab().toImage();
    ASSERT_EQ(open.size(), collapsed.size());

    // The chevron is taken to lie in the rightmost 24 pixels: only that strip may differ between
    // the two states, and the rest of the heading must be pixel-identical.
    const int chevronZone = 24;
    const QRect right(open.width() - chevronZone, 0, chevronZone, open.height());
    const QRect rest(0, 0, open.width() - chevronZone, open.height());
    EXPECT_NE(open.copy(right), collapsed.copy(right));
    EXPECT_EQ(open.copy(rest), collapsed.copy(rest));
}

class WheelLinesTest : public CategoryPanelGroupTest, public ::testing::WithParamInterface<int> {};

TEST_P(WheelLinesTest, OneNotchOverTheColumnScrollsTheSystemsLines) {
    const int lines = GetParam();
    // The guard sets the lines per notch for this test only.
    test::WheelLinesGuard guard(lines);
    const int step = bar()->singleStep();
    ASSERT_GT(step, 0);
    // Room for two notches at the largest parameter, 3 lines, keeps the end of the range from
    // clamping the expected values.
    ASSERT_GE(bar()->maximum(), 2 * 3 * step);

    test::turnWheelAt(&window, overColumn(), -120);
    // For example, 3 lines and a step of 20 give 60 after the first notch and 120 after the
    // second; the notch up then returns the value to 60.
    EXPECT_EQ(bar()->value(), lines * step);
    test::turnWheelAt(&window, overColumn(), -120);
    EXPECT_EQ(bar()->value(), 2 * lines * step);
    test::turnWheelAt(&window, overColumn(), 120);
    EXPECT_EQ(bar()->value(), lines * step);
}

// Runs the wheel test once with 1 line per notch and once with 3.
INSTANTIATE_TEST_SUITE_P(Lines, WheelLinesTest, ::testing::Values(1, 3));

TEST_F(CategoryPanelGroupTest, TheWheelStopsAtTheEnds) {
    test::WheelLinesGuard guard(3);
    // At the top, a notch up has nowhere to go, so the value stays 0.
    test::turnWheelAt(&window, overColumn(), 120);
    EXPECT_EQ(bar()->value(), 0);
    bar()->setValue(bar()->maximum());
    // Fifty notches in one event overshoot the range, so the value must clamp at the maximum.
    test::turnWheelAt(&window, overColumn(), -120 * 50);
    EXPECT_EQ(bar()->value(), bar()->maximum());
}

TEST_F(CategoryPanelGroupTest, TheWheelOverAListInsideScrollsTheColumnAndLeavesTheList) {
    test::WheelLinesGuard guard(1);
    // The wheel over the combo box must scroll the column by one line and leave the combo box's
    // index at 1.
    test::turnWheelAt(&window, test::centreIn(&window, list), -120);
    EXPECT_EQ(bar()->value(), bar()->singleStep());
    EXPECT_EQ(list->currentIndex(), 1);
}

TEST_F(CategoryPanelGroupTest, TheWheelOutsideTheColumnScrollsNothing) {
    test::WheelLinesGuard guard(3);
    bar()->setValue(bar()->singleStep() * 4);
    // Over the label outside the group, neither turn may move the bar away from four steps.
    test::turnWheelAt(&window, test::centreIn(&window, above), 120);
    test::turnWheelAt(&window, test::centreIn(&window, above), -120);
    EXPECT_EQ(bar()->value(), bar()->singleStep() * 4);
}

TEST_F(CategoryPanelGroupTest, PartsOfANotchAddUp) {
    test::WheelLinesGuard guard(2);
    // Half a notch at 2 lines per notch scrolls nothing on its own. The second half completes the
    // notch, and both lines, 2 steps, are applied at once.
    test::turnWheelAt(&window, overColumn(), -60);
    EXPECT_EQ(bar()->value(), 0);
    test::turnWheelAt(&window, overColumn(), -60);
    EXPECT_EQ(bar()->value(), 2 * bar()->singleStep());
}

} // namespace
} // namespace zz
