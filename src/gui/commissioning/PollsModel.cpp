/*
 * Table model of the poll list the check replays, with one line per request in the order start()
 * receives them. showPoll() finds a result's line by binary search on the request's CSV line
 * number, so it relies on the requests being sorted by that number. finish() marks the check as
 * ended, and from then on requests still pending show as skipped. applyTexts() refreshes headers
 * and cells after a language change.
 */
#include "gui/commissioning/PollsModel.h"

#include "core/lang/AddedTexts.h"
#include "core/lang/TextTable.h"
#include "core/tables/TranslateTable.h"
#include "gateway/commissioning/AddressNotation.h"
#include "gui/commissioning/VerdictLook.h"

#include <QLocale>
#include <algorithm>

namespace zz {

PollsModel::PollsModel(const TextTable& texts, QObject* parent)
    : QAbstractTableModel(parent)
    , m_texts(texts) {}

int PollsModel::rowCount(const QModelIndex& parent) const {
    return parent.isValid() ? 0 : static_cast<int>(m_polls.size());
}

int PollsModel::columnCount(const QModelIndex& parent) const {
    return parent.isValid() ? 0 : ColumnCount;
}

QVariant PollsModel::data(const QModelIndex& index, int role) const {
    if (!index.isValid() || index.row() >= rowCount())
        return {};
    const commissioning::PollResult& poll = m_polls[static_cast<size_t>(index.row())];
    const commissioning::PollRequest& p = poll.request;
    // Once the check has finished, a request still pending is shown as skipped; its stored verdict
    // stays Pending.
    const commissioning::Verdict shown = m_finished && poll.verdict == commissioning::Verdict::Pending
                                             ? commissioning::Verdict::Skipped
                                             : poll.verdict;
    if (index.column() == ColVerdict)
        return verdictCellData(shown, role, m_texts);
    if (role == Qt::TextAlignmentRole) {
        // The rows list and the reasons are text and align left; the numeric columns align right.
        const bool text = index.column() == ColRows || index.column() == ColReason;
        return text ? QVariant(Qt::AlignLeft | Qt::AlignVCenter)
                    : QVariant(Qt::AlignRight | Qt::AlignVCenter);
    }
    if (role == Qt::ToolTipRole && index.column() == ColReason) {
        // The tooltip repeats the full reason text, which the column may cut short; an empty
        // reason gets no tooltip.
        const QString text = data(index, Qt::DisplayRole).toString();
        return text.isEmpty() ? QVariant() : QVariant(text);
    }
    if (role != Qt::DisplayRole)
        return {};
    switch (index.column()) {
    case ColLine:
        return p.line;
    case ColFunction:
        return p.function;
    case ColUnit:
        return p.unit;
    case ColAddress:
        // The address is shown with the reference that the function code gives it.
        return commissioning::addressWithReference(p.function, p.start);
    case ColCount:
        return p.count;
    case ColRows: {
        // The table rows the request touches, joined as e.g. "4, 5, 7".
        QStringList rows;
        for (const int row : poll.rows)
            rows.append(QString::number(row));
        return rows.join(QStringLiteral(", "));
    }
    case ColMs:
        // No time is shown while pending, or when none was measured (0 or less).
        return poll.verdict == commissioning::Verdict::Pending || poll.ms <= 0
                   ? QVariant()
                   : QVariant(QLocale().toString(poll.ms, 'f', 1));
    case ColReason:
        return commissioning::reasonsText(poll.reasons, m_texts);
    default:
        return {};
    }
}

QVariant PollsModel::headerData(int section, Qt::Orientation orientation, int role) const {
    if (orientation != Qt::Horizontal || role != Qt::DisplayRole || section < 0 || section >= ColumnCount)
        return QAbstractTableModel::headerData(section, orientation, role);
    // As the report names them; the request's fields as the translate table names its own.
    static constexpr int kHeaders[ColumnCount] = {added::ColumnCsvLine,
                                                  added::TrafficFunction,
                                                  kTranslateFirstHeaderText + ColSlaveIdTcp,
                                                  kTranslateFirstHeaderText + ColAddressTcp,
                                                  kTranslateFirstHeaderText + ColNPoint,
                                                  kTranslateFirstHeaderText + ColRowNumber,
                                                  added::ColumnVerdict,
                                                  added::ColumnMs,
                                                  added::ColumnReason};
    return m_texts[kHeaders[section]].trimmed();
}

void PollsModel::start(const std::vector<commissioning::PollRequest>& requests) {
    beginResetModel();
    // A new check drops the old results and the finished flag, so every request reads pending
    // again.
    m_polls.clear();
    m_finished = false;
    for (const commissioning::PollRequest& request : requests) {
        commissioning::PollResult poll;
        poll.request = request;
        m_polls.push_back(poll);
    }
    endResetModel();
}

void PollsModel::showPoll(const commissioning::PollResult& result) {
    // Requests come in file order, one line each.
    const auto it = std::lower_bound(
        m_polls.begin(), m_polls.end(), result.request.line,
        [](const commissioning::PollResult& poll, int line) { return poll.request.line < line; });
    // A result whose line number is not in the list is dropped, and the model stays unchanged.
    if (it == m_polls.end() || it->request.line != result.request.line)
        return;
    *it = result;
    const int line = static_cast<int>(it - m_polls.begin());
    // Only the changed line is signalled.
    emit dataChanged(index(line, 0), index(line, ColumnCount - 1));
}

void PollsModel::finish() {
    m_finished = true;
    // Every cell is signalled, because any pending verdict may now read skipped.
    if (!m_polls.empty())
        emit dataChanged(index(0, 0), index(rowCount() - 1, ColumnCount - 1));
}

void PollsModel::applyTexts() {
    emit headerDataChanged(Qt::Horizontal, 0, ColumnCount - 1);
    // Cells hold translated words, such as verdicts and reasons, so they are refreshed with the
    // headers.
    if (!m_polls.empty())
        emit dataChanged(index(0, 0), index(rowCount() - 1, ColumnCount - 1));
}

} // namespace zz
