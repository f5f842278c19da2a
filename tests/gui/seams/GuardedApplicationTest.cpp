/*
 * Checks that an exception escaping an event handler is caught by the program's application object
 * and reported as an error dialog, and that later events still run. The fixture installs fake
 * dialogs and a freshly loaded text table on the shared QCoreApplication instance when it is
 * built, and removes them when it is destroyed, so each test starts with default texts and an
 * empty error list. act() wraps a callable in a short-lived QObject and sends it a User event,
 * which is the delivery path the guarded handling covers.
 */
#include "gui/seams/GuardedApplication.h"

#include "core/common/Errors.h"
#include "core/lang/TextTable.h"
#include "support/GuiFakes.h"

#include <QEvent>
#include <functional>
#include <gtest/gtest.h>
#include <stdexcept>
#include <utility>

namespace zz {
namespace {

class GuardedApplicationTest : public ::testing::Test {
protected:
    GuardedApplicationTest() {
        m_texts.LoadDefaultTexts();
        // These hooks sit on the one application object that every test shares, so they are
        // cleared again in the destructor; the application then holds no pointers to this
        // fixture's members once those members are destroyed.
        app()->setErrorReporting(&m_dialogs, &m_texts);
    }
    ~GuardedApplicationTest() override { app()->setErrorReporting(nullptr, nullptr); }

    static GuardedApplication* app() {
        // The static_cast assumes that the instance is a GuardedApplication, and the first test
        // confirms this with dynamic_cast.
        return static_cast<GuardedApplication*>(QCoreApplication::instance());
    }

    // An event whose handling runs `action`, delivered as every action of the program is. (Not a
    // real click: unwinding through Qt's widget code leaks a few of Qt's own objects, which the
    // leak checker would count against the test.)
    void act(const std::function<void()>& action) {
        ActingObject receiver(action);
        QEvent event(QEvent::User);
        // sendEvent delivers the event synchronously, so by the time act returns the action has
        // finished or its error has been reported. Only then does the receiver on the stack go out
        // of scope.
        QCoreApplication::sendEvent(&receiver, &event);
    }

    class ActingObject : public QObject {
    public:
        explicit ActingObject(std::function<void()> action)
            : m_action(std::move(action)) {}
        bool event(QEvent* event) override {
            // Every other event type falls through to QObject, so only the User event runs the
            // action.
            if (event->type() != QEvent::User)
                return QObject::event(event);
            m_action();
            return true;
        }

    private:
        std::function<void()> m_action;
    };

    TextTable m_texts;
    test::FakeUserDialogs m_dialogs;
};

TEST_F(GuardedApplicationTest, TheTestsRunUnderTheProgramsOwnApplicationObject) {
    ASSERT_NE(dynamic_cast<GuardedApplication*>(QCoreApplication::instance()), nullptr);
}

TEST_F(GuardedApplicationTest, AnErrorEscapingAnActionIsShownAndTheProgramGoesOn) {
    act([] { throw FileError(QStringLiteral("ParGen.xml"), QStringLiteral("cannot be read")); });
    ASSERT_EQ(m_dialogs.errors.size(), 1);
    EXPECT_TRUE(
        m_dialogs.errors[0].startsWith(QStringLiteral("The action was stopped by an unexpected error: ")));
    EXPECT_TRUE(m_dialogs.errors[0].contains(QStringLiteral("ParGen.xml")));

    // The next action runs as usual.
    bool ran = false;
    act([&ran] { ran = true; });
    EXPECT_TRUE(ran);
    // The count stays at one, which shows that the ordinary action added no report of its own.
    EXPECT_EQ(m_dialogs.errors.size(), 1);
}

TEST_F(GuardedApplicationTest, AnyExceptionIsShownInTheChosenLanguage) {
    // After one text in the table is replaced, both reports use the new wording.
    m_texts.set(692, QStringLiteral("Abgebrochen: %1"));
    act([] { throw std::runtime_error("broken invariant"); });
    // A thrown int carries no message, so for the second report only the prefix is checked.
    act([] { throw 7; });
    ASSERT_EQ(m_dialogs.errors.size(), 2);
    EXPECT_EQ(m_dialogs.errors[0], QStringLiteral("Abgebrochen: broken invariant"));
    EXPECT_TRUE(m_dialogs.errors[1].startsWith(QStringLiteral("Abgebrochen: ")));
}

} // namespace
} // namespace zz
