#include "gateway/Clock.h"

#include <QSocketNotifier>

#ifdef Q_OS_LINUX
#include <sys/timerfd.h>
#include <time.h>
#include <unistd.h>
#endif

namespace zz::gateway {

namespace {

// Below this much time left a Qt timer could fire late: the rest is waited with zero-time timers.
constexpr std::int64_t kSpinBelowUs = 1500;

} // namespace

Clock::Clock(QObject* parent)
    : QObject(parent) {}

Clock::TimerId Clock::callAt(std::int64_t dueUs, QObject* context, std::function<void()> call) {
    const TimerId id = m_nextId++;
    const auto it = m_pending.emplace(dueUs, Pending{id, context, std::move(call)});
    m_byId.emplace(id, it);
    if (it == m_pending.begin())
        rearm();
    return id;
}

void Clock::cancel(TimerId id) {
    const auto found = m_byId.find(id);
    if (found == m_byId.end())
        return;
    m_pending.erase(found->second);
    m_byId.erase(found);
}

bool Clock::nextDue(std::int64_t* dueUs) const {
    if (m_pending.empty())
        return false;
    *dueUs = m_pending.begin()->first;
    return true;
}

void Clock::fireDue() {
    // A call may add or cancel timers; take one at a time.
    while (!m_pending.empty() && m_pending.begin()->first <= nowUs()) {
        const auto first = m_pending.begin();
        Pending pending = std::move(first->second);
        m_byId.erase(pending.id);
        m_pending.erase(first);
        if (pending.context)
            pending.call();
    }
    rearm();
}

SystemClock::SystemClock(QObject* parent)
    : Clock(parent) {
    m_elapsed.start();
    m_timer.setSingleShot(true);
    m_timer.setTimerType(Qt::PreciseTimer);
    connect(&m_timer, &QTimer::timeout, this, &SystemClock::fireDue);
#ifdef Q_OS_LINUX
    m_timerFd = ::timerfd_create(CLOCK_MONOTONIC, TFD_NONBLOCK | TFD_CLOEXEC);
    if (m_timerFd >= 0) {
        m_timerNotifier = new QSocketNotifier(m_timerFd, QSocketNotifier::Read, this);
        connect(m_timerNotifier, &QSocketNotifier::activated, this, [this] {
            std::uint64_t expirations = 0;
            [[maybe_unused]] const ssize_t n = ::read(m_timerFd, &expirations, sizeof expirations);
            fireDue();
        });
    }
#endif
}

SystemClock::~SystemClock() {
#ifdef Q_OS_LINUX
    if (m_timerFd >= 0) {
        delete m_timerNotifier;
        ::close(m_timerFd);
    }
#endif
}

std::int64_t SystemClock::nowUs() const {
#ifdef Q_OS_LINUX
    timespec now{};
    ::clock_gettime(CLOCK_MONOTONIC, &now);
    return std::int64_t{now.tv_sec} * 1'000'000 + now.tv_nsec / 1000;
#else
    return m_elapsed.nsecsElapsed() / 1000;
#endif
}

void SystemClock::rearm() {
    std::int64_t due = 0;
    const bool pending = nextDue(&due);
#ifdef Q_OS_LINUX
    if (m_timerFd >= 0) {
        // Absolute on the same clock as nowUs(); a due time already past fires at once. Zero
        // disarms, so the earliest possible time stands for "now".
        itimerspec spec{};
        if (pending) {
            const std::int64_t at = std::max<std::int64_t>(due, 1);
            spec.it_value.tv_sec = static_cast<time_t>(at / 1'000'000);
            spec.it_value.tv_nsec = static_cast<long>((at % 1'000'000) * 1000);
        }
        ::timerfd_settime(m_timerFd, TFD_TIMER_ABSTIME, &spec, nullptr);
        return;
    }
#endif
    if (!pending) {
        m_timer.stop();
        return;
    }
    const std::int64_t left = due - nowUs();
    const std::int64_t ms = left < kSpinBelowUs ? 0 : (left - 1000) / 1000;
    m_timer.start(static_cast<int>(std::min<std::int64_t>(ms, 24LL * 3600 * 1000)));
}

ManualClock::ManualClock(QObject* parent)
    : Clock(parent) {
    m_timer.setSingleShot(true);
    connect(&m_timer, &QTimer::timeout, this, &ManualClock::fireDue);
}

void ManualClock::advanceUs(std::int64_t us) {
    const std::int64_t target = m_nowUs + us;
    std::int64_t due = 0;
    // Each timer fires with the clock at its own due time, so what it schedules is timed from there.
    while (nextDue(&due) && due <= target) {
        m_nowUs = std::max(m_nowUs, due);
        fireDue();
    }
    m_nowUs = target;
    rearm();
}

void ManualClock::rearm() {
    std::int64_t due = 0;
    if (nextDue(&due) && due <= m_nowUs) {
        if (!m_timer.isActive())
            m_timer.start(0);
    } else {
        m_timer.stop();
    }
}

} // namespace zz::gateway
