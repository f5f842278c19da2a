/*
 * Folds each finished transaction into running counters and prints them as summary lines. record
 * sorts a transaction into engine-answered exceptions, broadcasts or per-slave bus figures. lines
 * turns the maps and row counts into text, in ascending key order.
 */
#include "gateway/Statistics.h"

#include "gateway/ModbusCodes.h"

#include <algorithm>

namespace zz::gateway {

void Statistics::record(const TransactionRecord& r) {
    ++m_transactions;
    // Rows are counted from 1; row 0 and rows past the table's size are not counted.
    if (r.row > 0 && static_cast<size_t>(r.row) <= m_rowHits.size())
        ++m_rowHits[static_cast<size_t>(r.row - 1)];
    if (r.exceptionCode != 0 && !r.exceptionFromSlave)
        ++m_gatewayExceptions[r.exceptionCode];
    // A broadcast gets no answer, so it is counted only here and not toward any slave.
    if (r.broadcast) {
        ++m_broadcasts;
        return;
    }
    if (!r.reachedBus)
        return;
    SlaveStatistics& s = m_slaves[r.rtuSlave];
    ++s.requests;
    s.badFrames += static_cast<std::uint64_t>(r.badFrames);
    // A bad frame with no answer counts as a time-out and adds nothing to the answer times.
    if (r.outcome == Outcome::Timeout || r.outcome == Outcome::BadFrame) {
        ++s.timeouts;
        return;
    }
    if (r.outcome == Outcome::Exception)
        ++s.exceptions;
    // The first answer sets the shortest time outright, since the field starts at 0: times 12 then
    // 8 give a shortest of 12, then 8.
    s.shortestMs = s.answers == 0 ? r.busMs : std::min(s.shortestMs, r.busMs);
    s.longestMs = std::max(s.longestMs, r.busMs);
    s.totalMs += r.busMs;
    ++s.answers;
}

QStringList Statistics::lines() const {
    QStringList lines;
    lines.append(QStringLiteral("transactions: %1").arg(m_transactions));
    if (m_broadcasts > 0)
        lines.append(QStringLiteral("broadcasts: %1").arg(m_broadcasts));
    // The code prints as two hex digits, so code 11 appears as 0x0b.
    for (const auto& [code, count] : m_gatewayExceptions)
        lines.append(QStringLiteral("answered by the engine with exception 0x%1 (%2): %3")
                         .arg(code, 2, 16, QLatin1Char('0'))
                         .arg(QLatin1String(exceptionName(code)))
                         .arg(count));
    for (const auto& [slave, s] : m_slaves)
        lines.append(
            QStringLiteral("slave %1: requests %2, answers %3, exceptions %4, time-outs %5, bad frames %6, "
                           "answer ms shortest %7 mean %8 longest %9")
                .arg(slave)
                .arg(s.requests)
                .arg(s.answers)
                .arg(s.exceptions)
                .arg(s.timeouts)
                .arg(s.badFrames)
                .arg(s.shortestMs, 0, 'f', 2)
                .arg(s.meanMs(), 0, 'f', 2)
                .arg(s.longestMs, 0, 'f', 2));
    for (size_t i = 0; i < m_rowHits.size(); ++i) {
        if (m_rowHits[i] > 0)
            lines.append(QStringLiteral("row %1: %2 requests").arg(i + 1).arg(m_rowHits[i]));
    }
    return lines;
}

} // namespace zz::gateway
