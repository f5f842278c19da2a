/*
 * Keeps a bounded log of request and answer exchanges for a table view. append queues new
 * exchanges in m_waiting, and a single-shot timer moves them into m_lines in one insertion per
 * batch; update replaces an exchange by sequence number wherever it sits. While paused, the queue
 * keeps at most m_capacity lines and reports its size through waitingChanged. Unpausing or flush
 * moves the queue at once, dropping the oldest shown lines so the total stays within m_capacity.
 */
#include "gui/commissioning/TrafficModel.h"

#include "core/lang/AddedTexts.h"
#include "core/lang/TextTable.h"

#include <QDateTime>
#include <QLocale>
#include <algorithm>

namespace zz {

TrafficModel::TrafficModel(const TextTable& texts, QObject* parent)
    : QAbstractTableModel(parent)
    , m_texts(texts) {
    // Single-shot: the first queued exchange starts the wait, and later ones join the same batch.
    m_batchTimer.setSingleShot(true);
    m_batchTimer.setInterval(kDefaultBatchMs);
    connect(&m_batchTimer, &QTimer::timeout, this, &TrafficModel::flushNow);
}

int TrafficModel::rowCount(const QModelIndex& parent) const {
    return parent.isValid() ? 0 : static_cast<int>(m_lines.size());
}

int TrafficModel::columnCount(const QModelIndex& parent) const {
    return parent.isValid() ? 0 : ColumnCount;
}

QString TrafficModel::outcomeText(const commissioning::Exchange& exchange) const {
    using commissioning::ExchangeOutcome;
    switch (exchange.outcome) {
    case ExchangeOutcome::Pending:
        return m_texts[added::OutcomePending];
    case ExchangeOutcome::Answer:
        return m_texts[added::OutcomeOk];
    case ExchangeOutcome::Exception:
        // Fills in the exception code and its text.
        return m_texts[added::OutcomeException]
            .arg(exchange.exception)
            .arg(commissioning::exceptionText(exchange.exception, m_texts));
    case ExchangeOutcome::Timeout:
        return m_texts[added::OutcomeTimeout];
    case ExchangeOutcome::Error:
        return m_texts[added::OutcomeError].arg(exchange.error);
    }
    return {};
}

QVariant TrafficModel::data(const QModelIndex& index, int role) const {
    if (!index.isValid() || index.row() >= rowCount())
        return {};
    const commissioning::Exchange& r = record(index.row());
    // Time and outcome read left-aligned as text; the numeric columns align right.
    if (role == Qt::TextAlignmentRole)
        return index.column() == ColOutcome || index.column() == ColTime
                   ? QVariant(Qt::AlignLeft | Qt::AlignVCenter)
                   : QVariant(Qt::AlignRight | Qt::AlignVCenter);
    if (role != Qt::DisplayRole)
        return {};
    switch (index.column()) {
    case ColTime:
        return QDateTime::fromMSecsSinceEpoch(r.timeMs).toString(QStringLiteral("HH:mm:ss.zzz"));
    case ColUnit:
        return r.unit;
    case ColFunction:
        return r.function;
    case ColAddress:
        // A negative address, like a row of 0 below, leaves the cell blank rather than showing a
        // number.
        return r.address < 0 ? QVariant() : QVariant(r.address);
    case ColCount:
        return r.count;
    case ColRow:
        return r.row == 0 ? QVariant() : QVariant(r.row);
    case ColOutcome:
        return outcomeText(r);
    case ColMs:
        // No time is shown until the exchange has an outcome.
        return r.outcome == commissioning::ExchangeOutcome::Pending
                   ? QVariant()
                   : QVariant(QLocale().toString(r.ms, 'f', 1));
    default:
        return {};
    }
}

QVariant TrafficModel::headerData(int section, Qt::Orientation orientation, int role) const {
    if (orientation != Qt::Horizontal || role != Qt::DisplayRole)
        return QAbstractTableModel::headerData(section, orientation, role);
    switch (section) {
    case ColTime:
        return m_texts[added::TrafficTime];
    case ColUnit:
        return m_texts[added::TrafficUnit];
    case ColFunction:
        return m_texts[added::TrafficFunction];
    case ColAddress:
        return m_texts[added::TrafficAddress];
    case ColCount:
        return m_texts[added::TrafficCount];
    case ColRow:
        return m_texts[168]; // the translate table's "Row"
    case ColOutcome:
        return m_texts[added::TrafficOutcome];
    case ColMs:
        return m_texts[added::ColumnMs];
    default:
        return {};
    }
}

void TrafficModel::applyTexts() {
    emit headerDataChanged(Qt::Horizontal, 0, ColumnCount - 1);
    // Only the outcome column holds translated words, so only it is repainted.
    if (!m_lines.empty())
        emit dataChanged(index(0, ColOutcome), index(rowCount() - 1, ColOutcome));
}

void TrafficModel::append(const commissioning::Exchange& exchange) {
    m_waiting.push_back(exchange);
    // A paused view holds only the newest lines it will show.
    if (static_cast<int>(m_waiting.size()) > m_capacity)
        m_waiting.pop_front();
    // While paused, the view learns only how many lines wait; otherwise a batch is started unless
    // one is already timed.
    if (m_paused)
        emit waitingChanged(waitingCount());
    else if (!m_batchTimer.isActive())
        m_batchTimer.start();
}

void TrafficModel::update(const commissioning::Exchange& exchange) {
    // One request is in flight at a time: its line is the last, or very near it.
    for (auto it = m_waiting.rbegin(); it != m_waiting.rend(); ++it) {
        // A line that is still waiting is not in the model yet, so replacing it needs no signal.
        if (it->sequence == exchange.sequence) {
            *it = exchange;
            return;
        }
    }
    for (auto it = m_lines.rbegin(); it != m_lines.rend(); ++it) {
        if (it->sequence == exchange.sequence) {
            *it = exchange;
            // Converts the reverse iterator to a row: with 5 lines, a match on the newest gives a
            // distance of 5 and row 4.
            const int row = static_cast<int>(std::distance(it, m_lines.rend())) - 1;
            emit dataChanged(index(row, 0), index(row, ColumnCount - 1));
            return;
        }
    }
    // Its request is no longer kept (past the bound): the answer stands alone.
    append(exchange);
}

void TrafficModel::flush() {
    // A paused model keeps its queue until setPaused(false).
    if (!m_paused)
        flushNow();
}

void TrafficModel::flushNow() {
    m_batchTimer.stop();
    if (m_waiting.empty())
        return;
    // Past the bound the oldest lines go first, in one change.
    const int overflow = static_cast<int>(m_lines.size() + m_waiting.size()) - m_capacity;
    if (overflow > 0) {
        // No more than the lines already shown can be removed.
        const int removed = std::min(overflow, static_cast<int>(m_lines.size()));
        if (removed > 0) {
            beginRemoveRows({}, 0, removed - 1);
            m_lines.erase(m_lines.begin(), m_lines.begin() + removed);
            endRemoveRows();
        }
    }
    const int first = static_cast<int>(m_lines.size());
    beginInsertRows({}, first, first + static_cast<int>(m_waiting.size()) - 1);
    m_lines.insert(m_lines.end(), m_waiting.begin(), m_waiting.end());
    endInsertRows();
    m_waiting.clear();
}

void TrafficModel::clear() {
    m_batchTimer.stop();
    beginResetModel();
    m_lines.clear();
    m_waiting.clear();
    endResetModel();
    // Tells the view that nothing waits any more.
    emit waitingChanged(0);
}

void TrafficModel::setPaused(bool paused) {
    if (m_paused == paused)
        return;
    m_paused = paused;
    // Pausing only sets the flag; resuming shows what gathered at once and reports zero waiting.
    if (!paused) {
        flushNow();
        emit waitingChanged(0);
    }
}

} // namespace zz
