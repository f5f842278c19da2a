/*
 * Tests UpdateProgressWindow against FakeUpdaterRunner, a runner whose running flag and clock are
 * set directly by the test. The window takes the text table, the runner, a parent and an optional
 * tick period. waitForUpdater shows it modally only while the runner is running, and L_Progress
 * counts elapsed seconds from the runner's clock. end() clears the flag and emits finished, which
 * is what closes the window; the user cannot close it. The guard helper ends any wait that should
 * not have happened, so a fault shows up as a failure and not as a hang.
 */
#include "gui/update/UpdateProgressWindow.h"

#include "core/lang/TextTable.h"
#include "core/update/UpdaterRunner.h"
#include "support/GuiFakes.h"

#include <QApplication>
#include <QLabel>
#include <QTest>
#include <QTimer>
#include <gtest/gtest.h>

namespace zz {
namespace {

using namespace std::chrono_literals;

// A runner whose updater runs as long as the test says and whose clock the test sets.
class FakeUpdaterRunner : public UpdaterRunner {
public:
    // The arguments are ignored; starting only sets running, which isRunning and isUpdaterAlive
    // both report.
    bool Start_Program(const QString&, const QString&, bool) override {
        running = true;
        return true;
    }
    bool isRunning() const override { return running; }
    bool isUpdaterAlive() const override { return running; }
    // The test moves now by hand, so the shown seconds do not depend on real time.
    std::chrono::milliseconds elapsed() const override { return now; }
    std::chrono::milliseconds timeLimit() const override { return 150s; }

    // Clearing running before emitting means a slot reacting to finished already sees no updater
    // running.
    void end(UpdaterEnd how) {
        running = false;
        emit finished(how);
    }

    bool running = false;
    std::chrono::milliseconds now{0};
};

class UpdateProgressWindowTest : public ::testing::Test {
protected:
    // Default texts give the English label strings compared below.
    void SetUp() override { texts.LoadDefaultTexts(); }
    TextTable texts;
    FakeUpdaterRunner runner;
};

TEST_F(UpdateProgressWindowTest, CountsTheSecondsAndClosesWhenTheUpdaterEnds) {
    runner.Start_Program({}, {}, false);
    // A 5 ms period lets the label refresh quickly after now changes.
    UpdateProgressWindow window(texts, runner, nullptr, 5ms);
    auto* label = window.findChild<QLabel*>(QStringLiteral("L_Progress"));
    ASSERT_NE(label, nullptr);
    QStringList seen;
    bool closedByUser = true;
    test::whenModalOpens(QStringLiteral("FUpdateProgress"), [&](QWidget*) {
        seen.append(label->text());
        // 3999 ms shows as 3 s: whole seconds, rounded down.
        runner.now = 3999ms;
        test::waitUntil([&] { return label->text() != seen.last(); }, 2000);
        seen.append(label->text());
        // 151000 ms is past the 150 s timeLimit, and the label still shows 151 s.
        runner.now = 151000ms;
        test::waitUntil([&] { return label->text() != seen.last(); }, 2000);
        seen.append(label->text());
        // Neither close nor Escape may hide the window while the runner is still running;
        // closedByUser stays false only if it is still visible.
        window.close();
        QTest::keyClick(&window, Qt::Key_Escape);
        closedByUser = !window.isVisible();
        // Only the finished signal closes the window and lets waitForUpdater return.
        runner.end(UpdaterEnd::TimeLimitReached);
    });
    window.waitForUpdater();
    EXPECT_EQ(seen,
              (QStringList{"The update program is running... 0 s", "The update program is running... 3 s",
                           "The update program is running... 151 s"}));
    EXPECT_FALSE(closedByUser);
    EXPECT_FALSE(window.isVisible());
}

// Would hang if it waited; the guard ends such a wait.
void failIfItWaits(UpdateProgressWindow& window) {
    // After 2000 ms the guard reports a failure and calls done(0) to end the modal wait.
    QTimer::singleShot(2000, &window, [&window] {
        ADD_FAILURE() << "the window waited for an updater that was not running";
        window.done(0);
    });
}

TEST_F(UpdateProgressWindowTest, ReturnsAtOnceWhenNoUpdaterRuns) {
    UpdateProgressWindow window(texts, runner, nullptr);
    failIfItWaits(window);
    window.waitForUpdater();
    EXPECT_FALSE(window.isVisible());

    // An updater that ended before the window could wait for it.
    runner.Start_Program({}, {}, false);
    // The window is built while running, but finished fires before waitForUpdater, so the wait
    // must check the current state and not wait for a signal that has already passed.
    UpdateProgressWindow late(texts, runner, nullptr);
    runner.end(UpdaterEnd::Ended);
    failIfItWaits(late);
    late.waitForUpdater();
    EXPECT_FALSE(late.isVisible());
}

} // namespace
} // namespace zz
