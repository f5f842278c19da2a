/*
 * Table model of the live-polled row, with one line per point: its address, shown with the
 * reference for the row's data type, and the value last read. startRow() rebuilds the lines for a
 * new row. showValues() swaps in a round's values and signals only the value column, so the lines
 * and any selection stay.
 */
#include "gui/commissioning/LiveValuesModel.h"

#include "core/lang/TextTable.h"
#include "core/tables/TranslateTable.h"
#include "gateway/commissioning/AddressNotation.h"

namespace zz {

namespace {

// The translate table's "Address TCP" header.
constexpr int kAddressHeaderText = kTranslateFirstHeaderText + ColAddressTcp;

} // namespace

LiveValuesModel::LiveValuesModel(const TextTable& texts, QObject* parent)
    : QAbstractTableModel(parent)
    , m_texts(texts) {}

int LiveValuesModel::rowCount(const QModelIndex& parent) const {
    // A flat table: no index has children.
    return parent.isValid() ? 0 : m_points;
}

int LiveValuesModel::columnCount(const QModelIndex& parent) const {
    return parent.isValid() ? 0 : ColumnCount;
}

QVariant LiveValuesModel::data(const QModelIndex& index, int role) const {
    // Lines past m_points are out of range, even when a round returned more values.
    if (!index.isValid() || index.row() >= m_points)
        return {};
    if (role == Qt::TextAlignmentRole)
        return QVariant(Qt::AlignRight | Qt::AlignVCenter);
    if (role != Qt::DisplayRole)
        return {};
    if (index.column() == ColAddress)
        return commissioning::addressWithReference(m_dataType, m_firstAddress + index.row());
    const auto line = static_cast<std::size_t>(index.row());
    // The value cell stays empty until the first round, and for lines past the end of a short
    // answer.
    return line < m_values.size() ? QVariant(m_values[line]) : QVariant();
}

QVariant LiveValuesModel::headerData(int section, Qt::Orientation orientation, int role) const {
    if (orientation != Qt::Horizontal || role != Qt::DisplayRole)
        return QAbstractTableModel::headerData(section, orientation, role);
    // The values are headed by their data type ("Holding Register"), as the translate table names it.
    return section == ColAddress ? m_texts[kAddressHeaderText] : dataTypeTextOfCode(m_dataType);
}

void LiveValuesModel::startRow(int dataType, int firstAddress, int points) {
    beginResetModel();
    m_dataType = dataType;
    m_firstAddress = firstAddress;
    m_points = points;
    m_values.clear();
    endResetModel();
    // The value column's header names the new data type, so views are told to read it again.
    emit headerDataChanged(Qt::Horizontal, ColValue, ColValue);
}

void LiveValuesModel::showValues(const std::vector<std::uint16_t>& values) {
    m_values = values;
    // A row of zero points has no lines to signal.
    if (m_points > 0)
        emit dataChanged(index(0, ColValue), index(m_points - 1, ColValue), {Qt::DisplayRole});
}

} // namespace zz
