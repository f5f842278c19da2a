#pragma once

#include "gateway/EngineOptions.h"
#include "gateway/GatewayEngine.h"
#include "gateway/Statistics.h"

#include <QByteArray>
#include <QObject>
#include <QThread>
#include <functional>

namespace zz {

// The simulator of the commissioning window: a gateway engine on a thread of its own, so that
// the bus's timing never holds the window's event loop and the window's painting never delays
// an answer. Everything that touches the engine runs on that thread; the window sees the
// traffic from the client's side (the check's exchanges) and asks for the counters.
class SimulatorThread : public QObject {
    Q_OBJECT
public:
    // Runs on the engine's thread after it is made and before it starts: tests plant faults here.
    using Preparation = std::function<void(gateway::GatewayEngine&)>;

    explicit SimulatorThread(QObject* parent = nullptr);
    ~SimulatorThread() override;

    // Starts an engine on `image` (a running one is stopped first) and waits until it listens or
    // has failed; that takes milliseconds. Throws Error when `image` is no image.
    gateway::StartResult start(const QByteArray& image, const gateway::EngineOptions& options,
                               const Preparation& prepare = {});
    void stop();
    bool isRunning() const { return m_engine != nullptr; }

    quint16 port() const { return m_port; }
    // The engine's counters as they stand, copied on its thread; empty when none runs.
    gateway::Statistics statistics() const;

private:
    // Runs `work` on the engine's thread and waits for it.
    void onEngineThread(const std::function<void()>& work) const;

    QThread m_thread;
    QObject* m_anchor; // lives on m_thread: where the work is queued
    gateway::GatewayEngine* m_engine = nullptr;
    quint16 m_port = 0;
};

} // namespace zz
