#pragma once

#include "gateway/commissioning/CheckResults.h"

#include <QByteArray>
#include <QString>
#include <QStringList>

// What `verify` prints: a line per row and further check, JSON, or CSV. English.
namespace zz::cli {

// The plain report, printed as the check goes: the heading of the rows, a line per row as it
// finishes (row, data type, TCP unit/address/count, RTU slave/address, verdict, ms, reason),
// then the slaves that did not answer, the edges, the poll list, the budget and the result.
QString verifyRowHeading();
QString verifyRowLine(const commissioning::RowResult& row);
QStringList verifyClosingLines(const commissioning::CheckOutcome& outcome);

// {"target", "rows": [{"row", "verdict", "reason", "exception", "ms", ...}], "edges": [...],
//  "budget": {"estimatedMs", "measuredMs", ...}, ...}
QByteArray verifyJson(const commissioning::CheckOutcome& outcome);

// One CSV line per row, edge and poll-list entry, with a heading line.
QByteArray verifyCsv(const commissioning::CheckOutcome& outcome);

} // namespace zz::cli
