/*
 * Runs one Modbus RTU request at a time over a SerialLine, with every wait timed by the Clock.
 * transact stores the request, beginAttempt waits until readyAtUs, and sendNow arms the deadline
 * and sends. onReceived then assembles the answer with scanAnswer and discards bad frames, while
 * onDeadline resends or gives up, and finish reports once and returns to Idle. Each timer callback
 * zeroes its own id before acting, so cancelTimers leaves fired timers alone.
 */
#include "gateway/BusMaster.h"

#include "gateway/ModbusFrames.h"
#include "gateway/SerialLine.h"

#include <algorithm>

namespace zz::gateway {

BusMaster::BusMaster(SerialLine* line, Clock* clock, BusTimings timings, QObject* parent)
    : QObject(parent)
    , m_line(line)
    , m_clock(clock)
    , m_timings(timings) {
    connect(m_line, &SerialLine::received, this, &BusMaster::onReceived);
}

BusMaster::~BusMaster() {
    cancelTimers();
}

void BusMaster::cancelTimers() {
    m_clock->cancel(m_mainTimer);
    m_clock->cancel(m_auxTimer);
    m_mainTimer = 0;
    m_auxTimer = 0;
}

std::int64_t BusMaster::silenceUs() const {
    if (!m_line->hasWireTime())
        return 0;
    const std::int64_t silence = frameSilenceUs(m_timings.format);
    // A line without wire time needs no silence; after a failure the wait is the longer of the
    // frame silence and the receive gap.
    return m_recovering ? std::max(silence, m_timings.receiveGapUs) : silence;
}

std::int64_t BusMaster::readyAtUs() const {
    const std::int64_t lastHeard = std::max(m_lastRxUs, m_line->busyUntilUs());
    const std::int64_t quiet = std::max(m_lastTxEndUs, lastHeard) + silenceUs();
    // Example: transmit end 1000, last heard 1500, silence 2000 gives quiet at 3500; answer end
    // 1400 plus delay 3000 gives 4400; turnaround 0; ready at 4400.
    return std::max({quiet, m_lastAnswerEndUs + m_timings.delayFromLastByteUs, m_turnaroundUntilUs});
}

void BusMaster::transact(const QByteArray& frame, bool broadcast, Done done) {
    Q_ASSERT(m_state == State::Idle);
    m_frame = frame;
    m_broadcast = broadcast;
    m_done = std::move(done);
    m_attempts = 0;
    m_badFrames = 0;
    // -1 tells sendNow that no attempt has started yet, so startUs records the first send, not a
    // resend.
    m_startUs = -1;
    beginAttempt();
}

void BusMaster::abandon() {
    cancelTimers();
    m_state = State::Idle;
    m_done = nullptr;
}

void BusMaster::beginAttempt() {
    const std::int64_t ready = readyAtUs();
    if (m_clock->nowUs() < ready) {
        m_state = State::WaitingToSend;
        m_mainTimer = m_clock->callAt(ready, this, [this] {
            m_mainTimer = 0;
            // Bytes may have come meanwhile: look again.
            beginAttempt();
        });
        return;
    }
    sendNow();
}

void BusMaster::sendNow() {
    // Late bytes from an earlier exchange are dropped here, once the silence waited for by
    // readyAtUs has passed.
    m_line->discardReceived();
    m_buffer.clear();
    m_discarding = false;
    m_recovering = false;
    ++m_attempts;
    const std::int64_t now = m_clock->nowUs();
    if (m_startUs < 0)
        m_startUs = now;
    const bool timed = m_line->hasWireTime();
    const std::int64_t requestEnd =
        now + (timed ? wireTimeUs(m_timings.format, static_cast<int>(m_frame.size())) : 0);
    m_lastTxEndUs = requestEnd;
    if (m_broadcast) {
        m_turnaroundUntilUs = requestEnd + m_timings.broadcastTurnaroundUs;
        m_state = State::AwaitingAnswer;
        m_line->send(m_frame);
        finish(BusOutcome::Broadcast);
        return;
    }
    // The time-out runs from the request's last byte and covers the answer's own wire time.
    const std::int64_t answerWire = timed ? wireTimeUs(m_timings.format, longestAnswerLength(m_frame)) : 0;
    m_state = State::AwaitingAnswer;
    m_mainTimer = m_clock->callAt(requestEnd + answerWire + m_timings.timeoutUs, this, [this] {
        m_mainTimer = 0;
        onDeadline();
    });
    // The answer may come before send() returns; nothing may follow it here.
    m_line->send(m_frame);
}

void BusMaster::onReceived(const QByteArray& bytes) {
    const std::int64_t now = m_clock->nowUs();
    m_lastRxUs = now;
    if (m_state != State::AwaitingAnswer)
        return; // dropped at the next request, after the silence they call for
    // Each chunk that comes while discarding restarts the silence wait from the new m_lastRxUs, so
    // discarding ends only after a real gap.
    if (m_discarding) {
        startDiscarding();
        return;
    }
    m_buffer.append(bytes);
    const AnswerScan scan = scanAnswer(m_frame, m_buffer);
    switch (scan.state) {
    case AnswerState::Complete:
        m_lastAnswerEndUs = now;
        // Only scan.size bytes are returned; anything after them in the buffer is dropped.
        finish(BusOutcome::Answer, m_buffer.left(scan.size));
        return;
    case AnswerState::BadFrame:
        ++m_badFrames;
        m_buffer.clear();
        startDiscarding();
        return;
    case AnswerState::Incomplete:
        // Each incomplete chunk re-arms the gap timer; with receiveGapUs 0, a frame ends only by
        // its length or by the deadline.
        if (m_timings.receiveGapUs > 0) {
            m_clock->cancel(m_auxTimer);
            m_auxTimer = m_clock->callAt(now + m_timings.receiveGapUs, this, [this] {
                m_auxTimer = 0;
                onReceiveGap();
            });
        }
        return;
    }
}

// The rest of a bad frame is thrown away until the line falls silent; then a new frame may start.
void BusMaster::startDiscarding() {
    const std::int64_t silence = std::max(frameSilenceUs(m_timings.format), m_timings.receiveGapUs);
    if (!m_line->hasWireTime())
        return; // a simulated line without wire time hands over whole frames
    m_discarding = true;
    m_clock->cancel(m_auxTimer);
    m_auxTimer = m_clock->callAt(m_lastRxUs + silence, this, [this] {
        m_auxTimer = 0;
        onDiscardEnd();
    });
}

void BusMaster::onDiscardEnd() {
    m_discarding = false;
}

// A frame ended before its announced length.
void BusMaster::onReceiveGap() {
    if (m_state != State::AwaitingAnswer || m_buffer.isEmpty())
        return;
    ++m_badFrames;
    m_buffer.clear();
}

void BusMaster::onDeadline() {
    if (!m_buffer.isEmpty()) // a frame still incomplete when the time is up
        ++m_badFrames;
    m_clock->cancel(m_auxTimer);
    m_auxTimer = 0;
    m_recovering = true;
    // m_attempts counts the sends made; with retries 2 the request goes out at most three times,
    // and the deadline after the third send finishes.
    if (m_attempts <= m_timings.retries) {
        beginAttempt();
        return;
    }
    // One discarded frame in any attempt makes the outcome BadFrame rather than Timeout.
    finish(m_badFrames > 0 ? BusOutcome::BadFrame : BusOutcome::Timeout);
}

void BusMaster::finish(BusOutcome outcome, QByteArray answer) {
    cancelTimers();
    m_state = State::Idle;
    // A failure or any bad frame leaves m_recovering set, so the next request waits the longer
    // silence of silenceUs.
    m_recovering = outcome == BusOutcome::Timeout || outcome == BusOutcome::BadFrame || m_badFrames > 0;
    BusResult result;
    result.outcome = outcome;
    result.answer = std::move(answer);
    result.badFrames = m_badFrames;
    result.attempts = m_attempts;
    result.startUs = m_startUs;
    result.endUs = outcome == BusOutcome::Broadcast ? m_lastTxEndUs : m_clock->nowUs();
    // m_done is emptied before the call, so the callback can start a new transact without its Done
    // being cleared afterwards.
    Done done = std::move(m_done);
    m_done = nullptr;
    if (done)
        done(result);
}

} // namespace zz::gateway
