/*
 * Runs the device check on a worker QThread. runAttempts repeats echo until two answers arrive or
 * the total time has passed. The outcome is then posted to this object's thread, where finish
 * joins the worker and emits finished. A stop flag shared with the worker lets the destructor end
 * the loop between attempts. m_attempts is counted on the worker and read from any thread.
 * pingOutcomeText maps each outcome to a string-table index.
 */
#include "core/update/PingCheck.h"

#include "core/lang/AddedTexts.h"

#include <QMetaObject>
#include <QThread>
#include <optional>

namespace zz {

namespace {

std::int64_t steadyMilliseconds() {
    using namespace std::chrono;
    return duration_cast<milliseconds>(steady_clock::now().time_since_epoch()).count();
}

// Nothing when the check was stopped before it came to an end.
std::optional<PingOutcome> runAttempts(IcmpEcho& echo, const QString& host, const PingLimits& limits,
                                       const MillisecondClock& clock, const std::atomic<bool>& stop,
                                       std::atomic<int>& attempts) {
    const std::int64_t started = clock();
    int answered = 0;
    EchoResult last = EchoResult::NoAnswer;
    // A do-while loop, so at least one attempt is made even with a total limit of zero.
    do {
        // The flag is checked only between attempts; an attempt under way runs to its own
        // time-out.
        if (stop)
            return std::nullopt;
        ++attempts;
        last = echo.echo(host, limits.attempt);
        if (last == EchoResult::Error)
            return PingOutcome::AddressError;
        if (last == EchoResult::NoWayToPing)
            return PingOutcome::NoWayToPing;
        if (last == EchoResult::Answered)
            ++answered;
    } while (answered < 2 && clock() - started <= limits.total.count());
    return last == EchoResult::Answered ? PingOutcome::Found : PingOutcome::NotFound;
}

} // namespace

int pingOutcomeText(PingOutcome outcome) {
    switch (outcome) {
    case PingOutcome::Found:
        return 69; // "Device Found!"
    case PingOutcome::NotFound:
        return 70; // "Device Not Found!"
    case PingOutcome::AddressError:
        return 71; // "Error!!! Check the Ip Address"
    case PingOutcome::NoWayToPing:
        return added::NoWayToPing;
    }
    // Reached only for a value outside the listed enumerators.
    return 71;
}

PingCheck::PingCheck(std::shared_ptr<IcmpEcho> echo, PingLimits limits, MillisecondClock clock,
                     QObject* parent)
    : QObject(parent)
    , m_echo(std::move(echo))
    , m_limits(limits)
    , m_clock(clock ? std::move(clock) : MillisecondClock(steadyMilliseconds)) {}

PingCheck::~PingCheck() {
    if (m_worker) {
        *m_stop = true;
        m_worker->wait();
    }
}

bool PingCheck::start(const QString& host) {
    // Only one check at a time; m_worker is cleared only in finish.
    if (m_worker)
        return false;
    m_attempts = 0;
    // A fresh flag for each check, captured by value so that the worker keeps it alive.
    m_stop = std::make_shared<std::atomic<bool>>(false);
    m_worker.reset(QThread::create([this, echo = m_echo, limits = m_limits, clock = m_clock, stop = m_stop,
                                    host] {
        const std::optional<PingOutcome> outcome = runAttempts(*echo, host, limits, clock, *stop, m_attempts);
        // Posted to this object's thread; dropped if the object is gone by then.
        if (outcome)
            QMetaObject::invokeMethod(
                this, [this, o = *outcome] { finish(o); }, Qt::QueuedConnection);
    }));
    m_worker->start();
    return true;
}

void PingCheck::finish(PingOutcome outcome) {
    // The worker may still be returning after it posts the outcome; joining it before reset keeps
    // a running QThread from being destroyed.
    m_worker->wait();
    m_worker.reset();
    emit finished(outcome);
}

} // namespace zz
