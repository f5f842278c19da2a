#pragma once

#include "gateway/commissioning/CheckPlan.h"
#include "gateway/commissioning/CheckResults.h"

#include <QAbstractTableModel>
#include <QHash>
#include <QStringList>
#include <vector>

namespace zz {

class TextTable;

// The rows of the table as the check sees them, a line each: the mapping, then the verdict as it
// comes (colour, icon and words), the answer time, the first values, the reasons (with the failed
// edges of the row) and what the table analysis finds in the row.
class RowsModel : public QAbstractTableModel {
    Q_OBJECT
public:
    enum Column {
        ColRow,
        ColDataType,
        ColTcpUnit,
        ColTcpAddress,
        ColPoints,
        ColRtuSlave,
        ColRtuAddress,
        ColVerdict,
        ColMs,
        ColValues,
        ColReason,
        ColFinding,
        ColumnCount
    };

    // How many values the values column shows.
    static constexpr int kShownValues = 8;

    explicit RowsModel(const TextTable& texts, QObject* parent = nullptr);

    int rowCount(const QModelIndex& parent = {}) const override;
    int columnCount(const QModelIndex& parent = {}) const override;
    QVariant data(const QModelIndex& index, int role) const override;
    QVariant headerData(int section, Qt::Orientation orientation, int role) const override;

    // The rows of a new check, every one pending; the findings by row number (1-based).
    void startPlan(const commissioning::CheckPlan& plan, const QHash<int, QStringList>& findings);
    void setFindings(const QHash<int, QStringList>& findings);
    void showRow(const commissioning::RowResult& result);
    void showEdge(const commissioning::EdgeResult& result);
    // The check ended: rows it did not reach say so.
    void finish();

    // The line of row `number`, or -1.
    int lineOfRow(int number) const;
    const commissioning::RowResult& result(int line) const {
        return m_rows[static_cast<size_t>(line)].result;
    }
    const commissioning::RowPlan* plan(int line) const;

    void applyTexts();

private:
    struct Line {
        commissioning::RowResult result;
        std::vector<commissioning::EdgeResult> failedEdges;
        QStringList findings;
    };

    QString reasonText(const Line& line) const;
    void lineChanged(int line);

    const TextTable& m_texts;
    commissioning::CheckPlan m_plan;
    std::vector<Line> m_rows;
    QHash<int, int> m_lineOfRow;
    bool m_finished = false;
};

} // namespace zz
