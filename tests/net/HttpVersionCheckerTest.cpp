#include "net/HttpVersionChecker.h"

#include "support/QtPrinters.h"

#include <QElapsedTimer>
#include <QEventLoop>
#include <QTcpServer>
#include <QTcpSocket>
#include <QTimer>
#include <gtest/gtest.h>
#include <memory>
#include <optional>

namespace zz {
namespace {

using namespace std::chrono_literals;

// The maker's server, played on 127.0.0.1: records each request and answers it with fixed bytes.
class FakeMakerServer {
public:
    // Bytes written back once a complete request head, ending in a blank line, has arrived.
    QByteArray answer;
    // When false the socket stays open, so the checker has to finish on Content-Length or on its
    // time limit.
    bool closeAfterAnswer = true;
    bool stall = false; // read the request, never answer
    // One entry for each request head received, across all connections.
    QList<QByteArray> requests;

    FakeMakerServer() {
        // Port 0 lets the system choose a free port; port() and url() read it back.
        EXPECT_TRUE(m_server.listen(QHostAddress::LocalHost, 0));
        QObject::connect(&m_server, &QTcpServer::newConnection, [this] {
            while (QTcpSocket* socket = m_server.nextPendingConnection()) {
                // Each connection has its own buffer, shared with its handler, because one request
                // may arrive over several readyRead calls.
                auto received = std::make_shared<QByteArray>();
                QObject::connect(socket, &QTcpSocket::readyRead, socket, [this, socket, received] {
                    *received += socket->readAll();
                    // Waits only for the blank line that ends the head; a request body is not
                    // waited for.
                    if (!received->contains("\r\n\r\n"))
                        return;
                    requests.append(*received);
                    // Cleared so that a second request on the same socket is recorded on its own.
                    received->clear();
                    if (stall)
                        return;
                    socket->write(answer);
                    if (closeAfterAnswer)
                        socket->disconnectFromHost();
                });
            }
        });
    }

    quint16 port() const { return m_server.serverPort(); }
    QString url() const { return QStringLiteral("http://127.0.0.1:%1").arg(port()); }

private:
    QTcpServer m_server;
};

// Runs one check to its end (at most a few seconds) and gives its result.
std::optional<bool> runCheck(HttpVersionChecker& checker) {
    // Held through a shared pointer so the copy inside the callback stays valid for as long as the
    // callback lives.
    auto result = std::make_shared<std::optional<bool>>();
    QEventLoop loop;
    checker.checkForNewerVersion([result, &loop](bool newer) {
        *result = newer;
        loop.quit();
    });
    // The loop is skipped when the callback already ran inside checkForNewerVersion; otherwise the
    // guard limits the wait to five seconds.
    if (!*result) {
        QTimer guard;
        guard.setSingleShot(true);
        QObject::connect(&guard, &QTimer::timeout, &loop, &QEventLoop::quit);
        guard.start(5000);
        loop.exec();
    }
    return *result;
}

// A minimal HTTP/1.0 200 answer with no length, so its body ends when the server closes the
// connection.
QByteArray ok(const QByteArray& body) {
    return "HTTP/1.0 200 OK\r\nContent-Type: text/html\r\n\r\n" + body;
}

struct AnswerCase {
    const char* what;
    QByteArray answer;
    bool newer;
    friend void PrintTo(const AnswerCase& c, std::ostream* os) { *os << c.what; }
};

class VersionAnswerTest : public ::testing::TestWithParam<AnswerCase> {};

// Exactly one request per check, so no case may cause a retry or a second request.
TEST_P(VersionAnswerTest, CountsOnlyANewerVersionInA2xxBody) {
    FakeMakerServer server;
    server.answer = GetParam().answer;
    HttpVersionChecker checker(server.url());
    EXPECT_EQ(runCheck(checker), std::optional<bool>(GetParam().newer));
    EXPECT_EQ(server.requests.size(), 1);
}

const QByteArray kHtmlErrorPage =
    "<html><head><title>Error</title></head><body><h1>Server Error</h1>"
    "<p>An error occurred on the server when processing the URL.</p></body></html>";

// The cases set the rules. The status must be 2xx and 204 gives false. The body must be complete
// and not chunked. The body may be at most 64 KiB: 65536 bytes are accepted, while 65537 bytes, or
// an announced length of 65537, are refused. Bare LF line ends are accepted, and the case of
// "VER." does not matter.
INSTANTIATE_TEST_SUITE_P(
    Answers, VersionAnswerTest,
    ::testing::Values(
        AnswerCase{"newer", ok("VER. 1.003"), true}, AnswerCase{"same", ok("VER. 1.002"), false},
        AnswerCase{"lower case", ok("ver. 1.010"), true},
        AnswerCase{"unknown code with blanks", ok(" VER. 0.000\r\n"), false},
        AnswerCase{"too short", ok("VER. 2.5"), false},
        AnswerCase{"html error page", ok(kHtmlErrorPage), false},
        AnswerCase{"server error", "HTTP/1.1 500 Internal Server Error\r\n\r\nVER. 9.999", false},
        AnswerCase{"not found", "HTTP/1.0 404 Not Found\r\nContent-Type: text/html\r\n\r\nVER. 9.999", false},
        AnswerCase{"redirect", "HTTP/1.0 302 Found\r\nLocation: /elsewhere\r\n\r\nVER. 9.999", false},
        AnswerCase{"other 2xx", "HTTP/1.0 201 Created\r\n\r\nVER. 1.003", true},
        AnswerCase{"no content", "HTTP/1.0 204 No Content\r\n\r\n", false},
        AnswerCase{"content length", "HTTP/1.1 200 OK\r\nContent-Length: 10\r\n\r\nVER. 1.003", true},
        AnswerCase{"cut before the announced length",
                   "HTTP/1.0 200 OK\r\nContent-Length: 40\r\n\r\nVER. 1.003", false},
        AnswerCase{"chunked",
                   "HTTP/1.1 200 OK\r\nTransfer-Encoding: chunked\r\n\r\na\r\nVER. 1.003\r\n0\r\n\r\n",
                   false},
        AnswerCase{"bare line feeds", "HTTP/1.0 200 OK\nContent-Type: text/plain\n\nVER. 1.003", true},
        AnswerCase{"no status line", "VER. 1.003", false},
        AnswerCase{"body of exactly 64 KiB", ok(QByteArray("VER. 1.003").leftJustified(64 * 1024, ' ')),
                   true},
        AnswerCase{"body over 64 KiB", ok(QByteArray("VER. 1.003").leftJustified(64 * 1024 + 1, ' ')), false},
        AnswerCase{"announced length over 64 KiB",
                   "HTTP/1.0 200 OK\r\nContent-Length: 65537\r\n\r\nVER. 1.003", false}));

TEST(HttpVersionCheckerTest, SendsTheVersionQueryAsHttp10WithItsTwoHeaders) {
    FakeMakerServer server;
    server.answer = ok("VER. 1.002");
    // A trailing slash on the base address must not double the slash at the start of the request
    // path.
    HttpVersionChecker checker(server.url() + QStringLiteral("/"));
    ASSERT_EQ(runCheck(checker), std::optional<bool>(false));
    ASSERT_EQ(server.requests.size(), 1);

    // Split on LF only, so each line keeps its CR, and the check of the first line shows that CRLF
    // line ends are sent.
    const QList<QByteArray> lines = server.requests.first().split('\n');
    ASSERT_GE(lines.size(), 2);
    EXPECT_EQ(lines.first(), "GET /home/download/GetversionSW.asp?nomesw=KT883 HTTP/1.0\r");
    QList<QByteArray> headers;
    for (qsizetype i = 1; i < lines.size(); ++i) {
        if (!lines[i].trimmed().isEmpty())
            headers.append(lines[i].trimmed());
    }
    EXPECT_TRUE(headers.contains("Accept: text/html,application/xhtml+xml,application/xml;q=0.9,*/*;q=0.8"));
    EXPECT_TRUE(headers.contains("User-Agent: Mozilla/3.0 (compatible; Indy Library)"));
    EXPECT_TRUE(headers.contains("Host: 127.0.0.1:" + QByteArray::number(server.port())));
    // Neither a cookie nor an authorization header may be sent, whatever their case.
    for (const QByteArray& header : headers) {
        const QByteArray name = header.left(header.indexOf(':')).toLower();
        EXPECT_NE(name, "cookie");
        EXPECT_NE(name, "authorization");
    }
}

TEST(HttpVersionCheckerTest, DoesNotFollowARedirect) {
    FakeMakerServer server;
    server.answer = "HTTP/1.0 301 Moved Permanently\r\nLocation: " + server.url().toLatin1() +
                    "/home/download/GetversionSW.asp?nomesw=KT883\r\n\r\n";
    HttpVersionChecker checker(server.url());
    EXPECT_EQ(runCheck(checker), std::optional<bool>(false));
    // Gives a followed redirect time to reach the server before the requests are counted.
    QEventLoop().processEvents(QEventLoop::AllEvents, 50);
    EXPECT_EQ(server.requests.size(), 1);
}

TEST(HttpVersionCheckerTest, AnswerOfAnnouncedLengthNeedsNoClose) {
    FakeMakerServer server;
    server.closeAfterAnswer = false;
    server.answer = "HTTP/1.0 200 OK\r\nContent-Length: 10\r\n\r\nVER. 1.003";
    HttpVersionChecker checker(server.url());
    checker.setTimeLimit(2s);
    QElapsedTimer clock;
    clock.start();
    EXPECT_EQ(runCheck(checker), std::optional<bool>(true));
    // Finishes well under the 2 s limit, because the 10-byte body matches Content-Length.
    EXPECT_LT(clock.elapsed(), 1000);
}

TEST(HttpVersionCheckerTest, StalledServerFailsAtTheTimeLimit) {
    // Without setTimeLimit the limit is 15 seconds.
    EXPECT_EQ(HttpVersionChecker(QString()).timeLimit(), 15s);
    // Runs once with no reply at all and once with a reply cut off inside the body; both must give
    // false at about the 150 ms limit.
    for (const bool partial : {false, true}) {
        FakeMakerServer server;
        server.closeAfterAnswer = false;
        server.stall = !partial;
        server.answer = "HTTP/1.0 200 OK\r\n\r\nVER. 1."; // the rest never comes
        HttpVersionChecker checker(server.url());
        checker.setTimeLimit(150ms);
        QElapsedTimer clock;
        clock.start();
        EXPECT_EQ(runCheck(checker), std::optional<bool>(false)) << partial;
        // These bounds are loose; the next test holds the lower bound to the limit exactly.
        EXPECT_GE(clock.elapsed(), 100) << partial;
        EXPECT_LT(clock.elapsed(), 3000) << partial;
    }
}

TEST(HttpVersionCheckerTest, TheTimeLimitNeverEndsTheCheckEarly) {
    // A coarse timer may fire up to 5 % before its interval; the limit is a promise to the server.
    FakeMakerServer server;
    server.stall = true;
    HttpVersionChecker checker(server.url());
    checker.setTimeLimit(300ms);
    // Five runs on one checker and one server, so the limit must also hold for later checks.
    for (int run = 0; run < 5; ++run) {
        QElapsedTimer clock;
        clock.start();
        EXPECT_EQ(runCheck(checker), std::optional<bool>(false)) << run;
        EXPECT_GE(clock.elapsed(), 300) << run;
        EXPECT_LT(clock.elapsed(), 3000) << run;
    }
}

TEST(HttpVersionCheckerTest, WindowKeepsRunningWhileTheServerStalls) {
    FakeMakerServer server;
    server.stall = true;
    HttpVersionChecker checker(server.url());
    checker.setTimeLimit(300ms);

    bool called = false;
    QEventLoop loop;
    checker.checkForNewerVersion([&](bool) {
        called = true;
        loop.quit();
    });
    // The callback must not run inside checkForNewerVersion itself.
    EXPECT_FALSE(called) << "the check must not block its caller";
    int ticks = 0;
    QTimer ticker;
    // Counts timer events handled while the check waits; at 10 ms over about 300 ms, at least five
    // must arrive if the loop keeps running.
    QObject::connect(&ticker, &QTimer::timeout, [&] { ++ticks; });
    ticker.start(10);
    QTimer::singleShot(5000, &loop, &QEventLoop::quit);
    loop.exec();
    EXPECT_TRUE(called);
    EXPECT_GE(ticks, 5);
}

TEST(HttpVersionCheckerTest, UnreachableServerIsNoNewerVersion) {
    quint16 closedPort = 0;
    {
        QTcpServer probe;
        ASSERT_TRUE(probe.listen(QHostAddress::LocalHost, 0));
        closedPort = probe.serverPort();
    }
    HttpVersionChecker checker(QStringLiteral("http://127.0.0.1:%1").arg(closedPort));
    EXPECT_EQ(runCheck(checker), std::optional<bool>(false));
}

TEST(HttpVersionCheckerTest, AddressesItCannotAskAreNoNewerVersionReportedLater) {
    for (const char* server : {"https://127.0.0.1:1", "ftp://127.0.0.1", "no address", ""}) {
        HttpVersionChecker checker(QString::fromLatin1(server));
        bool calledAtOnce = false;
        std::optional<bool> result;
        QEventLoop loop;
        checker.checkForNewerVersion([&](bool newer) {
            // True only if the callback runs before the loop starts, that is, inside
            // checkForNewerVersion; each address must be reported later instead.
            calledAtOnce = !result.has_value() && !loop.isRunning();
            result = newer;
            loop.quit();
        });
        if (!result) {
            QTimer::singleShot(2000, &loop, &QEventLoop::quit);
            loop.exec();
        }
        EXPECT_EQ(result, std::optional<bool>(false)) << server;
        EXPECT_FALSE(calledAtOnce) << server;
    }
}

TEST(HttpVersionCheckerTest, ChecksMayOverlap) {
    FakeMakerServer server;
    server.answer = ok("VER. 1.003");
    HttpVersionChecker checker(server.url());
    int answers = 0;
    int newer = 0;
    QEventLoop loop;
    // Two checks started back to back on one checker must each send their own request and get
    // their own answer.
    for (int i = 0; i < 2; ++i) {
        checker.checkForNewerVersion([&](bool isNewer) {
            newer += isNewer;
            if (++answers == 2)
                loop.quit();
        });
    }
    QTimer::singleShot(5000, &loop, &QEventLoop::quit);
    loop.exec();
    EXPECT_EQ(answers, 2);
    EXPECT_EQ(newer, 2);
    EXPECT_EQ(server.requests.size(), 2);
}

TEST(HttpVersionCheckerTest, DestroyedCheckerReportsNothing) {
    FakeMakerServer server;
    server.stall = true;
    bool called = false;
    {
        HttpVersionChecker checker(server.url());
        // The checker is destroyed after about 20 ms, before its 50 ms limit; the 150 ms wait
        // afterwards shows that no late callback fires.
        checker.setTimeLimit(50ms);
        checker.checkForNewerVersion([&](bool) { called = true; });
        QEventLoop loop;
        QTimer::singleShot(20, &loop, &QEventLoop::quit);
        loop.exec();
    }
    QEventLoop loop;
    QTimer::singleShot(150, &loop, &QEventLoop::quit);
    loop.exec();
    EXPECT_FALSE(called);
}

} // namespace
} // namespace zz
