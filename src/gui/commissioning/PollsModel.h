#pragma once

#include "gateway/commissioning/CheckResults.h"

#include <QAbstractTableModel>
#include <vector>

namespace zz {

class TextTable;

// The SCADA's poll list as the check replays it, a line per request: where it stands in the CSV
// file, what it reads, the table rows it touches, then the verdict as it comes (colour, icon and
// words), the answer time and the reasons.
class PollsModel : public QAbstractTableModel {
    Q_OBJECT
public:
    enum Column {
        ColLine,
        ColFunction,
        ColUnit,
        ColAddress,
        ColCount,
        ColRows,
        ColVerdict,
        ColMs,
        ColReason,
        ColumnCount
    };

    explicit PollsModel(const TextTable& texts, QObject* parent = nullptr);

    int rowCount(const QModelIndex& parent = {}) const override;
    int columnCount(const QModelIndex& parent = {}) const override;
    QVariant data(const QModelIndex& index, int role) const override;
    QVariant headerData(int section, Qt::Orientation orientation, int role) const override;

    // The requests of a new check, every one pending.
    void start(const std::vector<commissioning::PollRequest>& requests);
    // A result, matched to its request by the request's line in the file.
    void showPoll(const commissioning::PollResult& result);
    // The check ended: requests it did not reach say so.
    void finish();

    const commissioning::PollResult& result(int line) const { return m_polls[static_cast<size_t>(line)]; }

    void applyTexts();

private:
    const TextTable& m_texts;
    std::vector<commissioning::PollResult> m_polls;
    bool m_finished = false;
};

} // namespace zz
