/*
 * Runs the mbpoll command-line client once against the engine and turns its printed lines into a
 * map from reference to value. runMbpoll builds the arguments, waits for the process through the
 * event loop so the engine keeps serving, and keeps the merged output for failure messages.
 */
#pragma once

#include "core/device/DeviceConstants.h"
#include "support/EventWait.h"

#include <QProcess>
#include <QRegularExpression>
#include <QStandardPaths>
#include <QStringList>
#include <chrono>
#include <gtest/gtest.h>
#include <map>

namespace zz::test {

using namespace std::chrono_literals;

// mbpoll's -t for each data type; registers in hexadecimal so no value reads as negative.
inline QString mbpollType(int dataType) {
    switch (dataType) {
    case image::kCoilStatus:
        return QStringLiteral("0");
    case image::kInputStatus:
        return QStringLiteral("1");
    case image::kInputRegister:
        return QStringLiteral("3:hex");
    // Every other data type, holding registers among them, is read as type 4.
    default:
        return QStringLiteral("4:hex");
    }
}

struct MbpollResult {
    int exitCode = -1;
    std::map<int, int> values; // reference -> value
    QString output;
};

// Runs mbpoll once (-1) with protocol addresses (-0) against the engine on loopback.
inline MbpollResult runMbpoll(quint16 port, int unit, int dataType, int first, int count,
                              const QStringList& writes = {}) {
    MbpollResult result;
    const QString program = QStandardPaths::findExecutable(QStringLiteral("mbpoll"));
    if (program.isEmpty()) {
        ADD_FAILURE() << "mbpoll is not installed (scripts/install-deps.sh installs it)";
        // Without the program the test fails, and the result keeps exit code -1 and holds no
        // values.
        return result;
    }
    QStringList args{QStringLiteral("-m"),  QStringLiteral("tcp"), QStringLiteral("-a"),
                     QString::number(unit), QStringLiteral("-r"),  QString::number(first),
                     QStringLiteral("-t"),  mbpollType(dataType),  QStringLiteral("-0"),
                     QStringLiteral("-1"),  QStringLiteral("-p"),  QString::number(port),
                     QStringLiteral("-o"),  QStringLiteral("1")};
    // When there are values to write the count is left out, and the values follow the host.
    if (writes.isEmpty())
        args << QStringLiteral("-c") << QString::number(count);
    args << QStringLiteral("127.0.0.1") << writes;
    QProcess process;
    process.setProcessChannelMode(QProcess::MergedChannels);
    process.start(program, args);
    const bool finished = runEventsUntil([&] { return process.state() == QProcess::NotRunning; }, 10s);
    EXPECT_TRUE(finished) << "mbpoll did not finish";
    result.output = QString::fromUtf8(process.readAll());
    // A run still going after 10 s reports -1 whatever mbpoll would have returned.
    result.exitCode = finished ? process.exitCode() : -1;
    static const QRegularExpression line(QStringLiteral(R"(^\[(\d+)\]:\s+(0x[0-9A-Fa-f]+|\d+)\s*$)"),
                                         QRegularExpression::MultilineOption);
    for (auto it = line.globalMatch(result.output); it.hasNext();) {
        const QRegularExpressionMatch m = it.next();
        // Base 0 takes both the 0x register values and the plain decimals of bits: "[12]: 0x1234"
        // stores 4660 under 12.
        result.values[m.captured(1).toInt()] = m.captured(2).toInt(nullptr, 0);
    }
    return result;
}

} // namespace zz::test
