#include "gui/seams/GuardedApplication.h"

#include "core/common/Errors.h"
#include "core/lang/TextTable.h"
#include "support/GuiFakes.h"

#include <QPushButton>
#include <QTest>
#include <functional>
#include <gtest/gtest.h>
#include <stdexcept>

namespace zz {
namespace {

class GuardedApplicationTest : public ::testing::Test {
protected:
    GuardedApplicationTest() {
        m_texts.LoadDefaultTexts();
        app()->setErrorReporting(&m_dialogs, &m_texts);
    }
    ~GuardedApplicationTest() override { app()->setErrorReporting(nullptr, nullptr); }

    static GuardedApplication* app() {
        return static_cast<GuardedApplication*>(QCoreApplication::instance());
    }

    // A button whose click runs `action`, clicked as a user would.
    void click(const std::function<void()>& action) {
        QPushButton button(QStringLiteral("Act"));
        QObject::connect(&button, &QPushButton::clicked, action);
        button.show();
        QTest::mouseClick(&button, Qt::LeftButton);
    }

    TextTable m_texts;
    test::FakeUserDialogs m_dialogs;
};

TEST_F(GuardedApplicationTest, TheTestsRunUnderTheProgramsOwnApplicationObject) {
    ASSERT_NE(dynamic_cast<GuardedApplication*>(QCoreApplication::instance()), nullptr);
}

TEST_F(GuardedApplicationTest, AnErrorEscapingAClickIsShownAndTheProgramGoesOn) {
    click([] { throw FileError(QStringLiteral("ParGen.xml"), QStringLiteral("cannot be read")); });
    ASSERT_EQ(m_dialogs.errors.size(), 1);
    EXPECT_TRUE(
        m_dialogs.errors[0].startsWith(QStringLiteral("The action was stopped by an unexpected error: ")));
    EXPECT_TRUE(m_dialogs.errors[0].contains(QStringLiteral("ParGen.xml")));

    // The next action runs as usual.
    bool ran = false;
    click([&ran] { ran = true; });
    EXPECT_TRUE(ran);
    EXPECT_EQ(m_dialogs.errors.size(), 1);
}

TEST_F(GuardedApplicationTest, AnyExceptionIsShownInTheChosenLanguage) {
    m_texts.set(692, QStringLiteral("Abgebrochen: %1"));
    click([] { throw std::runtime_error("broken invariant"); });
    click([] { throw 7; });
    ASSERT_EQ(m_dialogs.errors.size(), 2);
    EXPECT_EQ(m_dialogs.errors[0], QStringLiteral("Abgebrochen: broken invariant"));
    EXPECT_TRUE(m_dialogs.errors[1].startsWith(QStringLiteral("Abgebrochen: ")));
}

} // namespace
} // namespace zz
