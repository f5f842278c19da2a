/*
 * Builds the list of requests a commissioning check sends to a converter. planCheck makes one
 * RowPlan per table row in NAT mode, or per configured read range in Routing mode. For each row it
 * then plans block reads cut at the read limit, one read per served segment, and in NAT mode reads
 * just outside the block. After the rows come one reachability read per RTU slave, probes of the
 * switched-off functions and the poll list. In NAT mode servedBy predicts by first match which row
 * answers each read. Reachability uses each row's ownPoint, which the segment step sets, so it
 * must be planned after the rows.
 */
#include "gateway/commissioning/CheckPlan.h"

#include "core/device/DeviceConstants.h"
#include "gateway/ModbusCodes.h"
#include "gateway/ModbusFrames.h"
#include "gateway/commissioning/AddressNotation.h"

#include <algorithm>
#include <map>
#include <set>

namespace zz::commissioning {

namespace {

// The highest protocol address; blocks are clipped to it.
constexpr int kLastAddress = 65535;

bool isBitType(int dataType) {
    return dataType == image::kCoilStatus || dataType == image::kInputStatus;
}

int readLimit(int dataType) {
    return isBitType(dataType) ? gateway::limit::ReadBits : gateway::limit::ReadRegisters;
}

// A row counts only for a data type from coil status through input register, in the constants'
// order, and with at least one point; other rows stay in the plan but get no reads.
bool usableEntry(const gateway::GatewayEntry& entry) {
    return entry.dataType >= image::kCoilStatus && entry.dataType <= image::kInputRegister &&
           entry.points >= 1;
}

// Clipped at the address space: tcpAddress 65530 with 10 points gives 65539, cut to 65535.
int lastPoint(const gateway::GatewayEntry& entry) {
    return std::min(entry.tcpAddress + entry.points - 1, kLastAddress);
}

// A read of `count` points from `first`, tagged with the entry's row and TCP unit; servedBy is the
// row expected to answer, 0 for a refusal.
PlannedRequest readOf(ProbePurpose purpose, const gateway::GatewayEntry& entry, int first, int count,
                      int servedBy) {
    PlannedRequest request;
    request.purpose = purpose;
    request.row = entry.row;
    request.unit = entry.tcpUnit;
    request.function = entry.dataType; // the read function of a data type has its code
    request.address = first;
    request.count = count;
    request.servedBy = servedBy;
    return request;
}

// Routing mode has no table, so each range becomes an entry numbered 1, 2, … in range order, with
// TCP and serial unit and addresses the same, so a range is checked as mapping onto itself.
std::vector<gateway::GatewayEntry> entriesToCheck(const gateway::GatewayModel& model,
                                                  const CheckOptions& options) {
    if (model.natMode)
        return model.entries;
    std::vector<gateway::GatewayEntry> entries;
    int number = 0;
    for (const ReadRange& range : options.routingRanges) {
        gateway::GatewayEntry entry;
        entry.row = ++number;
        entry.dataType = range.dataType;
        entry.tcpUnit = range.slave;
        entry.rtuSlave = range.slave;
        entry.points = range.count;
        entry.tcpAddress = range.start;
        entry.rtuAddress = range.start;
        entries.push_back(entry);
    }
    return entries;
}

// The write function a writable type uses: the single write where it is on, else the multiple.
int writeFunctionOf(const gateway::GatewayModel& model, int dataType) {
    namespace f = gateway::function;
    // Yields 0 when neither form is on, which leaves the row not writable.
    const auto firstOn = [&model](int single, int multiple) {
        return model.functionEnabled(single) ? single : model.functionEnabled(multiple) ? multiple : 0;
    };
    if (dataType == image::kCoilStatus)
        return firstOn(f::WriteSingleCoil, f::WriteMultipleCoils);
    if (dataType == image::kHoldingRegister)
        return firstOn(f::WriteSingleRegister, f::WriteMultipleRegisters);
    return 0;
}

// Unlike rowServing, row order does not matter here: any usable row of the same type and unit that
// holds the point counts.
bool someRowHolds(const std::vector<RowPlan>& rows, int dataType, int unit, int point) {
    return std::any_of(rows.begin(), rows.end(), [&](const RowPlan& r) {
        return r.usable && r.entry.dataType == dataType && r.entry.tcpUnit == unit && r.entry.holds(point, 1);
    });
}

// Probes the address just before and just past each block, only where no usable row of the same
// type and unit holds it, so a refusal is expected. Block 100 with 10 points probes 99 and 110. A
// block at 0 gets no before-edge, one ending at 65535 no past-edge, and a row whose read function
// is off gets neither.
void planEdges(std::vector<RowPlan>& rows) {
    for (RowPlan& plan : rows) {
        if (!plan.usable || plan.readFunctionOff)
            continue;
        const gateway::GatewayEntry& e = plan.entry;
        const int before = e.tcpAddress - 1;
        const int past = e.tcpAddress + e.points;
        if (before >= 0 && !someRowHolds(rows, e.dataType, e.tcpUnit, before)) {
            PlannedRequest edge = readOf(ProbePurpose::Edge, e, before, 1, 0);
            edge.edgeKind = EdgeKind::BeforeStart;
            plan.edges.push_back(edge);
        }
        if (past <= kLastAddress && !someRowHolds(rows, e.dataType, e.tcpUnit, past)) {
            PlannedRequest edge = readOf(ProbePurpose::Edge, e, past, 1, 0);
            edge.edgeKind = EdgeKind::PastEnd;
            plan.edges.push_back(edge);
        }
    }
}

// A switched-off function is probed at a real row's unit and address, of the function's own
// data type where a row has it.
const RowPlan* rowForFunction(const std::vector<RowPlan>& rows, int code) {
    // When the function maps to no data type (0), the first usable row is used; with no usable row
    // at all the result is null and the function is not probed.
    const int dataType = gateway::dataTypeOfFunction(code);
    const RowPlan* first = nullptr;
    for (const RowPlan& plan : rows) {
        if (!plan.usable)
            continue;
        if (!first)
            first = &plan;
        if (dataType != 0 && plan.entry.dataType == dataType)
            return &plan;
    }
    return first;
}

void planFunctionProbes(const gateway::GatewayModel& model, CheckPlan& plan) {
    namespace f = gateway::function;
    // Only functions that are switched off are probed: the converter is expected to refuse each.
    for (const int code : image::kFunctionCodes) {
        // Single writes cannot be sent without writing a value.
        if (model.functionEnabled(code) || code == f::WriteSingleCoil || code == f::WriteSingleRegister)
            continue;
        const RowPlan* at = rowForFunction(plan.rows, code);
        if (!at)
            continue;
        PlannedRequest probe;
        probe.purpose = ProbePurpose::FunctionOff;
        probe.edgeKind = EdgeKind::FunctionOff;
        probe.row = at->entry.row;
        probe.unit = at->entry.tcpUnit;
        probe.function = code;
        // Read Exception Status and Report Server ID take no address, so -1 marks them and pdu()
        // sends the function code alone.
        const bool namesPoints = code != f::ReadExceptionStatus && code != f::ReportServerId;
        probe.address = namesPoints ? at->entry.tcpAddress : -1;
        // The four read functions ask for one point; every other probe asks for quantity 0.
        probe.count = code >= f::ReadCoils && code <= f::ReadInputRegisters ? 1 : 0;
        plan.functionProbes.push_back(probe);
    }
}

// A slave is reached through the first row that maps to it and has an own point and its read
// function on. A slave whose rows all lack these gets no reachability read. The read targets the
// row's own point, so it is served by that row itself.
void planReachability(CheckPlan& plan) {
    std::set<int> slaves;
    for (const RowPlan& row : plan.rows) {
        if (!row.usable || row.readFunctionOff || row.ownPoint < 0 || slaves.count(row.entry.rtuSlave))
            continue;
        slaves.insert(row.entry.rtuSlave);
        plan.reachability.push_back(
            readOf(ProbePurpose::Reachability, row.entry, row.ownPoint, 1, row.entry.row));
    }
}

} // namespace

// Every PDU starts with the function code; the layout after it depends on the function.
QByteArray PlannedRequest::pdu() const {
    namespace f = gateway::function;
    QByteArray pdu(1, static_cast<char>(function));
    switch (function) {
    case f::ReadExceptionStatus:
    case f::ReportServerId:
        return pdu;
    case f::WriteMultipleCoils:
    case f::WriteMultipleRegisters:
        // Quantity 0 and no values: a converter that lets the function through refuses the
        // quantity (0x03) and nothing is written.
        pdu.resize(6);
        gateway::putWord(pdu, 1, address);
        gateway::putWord(pdu, 3, count);
        pdu[5] = static_cast<char>(0);
        return pdu;
    // Read start and count at offsets 1 and 3, write start at the same address at 5, then write
    // quantity 0 and byte count 0, so the write part carries no values.
    case f::ReadWriteMultipleRegisters:
        pdu.resize(10);
        gateway::putWord(pdu, 1, address);
        gateway::putWord(pdu, 3, count);
        gateway::putWord(pdu, 5, address);
        gateway::putWord(pdu, 7, 0);
        pdu[9] = static_cast<char>(0);
        return pdu;
    // Reads and the other functions: address word at offset 1, count word at 3.
    default:
        pdu.resize(5);
        gateway::putWord(pdu, 1, address);
        gateway::putWord(pdu, 3, count);
        return pdu;
    }
}

// Counts the planned requests across every list; the write test is not among them.
int CheckPlan::requestCount() const {
    size_t count = reachability.size() + functionProbes.size() + polls.size();
    for (const RowPlan& row : rows)
        count += row.blockReads.size() + row.segmentReads.size() + row.edges.size();
    return static_cast<int>(count);
}

// Looks up by position: row number n is rows[n - 1], which relies on rows being numbered 1, 2, …
// in order.
const RowPlan* CheckPlan::row(int number) const {
    if (number < 1 || number > static_cast<int>(rows.size()))
        return nullptr;
    return &rows[static_cast<size_t>(number - 1)];
}

// First match in table order: an earlier row that holds every point wins even if a later row holds
// them too. A range split across two rows, held whole by neither, gives 0.
int rowServing(const std::vector<RowPlan>& rows, int dataType, int unit, int first, int count) {
    for (const RowPlan& plan : rows) {
        if (plan.usable && plan.entry.dataType == dataType && plan.entry.tcpUnit == unit &&
            plan.entry.holds(first, count))
            return plan.entry.row;
    }
    return 0;
}

CheckPlan planCheck(const gateway::GatewayModel& model, const CheckOptions& options) {
    CheckPlan plan;
    plan.natMode = model.natMode;
    for (const gateway::GatewayEntry& entry : entriesToCheck(model, options)) {
        RowPlan row;
        row.entry = entry;
        row.usable = usableEntry(entry);
        // The read function's code equals the data type's code, so the type itself is asked for.
        row.readFunctionOff = row.usable && !model.functionEnabled(entry.dataType);
        // Only NAT mode can show the hint: routing entries have equal TCP and serial addresses.
        row.offByOneHint = model.natMode && looksOffByOne(entry.tcpAddress, entry.rtuAddress);
        row.writeFunction = row.usable ? writeFunctionOf(model, entry.dataType) : 0;
        row.writable = row.writeFunction != 0;
        plan.rows.push_back(row);
    }

    // Only usable rows take part in the overlap search.
    std::vector<ClaimedBlock> blocks;
    for (const RowPlan& row : plan.rows) {
        if (row.usable)
            blocks.push_back({row.entry.row, row.entry.dataType, row.entry.tcpUnit, row.entry.tcpAddress,
                              lastPoint(row.entry)});
    }
    // Routing mode has no table to route by: each range is read where it is.
    std::map<int, std::vector<BlockOverlap>> overlapsOfRow;
    // Each overlap is filed under its later row, since the earlier row serves the shared points by
    // first match.
    if (model.natMode) {
        for (const BlockOverlap& overlap : findBlockOverlaps(blocks))
            overlapsOfRow[overlap.laterRow].push_back(overlap);
    }

    for (RowPlan& row : plan.rows) {
        if (!row.usable)
            continue;
        const gateway::GatewayEntry& e = row.entry;
        const int last = lastPoint(e);
        const int limit = readLimit(e.dataType);
        // Cut at the read limit: a holding register block of 300 points from 0 with a limit of 125
        // gives reads of 125 at 0, 125 at 125 and 50 at 250.
        for (int first = e.tcpAddress; first <= last; first += limit) {
            const int count = std::min(limit, last - first + 1);
            // In NAT mode a part can be served by an earlier row, or by none (0) when it spans two
            // rows; in Routing mode the range answers for itself.
            const int servedBy =
                model.natMode ? rowServing(plan.rows, e.dataType, e.tcpUnit, first, count) : e.row;
            row.blockReads.push_back(readOf(ProbePurpose::Block, e, first, count, servedBy));
        }
        // The empty list for rows with no overlap, kept alive beyond this loop.
        static const std::vector<BlockOverlap> kNone;
        const auto found = overlapsOfRow.find(e.row);
        row.segments = servedSegments({e.row, e.dataType, e.tcpUnit, e.tcpAddress, last},
                                      found == overlapsOfRow.end() ? kNone : found->second);
        for (const ServedSegment& segment : row.segments) {
            row.segmentReads.push_back(readOf(ProbePurpose::Segment, e, segment.first, 1, segment.servedBy));
            // ownPoint becomes the first point of the first segment this row serves itself; it
            // stays -1 when earlier rows serve the whole block.
            if (row.ownPoint < 0 && segment.servedBy == e.row)
                row.ownPoint = segment.first;
        }
    }

    // Edges need every row in place; reachability needs ownPoint; both run after the row loop.
    if (model.natMode)
        planEdges(plan.rows);
    planReachability(plan);
    planFunctionProbes(model, plan);

    // The poll list is kept as given, for the report.
    plan.pollList = options.pollList;
    for (const PollRequest& poll : options.pollList) {
        PlannedRequest request;
        request.purpose = ProbePurpose::Poll;
        request.unit = poll.unit;
        request.function = poll.function;
        request.address = poll.start;
        request.count = poll.count;
        const int dataType = gateway::dataTypeOfFunction(poll.function);
        // Only read functions 1 to 4 get a predicted row in NAT mode; other polls keep servedBy 0.
        if (model.natMode && poll.function >= 1 && poll.function <= 4)
            request.servedBy = rowServing(plan.rows, dataType, poll.unit, poll.start, poll.count);
        plan.polls.push_back(request);
    }
    return plan;
}

} // namespace zz::commissioning
