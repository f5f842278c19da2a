#pragma once

#include "gateway/Clock.h"
#include "gateway/SerialTiming.h"

#include <QByteArray>
#include <QObject>
#include <cstdint>
#include <functional>

namespace zz::gateway {

class SerialLine;

struct BusTimings {
    SerialFormat format;
    std::int64_t timeoutUs = 1'000'000;   // after the answer's own wire time
    std::int64_t delayFromLastByteUs = 0; // after the previous answer, before the next request
    std::int64_t receiveGapUs = 0;        // a gap this long ends a frame early; 0: frames end by length
    std::int64_t broadcastTurnaroundUs = 100'000; // the line stays quiet this long after a broadcast
    int retries = 0;                              // resends after a time-out
};

enum class BusOutcome {
    Answer,    // `answer` holds the slave's frame
    Timeout,   // nothing complete came in time
    BadFrame,  // only frames that were no answer came in time
    Broadcast, // sent; no answer is expected
};

struct BusResult {
    BusOutcome outcome = BusOutcome::Timeout;
    QByteArray answer;        // the whole RTU frame, CRC included
    int badFrames = 0;        // frames discarded while waiting
    int attempts = 0;         // 1 plus the resends
    std::int64_t startUs = 0; // when the request began to go out
    std::int64_t endUs = 0;   // when the answer was complete, or the wait ended
};

// The master of the serial bus: one request at a time, with the silences the line needs, the
// answer taken complete by its announced length and a good CRC (not by waiting for silence),
// frames that are no answer discarded while the wait goes on, and after a time-out or a bad frame
// a wait for silence so that a late answer is never taken for the next request's.
class BusMaster : public QObject {
    Q_OBJECT
public:
    using Done = std::function<void(const BusResult&)>;

    BusMaster(SerialLine* line, Clock* clock, BusTimings timings, QObject* parent = nullptr);
    ~BusMaster() override;

    const BusTimings& timings() const { return m_timings; }
    bool busy() const { return m_state != State::Idle; }

    // Sends `frame` once the line is ready and calls `done` with the outcome; the master must not
    // be busy. `done` may come before transact() returns.
    void transact(const QByteArray& frame, bool broadcast, Done done);

    // Stops a transaction under way without calling its `done`.
    void abandon();

private:
    enum class State { Idle, WaitingToSend, AwaitingAnswer };

    void beginAttempt();
    void sendNow();
    void onReceived(const QByteArray& bytes);
    void onDeadline();
    void onReceiveGap();
    void onDiscardEnd();
    void startDiscarding();
    void finish(BusOutcome outcome, QByteArray answer = {});
    std::int64_t readyAtUs() const;
    std::int64_t silenceUs() const;
    void cancelTimers();

    SerialLine* m_line;
    Clock* m_clock;
    BusTimings m_timings;

    State m_state = State::Idle;
    QByteArray m_frame;
    bool m_broadcast = false;
    Done m_done;
    QByteArray m_buffer;
    bool m_discarding = false;
    bool m_recovering = false; // after a time-out or bad frame: wait for a longer silence
    int m_attempts = 0;
    int m_badFrames = 0;
    std::int64_t m_startUs = 0;
    std::int64_t m_lastTxEndUs = 0;
    std::int64_t m_lastRxUs = 0;
    std::int64_t m_lastAnswerEndUs = 0;
    std::int64_t m_turnaroundUntilUs = 0;
    Clock::TimerId m_mainTimer = 0; // waiting to send, or the deadline
    Clock::TimerId m_auxTimer = 0;  // the receive gap, or the end of discarding
};

} // namespace zz::gateway
