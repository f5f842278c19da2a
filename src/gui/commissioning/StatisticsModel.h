#pragma once

#include "gateway/Statistics.h"

#include <QAbstractTableModel>
#include <utility>
#include <vector>

namespace zz {

class TextTable;

// The simulator's counters and answer times per RTU slave, a row each, as the engine keeps them.
class StatisticsModel : public QAbstractTableModel {
    Q_OBJECT
public:
    enum Column {
        ColSlave,
        ColRequests,
        ColAnswers,
        ColExceptions,
        ColTimeouts,
        ColBadFrames,
        ColShortest,
        ColMean,
        ColLongest,
        ColumnCount
    };

    explicit StatisticsModel(const TextTable& texts, QObject* parent = nullptr);

    int rowCount(const QModelIndex& parent = {}) const override;
    int columnCount(const QModelIndex& parent = {}) const override;
    QVariant data(const QModelIndex& index, int role) const override;
    QVariant headerData(int section, Qt::Orientation orientation, int role) const override;

    // Takes the engine's counters as they stand; the rows stay where they are while the slaves do.
    void show(const gateway::Statistics& statistics);
    void applyTexts();

private:
    const TextTable& m_texts;
    std::vector<std::pair<int, gateway::SlaveStatistics>> m_slaves;
};

} // namespace zz
