#pragma once

#include "gateway/commissioning/CheckResults.h"

#include <QAbstractTableModel>
#include <QTimer>
#include <deque>
#include <vector>

namespace zz {

class TextTable;

// The traffic of the commissioning window, a line per request and its answer. Lines are
// appended in batches a few times a second, never one model change per transaction, so that a
// check of thousands of requests keeps the window's event loop free. While paused, new lines
// wait and the view holds still; they appear on resume. The oldest lines give way past a bound,
// so a long live poll cannot fill the memory.
class TrafficModel : public QAbstractTableModel {
    Q_OBJECT
public:
    enum Column {
        ColTime,
        ColUnit,
        ColFunction,
        ColAddress,
        ColCount,
        ColRow,
        ColOutcome,
        ColMs,
        ColumnCount
    };

    static constexpr int kDefaultBatchMs = 100;
    static constexpr int kDefaultCapacity = 100'000;

    TrafficModel(const TextTable& texts, QObject* parent = nullptr);

    int rowCount(const QModelIndex& parent = {}) const override;
    int columnCount(const QModelIndex& parent = {}) const override;
    QVariant data(const QModelIndex& index, int role) const override;
    QVariant headerData(int section, Qt::Orientation orientation, int role) const override;

    // A request as it goes out, and the same request (by its sequence) when it ends.
    void append(const commissioning::Exchange& exchange);
    void update(const commissioning::Exchange& exchange);
    // Shows what waits at once (before an export, at the end of a check).
    void flush();
    void clear();

    void setPaused(bool paused);
    bool isPaused() const { return m_paused; }
    int waitingCount() const { return static_cast<int>(m_waiting.size()); }

    void setBatchInterval(int ms) { m_batchTimer.setInterval(ms); }
    void setCapacity(int lines) { m_capacity = lines; }

    const commissioning::Exchange& record(int row) const { return m_lines[static_cast<size_t>(row)]; }
    const std::vector<commissioning::Exchange>& records() const { return m_lines; }

    // The outcome as the window words it: "ok", "exception 2: illegal data address", "time-out".
    QString outcomeText(const commissioning::Exchange& record) const;
    // The header texts follow the string table.
    void applyTexts();

signals:
    // The number of lines waiting changed (while paused).
    void waitingChanged(int waiting);

private:
    void flushNow();

    const TextTable& m_texts;
    std::vector<commissioning::Exchange> m_lines;
    std::deque<commissioning::Exchange> m_waiting;
    QTimer m_batchTimer;
    int m_capacity = kDefaultCapacity;
    bool m_paused = false;
};

} // namespace zz
