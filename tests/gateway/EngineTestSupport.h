#pragma once

#include "GatewayTestSupport.h"
#include "gateway/Clock.h"
#include "gateway/GatewayEngine.h"
#include "gateway/SimulatedBus.h"

#include <gtest/gtest.h>
#include <memory>
#include <vector>

namespace zz::test {

// Options for an engine in a test: a free loopback port and no wire time.
inline gateway::EngineOptions fastOptions() {
    gateway::EngineOptions options;
    options.listenPort = 0;
    options.wireTime = false;
    return options;
}

// An engine started on loopback, with the transactions it finished.
class EngineUnderTest {
public:
    explicit EngineUnderTest(const QByteArray& image, gateway::EngineOptions options = fastOptions())
        : engine(image, options) {
        QObject::connect(&engine, &gateway::GatewayEngine::transactionFinished, &engine,
                         [this](const gateway::TransactionRecord& record) { records.push_back(record); });
        const gateway::StartResult started = engine.start();
        EXPECT_TRUE(started.ok) << started.error.toStdString();
    }

    quint16 port() const { return engine.port(); }
    gateway::SimulatedSlaves& slaves() { return engine.simulatedBus()->slaves(); }

    gateway::GatewayEngine engine;
    std::vector<gateway::TransactionRecord> records;
};

} // namespace zz::test
