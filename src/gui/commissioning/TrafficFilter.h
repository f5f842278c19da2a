#pragma once

#include <QSortFilterProxyModel>

namespace zz {

// Shows the traffic lines of one row, of one kind of outcome, or both.
class TrafficFilter : public QSortFilterProxyModel {
    Q_OBJECT
public:
    enum class Outcomes { All, NotOk, Ok, Exception, Timeout, Error };

    explicit TrafficFilter(QObject* parent = nullptr);

    // 0 for every row.
    void setRow(int row);
    int row() const { return m_row; }
    void setOutcomes(Outcomes outcomes);
    Outcomes outcomes() const { return m_outcomes; }

protected:
    bool filterAcceptsRow(int sourceRow, const QModelIndex& sourceParent) const override;

private:
    int m_row = 0;
    Outcomes m_outcomes = Outcomes::All;
};

} // namespace zz
