/*
 * Runs one gateway engine on a thread of its own. Creating, starting, stopping and deleting the
 * engine and reading its counters are each queued to an anchor object on that thread while the
 * caller waits. start stops any running engine first, so at most one exists, and it keeps the new
 * engine only when it started.
 */
#include "gui/commissioning/SimulatorThread.h"

#include "core/common/Errors.h"

#include <exception>
#include <memory>

namespace zz {

SimulatorThread::SimulatorThread(QObject* parent)
    : QObject(parent)
    , m_anchor(new QObject) {
    m_thread.setObjectName(QStringLiteral("Simulator"));
    m_anchor->moveToThread(&m_thread);
    connect(&m_thread, &QThread::finished, m_anchor, &QObject::deleteLater);
    m_thread.start();
}

SimulatorThread::~SimulatorThread() {
    stop();
    m_thread.quit();
    m_thread.wait();
}

void SimulatorThread::onEngineThread(const std::function<void()>& work) const {
    // Blocks the caller until the work has run, which is why the lambdas may capture locals by
    // reference; calling this from the engine's own thread would deadlock.
    QMetaObject::invokeMethod(m_anchor, work, Qt::BlockingQueuedConnection);
}

gateway::StartResult SimulatorThread::start(const QByteArray& image, const gateway::EngineOptions& options,
                                            const Preparation& prepare) {
    stop();
    gateway::StartResult result;
    std::exception_ptr failure;
    onEngineThread([&] {
        try {
            // Made here, so that its sockets and timers belong to this thread.
            auto engine = std::make_unique<gateway::GatewayEngine>(image, options);
            if (prepare)
                prepare(*engine);
            result = engine->start();
            if (result.ok)
                m_engine = engine.release();
        } catch (...) {
            // An exception cannot cross the queued call, so it is carried back and rethrown on the
            // caller's thread; a failed or throwing engine is destroyed by its unique_ptr while
            // still on the engine thread.
            failure = std::current_exception();
        }
    });
    if (failure)
        std::rethrow_exception(failure);
    m_port = result.ok ? result.port : 0;
    return result;
}

void SimulatorThread::stop() {
    if (!m_engine)
        return;
    onEngineThread([this] {
        m_engine->stop();
        delete m_engine;
    });
    m_engine = nullptr;
    m_port = 0;
}

gateway::Statistics SimulatorThread::statistics() const {
    gateway::Statistics copy;
    if (m_engine)
        onEngineThread([&] { copy = m_engine->statistics(); });
    return copy;
}

} // namespace zz
