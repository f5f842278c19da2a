#pragma once

#include "support/EventWait.h"
#include "support/TestFiles.h"

#include <QProcess>
#include <QRegularExpression>
#include <QStandardPaths>
#include <QStringList>
#include <chrono>
#include <gtest/gtest.h>
#include <memory>
#include <signal.h>

namespace zz::test {

// A pty pair made by socat, with the libmodbus slave serving one end: the other end is a serial
// line with a real slave on it. A pty ignores speed and parity, so this proves framing and
// timing, not the line settings.
class PtySlave {
public:
    explicit PtySlave(int slaveId) {
        using namespace std::chrono_literals;
        const QString socat = QStandardPaths::findExecutable(QStringLiteral("socat"));
        if (socat.isEmpty()) {
            ADD_FAILURE() << "socat is not installed (scripts/install-deps.sh installs it)";
            return;
        }
        m_socat.start(socat, {QStringLiteral("-d"), QStringLiteral("-d"), QStringLiteral("pty,raw,echo=0"),
                              QStringLiteral("pty,raw,echo=0")});
        static const QRegularExpression ptyLine(QStringLiteral(R"(PTY is (\S+))"));
        QString log;
        runEventsUntil(
            [&] {
                log += QString::fromUtf8(m_socat.readAllStandardError());
                return log.count(QStringLiteral("PTY is")) >= 2 &&
                       log.contains(QStringLiteral("starting data"));
            },
            5s);
        for (auto it = ptyLine.globalMatch(log); it.hasNext();)
            m_ends.append(it.next().captured(1));
        if (m_ends.size() != 2) {
            ADD_FAILURE() << "socat made no pty pair: " << log.toStdString();
            return;
        }
        m_slave.start(binDir() + QStringLiteral("/zz-rtu-slave"), {m_ends[0], QString::number(slaveId)});
        const bool serving = runEventsUntil([&] { return m_slave.canReadLine(); }, 5s);
        if (!serving)
            ADD_FAILURE() << "the libmodbus slave did not start: "
                          << m_slave.readAllStandardError().toStdString();
    }

    ~PtySlave() {
        for (QProcess* process : {&m_slave, &m_socat}) {
            process->kill();
            process->waitForFinished(2000);
        }
    }

    // Stops and wakes the slave's process: a slave that falls silent and comes back.
    void pauseSlave() { ::kill(static_cast<pid_t>(m_slave.processId()), SIGSTOP); }
    void resumeSlave() { ::kill(static_cast<pid_t>(m_slave.processId()), SIGCONT); }

    // Ends the pty pair: the engine's end of the line goes away.
    void cutLine() {
        m_socat.kill();
        m_socat.waitForFinished(2000);
    }

    bool ready() const { return m_ends.size() == 2 && m_slave.state() == QProcess::Running; }
    // The end the engine opens.
    QString device() const { return m_ends.value(1); }

private:
    QProcess m_socat;
    QProcess m_slave;
    QStringList m_ends;
};

} // namespace zz::test
