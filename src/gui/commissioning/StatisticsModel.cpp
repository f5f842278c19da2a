/*
 * Presents the engine's per-slave counters as a table with one row per slave number, copied out of
 * a Statistics snapshot by show. Each call to show either updates the cells in place, when the
 * slave numbers match the current rows in the same order, or resets the model when they differ.
 * Headers come from the text table, and applyTexts only refreshes them.
 */
#include "gui/commissioning/StatisticsModel.h"

#include "core/lang/AddedTexts.h"
#include "core/lang/TextTable.h"

#include <QLocale>

namespace zz {

StatisticsModel::StatisticsModel(const TextTable& texts, QObject* parent)
    : QAbstractTableModel(parent)
    , m_texts(texts) {}

int StatisticsModel::rowCount(const QModelIndex& parent) const {
    return parent.isValid() ? 0 : static_cast<int>(m_slaves.size());
}

int StatisticsModel::columnCount(const QModelIndex& parent) const {
    return parent.isValid() ? 0 : ColumnCount;
}

QVariant StatisticsModel::data(const QModelIndex& index, int role) const {
    if (!index.isValid() || index.row() >= rowCount())
        return {};
    if (role == Qt::TextAlignmentRole)
        return QVariant(Qt::AlignRight | Qt::AlignVCenter);
    if (role != Qt::DisplayRole)
        return {};
    const auto& [slave, s] = m_slaves[static_cast<size_t>(index.row())];
    const auto ms = [&s](double value) {
        // Until a slave has answered once its times mean nothing, so the three time columns stay
        // blank while answers is 0.
        return s.answers == 0 ? QVariant() : QVariant(QLocale().toString(value, 'f', 1));
    };
    switch (index.column()) {
    case ColSlave:
        return slave;
    case ColRequests:
        return QVariant::fromValue(s.requests);
    case ColAnswers:
        return QVariant::fromValue(s.answers);
    case ColExceptions:
        return QVariant::fromValue(s.exceptions);
    case ColTimeouts:
        return QVariant::fromValue(s.timeouts);
    case ColBadFrames:
        return QVariant::fromValue(s.badFrames);
    case ColShortest:
        return ms(s.shortestMs);
    case ColMean:
        return ms(s.meanMs());
    case ColLongest:
        return ms(s.longestMs);
    default:
        return {};
    }
}

QVariant StatisticsModel::headerData(int section, Qt::Orientation orientation, int role) const {
    if (orientation != Qt::Horizontal || role != Qt::DisplayRole || section < 0 || section >= ColumnCount)
        return QAbstractTableModel::headerData(section, orientation, role);
    // Indexed by Column, so its order must follow the enum.
    static constexpr int kHeaders[ColumnCount] = {
        added::StatisticsSlave,      added::StatisticsRequests, added::StatisticsAnswers,
        added::StatisticsExceptions, added::StatisticsTimeouts, added::StatisticsBadFrames,
        added::StatisticsShortest,   added::StatisticsMean,     added::StatisticsLongest};
    return m_texts[kHeaders[section]];
}

void StatisticsModel::show(const gateway::Statistics& statistics) {
    std::vector<std::pair<int, gateway::SlaveStatistics>> slaves(statistics.slaves().begin(),
                                                                 statistics.slaves().end());
    // Only the slave numbers are compared: 1, 2, 3 followed by 1, 2, 3 again keeps the rows and
    // just repaints them, while 1, 2 followed by 1, 2, 3 resets the model.
    const bool sameSlaves = slaves.size() == m_slaves.size() &&
                            std::equal(slaves.begin(), slaves.end(), m_slaves.begin(),
                                       [](const auto& a, const auto& b) { return a.first == b.first; });
    if (!sameSlaves) {
        beginResetModel();
        m_slaves = std::move(slaves);
        endResetModel();
        return;
    }
    m_slaves = std::move(slaves);
    // Two empty snapshots also count as the same and emit nothing, since there is no range to
    // name.
    if (!m_slaves.empty())
        emit dataChanged(index(0, 0), index(rowCount() - 1, ColumnCount - 1), {Qt::DisplayRole});
}

void StatisticsModel::applyTexts() {
    emit headerDataChanged(Qt::Horizontal, 0, ColumnCount - 1);
}

} // namespace zz
