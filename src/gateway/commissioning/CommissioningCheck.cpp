#include "gateway/commissioning/CommissioningCheck.h"

#include "core/device/DeviceConstants.h"
#include "gateway/ModbusCodes.h"
#include "gateway/ModbusFrames.h"
#include "gateway/SimulatedPattern.h"
#include "gateway/commissioning/TimingBudget.h"

#include <QDateTime>
#include <QElapsedTimer>
#include <QModbusReply>
#include <QModbusTcpClient>
#include <QPointer>
#include <QThread>
#include <QTimer>
#include <algorithm>
#include <atomic>
#include <deque>
#include <set>

namespace zz::commissioning {

namespace {

enum class StepKind {
    Reachability,
    BlockRead,
    SegmentRead,
    WriteRead,
    Write,
    WriteReread,
    FinishRow,
    Edge,
    Function,
    Poll
};

struct Step {
    StepKind kind = StepKind::BlockRead;
    PlannedRequest request;
    size_t index = 0; // into the outcome's reachability, rows, edges or polls
};

enum class Stage { Reachability, Rows, Functions, Polls, Done };

// What came back for one request.
struct Answer {
    ExchangeOutcome outcome = ExchangeOutcome::Error;
    int exception = 0;
    QByteArray data; // the answer PDU without its function code
    double ms = 0;
    QString error;
};

bool isBitType(int dataType) {
    return dataType == image::kCoilStatus || dataType == image::kInputStatus;
}

int patternValue(int dataType, int slave, int address) {
    return isBitType(dataType) ? int{gateway::simulatedBit(dataType, slave, address)}
                               : int{gateway::simulatedRegister(dataType, slave, address)};
}

// The values of a read answer, or nothing when its byte count does not fit `count` points.
std::optional<std::vector<std::uint16_t>> readValues(int function, const QByteArray& data, int count) {
    if (data.isEmpty())
        return std::nullopt;
    const int byteCount = static_cast<std::uint8_t>(data[0]);
    if (byteCount != data.size() - 1)
        return std::nullopt;
    std::vector<std::uint16_t> values;
    if (isBitType(function)) {
        if (byteCount != (count + 7) / 8)
            return std::nullopt;
        for (int i = 0; i < count; ++i)
            values.push_back(
                static_cast<std::uint16_t>((static_cast<std::uint8_t>(data[1 + i / 8]) >> (i % 8)) & 1));
    } else {
        if (byteCount != 2 * count)
            return std::nullopt;
        for (int i = 0; i < count; ++i)
            values.push_back(static_cast<std::uint16_t>(gateway::wordAt(data, 1 + 2 * i)));
    }
    return values;
}

// How many values an answer that does not fit holds, for the reason.
int valuesIn(int function, const QByteArray& data) {
    if (data.isEmpty())
        return 0;
    const int bytes = static_cast<int>(data.size()) - 1;
    return isBitType(function) ? bytes * 8 : bytes / 2;
}

bool isSilence(const Answer& answer) {
    return answer.outcome == ExchangeOutcome::Timeout ||
           (answer.outcome == ExchangeOutcome::Exception &&
            answer.exception == gateway::exception::GatewayTargetFailedToRespond);
}

void addOnce(std::vector<Reason>& reasons, const Reason& reason) {
    if (std::find(reasons.begin(), reasons.end(), reason) == reasons.end())
        reasons.push_back(reason);
}

bool hasFailure(const std::vector<Reason>& reasons) {
    return std::any_of(reasons.begin(), reasons.end(), [](const Reason& r) { return !isNote(r.kind); });
}

// Failures first, then the notes, each in the order found.
void orderReasons(std::vector<Reason>& reasons) {
    std::stable_partition(reasons.begin(), reasons.end(), [](const Reason& r) { return !isNote(r.kind); });
}

} // namespace

struct CommissioningCheck::Private {
    CommissioningCheck* q = nullptr;
    gateway::GatewayModel model;
    CheckTarget target;
    CheckOptions options;
    CheckPlan plan;
    CheckOutcome outcome;

    QModbusTcpClient* client = nullptr;
    QTimer connectTimer;
    QPointer<QModbusReply> pending;
    QElapsedTimer sinceStart;
    QElapsedTimer sinceSent;
    bool running = false;
    bool connected = false;
    bool begun = false;
    std::atomic_bool cancelRequested = false;

    Stage stage = Stage::Reachability;
    size_t nextRow = 0;
    std::deque<Step> steps;
    Step current;
    Exchange exchange;
    bool resent = false;
    std::uint64_t sequence = 0;
    int done = 0;
    int total = 0;
    std::set<int> silentSlaves;
    std::vector<std::optional<bool>> blockAnswered; // per row: the block read gave values
    std::vector<int> writeValue;                    // per row: the value the write test read

    int expectedValue(int servedBy, int dataType, int unit, int point) const {
        int slave = unit;
        int address = point;
        if (plan.natMode) {
            const RowPlan* row = plan.row(servedBy);
            if (!row)
                return -1;
            slave = row->entry.rtuSlave;
            address = row->entry.rtuAddress + (point - row->entry.tcpAddress);
        }
        if (target.simulatedValue)
            return target.simulatedValue(dataType, slave, address);
        return patternValue(dataType, slave, address & 0xFFFF);
    }

    Reason valueDiffers(int servedBy, int dataType, int unit, int point, int value, int expected) const {
        Reason reason;
        reason.kind = ReasonKind::ValueDiffers;
        reason.dataType = dataType;
        reason.address = point;
        reason.value = value;
        reason.expected = expected;
        reason.rtuSlave = unit;
        reason.rtuAddress = point;
        if (const RowPlan* row = plan.natMode ? plan.row(servedBy) : nullptr) {
            reason.rtuSlave = row->entry.rtuSlave;
            reason.rtuAddress = row->entry.rtuAddress + (point - row->entry.tcpAddress);
        }
        return reason;
    }

    // The first value that differs from what the simulated slaves hold, if any.
    std::optional<Reason> firstDifference(const PlannedRequest& request,
                                          const std::vector<std::uint16_t>& values) const {
        if (!target.simulated)
            return std::nullopt;
        const int dataType = gateway::dataTypeOfFunction(request.function);
        for (size_t i = 0; i < values.size(); ++i) {
            const int point = request.address + static_cast<int>(i);
            const int expected = expectedValue(request.servedBy, dataType, request.unit, point);
            if (values[i] != expected)
                return valueDiffers(request.servedBy, dataType, request.unit, point, values[i], expected);
        }
        return std::nullopt;
    }

    ExceptionSource sourceOf(int code, const PlannedRequest& request) const {
        namespace e = gateway::exception;
        if (code == e::GatewayPathUnavailable || code == e::GatewayTargetFailedToRespond)
            return ExceptionSource::Converter;
        if (code == e::IllegalFunction && !model.functionEnabled(request.function))
            return ExceptionSource::Converter;
        if (code == e::IllegalDataAddress && plan.natMode && request.servedBy == 0)
            return ExceptionSource::Converter;
        return ExceptionSource::Slave;
    }

    // The reason an answer that is no normal one gives; nothing for a normal answer.
    std::optional<Reason> failureOf(const Answer& answer, const PlannedRequest& request) const {
        Reason reason;
        switch (answer.outcome) {
        case ExchangeOutcome::Answer:
        case ExchangeOutcome::Pending:
            return std::nullopt;
        case ExchangeOutcome::Exception:
            reason.kind = ReasonKind::Exception;
            reason.exception = answer.exception;
            reason.source = sourceOf(answer.exception, request);
            return reason;
        case ExchangeOutcome::Timeout:
            reason.kind = ReasonKind::NoAnswer;
            reason.ms = requestTimeoutMs(model, request, options.queueMarginMs);
            return reason;
        case ExchangeOutcome::Error:
            reason.kind = ReasonKind::ConnectionLost;
            reason.detail = answer.error;
            return reason;
        }
        return std::nullopt;
    }

    // --- running -------------------------------------------------------------------------------

    void onConnected() {
        connectTimer.stop();
        connected = true;
        if (begun) {
            send(); // again, after the connection was lost under it
            return;
        }
        begun = true;
        emit q->started(total);
        advance();
    }

    void fail(const QString& error) {
        outcome.connectionError = error;
        finish();
    }

    void finish() {
        if (!running)
            return;
        running = false;
        connectTimer.stop();
        dropPending();
        client->disconnectDevice();
        outcome.elapsedMs = static_cast<double>(sinceStart.nsecsElapsed()) / 1e6;
        emit q->finished(outcome);
    }

    void dropPending() {
        if (pending) {
            pending->disconnect(q);
            pending->deleteLater();
            pending = nullptr;
        }
    }

    void stepDone() { emit q->progress(++done, total); }

    // Sends the next request, after doing every step that needs none.
    void advance() {
        while (running) {
            if (cancelRequested) {
                outcome.cancelled = true;
                finish();
                return;
            }
            if (steps.empty() && !fillSteps()) {
                finish();
                return;
            }
            if (steps.empty())
                continue;
            current = steps.front();
            steps.pop_front();
            if (!wanted(current))
                continue;
            if (current.kind == StepKind::FinishRow) {
                finishRow(current.index);
                continue;
            }
            resent = false;
            send();
            return;
        }
    }

    bool fillSteps() {
        switch (stage) {
        case Stage::Reachability:
            for (size_t i = 0; i < plan.reachability.size(); ++i)
                steps.push_back({StepKind::Reachability, plan.reachability[i], i});
            stage = Stage::Rows;
            return true;
        case Stage::Rows:
            if (nextRow == 0)
                noteSilence();
            if (nextRow < plan.rows.size()) {
                queueRow(nextRow++);
                return true;
            }
            stage = Stage::Functions;
            return true;
        case Stage::Functions:
            for (const PlannedRequest& probe : plan.functionProbes) {
                outcome.edges.push_back(edgeOf(probe));
                steps.push_back({StepKind::Function, probe, outcome.edges.size() - 1});
            }
            stage = Stage::Polls;
            return true;
        case Stage::Polls:
            for (size_t i = 0; i < plan.polls.size(); ++i)
                queuePoll(i);
            stage = Stage::Done;
            return true;
        case Stage::Done:
            return false;
        }
        return false;
    }

    void noteSilence() {
        for (const SlaveReachability& r : outcome.reachability) {
            if (!r.answered)
                silentSlaves.insert(r.slave);
        }
        outcome.allSlavesSilent =
            !outcome.reachability.empty() && silentSlaves.size() == outcome.reachability.size();
    }

    EdgeResult edgeOf(const PlannedRequest& request) const {
        EdgeResult edge;
        edge.row = request.row;
        edge.kind = request.edgeKind;
        edge.unit = request.unit;
        edge.function = request.function;
        edge.address = request.address;
        edge.count = request.count;
        return edge;
    }

    void queueRow(size_t index) {
        const RowPlan& row = plan.rows[index];
        RowResult& result = outcome.rows[index];
        if (!row.usable) {
            Reason reason;
            reason.kind = row.entry.points < 1 && row.entry.dataType >= 1 && row.entry.dataType <= 4
                              ? ReasonKind::InvalidPointCount
                              : ReasonKind::InvalidDataType;
            reason.dataType = row.entry.dataType;
            result.reasons.push_back(reason);
        } else if (silentSlaves.count(row.entry.rtuSlave)) {
            Reason reason;
            reason.kind = ReasonKind::SlaveSilent;
            reason.rtuSlave = row.entry.rtuSlave;
            result.reasons.push_back(reason);
            result.verdict = Verdict::Skipped;
        } else {
            // An overlap fails against any target: a device's values cannot show it.
            for (const ServedSegment& segment : row.segments) {
                if (segment.servedBy != row.entry.row) {
                    Reason reason;
                    reason.kind = ReasonKind::ServedByRow;
                    reason.first = segment.first;
                    reason.last = segment.last;
                    reason.otherRow = segment.servedBy;
                    result.reasons.push_back(reason);
                }
            }
            for (const PlannedRequest& read : row.blockReads)
                steps.push_back({StepKind::BlockRead, read, index});
            for (const PlannedRequest& read : row.segmentReads)
                steps.push_back({StepKind::SegmentRead, read, index});
            if (options.writeTest && row.writable && row.ownPoint >= 0) {
                PlannedRequest read = row.blockReads.front();
                read.purpose = ProbePurpose::WriteTest;
                read.address = row.ownPoint;
                read.count = 1;
                read.servedBy = row.entry.row;
                PlannedRequest write = read;
                write.function = row.writeFunction;
                steps.push_back({StepKind::WriteRead, read, index});
                steps.push_back({StepKind::Write, write, index});
                steps.push_back({StepKind::WriteReread, read, index});
            }
        }
        steps.push_back({StepKind::FinishRow, {}, index});
        for (const PlannedRequest& edge : row.edges) {
            outcome.edges.push_back(edgeOf(edge));
            steps.push_back({StepKind::Edge, edge, outcome.edges.size() - 1});
        }
    }

    void queuePoll(size_t index) {
        const PlannedRequest& request = plan.polls[index];
        PollResult& result = outcome.polls[index];
        const int dataType = gateway::dataTypeOfFunction(request.function);
        const int last = request.address + request.count - 1;
        if (plan.natMode) {
            result.servedBy = request.servedBy;
            for (const RowPlan& row : plan.rows) {
                const gateway::GatewayEntry& e = row.entry;
                if (row.usable && e.dataType == dataType && e.tcpUnit == request.unit &&
                    e.tcpAddress <= last && request.address <= e.tcpAddress + e.points - 1)
                    result.rows.push_back(e.row);
            }
        }
        steps.push_back({StepKind::Poll, request, index});
    }

    bool wanted(const Step& step) const {
        switch (step.kind) {
        case StepKind::SegmentRead:
        case StepKind::WriteRead:
            // After a block read that got no values the row has failed already; more reads
            // would only say the same.
            return blockAnswered[step.index].value_or(false);
        case StepKind::Write:
        case StepKind::WriteReread:
            return outcome.rows[step.index].write == WriteCheck::NotVerified && writeValue[step.index] >= 0;
        default:
            return true;
        }
    }

    QByteArray pduOf(const Step& step) const {
        if (step.kind != StepKind::Write)
            return step.request.pdu();
        namespace f = gateway::function;
        const int value = writeValue[step.index];
        const int address = step.request.address;
        QByteArray pdu(1, static_cast<char>(step.request.function));
        switch (step.request.function) {
        case f::WriteSingleCoil:
            pdu.resize(5);
            gateway::putWord(pdu, 1, address);
            gateway::putWord(pdu, 3, value ? 0xFF00 : 0x0000);
            break;
        case f::WriteSingleRegister:
            pdu.resize(5);
            gateway::putWord(pdu, 1, address);
            gateway::putWord(pdu, 3, value);
            break;
        case f::WriteMultipleCoils:
            pdu.resize(7);
            gateway::putWord(pdu, 1, address);
            gateway::putWord(pdu, 3, 1);
            pdu[5] = 1;
            pdu[6] = static_cast<char>(value ? 1 : 0);
            break;
        default: // 16
            pdu.resize(8);
            gateway::putWord(pdu, 1, address);
            gateway::putWord(pdu, 3, 1);
            pdu[5] = 2;
            gateway::putWord(pdu, 6, value);
            break;
        }
        return pdu;
    }

    ProbePurpose purposeOf(const Step& step) const {
        return step.kind == StepKind::Write ? ProbePurpose::WriteTest : step.request.purpose;
    }

    void send() {
        const QByteArray pdu = pduOf(current);
        client->setTimeout(requestTimeoutMs(model, current.request, options.queueMarginMs));
        exchange = {};
        exchange.sequence = ++sequence;
        exchange.timeMs = QDateTime::currentMSecsSinceEpoch();
        exchange.unit = current.request.unit;
        exchange.function = current.request.function;
        exchange.address = current.request.address;
        exchange.count = current.request.count;
        exchange.row = current.request.row;
        exchange.purpose = purposeOf(current);
        const QModbusRequest request(static_cast<QModbusPdu::FunctionCode>(pdu[0]), pdu.mid(1));
        sinceSent.start();
        QModbusReply* reply = client->sendRawRequest(request, current.request.unit);
        emit q->exchangeSent(exchange);
        if (!reply) {
            Answer answer;
            answer.error = client->errorString();
            handle(answer);
            return;
        }
        pending = reply;
        if (reply->isFinished()) {
            onReply(reply);
            return;
        }
        QObject::connect(reply, &QModbusReply::finished, q, [this, reply] { onReply(reply); });
    }

    void onReply(QModbusReply* reply) {
        if (reply != pending)
            return;
        pending = nullptr;
        reply->deleteLater();
        Answer answer;
        answer.ms = static_cast<double>(sinceSent.nsecsElapsed()) / 1e6;
        switch (reply->error()) {
        case QModbusDevice::NoError:
            answer.outcome = ExchangeOutcome::Answer;
            answer.data = reply->rawResult().data();
            break;
        case QModbusDevice::ProtocolError: {
            // The code is the answer's one data byte. (QModbusPdu::exceptionCode() tests the
            // function code through an enum that cannot hold the exception flag.)
            answer.outcome = ExchangeOutcome::Exception;
            const QByteArray data = reply->rawResult().data();
            answer.exception = data.isEmpty() ? 0 : static_cast<std::uint8_t>(data[0]);
            break;
        }
        case QModbusDevice::TimeoutError:
            answer.outcome = ExchangeOutcome::Timeout;
            break;
        case QModbusDevice::ReplyAbortedError:
            // The connection closed under the request: connect again and send it once more.
            if (!resent && !cancelRequested) {
                resent = true;
                reconnectAndResend();
                return;
            }
            [[fallthrough]];
        default:
            answer.error = reply->errorString();
            break;
        }
        handle(answer);
    }

    void reconnectAndResend() {
        connected = false;
        connectTimer.start(options.connectTimeoutMs);
        if (client->state() == QModbusDevice::UnconnectedState)
            client->connectDevice();
    }

    void handle(const Answer& answer) {
        exchange.outcome = answer.outcome;
        exchange.exception = answer.exception;
        exchange.ms = answer.ms;
        exchange.error = answer.error;
        emit q->exchangeFinished(exchange);
        if (answer.outcome == ExchangeOutcome::Error && !connected) {
            fail(answer.error);
            return;
        }
        switch (current.kind) {
        case StepKind::Reachability:
            onReachability(answer);
            break;
        case StepKind::BlockRead:
            onBlockRead(answer);
            break;
        case StepKind::SegmentRead:
            onSegmentRead(answer);
            break;
        case StepKind::WriteRead:
        case StepKind::Write:
        case StepKind::WriteReread:
            onWriteStep(answer);
            break;
        case StepKind::Edge:
            onEdge(answer);
            break;
        case StepKind::Function:
            onFunctionProbe(answer);
            break;
        case StepKind::Poll:
            onPoll(answer);
            break;
        case StepKind::FinishRow:
            break;
        }
        advance();
    }

    void onReachability(const Answer& answer) {
        const PlannedRequest& request = current.request;
        SlaveReachability& result = outcome.reachability[current.index];
        result.answered = !isSilence(answer) && answer.outcome != ExchangeOutcome::Error;
        result.exception = answer.exception;
        if (answer.exception)
            result.exceptionSource = sourceOf(answer.exception, request);
        result.ms = answer.ms;
        emit q->reachabilityFinished(result);
        stepDone();
    }

    void onBlockRead(const Answer& answer) {
        const PlannedRequest& request = current.request;
        RowResult& row = outcome.rows[current.index];
        row.ms += answer.ms;
        outcome.budget.measuredMs += answer.ms;
        if (const std::optional<Reason> failure = failureOf(answer, request)) {
            noteException(row, answer, request);
            addOnce(row.reasons, *failure);
            blockAnswered[current.index] = false;
            return;
        }
        const std::optional<std::vector<std::uint16_t>> values =
            readValues(request.function, answer.data, request.count);
        if (!values) {
            Reason reason;
            reason.kind = ReasonKind::WrongLength;
            reason.value = valuesIn(request.function, answer.data);
            reason.expected = request.count;
            row.reasons.push_back(reason);
            blockAnswered[current.index] = false;
            return;
        }
        row.values.insert(row.values.end(), values->begin(), values->end());
        if (!blockAnswered[current.index].has_value())
            blockAnswered[current.index] = true;
        if (const std::optional<Reason> difference = firstDifference(request, *values))
            addFirstDifference(row, *difference);
    }

    void noteException(RowResult& row, const Answer& answer, const PlannedRequest& request) const {
        if (answer.outcome == ExchangeOutcome::Exception && row.exception == 0) {
            row.exception = answer.exception;
            row.exceptionSource = sourceOf(answer.exception, request);
        }
    }

    // One differing value says the arithmetic is off; a row does not list them all.
    static void addFirstDifference(RowResult& row, const Reason& difference) {
        const bool known = std::any_of(row.reasons.begin(), row.reasons.end(),
                                       [](const Reason& r) { return r.kind == ReasonKind::ValueDiffers; });
        if (!known)
            row.reasons.push_back(difference);
    }

    void onSegmentRead(const Answer& answer) {
        const PlannedRequest& request = current.request;
        RowResult& row = outcome.rows[current.index];
        if (const std::optional<Reason> failure = failureOf(answer, request)) {
            noteException(row, answer, request);
            addOnce(row.reasons, *failure);
            return;
        }
        const std::optional<std::vector<std::uint16_t>> values = readValues(request.function, answer.data, 1);
        if (!values) {
            Reason reason;
            reason.kind = ReasonKind::WrongLength;
            reason.value = valuesIn(request.function, answer.data);
            reason.expected = 1;
            addOnce(row.reasons, reason);
            return;
        }
        if (const std::optional<Reason> difference = firstDifference(request, *values))
            addFirstDifference(row, *difference);
    }

    void onWriteStep(const Answer& answer) {
        const PlannedRequest& request = current.request;
        RowResult& row = outcome.rows[current.index];
        const auto failWrite = [&](const Reason& reason) {
            row.write = WriteCheck::Failed;
            row.reasons.push_back(reason);
        };
        if (const std::optional<Reason> failure = failureOf(answer, request)) {
            noteException(row, answer, request);
            failWrite(*failure);
            return;
        }
        if (current.kind == StepKind::Write)
            return;
        const std::optional<std::vector<std::uint16_t>> values = readValues(request.function, answer.data, 1);
        if (!values) {
            Reason reason;
            reason.kind = ReasonKind::WrongLength;
            reason.value = valuesIn(request.function, answer.data);
            reason.expected = 1;
            failWrite(reason);
            return;
        }
        if (current.kind == StepKind::WriteRead) {
            writeValue[current.index] = values->front();
            return;
        }
        Reason reason;
        reason.address = request.address;
        reason.value = values->front();
        reason.expected = writeValue[current.index];
        if (reason.value == reason.expected) {
            reason.kind = ReasonKind::WriteVerified;
            row.write = WriteCheck::Verified;
            row.reasons.push_back(reason);
        } else {
            reason.kind = ReasonKind::WriteChanged;
            failWrite(reason);
        }
    }

    void finishRow(size_t index) {
        RowResult& row = outcome.rows[index];
        if (row.verdict != Verdict::Skipped) {
            row.verdict = hasFailure(row.reasons) ? Verdict::Failed : Verdict::Passed;
            // Beside a failure the note would only distract.
            if (row.verdict == Verdict::Passed && row.write == WriteCheck::NotVerified) {
                Reason note;
                note.kind = ReasonKind::WritePathNotVerified;
                row.reasons.push_back(note);
            }
        }
        if (row.offByOneHint) {
            Reason hint;
            hint.kind = ReasonKind::OffByOneHint;
            row.reasons.push_back(hint);
        }
        // The check reads a 126- or 127-register row in parts; a SCADA that asks for it whole
        // gets an exception.
        if (const std::vector<PlannedRequest>& reads = plan.rows[index].blockReads; reads.size() > 1) {
            Reason note;
            note.kind = ReasonKind::SplitRead;
            note.value = static_cast<int>(reads.size());
            note.expected = reads.front().count;
            row.reasons.push_back(note);
        }
        orderReasons(row.reasons);
        emit q->rowFinished(row);
        stepDone();
    }

    // The edge or probe under way, with what its answer says filled in.
    EdgeResult& answeredEdge(const Answer& answer) {
        EdgeResult& edge = outcome.edges[current.index];
        edge.ms = answer.ms;
        edge.answered =
            answer.outcome == ExchangeOutcome::Answer || answer.outcome == ExchangeOutcome::Exception;
        edge.exception = answer.exception;
        if (answer.exception)
            edge.exceptionSource = sourceOf(answer.exception, current.request);
        return edge;
    }

    void onEdge(const Answer& answer) {
        EdgeResult& edge = answeredEdge(answer);
        const PlannedRequest& request = current.request;
        Reason reason;
        if (answer.outcome == ExchangeOutcome::Answer) {
            reason.kind = ReasonKind::OutsideTable;
            edge.reasons.push_back(reason);
        } else if (answer.outcome == ExchangeOutcome::Error) {
            edge.reasons.push_back(*failureOf(answer, request));
        } else if (target.simulated && answer.exception != gateway::exception::IllegalDataAddress) {
            // The engine refuses a point no row holds with 0x02, without the bus.
            edge.reasons.push_back(*failureOf(answer, request));
        }
        // A device may refuse in any way, or not answer at all.
        edge.verdict = edge.reasons.empty() ? Verdict::Passed : Verdict::Failed;
        emit q->edgeFinished(edge);
        stepDone();
    }

    void onFunctionProbe(const Answer& answer) {
        EdgeResult& edge = answeredEdge(answer);
        const PlannedRequest& request = current.request;
        if (answer.outcome == ExchangeOutcome::Exception &&
            answer.exception == gateway::exception::IllegalFunction) {
            edge.verdict = Verdict::Passed;
        } else {
            if (answer.outcome == ExchangeOutcome::Timeout || answer.outcome == ExchangeOutcome::Error) {
                edge.reasons.push_back(*failureOf(answer, request));
            } else {
                Reason reason;
                reason.kind = ReasonKind::FunctionLetThrough;
                reason.function = request.function;
                edge.reasons.push_back(reason);
                if (answer.outcome == ExchangeOutcome::Exception)
                    edge.reasons.push_back(*failureOf(answer, request));
            }
            edge.verdict = Verdict::Failed;
        }
        emit q->edgeFinished(edge);
        stepDone();
    }

    void onPoll(const Answer& answer) {
        const PlannedRequest& request = current.request;
        PollResult& poll = outcome.polls[current.index];
        poll.ms = answer.ms;
        poll.exception = answer.exception;
        if (answer.exception)
            poll.exceptionSource = sourceOf(answer.exception, request);
        if (const std::optional<Reason> failure = failureOf(answer, request)) {
            poll.reasons.push_back(*failure);
        } else if (const auto values = readValues(request.function, answer.data, request.count)) {
            poll.values = *values;
            if (plan.natMode && request.servedBy == 0) {
                Reason reason;
                reason.kind = ReasonKind::OutsideTable;
                poll.reasons.push_back(reason);
            } else if (const std::optional<Reason> difference = firstDifference(request, *values)) {
                poll.reasons.push_back(*difference);
            }
        } else {
            Reason reason;
            reason.kind = ReasonKind::WrongLength;
            reason.value = valuesIn(request.function, answer.data);
            reason.expected = request.count;
            poll.reasons.push_back(reason);
        }
        if (hasFailure(poll.reasons))
            explainPoll(poll, request);
        poll.verdict = hasFailure(poll.reasons) ? Verdict::Failed : Verdict::Passed;
        orderReasons(poll.reasons);
        emit q->pollFinished(poll);
        stepDone();
    }

    // Why the table cannot serve a request of the poll list as the SCADA sends it.
    void explainPoll(PollResult& poll, const PlannedRequest& request) const {
        const int dataType = gateway::dataTypeOfFunction(request.function);
        const int limit = isBitType(dataType) ? gateway::limit::ReadBits : gateway::limit::ReadRegisters;
        Reason reason;
        if (request.count > limit) {
            reason.kind = ReasonKind::PollTooLong;
            reason.value = request.count;
            reason.expected = limit;
            reason.function = request.function;
            poll.reasons.push_back(reason);
        }
        if (!plan.natMode || poll.servedBy != 0)
            return;
        if (poll.rows.size() > 1) {
            reason.kind = ReasonKind::PollSpansRows;
            reason.first = poll.rows.front();
            reason.last = poll.rows.back();
            poll.reasons.push_back(reason);
        } else if (poll.rows.empty()) {
            reason.kind = ReasonKind::PollNoRow;
            reason.address = request.address;
            poll.reasons.push_back(reason);
        }
        for (const int shift : {-1, 1}) {
            const int row =
                rowServing(plan.rows, dataType, request.unit, request.address + shift, request.count);
            if (row != 0 && request.address + shift >= 0) {
                Reason hint;
                hint.kind = ReasonKind::PollShiftedByOne;
                hint.value = shift;
                hint.otherRow = row;
                poll.reasons.push_back(hint);
                break;
            }
        }
    }
};

CommissioningCheck::CommissioningCheck(const QByteArray& image, CheckTarget target, CheckOptions options,
                                       QObject* parent)
    : QObject(parent)
    , d(std::make_unique<Private>()) {
    d->q = this;
    d->model = gateway::modelFromImage(image);
    d->target = std::move(target);
    d->options = std::move(options);
    d->plan = planCheck(d->model, d->options);
    d->client = new QModbusTcpClient(this);
    d->client->setNumberOfRetries(0);
    d->connectTimer.setSingleShot(true);
    connect(&d->connectTimer, &QTimer::timeout, this, [this] {
        if (d->running)
            d->fail(QStringLiteral("no connection to %1 within %2 ms")
                        .arg(d->target.endpoint())
                        .arg(d->options.connectTimeoutMs));
    });
    connect(d->client, &QModbusDevice::stateChanged, this, [this](QModbusDevice::State state) {
        if (state == QModbusDevice::ConnectedState && d->running && !d->connected)
            d->onConnected();
        else if (state == QModbusDevice::UnconnectedState)
            d->connected = false;
    });
    connect(d->client, &QModbusDevice::errorOccurred, this, [this](QModbusDevice::Error error) {
        if (d->running && !d->connected && error == QModbusDevice::ConnectionError)
            d->fail(QStringLiteral("cannot connect to %1: %2")
                        .arg(d->target.endpoint(), d->client->errorString()));
    });
    qRegisterMetaType<RowResult>();
    qRegisterMetaType<EdgeResult>();
    qRegisterMetaType<PollResult>();
    qRegisterMetaType<SlaveReachability>();
    qRegisterMetaType<Exchange>();
    qRegisterMetaType<CheckOutcome>();
}

CommissioningCheck::~CommissioningCheck() {
    d->dropPending();
}

const gateway::GatewayModel& CommissioningCheck::model() const {
    return d->model;
}

const CheckPlan& CommissioningCheck::plan() const {
    return d->plan;
}

const CheckTarget& CommissioningCheck::target() const {
    return d->target;
}

void CommissioningCheck::start() {
    if (d->running)
        return;
    Private& p = *d;
    p.outcome = {};
    p.outcome.target = p.target.endpoint();
    p.outcome.simulated = p.target.simulated;
    p.outcome.natMode = p.plan.natMode;
    p.outcome.budget = estimateBudget(p.model, p.plan, p.options.slaveTurnaroundUs);
    for (const PlannedRequest& request : p.plan.reachability) {
        SlaveReachability reachability;
        const RowPlan* row = p.plan.row(request.row);
        reachability.slave = row ? row->entry.rtuSlave : request.unit;
        reachability.row = request.row;
        p.outcome.reachability.push_back(reachability);
    }
    size_t edges = 0;
    for (const RowPlan& row : p.plan.rows) {
        RowResult result;
        result.entry = row.entry;
        result.offByOneHint = row.offByOneHint;
        result.write = row.writable ? WriteCheck::NotVerified : WriteCheck::NotWritable;
        p.outcome.rows.push_back(result);
        edges += row.edges.size();
    }
    for (const PollRequest& request : p.plan.pollList) {
        PollResult result;
        result.request = request;
        p.outcome.polls.push_back(result);
    }
    p.steps.clear();
    p.stage = Stage::Reachability;
    p.nextRow = 0;
    p.silentSlaves.clear();
    p.blockAnswered.assign(p.plan.rows.size(), std::nullopt);
    p.writeValue.assign(p.plan.rows.size(), -1);
    p.sequence = 0;
    p.done = 0;
    p.total = static_cast<int>(p.plan.reachability.size() + p.plan.rows.size() + edges +
                               p.plan.functionProbes.size() + p.plan.polls.size());
    p.cancelRequested = false;
    p.connected = false;
    p.begun = false;
    p.running = true;
    p.sinceStart.start();

    p.client->setConnectionParameter(QModbusDevice::NetworkAddressParameter, p.target.host);
    p.client->setConnectionParameter(QModbusDevice::NetworkPortParameter, p.target.port);
    p.connectTimer.start(p.options.connectTimeoutMs);
    if (!p.client->connectDevice() && p.running)
        p.fail(QStringLiteral("cannot connect to %1: %2").arg(p.target.endpoint(), p.client->errorString()));
}

void CommissioningCheck::cancel() {
    d->cancelRequested = true;
    if (QThread::currentThread() != thread()) {
        QMetaObject::invokeMethod(
            this, [this] { cancel(); }, Qt::QueuedConnection);
        return;
    }
    if (!d->running)
        return;
    d->outcome.cancelled = true;
    d->finish();
}

bool CommissioningCheck::isRunning() const {
    return d->running;
}

const CheckOutcome& CommissioningCheck::outcome() const {
    return d->outcome;
}

} // namespace zz::commissioning
