#pragma once

#include "gateway/GatewayModel.h"
#include "gateway/SerialTiming.h"
#include "gateway/commissioning/PollList.h"

#include <QMetaType>
#include <QString>
#include <cstdint>
#include <vector>

namespace zz {
class TextTable;
}

namespace zz::commissioning {

enum class Verdict {
    Pending, // not run (yet, or the check was cancelled first)
    Passed,
    Failed,
    Skipped, // not run because its RTU slave did not answer the reachability read
};

// "pending", "pass", "fail", "skipped" (the command's JSON and CSV words).
QString verdictName(Verdict verdict);
// "Passed", "Failed", "Not checked" in the user's language (Pending and Skipped alike).
QString verdictText(Verdict verdict, const TextTable& texts);

// Who gave an exception answer. Exceptions 0x0A and 0x0B come from the converter; the others from
// the serial slave, except where the plan expects the converter's own refusal (0x01 for a
// switched-off function, 0x02 for an address no row holds).
enum class ExceptionSource { None, Converter, Slave };

// "converter", "slave", "" (JSON).
QString exceptionSourceName(ExceptionSource source);
// "illegal function", "gateway path unavailable", ... in the user's language; the English name
// of ModbusCodes.h for codes without a text of their own.
QString exceptionText(int code, const TextTable& texts);
// "exception 2 (illegal data address) from the serial slave".
QString exceptionWithSourceText(int code, ExceptionSource source, const TextTable& texts);

enum class ReasonKind {
    ValueDiffers,         // address, value, expected, rtuSlave, rtuAddress
    ServedByRow,          // first, last, otherRow: the points are answered by another row's mapping
    Exception,            // exception, source
    NoAnswer,             // ms: the time-out that ran out
    WrongLength,          // value: values in the answer, expected: values asked for
    SlaveSilent,          // rtuSlave: skipped, its slave did not answer the reachability read
    OutsideTable,         // an edge got a normal answer: the converter answers outside the table
    FunctionLetThrough,   // function: switched off, yet not refused with 0x01
    WritePathNotVerified, // a writable row without the write test (a note, not a failure)
    OffByOneHint,         // TCP and RTU start differ by 1 (a note, not a failure)
    InvalidDataType,      // the entry names no data type the converter knows
    InvalidPointCount,    // the entry's N_POINT is 0 or past the type's limit
    ConnectionLost,       // detail: the socket's error
    SplitRead,            // value: reads, expected: one read's limit (a note: no SCADA reads it at once)
    // The poll list and the write test:
    PollSpansRows,    // first, last: the request runs over several rows (the converter serves one)
    PollTooLong,      // value: count, expected: the function's limit
    PollNoRow,        // address: no row of that unit and data type holds the request's start
    PollShiftedByOne, // value: the shift (+1 or -1) that would make the request fit otherRow
    WriteVerified,    // address, value: written back and read again
    WriteChanged,     // address, value, expected: the value read after the write differs
};

// Why a result is what it is; the fields its kind names are set, the others keep their defaults.
struct Reason {
    ReasonKind kind = ReasonKind::Exception;
    int exception = 0;
    ExceptionSource source = ExceptionSource::None;
    int address = -1;
    int first = -1;
    int last = -1;
    int value = 0;
    int expected = 0;
    int rtuSlave = -1;
    int rtuAddress = -1;
    int otherRow = 0;
    int function = 0;
    int dataType = 0;
    std::int64_t ms = 0;
    QString detail; // what a lower layer said (a socket error), as it said it

    bool operator==(const Reason&) const = default;
};

// True for the kinds that only inform: a result with only these passes.
bool isNote(ReasonKind kind);
// One sentence in the user's language (the command-line-only kinds in English).
QString reasonText(const Reason& reason, const TextTable& texts);
// The reasons joined with "; ".
QString reasonsText(const std::vector<Reason>& reasons, const TextTable& texts);

enum class WriteCheck {
    NotWritable, // an input type, or every write function of its type is switched off
    NotVerified, // writable, and the write test was not asked for
    Verified,    // read, written back and read again
    Failed,
};
// "not-writable", "not-verified", "verified", "failed".
QString writeCheckName(WriteCheck check);

// One row of the table (in Routing mode: one range the user named) and what its reads showed.
struct RowResult {
    // The row as the engine reads it from the image; in Routing mode the range, with the same
    // numbers on both sides and its position in the list as its row number.
    gateway::GatewayEntry entry;
    Verdict verdict = Verdict::Pending;
    std::vector<Reason> reasons; // failures first, then notes
    int exception = 0;           // the first exception a read of the row got; 0 for none
    ExceptionSource exceptionSource = ExceptionSource::None;
    double ms = 0;                     // the block read (both parts for 126 or more registers)
    std::vector<std::uint16_t> values; // what the block read gave, bits as 0 or 1; empty without it
    bool offByOneHint = false;
    WriteCheck write = WriteCheck::NotWritable;
};

enum class EdgeKind {
    BeforeStart, // one point before the block's start
    PastEnd,     // one point past its end
    FunctionOff, // a switched-off function, probed at a row's unit and address without writing
};
// "before-start", "past-end", "function-off".
QString edgeKindName(EdgeKind kind);
// "One point before the block", ... in the user's language; FunctionOff names `function`.
QString edgeKindText(EdgeKind kind, int function, const TextTable& texts);

// One probe where offset mistakes and open filters hide.
struct EdgeResult {
    int row = 0; // the row whose edge (or whose unit and address) it probes
    EdgeKind kind = EdgeKind::BeforeStart;
    int unit = 0;
    int function = 0;
    int address = -1; // -1 for functions 7 and 17, which name no point
    int count = 0;
    Verdict verdict = Verdict::Pending;
    std::vector<Reason> reasons;
    int exception = 0;
    ExceptionSource exceptionSource = ExceptionSource::None;
    bool answered = false; // a normal or exception answer came
    double ms = 0;
};

// The first read of each RTU slave.
struct SlaveReachability {
    int slave = 0;
    int row = 0; // the row read (its first point the row serves itself)
    bool answered = false;
    int exception = 0; // 0x0B counts as silent
    ExceptionSource exceptionSource = ExceptionSource::None;
    double ms = 0;
};

// One request of the SCADA's poll list and the rows that serve it.
struct PollResult {
    PollRequest request;
    std::vector<int> rows; // the rows of that unit and data type it touches, in table order
    int servedBy = 0;      // the row that serves it whole; 0 when none does
    Verdict verdict = Verdict::Pending;
    std::vector<Reason> reasons;
    int exception = 0;
    ExceptionSource exceptionSource = ExceptionSource::None;
    double ms = 0;
    std::vector<std::uint16_t> values;
};

// The bus time a SCADA needs to read every row once, beside what the check measured.
struct Budget {
    double estimatedMs = 0; // from the character format and the rows (TimingBudget.h)
    double measuredMs = 0;  // the block reads' times summed
    int requests = 0;       // block reads in one cycle (two for a row of 126 or more registers)
    gateway::SerialFormat format;
};

// What a request became, for the traffic view.
enum class ExchangeOutcome { Pending, Answer, Exception, Timeout, Error };
// "pending", "ok", "exception", "time-out", "error".
QString exchangeOutcomeName(ExchangeOutcome outcome);

// Why the check sent a request.
enum class ProbePurpose { Reachability, Block, Segment, Edge, FunctionOff, Poll, WriteTest };
// "reachability", "block", "segment", "edge", "function-off", "poll", "write-test".
QString probePurposeName(ProbePurpose purpose);

// One request and its answer as the traffic view shows them: emitted once when the request goes
// out (outcome Pending) and once when it is answered, times out or fails.
struct Exchange {
    std::uint64_t sequence = 0; // from 1, in sending order
    std::int64_t timeMs = 0;    // when it was sent, milliseconds since the epoch (UTC)
    int unit = 0;
    int function = 0;
    int address = -1; // -1 for functions that name no point
    int count = 0;
    int row = 0; // the row it checks; 0 for none
    ProbePurpose purpose = ProbePurpose::Block;
    ExchangeOutcome outcome = ExchangeOutcome::Pending;
    int exception = 0;
    double ms = 0;
    QString error; // for Error: what the client said
};

// Everything a check found, in table order. Complete once CommissioningCheck::finished came.
struct CheckOutcome {
    QString target;         // "127.0.0.1:1502"
    bool simulated = false; // the target was the gateway engine on a simulated bus
    bool natMode = true;
    std::vector<SlaveReachability> reachability;
    bool allSlavesSilent = false; // every slave was read and none answered
    std::vector<RowResult> rows;
    std::vector<EdgeResult> edges;
    std::vector<PollResult> polls;
    Budget budget;
    double elapsedMs = 0;
    bool cancelled = false;
    QString connectionError; // set when it could not connect, or the connection was lost for good

    int rowsWith(Verdict verdict) const;
    int edgesWith(Verdict verdict) const;
    int pollsWith(Verdict verdict) const;
    // True when it ran to the end and every row, edge and poll passed.
    bool allPassed() const;
    // Rows, edges and polls that failed, skipped rows included.
    int failures() const;
};

} // namespace zz::commissioning

Q_DECLARE_METATYPE(zz::commissioning::RowResult)
Q_DECLARE_METATYPE(zz::commissioning::EdgeResult)
Q_DECLARE_METATYPE(zz::commissioning::PollResult)
Q_DECLARE_METATYPE(zz::commissioning::SlaveReachability)
Q_DECLARE_METATYPE(zz::commissioning::Exchange)
Q_DECLARE_METATYPE(zz::commissioning::CheckOutcome)
