#pragma once

#include <QElapsedTimer>
#include <QObject>
#include <QPointer>
#include <QTimer>
#include <cstdint>
#include <functional>
#include <map>
#include <unordered_map>

class QSocketNotifier;

namespace zz::gateway {

// Time and timers for the engine, in microseconds: the system clock in use, a clock that a test
// moves by hand so that a silent or late slave needs no waiting.
class Clock : public QObject {
    Q_OBJECT
public:
    using TimerId = std::uint64_t;

    explicit Clock(QObject* parent = nullptr);

    virtual std::int64_t nowUs() const = 0;

    // Calls `call` once the clock reaches `dueUs` (at once, from the event loop, when it already
    // has), unless cancelled first or `context` is destroyed.
    TimerId callAt(std::int64_t dueUs, QObject* context, std::function<void()> call);
    TimerId callAfter(std::int64_t delayUs, QObject* context, std::function<void()> call) {
        return callAt(nowUs() + delayUs, context, std::move(call));
    }
    // Cancelling a timer that has fired or been cancelled does nothing; 0 is never a timer.
    void cancel(TimerId id);

protected:
    // Calls every timer that is due, in the order of their due times.
    void fireDue();
    // The due time of the earliest timer, if any.
    bool nextDue(std::int64_t* dueUs) const;
    // The timers changed: arrange for fireDue() to run when the earliest is due.
    virtual void rearm() = 0;

private:
    struct Pending {
        TimerId id;
        QPointer<QObject> context;
        std::function<void()> call;
    };
    std::multimap<std::int64_t, Pending> m_pending;
    std::unordered_map<TimerId, std::multimap<std::int64_t, Pending>::iterator> m_byId;
    TimerId m_nextId = 1;
};

// The monotonic system clock. Qt's timers count whole milliseconds, too coarse for a simulated
// wire: on Linux a timerfd wakes the event loop to the microsecond; elsewhere the last
// millisecond before a due time is waited out with zero-time timers.
class SystemClock : public Clock {
    Q_OBJECT
public:
    explicit SystemClock(QObject* parent = nullptr);
    ~SystemClock() override;
    std::int64_t nowUs() const override;

protected:
    void rearm() override;

private:
    QElapsedTimer m_elapsed;
    QTimer m_timer;
    int m_timerFd = -1;
    QSocketNotifier* m_timerNotifier = nullptr;
};

// A clock that stands still until a test moves it. Timers that are due fire from the event loop.
class ManualClock : public Clock {
    Q_OBJECT
public:
    explicit ManualClock(QObject* parent = nullptr);
    std::int64_t nowUs() const override { return m_nowUs; }

    // Moves the clock on and fires every timer due by then, in order, each at its own time.
    void advanceUs(std::int64_t us);
    void advanceMs(std::int64_t ms) { advanceUs(ms * 1000); }

protected:
    void rearm() override;

private:
    std::int64_t m_nowUs = 1'000'000;
    QTimer m_timer;
};

} // namespace zz::gateway
