#pragma once

#include <QAbstractTableModel>
#include <cstdint>
#include <vector>

namespace zz {

class TextTable;

// The values of the row polled live: a line per point, its TCP address (with the 1-based
// reference) and the value last read.
class LiveValuesModel : public QAbstractTableModel {
    Q_OBJECT
public:
    enum Column { ColAddress, ColValue, ColumnCount };

    explicit LiveValuesModel(const TextTable& texts, QObject* parent = nullptr);

    int rowCount(const QModelIndex& parent = {}) const override;
    int columnCount(const QModelIndex& parent = {}) const override;
    QVariant data(const QModelIndex& index, int role) const override;
    QVariant headerData(int section, Qt::Orientation orientation, int role) const override;

    // A new row: `points` lines from `firstAddress`, no values yet.
    void startRow(int dataType, int firstAddress, int points);
    // The values of a round; the lines stay, only their values change.
    void showValues(const std::vector<std::uint16_t>& values);
    const std::vector<std::uint16_t>& values() const { return m_values; }

private:
    const TextTable& m_texts;
    int m_dataType = 0;
    int m_firstAddress = 0;
    int m_points = 0;
    std::vector<std::uint16_t> m_values;
};

} // namespace zz
