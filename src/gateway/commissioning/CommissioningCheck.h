#pragma once

#include "gateway/GatewayModel.h"
#include "gateway/commissioning/CheckPlan.h"
#include "gateway/commissioning/CheckResults.h"
#include "gateway/commissioning/CheckTarget.h"

#include <QByteArray>
#include <QObject>
#include <memory>

namespace zz::commissioning {

// Checks a configuration image row by row through a Modbus TCP target: the gateway engine on a
// simulated bus, or the converter itself. Qt SerialBus's QModbusTcpClient is the client (retries
// off), so the check and the engine are two independent implementations of Modbus.
//
// One request is in flight at a time (the serial bus takes one at a time anyway). Read-only unless
// CheckOptions::writeTest. Lives on the thread that creates it (or the one it is moved to) and
// works from that thread's event loop; every signal comes from that thread. Each answer is a few
// microseconds of work, so the window's thread can run it.
class CommissioningCheck : public QObject {
    Q_OBJECT
public:
    // Throws Error when `image` is not the 18432 bytes of an image.
    CommissioningCheck(const QByteArray& image, CheckTarget target, CheckOptions options = {},
                       QObject* parent = nullptr);
    ~CommissioningCheck() override;

    const gateway::GatewayModel& model() const;
    const CheckPlan& plan() const;
    const CheckTarget& target() const;

    // Connects and runs the plan; results come by the signals below, `finished` last. A second
    // call while it runs does nothing.
    void start();
    // Stops at once: the request in flight is dropped, the connection closed, and `finished`
    // comes with `cancelled` set. Safe to call from any thread.
    void cancel();
    bool isRunning() const;

    // The results so far (everything once finished).
    const CheckOutcome& outcome() const;

signals:
    // Connected; `steps` is the total of `progress`.
    void started(int steps);
    void reachabilityFinished(const zz::commissioning::SlaveReachability& result);
    // A row with its verdict, reasons, time and values; its edges follow.
    void rowFinished(const zz::commissioning::RowResult& result);
    void edgeFinished(const zz::commissioning::EdgeResult& result);
    void pollFinished(const zz::commissioning::PollResult& result);
    // After each row, edge, switched-off function and poll-list entry.
    void progress(int done, int steps);
    // Each request as it goes out (outcome Pending), and again when it is answered or not.
    void exchangeSent(const zz::commissioning::Exchange& exchange);
    void exchangeFinished(const zz::commissioning::Exchange& exchange);
    // The end: ran through, cancelled, or could not connect (outcome.connectionError).
    void finished(const zz::commissioning::CheckOutcome& outcome);

private:
    struct Private;
    std::unique_ptr<Private> d;
};

} // namespace zz::commissioning
