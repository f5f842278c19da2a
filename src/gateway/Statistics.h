#pragma once

#include "gateway/TransactionRecord.h"

#include <QStringList>
#include <cstdint>
#include <map>
#include <vector>

namespace zz::gateway {

struct SlaveStatistics {
    std::uint64_t requests = 0;
    std::uint64_t answers = 0; // normal and exception answers
    std::uint64_t exceptions = 0;
    std::uint64_t timeouts = 0;  // transactions that ended without an answer
    std::uint64_t badFrames = 0; // frames discarded
    double shortestMs = 0;
    double longestMs = 0;
    double totalMs = 0; // of the answered ones

    double meanMs() const { return answers == 0 ? 0 : totalMs / static_cast<double>(answers); }
};

// What the engine has done so far: per RTU slave, per table row, and the exceptions it answered
// itself. Its size follows the slaves and rows, never the number of transactions.
class Statistics {
public:
    explicit Statistics(int rows = 0)
        : m_rowHits(static_cast<size_t>(rows), 0) {}

    void record(const TransactionRecord& record);

    std::uint64_t transactions() const { return m_transactions; }
    std::uint64_t broadcasts() const { return m_broadcasts; }
    const std::map<int, SlaveStatistics>& slaves() const { return m_slaves; }
    // Requests served by each row; index 0 is row 1.
    const std::vector<std::uint64_t>& rowHits() const { return m_rowHits; }
    // Exceptions the engine answered without the bus, by code.
    const std::map<int, std::uint64_t>& gatewayExceptions() const { return m_gatewayExceptions; }

    // The summary printed when the engine stops.
    QStringList lines() const;

private:
    std::uint64_t m_transactions = 0;
    std::uint64_t m_broadcasts = 0;
    std::map<int, SlaveStatistics> m_slaves;
    std::vector<std::uint64_t> m_rowHits;
    std::map<int, std::uint64_t> m_gatewayExceptions;
};

} // namespace zz::gateway
