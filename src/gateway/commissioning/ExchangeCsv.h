#pragma once

#include "gateway/commissioning/CheckResults.h"

#include <QByteArray>
#include <QString>
#include <vector>

namespace zz::commissioning {

// The header line of a traffic CSV file, without line break.
inline const QString kExchangeCsvHeader =
    QStringLiteral("Time,Unit,Function,Address,Count,Row,Purpose,Outcome,Exception,ms,Error");

// Requests and their answers as CSV (RFC 4180), written as the translate table's CSV is: UTF-8
// with a byte-order mark, the header line, a line per exchange ended by CR LF. The time is local
// to the millisecond; an address or row that does not apply, an exception that did not come and
// the time of a request still waiting are empty; purpose and outcome are the command's words.
QByteArray exchangesToCsv(const std::vector<Exchange>& exchanges);

} // namespace zz::commissioning
