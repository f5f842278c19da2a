/*
 * Runs the simulate command: builds a gateway engine over a configuration folder or bank file,
 * plants any requested slave faults in its simulated bus, and serves until Ctrl+C or SIGTERM.
 * Arguments are parsed into one SimulateArguments. The optional transaction log is opened and
 * hooked to each finished transaction before the engine starts. Status lines go to standard output
 * unless the log itself goes there. On stop, the engine is halted and its statistics are printed.
 */
#include "cli/CliOutput.h"
#include "cli/Commands.h"
#include "cli/EngineArguments.h"
#include "core/common/Errors.h"
#include "core/image/ImageComposer.h"
#include "gateway/GatewayEngine.h"
#include "gateway/ModbusCodes.h"
#include "gateway/SimulatedBus.h"
#include "gateway/TransactionLog.h"

#include <QCoreApplication>
#include <QHostAddress>
#include <QSocketNotifier>
#include <QTimer>
#include <csignal>
#include <cstdio>
#include <functional>
#include <map>

#ifdef Q_OS_UNIX
#include <fcntl.h>
#include <unistd.h>
#endif

namespace zz::cli {

namespace {

const QString kUsage = QStringLiteral(
    "usage: zevazerazu-cli simulate CONFIG_DIR|BANK_FILE [--listen ADDR:PORT] [--serial DEVICE]\n"
    "         [--fault SLAVE:KIND[:ARG]]... [--log FILE|-] [--no-wire-time] [--max-connections N]\n"
    "         [--retries N] [--reply-broadcast]\n"
    "  KIND: silent, late:MS, bad-crc, exception:CODE");

// Holds everything parseArguments collects. faults maps a slave address to the fault planted
// there, and an empty log means no log is written.
struct SimulateArguments {
    QString input;
    gateway::EngineOptions options;
    std::map<int, gateway::SlaveFault> faults;
    QString log;
};

bool parseArguments(const QStringList& args, SimulateArguments* parsed) {
    // Options that take a value match only when one follows. Otherwise they fall through to the
    // last branch and fail, because they start with "--". Repeated value options keep the last
    // value, and a second bare argument fails.
    for (qsizetype i = 0; i < args.size(); ++i) {
        const QString& arg = args[i];
        const bool hasValue = i + 1 < args.size();
        if (arg == QStringLiteral("--no-wire-time")) {
            parsed->options.wireTime = false;
        } else if (arg == QStringLiteral("--reply-broadcast")) {
            parsed->options.replyBroadcast = true;
        } else if (arg == QStringLiteral("--listen") && hasValue) {
            if (!parseListenAddress(args[++i], &parsed->options.listenAddress, &parsed->options.listenPort))
                return false;
        } else if (arg == QStringLiteral("--serial") && hasValue) {
            parsed->options.serialDevice = args[++i];
        } else if (arg == QStringLiteral("--fault") && hasValue) {
            if (!parseFault(args[++i], &parsed->faults))
                return false;
        } else if (arg == QStringLiteral("--log") && hasValue) {
            parsed->log = args[++i];
        } else if (arg == QStringLiteral("--max-connections") && hasValue) {
            if (!parseCount(args[++i], 1, &parsed->options.maxConnections))
                return false;
        } else if (arg == QStringLiteral("--retries") && hasValue) {
            if (!parseCount(args[++i], 0, &parsed->options.retries))
                return false;
        } else if (parsed->input.isEmpty() && !arg.startsWith(QStringLiteral("--"))) {
            parsed->input = arg;
        } else {
            return false;
        }
    }
    // An input is required, and --fault is refused together with --serial.
    return !parsed->input.isEmpty() && (parsed->faults.empty() || parsed->options.serialDevice.isEmpty());
}

// Ctrl+C and SIGTERM end the event loop from outside any signal handler: the handler only writes
// a byte to a pipe that the loop watches.
#ifdef Q_OS_UNIX
int g_stopPipe[2] = {-1, -1};

// Only write() runs here. The write end is non-blocking, so a full pipe drops the byte instead of
// stalling the handler.
extern "C" void onStopSignal(int) {
    const char byte = 1;
    [[maybe_unused]] const ssize_t written = ::write(g_stopPipe[1], &byte, 1);
}

bool watchStopSignals(QObject* context, const std::function<void()>& stop) {
    if (::pipe(g_stopPipe) != 0)
        return false;
    ::fcntl(g_stopPipe[1], F_SETFL, O_NONBLOCK);
    auto* notifier = new QSocketNotifier(g_stopPipe[0], QSocketNotifier::Read, context);
    // The byte is never read, so the notifier is disabled on its first activation; otherwise it
    // would keep firing and call stop again.
    QObject::connect(notifier, &QSocketNotifier::activated, context, [notifier, stop] {
        notifier->setEnabled(false);
        stop();
    });
    struct sigaction action {};
    action.sa_handler = onStopSignal;
    sigemptyset(&action.sa_mask);
    // SA_RESTART resumes system calls that the signal interrupts instead of failing them with
    // EINTR.
    action.sa_flags = SA_RESTART;
    return ::sigaction(SIGINT, &action, nullptr) == 0 && ::sigaction(SIGTERM, &action, nullptr) == 0;
}
#else
// Without pipes, the handler only sets this flag and a timer polls it every 100 ms; once the flag
// is set, stop is called on each later tick.
volatile std::sig_atomic_t g_stopRequested = 0;

extern "C" void onStopSignal(int) {
    g_stopRequested = 1;
}

bool watchStopSignals(QObject* context, const std::function<void()>& stop) {
    std::signal(SIGINT, onStopSignal);
    std::signal(SIGTERM, onStopSignal);
    auto* poll = new QTimer(context);
    QObject::connect(poll, &QTimer::timeout, context, [stop] {
        if (g_stopRequested)
            stop();
    });
    poll->start(100);
    return true;
}
#endif

// IPv6 addresses are bracketed to match the form --listen accepts, for example "[::1]:502".
QString listenText(const QHostAddress& address, quint16 port) {
    return address.protocol() == QAbstractSocket::IPv6Protocol
               ? QStringLiteral("[%1]:%2").arg(address.toString()).arg(port)
               : QStringLiteral("%1:%2").arg(address.toString()).arg(port);
}

} // namespace

int runSimulate(const QStringList& args) {
    SimulateArguments parsed;
    if (!parseArguments(args, &parsed)) {
        printErr(kUsage);
        return kExitError;
    }
    QByteArray image;
    try {
        image = image::imageOfBankFileOrConfiguration(parsed.input);
    } catch (const Error& error) {
        printErr(error.message());
        return kExitError;
    }
    // Faults are planted before start, so the first request already meets them.
    gateway::GatewayEngine engine(image, parsed.options);
    for (const auto& [slave, fault] : parsed.faults)
        engine.simulatedBus()->slaves().plantFault(slave, fault);

    // With the log on standard output, everything else goes to standard error.
    const auto say = parsed.log == QStringLiteral("-") ? printErr : printOut;
    gateway::TransactionLog log;
    QString error;
    // The log is opened before the engine starts, so an unwritable log ends the command before
    // anything listens.
    if (!parsed.log.isEmpty() && !log.open(parsed.log, &error)) {
        printErr(QStringLiteral("zevazerazu-cli simulate: cannot write the log: %1").arg(error));
        return kExitError;
    }
    if (log.isOpen())
        QObject::connect(&engine, &gateway::GatewayEngine::transactionFinished, &engine,
                         [&log](const gateway::TransactionRecord& record) { log.write(record); });

    QObject::connect(&engine, &gateway::GatewayEngine::busFailed, &engine,
                     [](const QString& reason) { printErr(QStringLiteral("warning: ") + reason); });
    const gateway::StartResult started = engine.start();
    if (!started.ok) {
        printErr(QStringLiteral("zevazerazu-cli simulate: cannot start: %1").arg(started.error));
        return kExitError;
    }
    say(QStringLiteral("listening on %1 (Modbus TCP)").arg(listenText(started.address, started.port)));
    // UDP, when the model has it, is announced on the same address and port as TCP.
    if (engine.model().udp)
        say(QStringLiteral("listening on %1 (Modbus UDP)").arg(listenText(started.address, started.port)));
    for (const QString& line : engine.summary())
        say(line);
    for (const auto& [slave, fault] : parsed.faults)
        say(QStringLiteral("fault: slave %1 %2").arg(slave).arg(gateway::faultText(fault)));
    for (const QString& warning : engine.warnings())
        printErr(QStringLiteral("warning: ") + warning);
    say(QStringLiteral("serving until Ctrl+C or SIGTERM"));
    // Flushed so that a reader on a pipe sees the status before the event loop blocks.
    std::fflush(stdout);

    // Signals are hooked only after a successful start. The stop callback only quits the event
    // loop; cleanup happens after exec returns.
    if (!watchStopSignals(&engine, [] { QCoreApplication::quit(); })) {
        printErr(QStringLiteral("zevazerazu-cli simulate: cannot watch for Ctrl+C"));
        return kExitError;
    }
    QCoreApplication::exec();
    // exec returns once quit is called, and the engine is stopped before its final statistics are
    // read.
    engine.stop();
    say(QStringLiteral("stopped"));
    for (const QString& line : engine.statistics().lines())
        say(line);
    std::fflush(stdout);
    return kExitOk;
}

} // namespace zz::cli
