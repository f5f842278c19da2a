#pragma once

#include "core/tables/BlockOverlaps.h"
#include "gateway/GatewayModel.h"
#include "gateway/commissioning/CheckResults.h"
#include "gateway/commissioning/CheckTarget.h"

#include <QByteArray>
#include <vector>

namespace zz::commissioning {

// One request the check will send.
struct PlannedRequest {
    ProbePurpose purpose = ProbePurpose::Block;
    EdgeKind edgeKind = EdgeKind::BeforeStart; // for Edge and FunctionOff
    int row = 0;                               // the row (or range) it checks; 0 for none
    int unit = 0;
    int function = 0;
    int address = -1; // -1 for functions 7 and 17
    int count = 0;
    // The row whose mapping answers it by the first-match rule (the first row of that data type
    // and unit whose block holds every point); 0 when none does and the converter refuses it.
    int servedBy = 0;

    // The request PDU: function code and data. Writes of the function-off probes carry
    // quantity 0; nothing here ever writes a value.
    QByteArray pdu() const;
};

// What the check does for one row.
struct RowPlan {
    gateway::GatewayEntry entry;
    bool usable = true;           // a data type the converter knows and 1 point or more
    bool readFunctionOff = false; // its read function is switched off: expect 0x01
    bool offByOneHint = false;
    bool writable = false;                  // coil or holding register with a write function switched on
    int writeFunction = 0;                  // 5 or 6 where on, else 15 or 16
    std::vector<PlannedRequest> blockReads; // the whole block, in parts of at most 125 registers or 2000 bits
    std::vector<ServedSegment> segments;    // where the row that serves a point alone changes
    std::vector<PlannedRequest> segmentReads; // the first point of each segment, alone
    std::vector<PlannedRequest> edges;        // before the start and past the end, where they apply
    // The point the reachability read and the write test use: the first one the row serves itself;
    // -1 when every point is served by an earlier row.
    int ownPoint = -1;
};

// Everything the check will send, in order: the reachability reads, then per row its block,
// segment and edge reads, then the switched-off functions, then the poll list.
struct CheckPlan {
    bool natMode = true;
    std::vector<RowPlan> rows;
    std::vector<PlannedRequest> reachability; // one per RTU slave, in order of first appearance
    std::vector<PlannedRequest> functionProbes;
    std::vector<PlannedRequest> polls; // one per poll-list entry (purpose Poll, row 0)
    std::vector<PollRequest> pollList;

    // Requests of one run, the write test left out.
    int requestCount() const;
    // The row with this number, or null.
    const RowPlan* row(int number) const;
};

// The plan for `model`: its table in NAT mode, `options.routingRanges` in Routing mode.
CheckPlan planCheck(const gateway::GatewayModel& model, const CheckOptions& options);

// The first row of the plan, in table order, of `dataType` and `unit` whose block holds every
// point of [first, first + count - 1]; 0 for none. The engine's routing rule.
int rowServing(const std::vector<RowPlan>& rows, int dataType, int unit, int first, int count);

} // namespace zz::commissioning
