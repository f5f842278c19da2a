#pragma once

#include "gateway/SerialLine.h"
#include "gateway/SerialTiming.h"
#include "gateway/SimulatedSlaves.h"

#include <vector>

namespace zz::gateway {

class Clock;

struct SimulatedBusOptions {
    // Frames take the time their characters need at the line's speed, and a slave waits its
    // turnaround before it answers; off, everything happens at once (fast tests and benchmarks).
    bool wireTime = true;
    std::int64_t slaveTurnaroundUs = 1000;
};

// A serial line with in-memory slaves on it, timed as a real line of the same character format
// would be. 7 data bits cannot carry Modbus RTU: every byte loses its eighth bit on the way, so no
// frame passes a slave's CRC check and nothing answers, as on a real line.
class SimulatedBus : public SerialLine {
    Q_OBJECT
public:
    SimulatedBus(Clock* clock, SerialFormat format, SimulatedBusOptions options, QObject* parent = nullptr);

    SimulatedSlaves& slaves() { return m_slaves; }
    const SimulatedSlaves& slaves() const { return m_slaves; }

    void send(const QByteArray& frame) override;
    void discardReceived() override {}
    std::int64_t busyUntilUs() const override;
    bool hasWireTime() const override { return m_options.wireTime; }

private:
    struct Transmission {
        std::int64_t startUs;
        std::int64_t endUs;
    };

    void deliver(const QByteArray& answer, std::int64_t startUs, std::int64_t endUs);

    Clock* m_clock;
    SerialFormat m_format;
    SimulatedBusOptions m_options;
    SimulatedSlaves m_slaves;
    std::vector<Transmission> m_transmissions; // slaves' answers still to arrive
};

} // namespace zz::gateway
