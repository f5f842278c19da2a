/*
 * Indexes the analysis findings by grid cell once, at construction, so the dialog can ask which
 * findings mark a cell, list the findings about the whole table, and step through sorted stops
 * with wraparound. Findings with no rows or no columns stay out of the cell index, the stops and
 * the numbering, and the numbering counts only the others, from 1, in list order.
 */
#include "core/tables/TableFindingMarks.h"

#include <algorithm>

namespace zz {

FindingMarks::FindingMarks(QVector<Finding> findings)
    : m_findings(std::move(findings)) {
    for (int i = 0; i < m_findings.size(); ++i) {
        const Finding& finding = m_findings[i];
        if (finding.rows.isEmpty() || finding.columns.isEmpty())
            continue;
        ++m_cellFindingCount;
        for (int row : finding.rows) {
            // A cut-off finding stops only at its first row; every other kind stops at each of its
            // rows, always in its first column.
            if (row == finding.rows.front() || finding.kind != FindingKind::RowsCutOff) {
                const GridCell stop{row, finding.columns.front()};
                m_stops.append(stop);
                // value() with the current count as default keeps a number already stored, so
                // where findings share a stop the earlier one keeps it.
                m_stopNumbers.insert(keyOf(stop), m_stopNumbers.value(keyOf(stop), m_cellFindingCount));
            }
            m_markedRows = std::pair(m_markedRows ? std::min(m_markedRows->first, row) : row,
                                     m_markedRows ? std::max(m_markedRows->second, row) : row);
            for (int column : finding.columns) {
                QVector<int>& at = m_byCell[keyOf({row, column})];
                // Skips a second append of the same finding when its rows or columns repeat a
                // cell.
                if (at.isEmpty() || at.back() != i)
                    at.append(i);
            }
        }
    }
    // GridCell compares by row, then column, so sorting puts the stops in reading order and unique
    // drops the ones several findings share.
    std::sort(m_stops.begin(), m_stops.end());
    m_stops.erase(std::unique(m_stops.begin(), m_stops.end()), m_stops.end());
}

QVector<const Finding*> FindingMarks::findingsAt(GridCell cell) const {
    QVector<const Finding*> out;
    const auto it = m_byCell.constFind(keyOf(cell));
    if (it == m_byCell.constEnd())
        return out;
    for (int i : *it)
        out.append(&m_findings[i]);
    return out;
}

QVector<const Finding*> FindingMarks::tableFindings() const {
    QVector<const Finding*> out;
    for (const Finding& finding : m_findings) {
        if (finding.rows.isEmpty())
            out.append(&finding);
    }
    return out;
}

std::optional<GridCell> FindingMarks::nextStop(GridCell from) const {
    if (m_stops.isEmpty())
        return std::nullopt;
    // upper_bound finds the first stop strictly after `from`, so starting on a stop moves on; past
    // the last stop it wraps to the first.
    const auto it = std::upper_bound(m_stops.begin(), m_stops.end(), from);
    return it == m_stops.end() ? m_stops.front() : *it;
}

std::optional<GridCell> FindingMarks::previousStop(GridCell from) const {
    if (m_stops.isEmpty())
        return std::nullopt;
    // lower_bound finds the first stop at or after `from`, so the one before it is the last stop
    // strictly before; before the first it wraps to the last.
    const auto it = std::lower_bound(m_stops.begin(), m_stops.end(), from);
    return it == m_stops.begin() ? m_stops.back() : *std::prev(it);
}

std::optional<std::pair<int, int>> FindingMarks::markedRows() const {
    return m_markedRows;
}

} // namespace zz
