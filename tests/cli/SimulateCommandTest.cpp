// zevazerazu-cli simulate, run as a program: mbpoll reads through it, Ctrl+C and SIGTERM stop it
// cleanly, and inputs, ports and devices it cannot use end it with status 2.
#include "gateway/MbpollRunner.h"
#include "gateway/SerialPathSupport.h"
#include "gateway/SimulatedPattern.h"
#include "support/CliRunner.h"
#include "support/ImageTestSupport.h"
#include "support/TestFiles.h"

#include <QJsonDocument>
#include <QJsonObject>
#include <QProcess>
#include <QTcpServer>
#include <gtest/gtest.h>
#include <memory>
#include <signal.h>

using namespace zz::test;

namespace {

// The data type passed to runMbpoll and simulatedRegister for holding registers.
constexpr int kHolding = zz::image::kHoldingRegister;

// NAT: unit 1 holding 100..109 on slave 5 at 1000, unit 2 holding 0..9 on slave 6 at 0.
void writeNatConfiguration(const ConfigFolder& folder) {
    // MODE 1 is the configuration the command reports as NAT, as the first test's expected "mode:
    // NAT" line shows.
    folder.writeParGen("<MODE>1</MODE><TIME_OUT>100</TIME_OUT>");
    folder.writeTranslateTable(
        R"(<row DATA_TYPE="3" TCP_ADD_DEV="1" TCP_ADDRESS="100" RTU_ADD_DEV="5" RTU_ADDRESS="1000" N_POINT="10" MNEMONIC=""/>)"
        R"(<row DATA_TYPE="3" TCP_ADD_DEV="2" TCP_ADDRESS="0" RTU_ADD_DEV="6" RTU_ADDRESS="0" N_POINT="10" MNEMONIC=""/>)");
}

// The command running in the background, with what it printed so far.
class RunningSimulate {
public:
    // Runs the event loop until the listening line appears or the process ends, for up to 10
    // seconds. Both streams are searched, because with --log - the line goes to standard error.
    // Listening on port 0 leaves the actual port to the system, so it is read from that line. If
    // the line never appeared the port stays 0, which each test checks before going on.
    explicit RunningSimulate(const QStringList& args) {
        process.start(binDir() + QStringLiteral("/zevazerazu-cli"),
                      QStringList{QStringLiteral("simulate")} + args);
        static const QRegularExpression listening(
            QStringLiteral(R"(listening on 127\.0\.0\.1:(\d+) \(Modbus TCP\))"));
        runEventsUntil(
            [&] {
                out += process.readAllStandardOutput();
                err += process.readAllStandardError();
                return listening.match(QString::fromUtf8(out + err)).hasMatch() ||
                       process.state() == QProcess::NotRunning;
            },
            10s);
        const QRegularExpressionMatch m = listening.match(QString::fromUtf8(out + err));
        port = m.hasMatch() ? static_cast<quint16>(m.captured(1).toUInt()) : 0;
    }
    // A test that fails early would otherwise leave the command running after the test ends.
    ~RunningSimulate() {
        if (process.state() != QProcess::NotRunning) {
            process.kill();
            process.waitForFinished(2000);
        }
    }
    // Sends `signal` and waits for the exit status.
    int stopWith(int signal) {
        ::kill(static_cast<pid_t>(process.processId()), signal);
        // After the process ends, the output printed at shutdown, such as the statistics, is added
        // to out and err. The result is -1 when the process did not exit normally, so 0 means the
        // signal was handled and the command ended by itself.
        runEventsUntil([&] { return process.state() == QProcess::NotRunning; }, 10s);
        out += process.readAllStandardOutput();
        err += process.readAllStandardError();
        return process.exitStatus() == QProcess::NormalExit ? process.exitCode() : -1;
    }

    QProcess process;
    QByteArray out;
    QByteArray err;
    quint16 port = 0;
};

} // namespace

TEST(SimulateCommand, ServesUntilSigtermThenPrintsTheStatistics) {
    ConfigFolder folder;
    writeNatConfiguration(folder);
    const QString log = folder.path("traffic.jsonl");
    // --fault 6:silent makes RTU slave 6 never answer, and every transaction is logged as one JSON
    // line in traffic.jsonl.
    RunningSimulate simulate(
        {folder.path(), "--listen", "127.0.0.1:0", "--log", log, "--fault", "6:silent", "--no-wire-time"});
    ASSERT_NE(simulate.port, 0) << simulate.err.toStdString();
    EXPECT_TRUE(simulate.out.contains("mode: NAT (Option_Flags 0x0002): 2 table rows"));
    EXPECT_TRUE(simulate.out.contains("fault: slave 6 silent"));
    EXPECT_TRUE(simulate.out.contains("not simulated: Enable_AA55"));

    // TCP addresses 104 to 106 on unit 1 fall in row 1 (100 to 109). They map to slave 5 at 1000 +
    // (104 - 100) = 1004 and the two addresses after it.
    const MbpollResult read = runMbpoll(simulate.port, 1, kHolding, 104, 3);
    ASSERT_EQ(read.exitCode, 0) << read.output.toStdString();
    for (int i = 0; i < 3; ++i)
        EXPECT_EQ(read.values.at(104 + i), zz::gateway::simulatedRegister(kHolding, 5, 1004 + i));
    // Unit 2 maps to slave 6, which is silent, so mbpoll gets no answer.
    const MbpollResult silent = runMbpoll(simulate.port, 2, kHolding, 0, 1);
    EXPECT_NE(silent.exitCode, 0);
    EXPECT_TRUE(silent.output.contains("Target device failed to respond")) << silent.output.toStdString();

    EXPECT_EQ(simulate.stopWith(SIGTERM), 0) << simulate.err.toStdString();
    // One transaction per mbpoll run. Slave 5 answered its single request; slave 6's request ended
    // in a time-out.
    EXPECT_TRUE(simulate.out.contains("transactions: 2")) << simulate.out.toStdString();
    EXPECT_TRUE(simulate.out.contains("slave 5: requests 1, answers 1")) << simulate.out.toStdString();
    EXPECT_TRUE(simulate.out.contains("slave 6: requests 1, answers 0, exceptions 0, time-outs 1"));
    EXPECT_TRUE(simulate.out.contains("row 1: 1 requests"));

    // One log line per transaction. The first line records row 1 and the RTU address the read
    // started at, 1004.
    const QList<QByteArray> lines = readFile(log).trimmed().split('\n');
    ASSERT_EQ(lines.size(), 2);
    const QJsonObject first = QJsonDocument::fromJson(lines[0]).object();
    EXPECT_EQ(first.value("row").toInt(), 1);
    EXPECT_EQ(first.value("rtuSlave").toInt(), 5);
    EXPECT_EQ(first.value("rtuAddress").toInt(), 1004);
    EXPECT_EQ(first.value("outcome").toString(), "ok");
    const QJsonObject second = QJsonDocument::fromJson(lines[1]).object();
    EXPECT_EQ(second.value("outcome").toString(), "time-out");
    EXPECT_EQ(second.value("exception").toInt(), 11);
}

TEST(SimulateCommand, CtrlCStopsCleanlyAndLogToStandardOutputKeepsItPure) {
    ConfigFolder folder;
    writeNatConfiguration(folder);
    // The log goes to standard output. The constructor still finds the listening line because it
    // searches standard error too.
    RunningSimulate simulate({folder.path(), "--listen", "127.0.0.1:0", "--log", "-", "--no-wire-time"});
    ASSERT_NE(simulate.port, 0) << simulate.err.toStdString();
    // One read, so exactly one log line is expected.
    ASSERT_EQ(runMbpoll(simulate.port, 1, kHolding, 100, 1).exitCode, 0);
    EXPECT_EQ(simulate.stopWith(SIGINT), 0);
    // Standard output holds the log alone; the summary and statistics went to standard error.
    const QList<QByteArray> lines = simulate.out.trimmed().split('\n');
    ASSERT_EQ(lines.size(), 1) << simulate.out.toStdString();
    EXPECT_FALSE(QJsonDocument::fromJson(lines[0]).isNull());
    EXPECT_TRUE(simulate.err.contains("listening on 127.0.0.1:"));
    EXPECT_TRUE(simulate.err.contains("transactions: 1"));
}

TEST(SimulateCommand, SerialPortWithALibmodbusSlave) {
    // With --serial, unit 1's requests go through the pseudo-terminal to the slave on its other
    // end. The values read back come from that slave, not from simulatedRegister.
    PtySlave pty(5);
    ASSERT_TRUE(pty.ready());
    ConfigFolder folder;
    writeNatConfiguration(folder);
    RunningSimulate simulate({folder.path(), "--listen", "127.0.0.1:0", "--serial", pty.device()});
    ASSERT_NE(simulate.port, 0) << simulate.err.toStdString();
    EXPECT_TRUE(simulate.out.contains("bus: serial port " + pty.device().toUtf8()));
    const MbpollResult read = runMbpoll(simulate.port, 1, kHolding, 100, 4);
    ASSERT_EQ(read.exitCode, 0) << read.output.toStdString();
    for (int i = 0; i < 4; ++i)
        EXPECT_EQ(read.values.at(100 + i), 0x1000 + 1000 + i); // the libmodbus slave's registers
    // Address 109 is row 1's last register. Writing 4242 there and reading it back checks that a
    // write goes through the serial path as well.
    ASSERT_EQ(runMbpoll(simulate.port, 1, kHolding, 109, 1, {"4242"}).exitCode, 0);
    EXPECT_EQ(runMbpoll(simulate.port, 1, kHolding, 109, 1).values.at(109), 4242);
    EXPECT_EQ(simulate.stopWith(SIGTERM), 0);
}

TEST(SimulateCommand, WhatItCannotUseEndsItWithStatusTwo) {
    ConfigFolder folder;
    writeNatConfiguration(folder);
    // Holding a port open makes --listen on it fail. The error must say the port is in use and
    // offer a --listen value to try instead.
    QTcpServer taken;
    ASSERT_TRUE(taken.listen(QHostAddress::LocalHost, 0));
    const CliResult inUse = runCli(
        {"simulate", folder.path(), "--listen", QStringLiteral("127.0.0.1:%1").arg(taken.serverPort())});
    EXPECT_EQ(inUse.exitCode, 2);
    EXPECT_TRUE(inUse.err.contains("in use")) << inUse.err.toStdString();
    EXPECT_TRUE(inUse.err.contains("--listen 127.0.0.1:1502"));

    const CliResult noDevice =
        runCli({"simulate", folder.path(), "--listen", "127.0.0.1:0", "--serial", "/dev/zz-none"});
    EXPECT_EQ(noDevice.exitCode, 2);
    EXPECT_TRUE(noDevice.err.contains("/dev/zz-none")) << noDevice.err.toStdString();

    // A path that is not a folder is read as a bank file; a missing one ends with status 2 and is
    // named in the error.
    const CliResult noFile = runCli({"simulate", folder.path("missing.bin")});
    EXPECT_EQ(noFile.exitCode, 2);
    EXPECT_TRUE(noFile.err.contains("missing.bin")) << noFile.err.toStdString();

    // A 100-byte file is refused as a bank file with status 2.
    writeFile(folder.path("short.bin"), QByteArray(100, '\0'));
    EXPECT_EQ(runCli({"simulate", folder.path("short.bin")}).exitCode, 2);

    writeFile(folder.path("bad/var.xml"), "<TCP_TO_RTU><row");
    const CliResult broken = runCli({"simulate", folder.path("bad")});
    EXPECT_EQ(broken.exitCode, 2);
    EXPECT_TRUE(broken.err.contains("var.xml")) << broken.err.toStdString();
}

TEST(SimulateCommand, ArgumentsItCannotTakeGiveTheUsage) {
    ConfigFolder folder;
    // The refused lists are: no arguments, an unusable --listen address, a fault on slave 300, an
    // unknown fault kind, a fault together with --serial, zero connections, negative retries and
    // an unknown option. Each must end with status 2 and print the simulate usage.
    for (const QStringList& args :
         {QStringList{}, QStringList{folder.path(), "--listen", "nowhere"},
          QStringList{folder.path(), "--fault", "300:silent"},
          QStringList{folder.path(), "--fault", "5:loud"},
          QStringList{folder.path(), "--fault", "5:silent", "--serial", "/dev/ttyUSB0"},
          QStringList{folder.path(), "--max-connections", "0"}, QStringList{folder.path(), "--retries", "-1"},
          QStringList{folder.path(), "--bogus"}}) {
        const CliResult result = runCli(QStringList{"simulate"} + args);
        EXPECT_EQ(result.exitCode, 2) << args.join(' ').toStdString();
        EXPECT_TRUE(result.err.contains("usage: zevazerazu-cli simulate")) << args.join(' ').toStdString();
    }
    // The top-level help lists simulate with its two kinds of input.
    EXPECT_TRUE(runCli({"--help"}).out.contains("simulate CONFIG_DIR|BANK_FILE"));
}

TEST(SimulateCommand, BankFileRunsAsItsFolderWould) {
    ConfigFolder folder;
    writeNatConfiguration(folder);
    // compose() packs the folder's configuration into one bank file. Unit 2 address 9 falls in row
    // 2, so the read must return what slave 6's simulated register 9 holds.
    const QString bank = folder.path("plant.bin");
    writeFile(bank, folder.compose());
    RunningSimulate simulate({bank, "--listen", "127.0.0.1:0", "--no-wire-time"});
    ASSERT_NE(simulate.port, 0) << simulate.err.toStdString();
    const MbpollResult read = runMbpoll(simulate.port, 2, kHolding, 9, 1);
    ASSERT_EQ(read.exitCode, 0);
    EXPECT_EQ(read.values.at(9), zz::gateway::simulatedRegister(kHolding, 6, 9));
    EXPECT_EQ(simulate.stopWith(SIGTERM), 0);
}
