/*
 * Plays the slaves' side of a serial line in memory. send vets a request frame, has the simulated
 * slaves execute it and applies that slave's fault. It then schedules the answer on the clock for
 * when a real line would deliver it. Answers still pending are kept as transmissions, which
 * busyUntilUs reads.
 */
#include "gateway/SimulatedBus.h"

#include "gateway/Clock.h"
#include "gateway/ModbusCodes.h"
#include "gateway/ModbusFrames.h"

#include <algorithm>

namespace zz::gateway {

SimulatedBus::SimulatedBus(Clock* clock, SerialFormat format, SimulatedBusOptions options, QObject* parent)
    : SerialLine(parent)
    , m_clock(clock)
    , m_format(format)
    , m_options(options) {}

std::int64_t SimulatedBus::busyUntilUs() const {
    // Only answers already under way count, so a slave still in its turnaround leaves the line
    // free.
    const std::int64_t now = m_clock->nowUs();
    std::int64_t until = 0;
    for (const Transmission& t : m_transmissions) {
        if (t.startUs <= now)
            until = std::max(until, t.endUs);
    }
    return until;
}

void SimulatedBus::send(const QByteArray& frame) {
    // A slave on 8 data bits reads the 7-bit characters with their eighth bit missing: no CRC
    // survives that, and a slave ignores a frame whose CRC fails.
    if (m_format.dataBits < 8 || !hasGoodCrc(frame))
        return;
    const int slave = static_cast<std::uint8_t>(frame[0]);
    // Execution comes before the checks below, so a request to address 0 or to an absent slave
    // still reaches execute, though no answer is sent.
    QByteArray answerPdu = m_slaves.execute(slave, rtuFramePdu(frame));
    if (slave == kBroadcastAddress || !m_slaves.isPresent(slave))
        return;
    const SlaveFault fault = m_slaves.fault(slave);
    if (fault.kind == FaultKind::Silent)
        return;
    if (fault.kind == FaultKind::Exception) {
        answerPdu = QByteArray(2, '\0');
        answerPdu[0] = static_cast<char>(static_cast<std::uint8_t>(frame[1]) | function::ExceptionFlag);
        answerPdu[1] = static_cast<char>(fault.argument);
    }
    QByteArray answer = encodeRtuFrame(static_cast<std::uint8_t>(slave), answerPdu);
    // Flipping bits in the last CRC byte after encoding hands the master a whole frame that fails
    // its check.
    if (fault.kind == FaultKind::BadCrc)
        answer[answer.size() - 1] = static_cast<char>(answer[answer.size() - 1] ^ 0x5A);

    const std::int64_t now = m_clock->nowUs();
    std::int64_t start = now;
    std::int64_t end = now;
    // At 9600 8N1 with the default turnaround, an 8-byte request gives start = now + 9167 +
    // max(4011, 1000) = now + 13178 us.
    if (m_options.wireTime) {
        // A slave answers once the request is on the wire, the frame silence has passed and it
        // has done its work.
        start += wireTimeUs(m_format, static_cast<int>(frame.size())) +
                 std::max(frameSilenceUs(m_format), m_options.slaveTurnaroundUs);
    }
    if (fault.kind == FaultKind::Late)
        start += std::int64_t{fault.argument} * 1000;
    if (m_options.wireTime)
        end = start + wireTimeUs(m_format, static_cast<int>(answer.size()));
    else
        end = start;
    deliver(answer, start, end);
}

void SimulatedBus::deliver(const QByteArray& answer, std::int64_t startUs, std::int64_t endUs) {
    // An answer that is already due is emitted at once, inside send.
    if (endUs <= m_clock->nowUs()) {
        emit received(answer);
        return;
    }
    m_transmissions.push_back({startUs, endUs});
    // The callback finds its transmission by its start and end times. Two entries with equal times
    // are interchangeable, so removing either one leaves busyUntilUs correct.
    m_clock->callAt(endUs, this, [this, answer, startUs, endUs] {
        const auto it =
            std::find_if(m_transmissions.begin(), m_transmissions.end(),
                         [&](const Transmission& t) { return t.startUs == startUs && t.endUs == endUs; });
        if (it != m_transmissions.end())
            m_transmissions.erase(it);
        emit received(answer);
    });
}

} // namespace zz::gateway
