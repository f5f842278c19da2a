/*
 * Checks that message boxes built by QtUserDialogs take their button texts from the text table
 * they were given, reading it each time a box is shown so that later changes to the table appear.
 * Each box is answered by a zero-delay timer queued before the box opens; it runs inside the box's
 * modal loop, records the buttons and the default, and clicks the requested answer.
 */
#include "core/lang/AddedTexts.h"
#include "core/lang/TextTable.h"
#include "gui/seams/QtSeams.h"

#include <QAbstractButton>
#include <QApplication>
#include <QMessageBox>
#include <QPushButton>
#include <QTimer>
#include <functional>
#include <gtest/gtest.h>

namespace zz {
namespace {

struct ShownBox {
    QStringList buttonTexts;
    QString defaultText;
};

// Answers the next message box with the button of `answer` and notes what it showed.
void answerNextBox(ShownBox& shown, QMessageBox::StandardButton answer) {
    // Runs once the box's modal loop is spinning, when the active modal widget is the box; `shown`
    // must live until then, which holds because the box is shown in the same scope.
    QTimer::singleShot(0, [&shown, answer] {
        auto* box = qobject_cast<QMessageBox*>(QApplication::activeModalWidget());
        ASSERT_NE(box, nullptr);
        for (QAbstractButton* button : box->buttons())
            shown.buttonTexts.append(button->text());
        if (box->defaultButton())
            shown.defaultText = box->defaultButton()->text();
        box->button(answer)->click();
    });
}

class MessageBoxButtonsTest : public ::testing::Test {
protected:
    TextTable texts;
    // Defaults are loaded first, then three button texts are replaced with ones that cannot be
    // mistaken for Qt's own.
    void SetUp() override {
        texts.LoadDefaultTexts();
        texts.set(added::ButtonYes, QStringLiteral("&S\u00EC"));
        texts.set(added::ButtonNo, QStringLiteral("&No!"));
        texts.set(added::ButtonOk, QStringLiteral("Va bene"));
    }
};

TEST_F(MessageBoxButtonsTest, QuestionButtonsSpeakTheLanguage) {
    QtUserDialogs dialogs(QStringLiteral("Caption"), &texts);
    for (const auto& [answer, expected] :
         {std::pair{QMessageBox::Yes, true}, std::pair{QMessageBox::No, false}}) {
        ShownBox shown;
        answerNextBox(shown, answer);
        // The returned bool must match the button clicked: Yes gives true, No gives false.
        EXPECT_EQ(dialogs.askYesNo(nullptr, QStringLiteral("Sure?")), expected);
        EXPECT_EQ(shown.buttonTexts.size(), 2);
        EXPECT_TRUE(shown.buttonTexts.contains(QStringLiteral("&S\u00EC")));
        EXPECT_TRUE(shown.buttonTexts.contains(QStringLiteral("&No!")));
        // No stays the default, so Enter never confirms by accident.
        EXPECT_EQ(shown.defaultText, QStringLiteral("&No!"));
    }
}

TEST_F(MessageBoxButtonsTest, ErrorAndWarningOkFollowALanguageChosenLater) {
    QtUserDialogs dialogs(QStringLiteral("Caption"), &texts);
    const std::pair<const char*, std::function<void()>> boxes[] = {
        {"error",
         [&] {
             dialogs.showError(nullptr, QStringLiteral("Bad"));
         }},
        {"warning",
         [&] {
             dialogs.showWarning(nullptr, QStringLiteral("Careful"));
         }},
    };
    for (const auto& [kind, show] : boxes) {
        ShownBox italian;
        answerNextBox(italian, QMessageBox::Ok);
        show();
        EXPECT_EQ(italian.buttonTexts, QStringList{QStringLiteral("Va bene")}) << kind;

        // The table is the program's own, changed in place when the language changes.
        texts.LoadDefaultTexts();
        ShownBox english;
        answerNextBox(english, QMessageBox::Ok);
        show();
        EXPECT_EQ(english.buttonTexts, QStringList{QStringLiteral("OK")}) << kind;
        // Restored so that the next kind of box starts from the Italian text again.
        texts.set(added::ButtonOk, QStringLiteral("Va bene"));
    }
}

} // namespace
} // namespace zz
