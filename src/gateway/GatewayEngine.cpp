/*
 * Runs a Modbus TCP-to-RTU gateway: requests from the TCP and optional UDP front ends are routed,
 * queued per connection in a bounded Scheduler, and sent one at a time to a BusMaster over a
 * serial port or a simulated bus. onRequest() either answers at once with an exception or enqueues
 * a Job; pump() starts the next job whenever none is current and the master is idle; onBusDone()
 * turns the bus result into the client's answer, records it and pumps again. start() opens the bus
 * before the front ends and undoes everything on any failure; stopAll() tears it down.
 */
#include "gateway/GatewayEngine.h"

#include "gateway/BusMaster.h"
#include "gateway/ClientRequest.h"
#include "gateway/Clock.h"
#include "gateway/ModbusCodes.h"
#include "gateway/ModbusFrames.h"
#include "gateway/ModelSummary.h"
#include "gateway/RequestChecks.h"
#include "gateway/Router.h"
#include "gateway/Scheduler.h"
#include "gateway/SerialPortBus.h"
#include "gateway/SimulatedBus.h"
#include "gateway/TcpFrontEnd.h"
#include "gateway/UdpFrontEnd.h"

#include <QDateTime>
#include <optional>

namespace zz::gateway {

namespace {

// A port anyone may bind, offered when the one asked for cannot be had.
constexpr quint16 kSuggestedPort = 1502;

// Two bytes: the request's function code with function::ExceptionFlag set, then the exception
// code.
QByteArray exceptionPdu(int functionCode, std::uint8_t code) {
    QByteArray pdu(2, '\0');
    pdu[0] = static_cast<char>(functionCode | function::ExceptionFlag);
    pdu[1] = static_cast<char>(code);
    return pdu;
}

double milliseconds(std::int64_t us) {
    return static_cast<double>(us) / 1000.0;
}

QString listenText(const QHostAddress& address, int port) {
    return address.protocol() == QAbstractSocket::IPv6Protocol
               ? QStringLiteral("[%1]:%2").arg(address.toString()).arg(port)
               : QStringLiteral("%1:%2").arg(address.toString()).arg(port);
}

// The suggestion keeps the address and offers kSuggestedPort; for an address the machine lacks, it
// keeps the port and offers loopback instead, since the port was not the problem.
QString listenError(QAbstractSocket::SocketError error, const QString& errorText, const QHostAddress& address,
                    int port) {
    const QString where = listenText(address, port);
    const QString suggestion = QStringLiteral("; try --listen %1").arg(listenText(address, kSuggestedPort));
    switch (error) {
    case QAbstractSocket::AddressInUseError:
        return QStringLiteral("%1: the port is in use by another program%2").arg(where, suggestion);
    case QAbstractSocket::SocketAccessError:
        return QStringLiteral("%1: permission denied (ports below 1024 need root or CAP_NET_BIND_SERVICE)%2")
            .arg(where, suggestion);
    case QAbstractSocket::SocketAddressNotAvailableError:
        return QStringLiteral("%1: this machine has no such address; try --listen 127.0.0.1:%2")
            .arg(where)
            .arg(port);
    default:
        return QStringLiteral("%1: %2").arg(where, errorText);
    }
}

// Everything needed to answer after the bus: the sink to reply through, the request with its
// connection and slot, the chosen route, and the record begun on arrival.
struct Job {
    ReplySink* sink = nullptr;
    ClientRequest request;
    Route route;
    TransactionRecord record;
};

} // namespace

struct GatewayEngine::Private {
    GatewayEngine* q;
    GatewayModel model;
    EngineOptions options;
    std::unique_ptr<SystemClock> ownClock;
    Clock* clock;
    Router router;
    ConnectionIds ids;
    Statistics statistics;
    Scheduler<Job> queue;
    std::optional<Job> current;
    std::unique_ptr<SimulatedBus> simulated;
    std::unique_ptr<SerialPortBus> serialPort;
    std::unique_ptr<BusMaster> master;
    std::unique_ptr<TcpFrontEnd> tcp;
    std::unique_ptr<UdpFrontEnd> udp;
    bool running = false;
    bool pumping = false;

    // Initializers run in declaration order and read earlier members: options before ownClock and
    // clock, model before router and statistics. A SystemClock is made and owned only when
    // options.clock is null. A negative maxQueued gives a zero-capacity queue, so every routed
    // request is answered busy.
    Private(GatewayEngine* engine, const QByteArray& image, EngineOptions engineOptions)
        : q(engine)
        , model(modelFromImage(image))
        , options(std::move(engineOptions))
        , ownClock(options.clock ? nullptr : std::make_unique<SystemClock>())
        , clock(options.clock ? options.clock : ownClock.get())
        , router(model, RouterOptions{options.addressSkewForTests})
        , statistics(static_cast<int>(model.entries.size()))
        , queue(static_cast<size_t>(std::max(0, options.maxQueued))) {
        // The simulated bus exists from construction, before start(), so simulatedBus() can be set
        // up in advance; its present slaves are those the model lists.
        if (options.serialDevice.isEmpty()) {
            simulated = std::make_unique<SimulatedBus>(
                clock, model.format, SimulatedBusOptions{options.wireTime, options.slaveTurnaroundUs});
            simulated->slaves().setPresent(model.busSlaves());
        }
    }

    // Model times are milliseconds, the bus wants microseconds: a timeoutMs of 1000 becomes
    // 1,000,000.
    BusTimings timings() const {
        BusTimings t;
        t.format = model.format;
        t.timeoutUs = model.timeoutMs * 1000;
        t.delayFromLastByteUs = model.delayFromLastByteMs * 1000;
        t.receiveGapUs = model.timeBetweenBytesMs * 1000;
        t.broadcastTurnaroundUs = options.broadcastTurnaroundMs * 1000;
        t.retries = options.retries;
        return t;
    }

    void finishRecord(const TransactionRecord& record) {
        statistics.record(record);
        emit q->transactionFinished(record);
    }

    TransactionRecord recordOf(const ClientRequest& request) const {
        TransactionRecord record;
        // Wall-clock time for the record, unlike the engine clock used for queue and bus durations
        // below.
        record.timeMs = QDateTime::currentMSecsSinceEpoch();
        record.client = request.client;
        record.transactionId = request.header.transactionId;
        record.unit = request.header.unitId;
        const RequestFields fields = requestFields(request.pdu);
        record.function = fields.function;
        record.address = fields.address;
        record.quantity = fields.quantity;
        return record;
    }

    // For answers that never reach the bus: routing refusals and a full queue. The record is
    // finished here too.
    void answerAtOnce(ReplySink* sink, const ClientRequest& request, TransactionRecord& record,
                      std::uint8_t code) {
        const QByteArray pdu = exceptionPdu(record.function, code);
        record.outcome = Outcome::Exception;
        record.exceptionCode = code;
        sink->reply(request.connection, request.slot, &pdu);
        finishRecord(record);
    }

    void onRequest(ReplySink* sink, ClientRequest request) {
        // Requests arriving while stopped are dropped with no reply and no record.
        if (!running)
            return;
        TransactionRecord record = recordOf(request);
        const Decision decision = router.decide(request.header.unitId, request.pdu);
        if (decision.exception != 0) {
            answerAtOnce(sink, request, record, decision.exception);
            return;
        }
        record.row = decision.route.row;
        record.rtuSlave = decision.route.slave;
        record.rtuAddress = decision.route.rtuAddress;
        record.broadcast = decision.route.broadcast;
        // When the waiting count reaches capacity the request is refused with ServerDeviceBusy
        // instead of queued: with maxQueued 64 and 64 waiting, the next is refused.
        if (queue.waiting() >= queue.capacity()) {
            answerAtOnce(sink, request, record, exception::ServerDeviceBusy);
            return;
        }
        // Taken before request is moved into the Job.
        const std::uint64_t connection = request.connection;
        queue.enqueue(connection, Job{sink, std::move(request), decision.route, record});
        pump();
    }

    void pump() {
        // Guards against nesting: onBusDone() calls pump(), and if that callback runs inside
        // transact() the outer loop carries on instead of recursing.
        if (pumping)
            return;
        pumping = true;
        // At most one job is on the bus; the loop goes round again only if the callback has
        // already finished the job it started.
        while (running && !current && !master->busy()) {
            std::optional<Job> next = queue.takeNext();
            if (!next)
                break;
            current = std::move(next);
            // Built from the route's slave and PDU rather than the client's unit id and PDU, since
            // the router may translate both.
            const QByteArray frame =
                encodeRtuFrame(static_cast<std::uint8_t>(current->route.slave), current->route.pdu);
            master->transact(frame, current->route.broadcast,
                             [this](const BusResult& result) { onBusDone(result); });
        }
        pumping = false;
    }

    void onBusDone(const BusResult& result) {
        // current is moved out and cleared before replying, so the pump() at the end can start the
        // next job.
        Job job = std::move(*current);
        current.reset();
        TransactionRecord& record = job.record;
        record.reachedBus = true;
        record.badFrames = result.badFrames;
        // Queue wait is clamped at zero; both durations come from engine-clock microseconds, e.g.
        // 2500 becomes 2.5 ms.
        record.queueWaitMs = milliseconds(std::max<std::int64_t>(0, result.startUs - job.request.receivedUs));
        record.busMs = milliseconds(result.endUs - result.startUs);
        switch (result.outcome) {
        case BusOutcome::Answer: {
            const QByteArrayView answerPdu = rtuFramePdu(result.answer);
            // The router shapes the slave's answer to fit the client's original request; an
            // exception answer also marks the record as an exception from the slave.
            const QByteArray pdu = router.answerForClient(job.request.pdu, job.route, answerPdu);
            if (static_cast<std::uint8_t>(pdu[0]) & function::ExceptionFlag) {
                record.outcome = Outcome::Exception;
                record.exceptionCode = static_cast<std::uint8_t>(pdu[1]);
                record.exceptionFromSlave = true;
            }
            job.sink->reply(job.request.connection, job.request.slot, &pdu);
            break;
        }
        case BusOutcome::Timeout:
        case BusOutcome::BadFrame:
            // Timeouts and bad frames are answered alike: GatewayTargetFailedToRespond when the
            // model asks for it, otherwise no answer at all, with the record marked not replied.
            record.outcome = result.outcome == BusOutcome::Timeout ? Outcome::Timeout : Outcome::BadFrame;
            if (model.exceptionOnTimeout) {
                record.exceptionCode = exception::GatewayTargetFailedToRespond;
                const QByteArray pdu = exceptionPdu(record.function, exception::GatewayTargetFailedToRespond);
                job.sink->reply(job.request.connection, job.request.slot, &pdu);
            } else {
                record.replied = false;
                job.sink->reply(job.request.connection, job.request.slot, nullptr);
            }
            break;
        case BusOutcome::Broadcast:
            if (options.replyBroadcast) {
                // The normal echo: address and value, or address and quantity.
                const QByteArray pdu = job.request.pdu.left(5);
                job.sink->reply(job.request.connection, job.request.slot, &pdu);
            } else {
                record.replied = false;
                job.sink->reply(job.request.connection, job.request.slot, nullptr);
            }
            break;
        }
        finishRecord(record);
        pump();
    }

    QString startBus() {
        // A serial device that fails to open yields its error text and leaves no master, so
        // start() stops there.
        if (!options.serialDevice.isEmpty()) {
            serialPort = std::make_unique<SerialPortBus>();
            QString error;
            if (!serialPort->open(options.serialDevice, model.format, &error)) {
                serialPort.reset();
                return error;
            }
            QObject::connect(serialPort.get(), &SerialLine::failed, q, &GatewayEngine::busFailed);
            master = std::make_unique<BusMaster>(serialPort.get(), clock, timings());
        } else {
            master = std::make_unique<BusMaster>(simulated.get(), clock, timings());
        }
        return {};
    }

    QString startFrontEnds() {
        // One handler serves both front ends; the TCP front end's closing callback drops that
        // connection's queued jobs.
        const auto handler = [this](ReplySink* sink, ClientRequest request) {
            onRequest(sink, std::move(request));
        };
        TcpFrontEndOptions tcpOptions;
        tcpOptions.portableSockets = options.portableSockets;
        // Zero or negative limits are raised to 1.
        tcpOptions.maxConnections = std::max(1, options.maxConnections);
        tcpOptions.idleTimeoutUs = options.idleTimeoutMs * 1000;
        tcpOptions.incompleteFrameUs = options.incompleteFrameMs * 1000;
        tcpOptions.maxInFlight = std::max(1, options.maxInFlightPerConnection);
        tcp =
            std::make_unique<TcpFrontEnd>(clock, &ids, tcpOptions, handler, [this](std::uint64_t connection) {
                queue.dropConnection(connection);
            });
        // -1 takes the image's port; 0 passes through and picks a free one, which is why UDP binds
        // to tcp->port(), the port actually bound.
        const int port = options.listenPort < 0 ? model.tcpPort : options.listenPort;
        QAbstractSocket::SocketError error = QAbstractSocket::UnknownSocketError;
        QString errorText;
        if (!tcp->listen(options.listenAddress, static_cast<quint16>(port), &error, &errorText)) {
            tcp.reset();
            return listenError(error, errorText, options.listenAddress, port);
        }
        if (model.udp) {
            udp = std::make_unique<UdpFrontEnd>(clock, &ids, tcpOptions.maxInFlight, handler);
            // A UDP failure tears TCP down too, so start() fails as a whole.
            if (!udp->bind(options.listenAddress, tcp->port(), &errorText)) {
                const QString message = QStringLiteral("%1 (UDP): %2")
                                            .arg(listenText(options.listenAddress, tcp->port()), errorText);
                udp.reset();
                tcp.reset();
                return message;
            }
        }
        return {};
    }

    void stopAll() {
        // running goes false first so a late request or pump does nothing; queued jobs are
        // discarded without replies. The master goes before the serial port it was given; the
        // simulated bus stays for a later start().
        running = false;
        if (master)
            master->abandon();
        current.reset();
        queue.clear();
        if (udp)
            udp->close();
        if (tcp)
            tcp->close();
        udp.reset();
        tcp.reset();
        master.reset();
        serialPort.reset();
    }
};

GatewayEngine::GatewayEngine(const QByteArray& image, EngineOptions options, QObject* parent)
    : QObject(parent)
    , d(std::make_unique<Private>(this, image, std::move(options))) {
    // Lets TransactionRecord travel through queued signal connections.
    qRegisterMetaType<zz::gateway::TransactionRecord>();
}

GatewayEngine::~GatewayEngine() {
    d->stopAll();
}

const GatewayModel& GatewayEngine::model() const {
    return d->model;
}

const EngineOptions& GatewayEngine::options() const {
    return d->options;
}

StartResult GatewayEngine::start() {
    StartResult result;
    // Starting while running changes nothing and reports where it listens.
    if (d->running) {
        result.ok = true;
        result.address = address();
        result.port = port();
        return result;
    }
    result.error = d->startBus();
    if (result.error.isEmpty())
        result.error = d->startFrontEnds();
    if (!result.error.isEmpty()) {
        // Also releases a bus opened before a front end failed.
        d->stopAll();
        return result;
    }
    d->running = true;
    result.ok = true;
    result.address = address();
    result.port = port();
    return result;
}

void GatewayEngine::stop() {
    d->stopAll();
}

bool GatewayEngine::isRunning() const {
    return d->running;
}

QHostAddress GatewayEngine::address() const {
    // Null when not started.
    return d->tcp ? d->tcp->address() : QHostAddress();
}

quint16 GatewayEngine::port() const {
    return d->tcp ? d->tcp->port() : 0;
}

SimulatedBus* GatewayEngine::simulatedBus() const {
    return d->simulated.get();
}

const Statistics& GatewayEngine::statistics() const {
    return d->statistics;
}

int GatewayEngine::connectionCount() const {
    return d->tcp ? d->tcp->connectionCount() : 0;
}

// Both texts come from the model and the options alone, so they are available before start().
QStringList GatewayEngine::summary() const {
    return modelSummary(d->model, d->options);
}

QStringList GatewayEngine::warnings() const {
    return modelWarnings(d->model, d->options);
}

} // namespace zz::gateway
