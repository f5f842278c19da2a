/*
 * Exercises IpAddressEdit, four line edits for one dotted address, through its field names, joined
 * text, dot labels and the handling of a typed dot. The fixture stacks two addresses. The first
 * inserts a dot typed in its last field, the second drops it, and setNextAddress lets the first
 * hand focus on to the second. Focus checks need an active window, so SetUp waits for one, and
 * dotIn gives a field focus before sending the key.
 */
#include "gui/widgets/IpAddressEdit.h"

#include <QApplication>
#include <QLabel>
#include <QLineEdit>
#include <QTest>
#include <QVBoxLayout>
#include <gtest/gtest.h>

namespace zz {
namespace {

// Builds the four field names by appending 1 to 4, so "A" gives A1, A2, A3 and A4.
std::array<QString, 4> names(const QString& prefix) {
    return {prefix + u'1', prefix + u'2', prefix + u'3', prefix + u'4'};
}

// Two addresses one above the other, as a dialog holds them; the first leads to the second.
class IpAddressEditTest : public ::testing::Test {
protected:
    QWidget window;
    IpAddressEdit* first =
        new IpAddressEdit(names(QStringLiteral("A")), IpAddressEdit::LastDot::Typed, &window);
    IpAddressEdit* second =
        new IpAddressEdit(names(QStringLiteral("B")), IpAddressEdit::LastDot::Dropped, &window);

    void SetUp() override {
        auto* layout = new QVBoxLayout(&window);
        layout->addWidget(first);
        layout->addWidget(second);
        first->setTexts(
            {QStringLiteral("192"), QStringLiteral("168"), QStringLiteral("0"), QStringLiteral("10")});
        second->setTexts(
            {QStringLiteral("255"), QStringLiteral("255"), QStringLiteral("255"), QStringLiteral("0")});
        window.show();
        // QApplication::focusWidget, read by focused(), follows focus changes only in the active
        // window, so the test waits until the window is active.
        QApplication::setActiveWindow(&window);
        ASSERT_TRUE(QTest::qWaitForWindowActive(&window));
    }
    // Null when focus is on something other than a QLineEdit.
    QLineEdit* focused() const { return qobject_cast<QLineEdit*>(QApplication::focusWidget()); }
    void dotIn(QLineEdit* field) {
        field->setFocus();
        QTest::keyClick(field, '.');
    }
};

TEST_F(IpAddressEditTest, FieldsCarryTheirNamesAndTheTextsJoinWithDots) {
    for (int i = 0; i < 4; ++i)
        EXPECT_EQ(first->field(i)->objectName(), QStringLiteral("A%1").arg(i + 1));
    EXPECT_EQ(first->dottedText(), QStringLiteral("192.168.0.10"));
    // dottedText joins the texts unchanged, blanks and letters included.
    first->field(2)->setText(QStringLiteral(" x "));
    EXPECT_EQ(first->texts()[2], QStringLiteral(" x "));
    EXPECT_EQ(first->dottedText(), QStringLiteral("192.168. x .10"));
    // No dot labels exist until showDots is called.
    EXPECT_TRUE(window.findChildren<QLabel*>().isEmpty());
    first->showDots({QStringLiteral("D2"), QStringLiteral("D3"), QStringLiteral("D4")});
    for (const char* dot : {"D2", "D3", "D4"}) {
        auto* label = window.findChild<QLabel*>(QString::fromLatin1(dot));
        ASSERT_NE(label, nullptr) << dot;
        EXPECT_EQ(label->text(), QStringLiteral("."));
    }
    // Each dot stands between two fields.
    QCoreApplication::processEvents();
    // After layout runs, the D2 label lies right of field 0 and left of field 1.
    EXPECT_LT(first->field(0)->x(), window.findChild<QLabel*>(QStringLiteral("D2"))->x());
    EXPECT_GT(first->field(1)->x(), window.findChild<QLabel*>(QStringLiteral("D2"))->x());
}

TEST_F(IpAddressEditTest, ADotMovesToTheNextFieldSelectedAndIsNeverInserted) {
    for (int i = 0; i < 3; ++i) {
        // A dot in fields 0 to 2 moves focus to the next field with its whole text selected, and
        // no field's text changes.
        dotIn(first->field(i));
        EXPECT_EQ(focused(), first->field(i + 1)) << i;
        EXPECT_EQ(focused()->selectedText(), focused()->text()) << i;
    }
    EXPECT_EQ(first->dottedText(), QStringLiteral("192.168.0.10"));
    // Typed right after the dot, a digit replaces the selected byte.
    dotIn(first->field(0));
    // With "168" selected in field 1, typing "17" replaces it.
    QTest::keyClicks(focused(), QStringLiteral("17"));
    EXPECT_EQ(first->field(1)->text(), QStringLiteral("17"));
}

TEST_F(IpAddressEditTest, TheLastFieldLeadsToTheNextAddressOrTakesTheDotAsItsOwnRuleSays) {
    QLineEdit* last = first->field(3);
    // With no next address set, a Typed last field takes the dot as text, so "10" becomes "10.".
    dotIn(last);
    EXPECT_EQ(last->text(), QStringLiteral("10."));
    EXPECT_EQ(focused(), last);

    last->setText(QStringLiteral("10"));
    // Once a next address is set, the same dot leaves the text alone, moves focus to the next
    // address's first field and reports that field through dotMovedFocusTo.
    first->setNextAddress(second);
    QLineEdit* reached = nullptr;
    QObject::connect(first, &IpAddressEdit::dotMovedFocusTo,
                     [&reached](QLineEdit* field) { reached = field; });
    dotIn(last);
    EXPECT_EQ(last->text(), QStringLiteral("10"));
    EXPECT_EQ(focused(), second->field(0));
    EXPECT_EQ(reached, second->field(0));

    dotIn(second->field(3)); // dropped
    // The Dropped rule discards the dot and keeps the focus where it is; second has no next
    // address of its own.
    EXPECT_EQ(second->field(3)->text(), QStringLiteral("0"));
    EXPECT_EQ(focused(), second->field(3));
}

TEST_F(IpAddressEditTest, ANextFieldThatCannotTakeTheFocusSwallowsTheDot) {
    // A disabled next field cannot take focus, so the dot is neither inserted nor moves the focus.
    first->field(1)->setEnabled(false);
    dotIn(first->field(0));
    EXPECT_EQ(first->field(0)->text(), QStringLiteral("192"));
    EXPECT_EQ(focused(), first->field(0));
    first->setNextAddress(second);
    // A hidden next address likewise swallows the dot, even though the first address's last field
    // is Typed.
    second->hide();
    dotIn(first->field(3));
    EXPECT_EQ(first->field(3)->text(), QStringLiteral("10"));
    EXPECT_EQ(focused(), first->field(3));
    // Any other character goes in as typed; the dialog checks the numbers.
    QTest::keyClicks(first->field(3), QStringLiteral("a-"));
    EXPECT_EQ(first->field(3)->text(), QStringLiteral("10a-"));
}

} // namespace
} // namespace zz
