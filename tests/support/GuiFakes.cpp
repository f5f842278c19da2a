#include "support/GuiFakes.h"

#include "core/workspace/Workspace.h"
#include "support/TestFiles.h"

#include <QApplication>
#include <QDir>
#include <QElapsedTimer>
#include <QFile>
#include <QMessageBox>
#include <QTest>
#include <QTimer>
#include <QWidget>
#include <algorithm>
#include <gtest/gtest.h>
#include <thread>

namespace zz::test {

EchoResult FakeIcmpEcho::echo(const QString& host, std::chrono::milliseconds timeout) {
    EchoResult result;
    std::chrono::milliseconds delay{0};
    {
        std::lock_guard lock(m_mutex);
        m_hosts.append(host);
        // The index stops at the last entry, so the last result repeats: with script {NoAnswer,
        // Answered}, requests 1, 2 and 3 get NoAnswer, Answered, Answered. The script is never
        // empty, because answerInTurn puts NoAnswer in place of an empty one.
        result = m_script[std::min(m_next++, m_script.size() - 1)];
        if (result == EchoResult::Answered)
            delay = m_answerDelay;
        else if (result == EchoResult::NoAnswer)
            delay = timeout;
    }
    // Sleeping after the lock is released lets other requests be recorded, and hosts() be read, in
    // the meantime; NoAnswer takes the whole time-out, as an unanswered request does.
    std::this_thread::sleep_for(delay);
    return result;
}

void FakeIcmpEcho::answerInTurn(std::vector<EchoResult> script) {
    std::lock_guard lock(m_mutex);
    m_script = script.empty() ? std::vector<EchoResult>{EchoResult::NoAnswer} : std::move(script);
    m_next = 0;
}

void FakeIcmpEcho::setAnswerDelay(std::chrono::milliseconds delay) {
    std::lock_guard lock(m_mutex);
    m_answerDelay = delay;
}

QStringList FakeIcmpEcho::hosts() const {
    std::lock_guard lock(m_mutex);
    return m_hosts;
}

void GuiWorld::installStandInUpdater(int sleepMs) {
    const QString program = updaterProgramPath(dir.path());
    // Removed first because QFile::copy does not overwrite an existing file.
    QFile::remove(program);
    const QString built = QDir(binDir()).filePath(QStringLiteral("zz-standin-updater"));
    ASSERT_TRUE(QFile::copy(built, program)) << qPrintable(built);
    // The owner gets the execute right so that the updater runner can start the copy.
    QFile::setPermissions(program, QFile::ReadOwner | QFile::WriteOwner | QFile::ExeOwner);
    writeFile(path(QStringLiteral("standin-sleep-ms")), QByteArray::number(sleepMs));
    installFirmwareFile();
}

void GuiWorld::installFirmwareFile() {
    QDir().mkpath(path(QStringLiteral("MASTER")));
    writeFile(path(QStringLiteral("MASTER/Sim883.sim")), "firmware");
}

QByteArray GuiWorld::standInRecord() const {
    return readFile(path(QStringLiteral("standin-run.txt")));
}

void whenModalOpens(const QString& objectName, std::function<void(QWidget*)> action) {
    auto* timer = new QTimer;
    auto elapsed = std::make_shared<QElapsedTimer>();
    elapsed->start();
    timer->setInterval(5);
    // The timer has no parent; the lambda holds it and its clock so that it can stop the timer and
    // free it with deleteLater on either exit.
    QObject::connect(timer, &QTimer::timeout, [timer, elapsed, objectName, action] {
        QWidget* modal = QApplication::activeModalWidget();
        if (modal && modal->objectName() == objectName && modal->isVisible()) {
            timer->stop();
            timer->deleteLater();
            action(modal);
            return;
        }
        // After 5 s without the dialog the test fails, and whatever other modal is open is closed
        // so that the test cannot hang.
        if (elapsed->elapsed() > 5000) {
            timer->stop();
            timer->deleteLater();
            ADD_FAILURE() << "modal dialog " << objectName.toStdString() << " did not open";
            if (modal)
                modal->close();
        }
    });
    timer->start();
}

NoModalAllowed::NoModalAllowed()
    : m_timer(new QTimer) {
    m_timer->setInterval(5);
    QObject::connect(m_timer, &QTimer::timeout, [] {
        if (QWidget* modal = QApplication::activeModalWidget()) {
            ADD_FAILURE() << "unexpected modal window " << modal->objectName().toStdString();
            modal->close();
        }
    });
    m_timer->start();
}

NoModalAllowed::~NoModalAllowed() {
    delete m_timer;
}

bool waitUntil(const std::function<bool()>& condition, int timeoutMs) {
    QElapsedTimer elapsed;
    elapsed.start();
    while (!condition()) {
        if (elapsed.elapsed() > timeoutMs)
            return false;
        // Each turn processes events for up to 10 ms, so timers such as those of whenModalOpens
        // and queued signals run between checks.
        QApplication::processEvents(QEventLoop::AllEvents, 10);
    }
    return true;
}

void GuiWorld::startWithConfiguration(const QString& name) {
    runWorkspaceStartUp(state, dir.path());
    QDir().mkpath(path(QStringLiteral("PROJECTS/") + name));
    activateConfiguration(state, name);
}

void RealErrorBoxDialogs::showError(QWidget* parent, const QString& text) {
    errors.append(text);
    QMessageBox box(QMessageBox::Critical, QString(), text, QMessageBox::Ok, parent);
    box.setObjectName(QStringLiteral("Box_Error"));
    whenModalOpens(QStringLiteral("Box_Error"), [this](QWidget* modal) {
        // Waits until the focus is inside the box before accepting it; qWaitFor gives false after
        // its own time limit, and boxHadFocus records that.
        boxHadFocus = QTest::qWaitFor([modal] { return modal->isAncestorOf(QApplication::focusWidget()); });
        static_cast<QDialog*>(modal)->accept();
    });
    // The timer must be set up before this call, since exec blocks in a nested event loop; the
    // timer's checks run inside that loop.
    box.exec();
}

// The same services as world.context, but with the dialogs swapped and the server address taken
// from the world's context.
AppContext contextWithDialogs(GuiWorld& world, UserDialogs& dialogs) {
    return AppContext{world.state,
                      dialogs,
                      world.urls,
                      world.versionChecker,
                      world.context.server,
                      {},
                      {},
                      world.echo,
                      world.context.pingLimits,
                      world.updater,
                      world.fileChooser};
}

} // namespace zz::test
