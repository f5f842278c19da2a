/*
 * Runs the verify command: checks a gateway configuration against a real device, or against a
 * local simulator started from the same image, and reports each row as it finishes. Arguments are
 * parsed into VerifyArguments and checked for conflicts, then the image and model are loaded. A
 * CommissioningCheck runs inside a local event loop until its finished signal. The outcome is
 * printed as plain text, JSON or CSV and can be written to a PDF or HTML report. It then sets the
 * exit code: error for bad input or a connection failure, check-failed when any row fails.
 */
#include "cli/CliOutput.h"
#include "cli/Commands.h"
#include "cli/EngineArguments.h"
#include "cli/VerifyOutput.h"
#include "core/common/Errors.h"
#include "core/image/ImageComposer.h"
#include "core/lang/TextTable.h"
#include "gateway/GatewayEngine.h"
#include "gateway/ModbusCodes.h"
#include "gateway/SimulatedBus.h"
#include "gateway/commissioning/CheckReport.h"
#include "gateway/commissioning/CommissioningCheck.h"
#include "gateway/commissioning/ReadRanges.h"
#include "report/ReportPdf.h"

#include <QCoreApplication>
#include <QEventLoop>
#include <QFileInfo>
#include <QGuiApplication>
#include <cstdio>
#include <map>
#include <memory>

namespace zz::cli {

namespace {

const QString kUsage =
    QStringLiteral("usage: zevazerazu-cli verify CONFIG_DIR|BANK_FILE (--device HOST[:PORT] | --simulate)\n"
                   "         [--json | --csv] [--report FILE.pdf|FILE.html]\n"
                   "         [--read SLAVE:TYPE:START:COUNT]... [--poll-list FILE.csv]\n"
                   "         [--write-test [--confirm-plant-writes]] [--margin MS]\n"
                   "         [--no-wire-time] [--fault SLAVE:KIND[:ARG]]...   (with --simulate)\n"
                   "  TYPE: coil, discrete, holding, input (or 1 to 4)");

// Holds everything parseArguments collects. marginMs stays -1 unless --margin is given, in which
// case it overrides the check's queue margin.
struct VerifyArguments {
    QString input;
    QString device;
    bool simulate = false;
    bool json = false;
    bool csv = false;
    QString report;
    bool wireTime = true;
    std::map<int, gateway::SlaveFault> faults;
    std::vector<commissioning::ReadRange> ranges;
    QString pollList;
    bool writeTest = false;
    bool confirmWrites = false;
    int marginMs = -1;
};

// "SLAVE:TYPE:START:COUNT"
bool isPdf(const QString& path) {
    return path.endsWith(QStringLiteral(".pdf"), Qt::CaseInsensitive);
}

// Both ".html" and ".htm" count, in any letter case.
bool isHtml(const QString& path) {
    return path.endsWith(QStringLiteral(".html"), Qt::CaseInsensitive) ||
           path.endsWith(QStringLiteral(".htm"), Qt::CaseInsensitive);
}

bool parseArguments(const QStringList& args, VerifyArguments* parsed) {
    for (qsizetype i = 0; i < args.size(); ++i) {
        const QString& arg = args[i];
        const bool hasValue = i + 1 < args.size();
        // Flags may repeat harmlessly. Value options keep the last value, except --read and
        // --fault, which accumulate. --report also has its extension checked here.
        if (arg == QStringLiteral("--simulate")) {
            parsed->simulate = true;
        } else if (arg == QStringLiteral("--json")) {
            parsed->json = true;
        } else if (arg == QStringLiteral("--csv")) {
            parsed->csv = true;
        } else if (arg == QStringLiteral("--no-wire-time")) {
            parsed->wireTime = false;
        } else if (arg == QStringLiteral("--write-test")) {
            parsed->writeTest = true;
        } else if (arg == QStringLiteral("--confirm-plant-writes")) {
            parsed->confirmWrites = true;
        } else if (arg == QStringLiteral("--device") && hasValue) {
            parsed->device = args[++i];
        } else if (arg == QStringLiteral("--report") && hasValue) {
            parsed->report = args[++i];
            if (!isPdf(parsed->report) && !isHtml(parsed->report))
                return false;
        } else if (arg == QStringLiteral("--read") && hasValue) {
            const std::optional<commissioning::ReadRange> range = commissioning::parseReadRange(args[++i]);
            if (!range)
                return false;
            parsed->ranges.push_back(*range);
        } else if (arg == QStringLiteral("--poll-list") && hasValue) {
            parsed->pollList = args[++i];
        } else if (arg == QStringLiteral("--fault") && hasValue) {
            if (!parseFault(args[++i], &parsed->faults))
                return false;
        } else if (arg == QStringLiteral("--margin") && hasValue) {
            if (!parseCount(args[++i], 0, &parsed->marginMs))
                return false;
        } else if (parsed->input.isEmpty() && !arg.startsWith(QStringLiteral("--"))) {
            parsed->input = arg;
        } else {
            return false;
        }
    }
    // Exactly one target is allowed: --simulate or --device, never both or neither.
    const bool oneTarget = parsed->simulate != !parsed->device.isEmpty();
    // Faults and --no-wire-time shape the simulator, so without --simulate they must stay at their
    // defaults.
    const bool engineOptions = parsed->faults.empty() && parsed->wireTime;
    return !parsed->input.isEmpty() && oneTarget && !(parsed->json && parsed->csv) &&
           (parsed->simulate || engineOptions);
}

// "HOST", "HOST:PORT", "[V6]:PORT" or a bare IPv6 address.
bool parseDevice(const QString& text, quint16 defaultPort, QString* host, quint16* port) {
    *port = defaultPort;
    // Parsing starts from the default port. For example, "[fe80::1]:1502" gives host "fe80::1" and
    // port 1502, and "plc" gives host "plc" on the default port. "fe80::1", with its several
    // colons, is taken whole as a host.
    QString rest = text;
    if (rest.startsWith(QLatin1Char('['))) {
        const qsizetype close = rest.indexOf(QLatin1Char(']'));
        if (close < 0)
            return false;
        *host = rest.mid(1, close - 1);
        rest = rest.mid(close + 1);
        if (rest.isEmpty())
            return !host->isEmpty();
        if (!rest.startsWith(QLatin1Char(':')))
            return false;
        rest = rest.mid(1);
    } else if (rest.count(QLatin1Char(':')) == 1) {
        *host = rest.section(QLatin1Char(':'), 0, 0);
        rest = rest.section(QLatin1Char(':'), 1);
    } else {
        *host = rest;
        return !host->isEmpty();
    }
    bool ok = false;
    const int value = rest.toInt(&ok);
    // Ports here run from 1 to 65535, and an empty host such as ":502" fails.
    if (!ok || value < 1 || value > 65535 || host->isEmpty())
        return false;
    *port = static_cast<quint16>(value);
    return true;
}

// A folder is named by the last part of its absolute path, and a bank file by its own file name.
QString configurationName(const QString& input) {
    const QFileInfo info(input);
    return info.isDir() ? QFileInfo(info.absoluteFilePath()).fileName() : info.fileName();
}

// The extension, already limited to PDF or HTML by the parser, picks the writer. On failure the
// error is printed and false is returned.
bool writeReport(const QString& path, const commissioning::CheckReport& report) {
    QString error;
    bool written = false;
    if (isPdf(path))
        written = report::writeReportPdf(report, englishTexts(), path, report::defaultPaperSize(), &error);
    else
        written = commissioning::writeReportHtml(report, englishTexts(), path, &error);
    if (!written)
        printErr(QStringLiteral("zevazerazu-cli verify: cannot write the report: %1").arg(error));
    return written;
}

} // namespace

// Returns true only for verify with --report followed by a .pdf path. Index 0 holds "verify", so a
// --report that is found always comes after it.
bool commandNeedsGuiApplication(const QStringList& args) {
    if (args.isEmpty() || args.front() != QStringLiteral("verify"))
        return false;
    const qsizetype report = args.indexOf(QStringLiteral("--report"));
    return report > 0 && report + 1 < args.size() && isPdf(args[report + 1]);
}

int runVerify(const QStringList& args) {
    VerifyArguments parsed;
    if (!parseArguments(args, &parsed)) {
        printErr(kUsage);
        return kExitError;
    }
    // Writing a PDF needs the running application to be a QGuiApplication; HTML reports work
    // without one.
    if (isPdf(parsed.report) && !qobject_cast<QGuiApplication*>(QCoreApplication::instance())) {
        printErr(QStringLiteral("zevazerazu-cli verify: a PDF report needs the program's graphics library"));
        return kExitError;
    }
    QByteArray image;
    gateway::GatewayModel model;
    commissioning::CheckOptions options;
    try {
        image = image::imageOfBankFileOrConfiguration(parsed.input);
        model = gateway::modelFromImage(image);
        // Poll-list problems are only warnings: the check still runs with whatever the list
        // yields.
        if (!parsed.pollList.isEmpty()) {
            QStringList problems;
            options.pollList = commissioning::readPollList(parsed.pollList, englishTexts(), &problems);
            for (const QString& problem : problems)
                printErr(QStringLiteral("warning: %1: %2").arg(parsed.pollList, problem));
        }
    } catch (const Error& error) {
        printErr(error.message());
        return kExitError;
    }
    // Routing mode has no table to derive rows from, so --read ranges are required.
    if (!model.natMode && parsed.ranges.empty()) {
        printErr(
            QStringLiteral("zevazerazu-cli verify: the operation mode is Routing, which has no table: name "
                           "what to read with --read SLAVE:TYPE:START:COUNT"));
        return kExitError;
    }
    // Writing to a real plant needs explicit confirmation; the simulator does not.
    if (parsed.writeTest && !parsed.simulate && !parsed.confirmWrites) {
        printErr(commissioning::plantRiskText());
        printErr(QStringLiteral("Add --confirm-plant-writes to run the write test."));
        return kExitError;
    }
    options.routingRanges = parsed.ranges;
    options.writeTest = parsed.writeTest;
    if (parsed.marginMs >= 0)
        options.queueMarginMs = parsed.marginMs;

    commissioning::CheckTarget target;
    std::unique_ptr<gateway::GatewayEngine> engine;
    if (parsed.simulate) {
        gateway::EngineOptions engineOptions;
        // The simulator listens on localhost port 0, and the check connects to the port it
        // actually bound.
        engineOptions.listenAddress = QHostAddress(QHostAddress::LocalHost);
        engineOptions.listenPort = 0;
        engineOptions.wireTime = parsed.wireTime;
        engine = std::make_unique<gateway::GatewayEngine>(image, engineOptions);
        // Faults are planted before start, so the check's first request already meets them.
        for (const auto& [slave, fault] : parsed.faults)
            engine->simulatedBus()->slaves().plantFault(slave, fault);
        const gateway::StartResult started = engine->start();
        if (!started.ok) {
            printErr(
                QStringLiteral("zevazerazu-cli verify: cannot start the simulator: %1").arg(started.error));
            return kExitError;
        }
        target.host = QStringLiteral("127.0.0.1");
        target.port = started.port;
        target.simulated = true;
    } else if (!parseDevice(parsed.device, model.tcpPort, &target.host, &target.port)) {
        printErr(kUsage);
        return kExitError;
    }

    commissioning::CommissioningCheck check(image, target, options);
    const bool plain = !parsed.json && !parsed.csv;
    // Plain output prints a heading and streams each row as it finishes. JSON and CSV appear only
    // once, at the end.
    if (plain) {
        printOut(QStringLiteral("verify: %1 at %2; %3 mode, %4 rows, %5, time-out %6 ms")
                     .arg(parsed.simulate ? QStringLiteral("simulator") : QStringLiteral("device"),
                          target.endpoint(),
                          model.natMode ? QStringLiteral("NAT") : QStringLiteral("Routing"))
                     .arg(check.plan().rows.size())
                     .arg(model.format.text())
                     .arg(model.timeoutMs));
        printOut(verifyRowHeading());
        QObject::connect(&check, &commissioning::CommissioningCheck::rowFinished, &check,
                         [](const commissioning::RowResult& row) {
                             printOut(verifyRowLine(row));
                             std::fflush(stdout);
                         });
    }
    QEventLoop loop;
    QObject::connect(&check, &commissioning::CommissioningCheck::finished, &loop, &QEventLoop::quit);
    check.start();
    // exec runs only while the check is still running. A finished signal emitted inside start
    // would quit a loop that is not yet running, and exec would then wait forever.
    if (check.isRunning())
        loop.exec();
    const commissioning::CheckOutcome& outcome = check.outcome();
    // The simulator, if there is one, is stopped once the check is over.
    if (engine)
        engine->stop();

    if (parsed.json)
        printOut(QString::fromUtf8(verifyJson(outcome)));
    else if (parsed.csv)
        printOut(QString::fromUtf8(verifyCsv(outcome)));
    else
        for (const QString& line : verifyClosingLines(outcome))
            printOut(line);
    std::fflush(stdout);

    // The result is printed even on a connection error, but then no report is written and the exit
    // is an error.
    if (!outcome.connectionError.isEmpty()) {
        printErr(QStringLiteral("zevazerazu-cli verify: %1").arg(outcome.connectionError));
        return kExitError;
    }
    if (!parsed.report.isEmpty() &&
        !writeReport(parsed.report,
                     commissioning::makeCheckReport(image, configurationName(parsed.input), outcome)))
        return kExitError;
    // The exit is check-failed when any row fails, and success only when all rows pass.
    return outcome.allPassed() ? kExitOk : kExitCheckFailed;
}

} // namespace zz::cli
