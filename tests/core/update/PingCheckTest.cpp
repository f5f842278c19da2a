/*
 * Checks how PingCheck turns a run of echo results into one finished outcome, using two IcmpEcho
 * implementations made for the tests. ScriptedEcho replays a list of results and advances its own
 * millisecond clock by a fixed step per attempt, so a ten-second total is reached without waiting.
 * GatedEcho blocks each attempt until the test opens it, so a check can be held in the middle of
 * an attempt. Outcomes collects the finished signal and pumps this thread's events until enough
 * outcomes have arrived. A table of scripts fixes the decision rules, and further tests cover
 * restarting, refusing a second start, destruction while running, the real clock and the outcome
 * texts.
 */
#include "core/update/PingCheck.h"

#include "core/lang/AddedTexts.h"
#include "core/lang/TextTable.h"
#include "support/EventWait.h"
#include "support/QtPrinters.h"

#include <QTimer>
#include <atomic>
#include <condition_variable>
#include <gtest/gtest.h>
#include <mutex>
#include <optional>
#include <thread>
#include <vector>

namespace zz {
namespace {

using namespace std::chrono_literals;

// Answers from a script (the last entry repeats) and lets every attempt take a fixed time on a
// clock of its own, so that ten seconds pass in no time.
class ScriptedEcho : public IcmpEcho {
public:
    // The script must not be empty, because echo indexes it at size() - 1.
    ScriptedEcho(std::vector<EchoResult> script, std::int64_t attemptMs)
        : m_script(std::move(script))
        , m_attemptMs(attemptMs) {}

    // Records host and timeout on each call so the tests can check what PingCheck passed. It then
    // moves the clock forward by the attempt time before returning, so the clock already shows the
    // end of the attempt. The index stops at the last entry: with {N, A, N}, call 1 gives N, call
    // 2 gives A, and every later call gives N.
    EchoResult echo(const QString& host, std::chrono::milliseconds timeout) override {
        hosts.push_back(host);
        timeouts.push_back(timeout);
        now += m_attemptMs;
        const std::size_t i = std::min(m_next++, m_script.size() - 1);
        return m_script[i];
    }

    // The lambda captures this, so the clock is only valid while this echo lives; the tests keep
    // it alive through their shared_ptr for as long as the check.
    MillisecondClock clock() {
        return [this] {
            return now.load();
        };
    }

    // Atomic so that echo() can advance it while the clock reads it, even when they run on
    // different threads.
    std::atomic<std::int64_t> now{1000000};
    std::vector<QString> hosts;
    std::vector<std::chrono::milliseconds> timeouts;

private:
    std::vector<EchoResult> m_script;
    std::size_t m_next = 0;
    std::int64_t m_attemptMs;
};

// Holds every attempt until the test lets it go.
class GatedEcho : public IcmpEcho {
public:
    // Counts the attempt and wakes waitForAttempt, then blocks until open(). The predicate guards
    // against spurious wake-ups. Since m_open never goes back to false, every attempt after open()
    // answers at once.
    EchoResult echo(const QString&, std::chrono::milliseconds) override {
        std::unique_lock lock(m_mutex);
        ++m_waiting;
        m_changed.notify_all();
        m_changed.wait(lock, [this] { return m_open; });
        return EchoResult::Answered;
    }
    void open() {
        std::lock_guard lock(m_mutex);
        m_open = true;
        m_changed.notify_all();
    }
    int attemptsSeen() {
        std::lock_guard lock(m_mutex);
        return m_waiting;
    }
    // True as soon as at least one attempt has entered echo. False if the limit passes first.
    bool waitForAttempt(std::chrono::milliseconds limit) {
        std::unique_lock lock(m_mutex);
        return m_changed.wait_for(lock, limit, [this] { return m_waiting > 0; });
    }

private:
    std::mutex m_mutex;
    std::condition_variable m_changed;
    bool m_open = false;
    int m_waiting = 0;
};

// Connects in its constructor, so it has to be built before start() to see the first outcome.
struct Outcomes {
    explicit Outcomes(PingCheck& check) {
        QObject::connect(&check, &PingCheck::finished, [this](PingOutcome o) { seen.push_back(o); });
    }
    // Pumps this thread's events until count outcomes are recorded. Returns false if they have not
    // all arrived within 5 s.
    bool waitFor(std::size_t count) {
        return test::runEventsUntil([&] { return seen.size() >= count; }, 5s);
    }
    std::vector<PingOutcome> seen;
};

// Single letters keep the script tables below on one line each.
constexpr auto A = EchoResult::Answered;
constexpr auto N = EchoResult::NoAnswer;
constexpr auto E = EchoResult::Error;
constexpr auto W = EchoResult::NoWayToPing;

// attempts is both the expected attempts() and the number of echo calls the script must see.
struct CheckCase {
    const char* name;
    std::vector<EchoResult> script;
    PingOutcome outcome;
    int attempts;
};

// gtest prints a failing case by its name through this, instead of dumping the raw bytes of the
// struct.
void PrintTo(const CheckCase& c, std::ostream* os) {
    *os << c.name;
}

class PingCheckOutcomeTest : public ::testing::TestWithParam<CheckCase> {};

// Attempts of 400 ms against 10000 ms: the attempt that ends past 10000 ms (the 26th) is the
// last one when fewer than two answers came.
TEST_P(PingCheckOutcomeTest, DecidesByTheRules) {
    const CheckCase& c = GetParam();
    // Each attempt adds 400 ms. After 25 attempts exactly 10000 ms have passed, which is not past
    // the limit, so a 26th attempt runs and ends at 10400.
    auto echo = std::make_shared<ScriptedEcho>(c.script, 400);
    // The second limit is the per-attempt timeout, as the 400 ms checked against every recorded
    // timeout shows.
    PingCheck check(echo, PingLimits{10000ms, 400ms}, echo->clock());
    Outcomes outcomes(check);

    // The blank inside the host text is kept. PingCheck hands the text to echo unchanged and
    // leaves judging it to the echo.
    ASSERT_TRUE(check.start(QStringLiteral("127.0.0. 1")));
    ASSERT_TRUE(outcomes.waitFor(1));
    EXPECT_EQ(outcomes.seen, std::vector<PingOutcome>{c.outcome});
    EXPECT_EQ(check.attempts(), c.attempts);
    EXPECT_FALSE(check.isRunning());
    // Asserted before the loop so that indexing hosts and timeouts stays in range.
    ASSERT_EQ(echo->hosts.size(), static_cast<std::size_t>(c.attempts));
    for (std::size_t i = 0; i < echo->hosts.size(); ++i) {
        EXPECT_EQ(echo->hosts[i], QStringLiteral("127.0.0. 1")) << "the host text as typed";
        EXPECT_EQ(echo->timeouts[i], 400ms);
    }
}

// 25 silent attempts, then an answer on the 26th.
std::vector<EchoResult> silenceThenAnswer() {
    std::vector<EchoResult> script(25, N);
    script.push_back(A);
    return script;
}

// The table fixes these rules. Two answers give Found at once, even with a miss between them. A
// single answer gives Found only when it comes on the last attempt; an earlier single answer
// followed by silence ends NotFound at the limit. Error or NoWayToPing ends the check on the
// attempt that returns it, even after an answer.
INSTANTIATE_TEST_SUITE_P(
    Table, PingCheckOutcomeTest,
    ::testing::Values(CheckCase{"TwoAnswersEndTheCheck", {A, A}, PingOutcome::Found, 2},
                      CheckCase{"AMissInBetweenStillFinds", {A, N, A}, PingOutcome::Found, 3},
                      CheckCase{"SilenceUntilTheLimit", {N}, PingOutcome::NotFound, 26},
                      CheckCase{"OneEarlyAnswerThenSilence", {N, A, N}, PingOutcome::NotFound, 26},
                      CheckCase{"OneAnswerOnTheLastAttempt", silenceThenAnswer(), PingOutcome::Found, 26},
                      CheckCase{"UnusableAddressStopsAtOnce", {E}, PingOutcome::AddressError, 1},
                      CheckCase{"ErrorAfterAnAnswer", {A, E}, PingOutcome::AddressError, 2},
                      CheckCase{"NoWayToPing", {W}, PingOutcome::NoWayToPing, 1}),
    [](const auto& info) { return std::string(info.param.name); });

TEST(PingCheckTest, SuccessThenFailureOnTheSameCheck) {
    // The script runs on across both starts. The first run uses A, A and finds the host. The
    // second run only sees the repeated N.
    auto echo = std::make_shared<ScriptedEcho>(std::vector<EchoResult>{A, A, N}, 400);
    PingCheck check(echo, PingLimits{2000ms, 400ms}, echo->clock());
    Outcomes outcomes(check);

    ASSERT_TRUE(check.start(QStringLiteral("10.0.0.1")));
    ASSERT_TRUE(outcomes.waitFor(1));
    // A finished check may be started again. attempts() then counts only the new run: it reads 6
    // below, not 8.
    ASSERT_TRUE(check.start(QStringLiteral("10.0.0.1")));
    ASSERT_TRUE(outcomes.waitFor(2));
    EXPECT_EQ(outcomes.seen, (std::vector<PingOutcome>{PingOutcome::Found, PingOutcome::NotFound}));
    // 2000 ms / 400 ms: the sixth attempt ends past the limit.
    EXPECT_EQ(check.attempts(), 6);
}

TEST(PingCheckTest, ASecondStartWhileRunningIsRefusedAndTheWindowStaysResponsive) {
    auto echo = std::make_shared<GatedEcho>();
    // No clock is given, so the check keeps real time.
    PingCheck check(echo, PingLimits{10000ms, 400ms});
    Outcomes outcomes(check);

    ASSERT_TRUE(check.start(QStringLiteral("127.0.0.1")));
    // Once an attempt is blocked inside echo, the check is certainly running.
    ASSERT_TRUE(echo->waitForAttempt(5s));
    EXPECT_TRUE(check.isRunning());
    // The second start is refused with false and adds no check: attempts() ends at 2 below.
    EXPECT_FALSE(check.start(QStringLiteral("127.0.0.1")));

    // While the echo is held, timers of this thread keep firing.
    int ticks = 0;
    QTimer tick;
    QObject::connect(&tick, &QTimer::timeout, [&] { ++ticks; });
    tick.start(1);
    // The timer fires while echo is blocked, which shows that attempts do not run on this thread.
    EXPECT_TRUE(test::runEventsUntil([&] { return ticks >= 3; }, 5s));
    EXPECT_TRUE(outcomes.seen.empty());

    echo->open();
    ASSERT_TRUE(outcomes.waitFor(1));
    EXPECT_EQ(outcomes.seen, std::vector<PingOutcome>{PingOutcome::Found});
    // After open(), the held attempt and the next one both answer, so two answers end the single
    // check.
    EXPECT_EQ(check.attempts(), 2) << "one check only";
    // Nothing more arrives later.
    test::runEventsUntil([] { return false; }, 50ms);
    EXPECT_EQ(outcomes.seen.size(), 1u);
}

TEST(PingCheckTest, DestroyedWhileRunningStopsAfterTheAttemptAndReportsNothing) {
    auto echo = std::make_shared<GatedEcho>();
    std::vector<PingOutcome> seen;
    std::thread opener;
    {
        // The check lives only in this scope, so it is destroyed while its attempt is still
        // blocked.
        PingCheck check(echo, PingLimits{10000ms, 400ms});
        QObject::connect(&check, &PingCheck::finished, [&](PingOutcome o) { seen.push_back(o); });
        ASSERT_TRUE(check.start(QStringLiteral("127.0.0.1")));
        ASSERT_TRUE(echo->waitForAttempt(5s));
        // Let the attempt return only while the destructor waits for it.
        opener = std::thread([echo] {
            std::this_thread::sleep_for(30ms);
            echo->open();
        });
    }
    // The scope has been left, which means the destructor returned. That could only happen after
    // the opener's open() let the attempt finish.
    opener.join();
    // Pumps events so that any finished signal queued by the destroyed check would arrive before
    // the checks below.
    test::runEventsUntil([] { return false; }, 20ms);
    EXPECT_TRUE(seen.empty());
    EXPECT_EQ(echo->attemptsSeen(), 1) << "no attempt after the stop";
}

TEST(PingCheckTest, RealClockEndsAfterTheTotalTime) {
    // An echo that takes 20 ms and never answers, against a total of 100 ms.
    class SlowSilence : public IcmpEcho {
    public:
        EchoResult echo(const QString&, std::chrono::milliseconds) override {
            std::this_thread::sleep_for(20ms);
            return EchoResult::NoAnswer;
        }
    };
    // Each attempt takes 20 ms of real time against a 100 ms total, so at least five attempts run
    // before the limit passes.
    PingCheck check(std::make_shared<SlowSilence>(), PingLimits{100ms, 20ms});
    Outcomes outcomes(check);
    const auto started = std::chrono::steady_clock::now();
    ASSERT_TRUE(check.start(QStringLiteral("127.0.0.1")));
    ASSERT_TRUE(outcomes.waitFor(1));
    EXPECT_EQ(outcomes.seen, std::vector<PingOutcome>{PingOutcome::NotFound});
    // Measured on the steady clock, so the check may not end before its total time has really
    // passed.
    EXPECT_GE(std::chrono::steady_clock::now() - started, 100ms);
    EXPECT_GE(check.attempts(), 5);
}

TEST(PingCheckTest, EveryOutcomeHasItsText) {
    // Three outcomes reuse existing text numbers, and NoWayToPing uses an added one. The table
    // must give the added text a non-empty value that differs from the NotFound text, so the two
    // cases read differently.
    EXPECT_EQ(pingOutcomeText(PingOutcome::Found), 69);
    EXPECT_EQ(pingOutcomeText(PingOutcome::NotFound), 70);
    EXPECT_EQ(pingOutcomeText(PingOutcome::AddressError), 71);
    EXPECT_EQ(pingOutcomeText(PingOutcome::NoWayToPing), added::NoWayToPing);
    TextTable table;
    table.LoadDefaultTexts();
    EXPECT_FALSE(table[added::NoWayToPing].isEmpty());
    EXPECT_NE(table[added::NoWayToPing], table[70]);
}

} // namespace
} // namespace zz
