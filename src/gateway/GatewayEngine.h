#pragma once

#include "gateway/EngineOptions.h"
#include "gateway/GatewayModel.h"
#include "gateway/Statistics.h"
#include "gateway/TransactionRecord.h"

#include <QByteArray>
#include <QHostAddress>
#include <QObject>
#include <QStringList>
#include <memory>

namespace zz::gateway {

class SimulatedBus;

struct StartResult {
    bool ok = false;
    QHostAddress address; // where it listens
    quint16 port = 0;
    QString error; // why it could not start, with a suggestion where there is one
};

// A model of the converter running a configuration image: Modbus TCP (and UDP) in, Modbus RTU out
// through the image's operation mode, translate table and enabled functions, on a simulated bus
// or a real serial port. Lives on the thread that creates it and works from its event loop.
class GatewayEngine : public QObject {
    Q_OBJECT
public:
    // Throws Error when `image` is not the 18432 bytes of an image.
    explicit GatewayEngine(const QByteArray& image, EngineOptions options = {}, QObject* parent = nullptr);
    ~GatewayEngine() override;

    const GatewayModel& model() const;
    const EngineOptions& options() const;

    // Opens the bus and starts listening. On failure nothing runs and `error` says why.
    StartResult start();
    void stop();
    bool isRunning() const;

    QHostAddress address() const;
    quint16 port() const;

    // The simulated bus and its slaves (faults, memory, pattern); null on a real serial port.
    SimulatedBus* simulatedBus() const;

    const Statistics& statistics() const;
    // Connections open on the TCP side.
    int connectionCount() const;

    // What the engine takes from the image and how it runs it, a line each: printed at start.
    QStringList summary() const;
    // What may keep the configuration from working as run here, a line each.
    QStringList warnings() const;

signals:
    // Every transaction, as it finishes.
    void transactionFinished(const zz::gateway::TransactionRecord& record);
    // The serial port failed (a device unplugged): requests time out until it is back.
    void busFailed(const QString& reason);

private:
    struct Private;
    std::unique_ptr<Private> d;
};

} // namespace zz::gateway
