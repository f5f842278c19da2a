/*
 * Tests SystemIcmpEcho, which sends a real echo to an IPv4 address by the methods it is given,
 * tried in order (datagram socket, raw socket or ping program), and remembers which method was
 * used. Tests that need a method the system may not grant skip when NoWayToPing comes back, so
 * they pass on restricted machines. Address texts are judged before any method is tried, so
 * refused texts never send anything. On systems other than Windows, a small shell script written
 * to a temporary folder is given as the ping program path. This shows how the program's arguments,
 * exit status and error message are read.
 */
#include "core/update/SystemIcmpEcho.h"

#include "core/update/PingCheck.h"
#include "support/EventWait.h"
#include "support/QtPrinters.h"
#include "support/TestFiles.h"

#include <QFile>
#include <QTemporaryDir>
#include <gtest/gtest.h>
#include <optional>

namespace zz {
namespace {

using namespace std::chrono_literals;
using Method = SystemIcmpEcho::Method;

// Every echo of this file goes to the loopback address; refused texts never leave the process.
const QString kLoopback = QStringLiteral("127.0.0.1");

TEST(SystemIcmpEchoTest, PingsLoopbackByTheFirstWayGranted) {
    SystemIcmpEcho echo;
    const EchoResult result = echo.echo(kLoopback, 400ms);
    // NoWayToPing means no method was usable here, so the test skips instead of failing.
    if (result == EchoResult::NoWayToPing)
        GTEST_SKIP() << "this system grants no ICMP socket and has no usable ping program";
    EXPECT_EQ(result, EchoResult::Answered);
    // lastMethod is only set once some method has actually sent, as the refused-address and
    // missing-program tests below show.
    EXPECT_TRUE(echo.lastMethod().has_value());
}

TEST(SystemIcmpEchoTest, ThePingCheckFindsLoopback) {
    // A separate echo probes first, so the check only runs where pinging works at all.
    if (SystemIcmpEcho().echo(kLoopback, 400ms) == EchoResult::NoWayToPing)
        GTEST_SKIP() << "this system grants no ICMP socket and has no usable ping program";
    PingCheck check(makeSystemIcmpEcho());
    std::optional<PingOutcome> outcome;
    QObject::connect(&check, &PingCheck::finished, [&](PingOutcome o) { outcome = o; });
    ASSERT_TRUE(check.start(kLoopback));
    ASSERT_TRUE(test::runEventsUntil([&] { return outcome.has_value(); }, 15s));
    EXPECT_EQ(outcome, PingOutcome::Found);
    // Loopback answers every attempt, so two answers end the check, as in the PingCheck rules.
    EXPECT_EQ(check.attempts(), 2);
}

#ifndef Q_OS_WIN

// whenRefused is the skip message shown when that method is not granted.
struct MethodCase {
    const char* name;
    Method method;
    const char* whenRefused;
};

void PrintTo(const MethodCase& c, std::ostream* os) {
    *os << c.name;
}

class SystemIcmpEchoMethodTest : public ::testing::TestWithParam<MethodCase> {};

TEST_P(SystemIcmpEchoMethodTest, AnswersFromLoopback) {
    // Limited to one method, so lastMethod has to name exactly that one.
    SystemIcmpEcho echo({GetParam().method});
    const EchoResult result = echo.echo(kLoopback, 400ms);
    if (result == EchoResult::NoWayToPing)
        GTEST_SKIP() << GetParam().whenRefused;
    EXPECT_EQ(result, EchoResult::Answered);
    EXPECT_EQ(echo.lastMethod(), GetParam().method);
    // A second request with a new identifier is answered as well.
    EXPECT_EQ(echo.echo(kLoopback, 400ms), EchoResult::Answered);
}

INSTANTIATE_TEST_SUITE_P(
    EachWay, SystemIcmpEchoMethodTest,
    ::testing::Values(
        MethodCase{"DatagramSocket", Method::DatagramSocket,
                   "no unprivileged ICMP socket here (net.ipv4.ping_group_range excludes this group)"},
        MethodCase{"RawSocket", Method::RawSocket, "no raw socket here (needs root or CAP_NET_RAW)"},
        MethodCase{"PingProgram", Method::PingProgram, "no usable ping program on this system"}),
    [](const auto& info) { return std::string(info.param.name); });

#endif

TEST(SystemIcmpEchoTest, TextsThatAreNoAddressAreErrorsAndSendNothing) {
    SystemIcmpEcho echo;
    // The texts cover an out-of-range part, names, too few and too many parts, a leading dash that
    // a program could take as an option, leading zeros, an empty text and a leading blank. The 300
    // ms bound against a 400 ms timeout shows that none of them waited for a reply.
    for (const char* host : {"300.1.1.1", "a.b.c.d", "10.0.0", "", "127.0.0.1.5", "localhost", "-c.1.2.3",
                             "127.000.0.1", " 127.0.0.1"}) {
        const auto started = std::chrono::steady_clock::now();
        EXPECT_EQ(echo.echo(QString::fromUtf8(host), 400ms), EchoResult::Error) << host;
        EXPECT_LT(std::chrono::steady_clock::now() - started, 300ms) << host << ": no time-out waited";
    }
    EXPECT_FALSE(echo.lastMethod().has_value()) << "no way of sending was even tried";
}

TEST(SystemIcmpEchoTest, NoWayGrantedIsReportedAsSuch) {
    // With an empty method list there is nothing to try, so the result is NoWayToPing and not
    // Error.
    SystemIcmpEcho none(std::vector<Method>{});
    EXPECT_EQ(none.echo(kLoopback, 400ms), EchoResult::NoWayToPing);
#ifndef Q_OS_WIN
    // A ping program path that does not exist also counts as no way to ping. lastMethod stays
    // empty because nothing was sent.
    SystemIcmpEcho missingProgram({Method::PingProgram}, QStringLiteral("/nonexistent/zz/ping"));
    EXPECT_EQ(missingProgram.echo(kLoopback, 400ms), EchoResult::NoWayToPing);
    EXPECT_FALSE(missingProgram.lastMethod().has_value());
#endif
}

#ifndef Q_OS_WIN

// A stand-in ping: a script that notes its arguments and ends with a given status and message.
class StandInPingTest : public ::testing::Test {
protected:
    void SetUp() override { ASSERT_TRUE(m_dir.isValid()); }

    // Writes an executable sh script named ping that saves its arguments to a file named args
    // beside it, prints message on stderr and exits with status. The message is placed inside
    // single quotes, so it must not contain any.
    QString script(int status, const char* message = "") {
        const QString path = m_dir.filePath(QStringLiteral("ping"));
        test::writeFile(path, QByteArray("#!/bin/sh\necho \"$@\" > \"$(dirname \"$0\")/args\"\necho '") +
                                  message + "' >&2\nexit " + QByteArray::number(status) + "\n");
        // Only the owner gets execute permission, which is enough for this process to run the
        // script.
        QFile::setPermissions(path, QFile::ReadOwner | QFile::WriteOwner | QFile::ExeOwner);
        return path;
    }

    // Trimmed to drop the line end that the script's echo adds.
    QByteArray arguments() const { return test::readFile(m_dir.filePath(QStringLiteral("args"))).trimmed(); }

    QTemporaryDir m_dir;
};

TEST_F(StandInPingTest, ExitStatusZeroIsAnAnswer) {
    SystemIcmpEcho echo({Method::PingProgram}, script(0));
    // The program gets the address as read, never options or names.
    EXPECT_EQ(echo.echo(QStringLiteral("127.0.0.1"), 400ms), EchoResult::Answered);
    // The whole argument line is compared, so any added or reordered argument fails the test.
    EXPECT_EQ(arguments(), QByteArray("-c 1 -W 1 127.0.0.1"));
    EXPECT_EQ(echo.lastMethod(), Method::PingProgram);
}

TEST_F(StandInPingTest, WorksOnThePingChecksWorkerThread) {
    // The echo runs on PingCheck's thread, which shows that starting the program there works.
    PingCheck check(std::make_shared<SystemIcmpEcho>(std::vector<Method>{Method::PingProgram}, script(0)));
    std::optional<PingOutcome> outcome;
    QObject::connect(&check, &PingCheck::finished, [&](PingOutcome o) { outcome = o; });
    ASSERT_TRUE(check.start(kLoopback));
    ASSERT_TRUE(test::runEventsUntil([&] { return outcome.has_value(); }, 15s));
    EXPECT_EQ(outcome, PingOutcome::Found);
    EXPECT_EQ(check.attempts(), 2);
}

TEST_F(StandInPingTest, NoReplyWaitsOutTheTimeOut) {
    SystemIcmpEcho echo({Method::PingProgram}, script(1));
    const auto started = std::chrono::steady_clock::now();
    // Exit status 1 is read as no answer. Even though the script exits at once, the echo waits out
    // the whole 150 ms timeout.
    EXPECT_EQ(echo.echo(kLoopback, 150ms), EchoResult::NoAnswer);
    EXPECT_GE(std::chrono::steady_clock::now() - started, 150ms);
}

TEST_F(StandInPingTest, APingWithoutPermissionMeansNoWayToPing) {
    // Exit status 2 with a permission message on stderr is read as NoWayToPing. With the same
    // status, the test below shows that another message gives Error, so the stderr text decides
    // between them.
    SystemIcmpEcho echo({Method::PingProgram}, script(2, "ping: socket: Operation not permitted"));
    EXPECT_EQ(echo.echo(kLoopback, 400ms), EchoResult::NoWayToPing);
}

TEST_F(StandInPingTest, OtherFailuresAreErrors) {
    SystemIcmpEcho echo({Method::PingProgram}, script(2, "connect: Network is unreachable"));
    EXPECT_EQ(echo.echo(kLoopback, 400ms), EchoResult::Error);
}

TEST_F(StandInPingTest, AGrantedSocketComesBeforeTheProgram) {
    // The script would report no answer, so Answered together with the empty args file shows that
    // the raw socket answered and the program never ran. When the socket is refused, the echo
    // falls through to the program and the test skips.
    SystemIcmpEcho echo({Method::RawSocket, Method::PingProgram}, script(1));
    const EchoResult result = echo.echo(kLoopback, 400ms);
    if (echo.lastMethod() == Method::PingProgram)
        GTEST_SKIP() << "no raw socket here (needs root or CAP_NET_RAW)";
    EXPECT_EQ(result, EchoResult::Answered);
    EXPECT_EQ(echo.lastMethod(), Method::RawSocket);
    EXPECT_TRUE(arguments().isEmpty()) << "the program was not run";
}

#endif

} // namespace
} // namespace zz
