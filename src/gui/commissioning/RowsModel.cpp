/*
 * Table model of the check's table rows, one line per row of the plan: the mapping's fields, then
 * the verdict, answer time, first values, reasons and findings. startPlan() copies the plan,
 * builds the lines and fills a hash from row number to line. showRow() and showEdge() use that
 * hash to place results as they arrive, and finish() turns rows still pending into skipped ones.
 * Failed edge results are kept beside each row's result and joined into its reason text.
 */
#include "gui/commissioning/RowsModel.h"

#include "core/lang/AddedTexts.h"
#include "core/lang/TextTable.h"
#include "core/tables/TranslateTable.h"
#include "gateway/commissioning/AddressNotation.h"
#include "gui/commissioning/VerdictLook.h"

#include <QLocale>

namespace zz {

namespace {

// Shows at most `shown` values, separated by spaces, plus an ellipsis when there are more: values
// 1 2 3 4 with shown 3 give "1 2 3 …".
QString firstValues(const std::vector<std::uint16_t>& values, int shown) {
    QStringList texts;
    for (std::size_t i = 0; i < values.size() && i < static_cast<std::size_t>(shown); ++i)
        texts.append(QString::number(values[i]));
    if (values.size() > static_cast<std::size_t>(shown))
        texts.append(QStringLiteral("\u2026"));
    return texts.join(u' ');
}

} // namespace

RowsModel::RowsModel(const TextTable& texts, QObject* parent)
    : QAbstractTableModel(parent)
    , m_texts(texts) {}

int RowsModel::rowCount(const QModelIndex& parent) const {
    return parent.isValid() ? 0 : static_cast<int>(m_rows.size());
}

int RowsModel::columnCount(const QModelIndex& parent) const {
    return parent.isValid() ? 0 : ColumnCount;
}

const commissioning::RowPlan* RowsModel::plan(int line) const {
    if (line < 0 || line >= rowCount())
        return nullptr;
    // Goes through the row number rather than the line index, into the plan copied by startPlan().
    return m_plan.row(m_rows[static_cast<size_t>(line)].result.entry.row);
}

QString RowsModel::reasonText(const Line& line) const {
    QStringList parts;
    // That a writable row's write path is not verified is the same for every such row when the
    // write test did not run: the window says it once, beside the summary.
    std::vector<commissioning::Reason> shown;
    for (const commissioning::Reason& reason : line.result.reasons) {
        if (reason.kind != commissioning::ReasonKind::WritePathNotVerified)
            shown.push_back(reason);
    }
    const QString reasons = commissioning::reasonsText(shown, m_texts);
    if (!reasons.isEmpty())
        parts.append(reasons);
    // Each failed edge adds its kind and its reasons after the row's own reasons, e.g. "kind:
    // reasons"; the parts are joined with "; ".
    for (const commissioning::EdgeResult& edge : line.failedEdges) {
        const QString what = commissioning::edgeKindText(edge.kind, edge.function, m_texts);
        parts.append(what + QStringLiteral(": ") + commissioning::reasonsText(edge.reasons, m_texts));
    }
    return parts.join(QStringLiteral("; "));
}

QVariant RowsModel::data(const QModelIndex& index, int role) const {
    if (!index.isValid() || index.row() >= rowCount())
        return {};
    const Line& line = m_rows[static_cast<size_t>(index.row())];
    const commissioning::RowResult& r = line.result;
    const gateway::GatewayEntry& e = r.entry;
    // A row the check did not reach reads "not checked" once it has ended.
    const commissioning::Verdict shown = m_finished && r.verdict == commissioning::Verdict::Pending
                                             ? commissioning::Verdict::Skipped
                                             : r.verdict;

    // The verdict cell takes every role from verdictCellData, so it is answered before the role
    // filter below.
    if (index.column() == ColVerdict)
        return verdictCellData(shown, role, m_texts);
    if (role == Qt::TextAlignmentRole) {
        // The data type, values, reasons and findings are text and align left; the numbers align
        // right.
        const bool text = index.column() == ColDataType || index.column() == ColValues ||
                          index.column() == ColReason || index.column() == ColFinding;
        return text ? QVariant(Qt::AlignLeft | Qt::AlignVCenter)
                    : QVariant(Qt::AlignRight | Qt::AlignVCenter);
    }
    // Reasons and findings can be longer than their column, so the tooltip repeats them in full;
    // empty ones get no tooltip.
    if (role == Qt::ToolTipRole && (index.column() == ColReason || index.column() == ColFinding)) {
        const QString text = data(index, Qt::DisplayRole).toString();
        return text.isEmpty() ? QVariant() : QVariant(text);
    }
    if (role != Qt::DisplayRole)
        return {};
    switch (index.column()) {
    case ColRow:
        return e.row;
    case ColDataType:
        return dataTypeTextOfCode(e.dataType);
    case ColTcpUnit:
        return e.tcpUnit;
    case ColTcpAddress:
        // The TCP and RTU addresses are both shown with the reference the row's data type gives
        // them.
        return commissioning::addressWithReference(e.dataType, e.tcpAddress);
    case ColPoints:
        return e.points;
    case ColRtuSlave:
        return e.rtuSlave;
    case ColRtuAddress:
        return commissioning::addressWithReference(e.dataType, e.rtuAddress);
    case ColMs:
        // No time is shown while pending, or when none was measured (0 or less).
        return r.verdict == commissioning::Verdict::Pending || r.ms <= 0
                   ? QVariant()
                   : QVariant(QLocale().toString(r.ms, 'f', 1));
    case ColValues:
        // Only the first kShownValues values fit in the cell.
        return firstValues(r.values, kShownValues);
    case ColReason:
        return reasonText(line);
    case ColFinding:
        return line.findings.join(QStringLiteral("; "));
    default:
        return {};
    }
}

QVariant RowsModel::headerData(int section, Qt::Orientation orientation, int role) const {
    if (orientation != Qt::Horizontal || role != Qt::DisplayRole || section < 0 || section >= ColumnCount)
        return QAbstractTableModel::headerData(section, orientation, role);
    // The mapping's columns are named as the translate table names them.
    static constexpr int kHeaders[ColumnCount] = {kTranslateFirstHeaderText + ColRowNumber,
                                                  kTranslateFirstHeaderText + ColDataType,
                                                  kTranslateFirstHeaderText + ColSlaveIdTcp,
                                                  kTranslateFirstHeaderText + ColAddressTcp,
                                                  kTranslateFirstHeaderText + ColNPoint,
                                                  kTranslateFirstHeaderText + ColSlaveId,
                                                  kTranslateFirstHeaderText + ColAddress,
                                                  added::ColumnVerdict,
                                                  added::ColumnMs,
                                                  added::ColumnFirstValues,
                                                  added::ColumnReason,
                                                  added::ColumnFinding};
    return m_texts[kHeaders[section]];
}

void RowsModel::startPlan(const commissioning::CheckPlan& plan, const QHash<int, QStringList>& findings) {
    beginResetModel();
    // The plan is copied, so plan() keeps working after the caller's plan is gone.
    m_plan = plan;
    m_rows.clear();
    m_lineOfRow.clear();
    m_finished = false;
    m_rows.reserve(plan.rows.size());
    for (const commissioning::RowPlan& row : plan.rows) {
        Line line;
        line.result.entry = row.entry;
        // The off-by-one hint comes from the plan, so it shows before any result arrives.
        line.result.offByOneHint = row.offByOneHint;
        // A row with no findings gets an empty list.
        line.findings = findings.value(row.entry.row);
        m_lineOfRow.insert(row.entry.row, static_cast<int>(m_rows.size()));
        m_rows.push_back(std::move(line));
    }
    endResetModel();
}

void RowsModel::setFindings(const QHash<int, QStringList>& findings) {
    // Findings can change without a new plan; only the finding column is signalled.
    for (Line& line : m_rows)
        line.findings = findings.value(line.result.entry.row);
    if (!m_rows.empty())
        emit dataChanged(index(0, ColFinding), index(rowCount() - 1, ColFinding));
}

int RowsModel::lineOfRow(int number) const {
    // Returns -1 for a row number not in the plan, and showRow() and showEdge() then ignore the
    // result.
    return m_lineOfRow.value(number, -1);
}

void RowsModel::lineChanged(int line) {
    emit dataChanged(index(line, 0), index(line, ColumnCount - 1));
}

void RowsModel::showRow(const commissioning::RowResult& result) {
    const int line = lineOfRow(result.entry.row);
    if (line < 0)
        return;
    // Only the result is replaced; the failed edges stored beside it in the Line stay.
    m_rows[static_cast<size_t>(line)].result = result;
    lineChanged(line);
}

void RowsModel::showEdge(const commissioning::EdgeResult& result) {
    const int line = lineOfRow(result.row);
    // Only failed edges are kept; any other verdict changes nothing.
    if (line < 0 || result.verdict != commissioning::Verdict::Failed)
        return;
    // Failed edges add up per row until startPlan() builds new lines.
    m_rows[static_cast<size_t>(line)].failedEdges.push_back(result);
    lineChanged(line);
}

void RowsModel::finish() {
    m_finished = true;
    // Every cell is signalled, because any pending verdict may now read skipped.
    if (!m_rows.empty())
        emit dataChanged(index(0, 0), index(rowCount() - 1, ColumnCount - 1));
}

void RowsModel::applyTexts() {
    emit headerDataChanged(Qt::Horizontal, 0, ColumnCount - 1);
    // Cells hold translated words, such as data types, reasons and verdicts, so they are refreshed
    // with the headers.
    if (!m_rows.empty())
        emit dataChanged(index(0, 0), index(rowCount() - 1, ColumnCount - 1));
}

} // namespace zz
