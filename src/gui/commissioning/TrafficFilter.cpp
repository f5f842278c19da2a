/*
 * Filters the traffic lines by check row number and by class of outcome, reading each source line
 * from the TrafficModel it wraps. Both setters re-run the filter only when the value changes.
 */
#include "gui/commissioning/TrafficFilter.h"

#include "gui/commissioning/TrafficModel.h"

namespace zz {

TrafficFilter::TrafficFilter(QObject* parent)
    : QSortFilterProxyModel(parent) {}

void TrafficFilter::setRow(int row) {
    if (m_row == row)
        return;
    m_row = row;
    invalidateFilter();
}

void TrafficFilter::setOutcomes(Outcomes outcomes) {
    if (m_outcomes == outcomes)
        return;
    m_outcomes = outcomes;
    invalidateFilter();
}

bool TrafficFilter::filterAcceptsRow(int sourceRow, const QModelIndex&) const {
    const auto* traffic = qobject_cast<const TrafficModel*>(sourceModel());
    // Any other source model is passed through unfiltered.
    if (!traffic)
        return true;
    const commissioning::Exchange& exchange = traffic->record(sourceRow);
    // Row 0 matches every row; for example, row 3 with Timeout shows only the timeouts of row 3.
    if (m_row != 0 && exchange.row != m_row)
        return false;
    using commissioning::ExchangeOutcome;
    switch (m_outcomes) {
    case Outcomes::All:
        return true;
    case Outcomes::NotOk:
        // Pending lines appear only under All; NotOk keeps exceptions, timeouts and errors.
        return exchange.outcome != ExchangeOutcome::Answer && exchange.outcome != ExchangeOutcome::Pending;
    case Outcomes::Ok:
        return exchange.outcome == ExchangeOutcome::Answer;
    case Outcomes::Exception:
        return exchange.outcome == ExchangeOutcome::Exception;
    case Outcomes::Timeout:
        return exchange.outcome == ExchangeOutcome::Timeout;
    case Outcomes::Error:
        return exchange.outcome == ExchangeOutcome::Error;
    }
    return true;
}

} // namespace zz
