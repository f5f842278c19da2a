#pragma once

#include "gateway/commissioning/PollList.h"

#include <QString>
#include <cstdint>
#include <functional>
#include <vector>

namespace zz::commissioning {

// What the check talks to, over Modbus TCP.
struct CheckTarget {
    QString host = QStringLiteral("127.0.0.1");
    quint16 port = 502;
    // True for the gateway engine on a simulated bus: every value read must equal what the
    // simulated slave holds at the mapped RTU address. False for a device: a normal answer of the
    // right length passes.
    bool simulated = false;
    // The value a simulated slave holds (a bit as 0 or 1); the documented pattern of
    // SimulatedPattern.h when empty. A caller that owns the engine may read its memory instead.
    std::function<int(int dataType, int slave, int address)> simulatedValue;

    // "127.0.0.1:1502" ("[::1]:1502" for IPv6).
    QString endpoint() const;
};

// In Routing mode the table is not used: the user names what to read on which slave.
struct ReadRange {
    int slave = 1;    // the unit id, which is the RTU slave address in Routing mode
    int dataType = 3; // 1 coil status, 2 input status, 3 holding register, 4 input register
    int start = 0;
    int count = 1;

    bool operator==(const ReadRange&) const = default;
};

struct CheckOptions {
    // Added to each request's time-out (the image's Serial_Time_Out and both frames' wire time)
    // for the time a request may wait in the converter's queue behind other clients' requests.
    std::int64_t queueMarginMs = 500;
    // How long a slave takes before it answers, for the timing budget.
    std::int64_t slaveTurnaroundUs = 1000;
    // How long connecting may take.
    int connectTimeoutMs = 3000;
    // Routing mode: the slaves and ranges to read (ignored in NAT mode).
    std::vector<ReadRange> routingRanges;
    // The SCADA's own poll list, replayed after the rows.
    std::vector<PollRequest> pollList;
    // Per writable row: read a point, write the same value back, read again. It writes to the
    // plant: set it only after the user confirmed plantRiskText(). Without it a writable row
    // says "write path not verified".
    bool writeTest = false;
};

// What the user must confirm before the write test runs (command-line wording, English).
QString plantRiskText();

} // namespace zz::commissioning
