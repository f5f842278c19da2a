/*
 * Tests ProcessUpdaterRunner, which starts the updater program as a separate process and reports
 * its end exactly once through finished. It stops waiting at a time limit but keeps watching the
 * process and reports its real end through updaterEnded. SetUp copies a built test updater into a
 * temporary folder under the name updaterProgramPath gives, and writes a job file beside it. That
 * program sleeps for the time written in standin-sleep-ms and logs what it read in
 * standin-run.txt, which the tests compare. Only one updater may run at a time, even one left
 * running past the limit. Failures to start are thrown as UpdaterStartError, carrying a text from
 * the text table.
 */
#include "core/lang/AddedTexts.h"
#include "core/lang/TextTable.h"
#include "core/update/JobFile.h"
#include "core/update/ProcessUpdaterRunner.h"
#include "support/EventWait.h"
#include "support/QtPrinters.h"
#include "support/TestFiles.h"

#include <QDir>
#include <QFile>
#include <QTemporaryDir>
#include <gtest/gtest.h>

#ifndef Q_OS_WIN
#include <csignal>
#endif

namespace zz {
namespace {

using namespace std::chrono_literals;

class UpdaterRunnerTest : public ::testing::Test {
protected:
    void SetUp() override {
        ASSERT_TRUE(m_dir.isValid());
        m_texts.LoadDefaultTexts();
        // The program is placed where updaterProgramPath puts it for this folder, next to the job
        // file written below.
        m_program = updaterProgramPath(m_dir.path());
        const QString built = QDir(test::binDir()).filePath(QStringLiteral("zz-standin-updater"));
        ASSERT_TRUE(QFile::copy(built, m_program)) << qPrintable(built);
        // File::copy may not keep the execute bit, so permissions are set again.
        QFile::setPermissions(m_program, QFile::ReadOwner | QFile::WriteOwner | QFile::ExeOwner);

        // The job gives the address as four parts and two folders. The expected log in the first
        // test shows how the program reads them back.
        JobRequest job;
        job.ipParts = {QStringLiteral("127"), QStringLiteral("0"), QStringLiteral("0"), QStringLiteral("1")};
        job.MasterDir = m_dir.filePath(QStringLiteral("MASTER"));
        job.ProjectDir = m_dir.filePath(QStringLiteral("PROJECTS/Demo"));
        writeJobFile(m_dir.path(), job);
    }

    // Kills a process a test left running, so that a failed assertion does not leave it alive
    // after the test.
    void TearDown() override {
#ifndef Q_OS_WIN
        // A stand-in left running past the limit is not needed any more.
        if (m_leftRunning > 0)
            ::kill(static_cast<pid_t>(m_leftRunning), SIGKILL);
#endif
    }

    void standInSleeps(int ms) {
        test::writeFile(m_dir.filePath(QStringLiteral("standin-sleep-ms")), QByteArray::number(ms));
    }
    QByteArray marker() const {
        return test::readFile(m_dir.filePath(QStringLiteral("standin-run.txt")));
    }

    struct Ends {
        explicit Ends(UpdaterRunner& runner) {
            QObject::connect(&runner, &UpdaterRunner::finished,
                             [this](UpdaterEnd how) { seen.push_back(how); });
        }
        bool waitFor(std::size_t count, std::chrono::milliseconds limit = 10s) {
            return test::runEventsUntil([&] { return seen.size() >= count; }, limit);
        }
        std::vector<UpdaterEnd> seen;
    };

    QTemporaryDir m_dir;
    TextTable m_texts;
    QString m_program;
    // Process id the test still has to kill. 0 means there is none.
    qint64 m_leftRunning = 0;
};

TEST_F(UpdaterRunnerTest, RunsTheUpdaterWhichReadsTheJobAndReportsItsEnd) {
    standInSleeps(200);
    // A 20 s limit is far above the 200 ms sleep, so the run ends normally and not at the limit.
    ProcessUpdaterRunner runner(m_texts, 20s);
    Ends ends(runner);

    ASSERT_TRUE(runner.Start_Program(m_program, QString(), false));
    EXPECT_TRUE(runner.isRunning());
    EXPECT_GT(runner.processId(), 0);
    ASSERT_TRUE(ends.waitFor(1));
    EXPECT_EQ(ends.seen, std::vector<UpdaterEnd>{UpdaterEnd::Ended});
    EXPECT_FALSE(runner.isRunning());
    EXPECT_FALSE(runner.isUpdaterAlive());
    // elapsed covers at least the program's own 200 ms sleep.
    EXPECT_GE(runner.elapsed(), 200ms);
    EXPECT_LT(runner.elapsed(), 20s);

    // The log shows the program read the job: the address joined from ipParts with dots, then two
    // file paths under MASTER and PROJECTS/Demo written with native separators.
    const QByteArray expected =
        "started\n"
        "IP_Address_Dev=127.0.0.1\n"
        "Ope_FileName=" +
        QDir::toNativeSeparators(m_dir.filePath("MASTER/Sim883.sim")).toUtf8() +
        "\n"
        "Ope_FileName=" +
        QDir::toNativeSeparators(m_dir.filePath("PROJECTS/Demo/bin/bank_k.bin")).toUtf8() +
        "\n"
        "Operations=2\n"
        "ended\n";
    EXPECT_EQ(marker(), expected);

    // Pumps events a while longer so a second finished signal would show up.
    test::runEventsUntil([] { return false; }, 100ms);
    EXPECT_EQ(ends.seen.size(), 1u) << "reported once";
}

TEST_F(UpdaterRunnerTest, PassesTheCommandLine) {
    standInSleeps(0);
    ProcessUpdaterRunner runner(m_texts);
    Ends ends(runner);
    // The command line is split into arguments, and the quoted "two words" stays one argument.
    ASSERT_TRUE(runner.Start_Program(m_program, QStringLiteral("--job \"two words\""), true));
    ASSERT_TRUE(ends.waitFor(1));
    EXPECT_TRUE(marker().startsWith("started\narg=--job\narg=two words\nIP_Address_Dev=127.0.0.1\n"))
        << marker().toStdString();
}

TEST_F(UpdaterRunnerTest, GivesUpWaitingAtTheLimitAndLeavesTheUpdaterRunning) {
    standInSleeps(5000);
    // A 150 ms limit against a 5000 ms sleep makes the wait end at the limit.
    ProcessUpdaterRunner runner(m_texts, 150ms);
    Ends ends(runner);
    ASSERT_TRUE(runner.Start_Program(m_program, QString(), false));
    // Saved at once so TearDown can kill the process even if a later assertion stops the test.
    m_leftRunning = runner.processId();
    EXPECT_FALSE(runner.Start_Program(m_program, QString(), false)) << "one updater at a time";

    ASSERT_TRUE(ends.waitFor(1));
    EXPECT_EQ(ends.seen, std::vector<UpdaterEnd>{UpdaterEnd::TimeLimitReached});
    EXPECT_GE(runner.elapsed(), 150ms);
    EXPECT_LT(runner.elapsed(), 5000ms);
    EXPECT_FALSE(runner.isRunning());
#ifndef Q_OS_WIN
    // Signal 0 only checks that the process still exists. The runner stopped waiting but did not
    // kill it.
    EXPECT_EQ(::kill(static_cast<pid_t>(m_leftRunning), 0), 0) << "the updater was not cut off";
    // Its end is no longer watched, so nothing more is reported.
    ::kill(static_cast<pid_t>(m_leftRunning), SIGKILL);
    // Cleared so TearDown does not signal a process id that may already be reused.
    m_leftRunning = 0;
    test::runEventsUntil([] { return false; }, 150ms);
#endif
    EXPECT_EQ(ends.seen.size(), 1u);
}

#ifndef Q_OS_WIN
TEST_F(UpdaterRunnerTest, AnUpdaterLeftRunningPastTheLimitBlocksTheNextStartUntilItEnds) {
    standInSleeps(5000);
    ProcessUpdaterRunner runner(m_texts, 100ms);
    Ends ends(runner);
    std::vector<std::chrono::milliseconds> realEnds;
    // updaterEnded carries the time since start and still fires after finished has already
    // reported the limit.
    QObject::connect(&runner, &UpdaterRunner::updaterEnded,
                     [&](std::chrono::milliseconds after) { realEnds.push_back(after); });
    ASSERT_TRUE(runner.Start_Program(m_program, QString(), false));
    m_leftRunning = runner.processId();
    ASSERT_TRUE(ends.waitFor(1));
    EXPECT_FALSE(runner.isRunning());
    EXPECT_TRUE(runner.isUpdaterAlive());
    // isRunning is false after the limit, but the start is still refused while the updater is
    // alive.
    EXPECT_FALSE(runner.Start_Program(m_program, QString(), false)) << "the first one still runs";
    EXPECT_EQ(runner.processId(), m_leftRunning);
    EXPECT_TRUE(realEnds.empty());

    ::kill(static_cast<pid_t>(m_leftRunning), SIGKILL);
    ASSERT_TRUE(test::runEventsUntil([&] { return !realEnds.empty(); }, 10s)) << "its end is still watched";
    m_leftRunning = 0;
    EXPECT_FALSE(runner.isUpdaterAlive());
    // The process was killed only after the 100 ms limit, so its real end comes at least that
    // late.
    EXPECT_GE(realEnds[0], 100ms);
    EXPECT_EQ(ends.seen.size(), 1u) << "the wait was over already";

    standInSleeps(0);
    // Once the old process has ended, a new start is accepted and runs normally.
    ASSERT_TRUE(runner.Start_Program(m_program, QString(), false)) << "free again once it has ended";
    ASSERT_TRUE(ends.waitFor(2));
    EXPECT_EQ(ends.seen[1], UpdaterEnd::Ended);
    // The second run also reports its real end, so updaterEnded fires once per process.
    EXPECT_EQ(realEnds.size(), 2u);
}
#endif

TEST_F(UpdaterRunnerTest, TheDefaultLimitIs150Seconds) {
    // 150000 ms is the same as the 150 s default constant.
    EXPECT_EQ(ProcessUpdaterRunner(m_texts).timeLimit(), 150000ms);
    EXPECT_EQ(kUpdaterTimeLimit, 150s);
}

TEST_F(UpdaterRunnerTest, AMissingUpdaterIsAnErrorNamingIt) {
    ProcessUpdaterRunner runner(m_texts);
    Ends ends(runner);
    const QString missing = m_dir.filePath(QStringLiteral("nothing-here"));
    // Start_Program throws instead of returning false. The message is the table text followed by
    // the path in native separators.
    try {
        runner.Start_Program(missing, QString(), false);
        FAIL() << "no error";
    } catch (const UpdaterStartError& e) {
        EXPECT_EQ(e.kind(), UpdaterStartError::Kind::Missing);
        EXPECT_EQ(e.program(), missing);
        EXPECT_EQ(e.message(), m_texts[added::UpdaterMissing] + QDir::toNativeSeparators(missing));
    }
    EXPECT_FALSE(runner.isRunning());
    test::runEventsUntil([] { return false; }, 20ms);
    // A start that failed reports nothing through finished.
    EXPECT_TRUE(ends.seen.empty());
}

#ifndef Q_OS_WIN
TEST_F(UpdaterRunnerTest, AnUpdaterThatCannotStartIsAnError) {
    QFile::setPermissions(m_program, QFile::ReadOwner | QFile::WriteOwner); // not executable, even for root
    ProcessUpdaterRunner runner(m_texts);
    Ends ends(runner);
    try {
        runner.Start_Program(m_program, QString(), false);
        FAIL() << "no error";
    } catch (const UpdaterStartError& e) {
        EXPECT_EQ(e.kind(), UpdaterStartError::Kind::NotStarted);
        EXPECT_TRUE(
            e.message().startsWith(m_texts[added::UpdaterNotStarted] + QDir::toNativeSeparators(m_program)))
            << e.message().toStdString();
    }
    EXPECT_FALSE(runner.isRunning());
    // The log stays empty, which shows that the program never ran.
    EXPECT_TRUE(marker().isEmpty());
    test::runEventsUntil([] { return false; }, 20ms);
    EXPECT_TRUE(ends.seen.empty());
}
#endif

TEST(UpdaterProgramPathTest, LiesInTheApplicationFolderWithThePlatformName) {
#ifdef Q_OS_WIN
    // On Windows the name carries .exe. Elsewhere it has no extension.
    EXPECT_EQ(updaterProgramPath(QStringLiteral("C:\\App")), QStringLiteral("C:\\App\\Ethernet_Update.exe"));
#else
    EXPECT_EQ(updaterProgramPath(QStringLiteral("/opt/app")), QStringLiteral("/opt/app/Ethernet_Update"));
#endif
}

} // namespace
} // namespace zz
