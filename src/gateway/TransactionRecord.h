#pragma once

#include <QByteArray>
#include <QMetaType>
#include <QString>
#include <cstdint>

namespace zz::gateway {

enum class Outcome {
    Ok,        // a normal answer (or a broadcast sent)
    Exception, // an exception answer, from the engine or from the slave
    Timeout,   // no answer in time
    BadFrame,  // only frames that were no answer came in time
};

// "ok", "exception", "time-out", "bad frame".
QString outcomeName(Outcome outcome);

// One request from a client and what became of it.
struct TransactionRecord {
    std::int64_t timeMs = 0; // when it came in, milliseconds since the epoch (UTC)
    QString client;          // "address:port"
    int transactionId = 0;
    int unit = 0;
    int function = 0;
    int address = -1; // -1 when the function names no point
    int quantity = 0;
    int row = 0;       // the table row that served it (1-based); 0 for none
    int rtuSlave = -1; // -1 when it did not reach the bus
    int rtuAddress = -1;
    Outcome outcome = Outcome::Ok;
    // The exception the client got: from the slave, or from the engine (its checks and routing,
    // 0x06 for a full queue, 0x0B after a time-out); 0 for none.
    int exceptionCode = 0;
    bool exceptionFromSlave = false;
    bool reachedBus = false;
    bool broadcast = false;
    bool replied = true; // false when the client got no answer (time-out without 0x0004, broadcast)
    int badFrames = 0;
    double queueWaitMs = 0;
    double busMs = 0;
};

// One line of JSON, without the line end.
QByteArray transactionJson(const TransactionRecord& record);

} // namespace zz::gateway

Q_DECLARE_METATYPE(zz::gateway::TransactionRecord)
