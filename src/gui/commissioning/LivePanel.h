#pragma once

#include "gateway/commissioning/CheckPlan.h"
#include "gateway/commissioning/CheckResults.h"
#include "gateway/commissioning/CheckTarget.h"

#include <QFrame>
#include <cstdint>
#include <memory>
#include <vector>

class QLabel;
class QTableView;

namespace zz {

namespace commissioning {
class RowPoller;
}

class FlatButton;
class LiveValuesModel;
class Sparkline;
class TextTable;

// One row polled live: its values read again every second and, for a register, a chart of the
// chosen register's last minute. Shows and stops a commissioning::RowPoller; the reads themselves
// happen there.
class LivePanel : public QFrame {
    Q_OBJECT
public:
    LivePanel(const TextTable& texts, QWidget* parent);
    ~LivePanel() override;

    // Starts polling `row` at `target`; a row polled before stops first.
    void poll(const commissioning::CheckTarget& target, const commissioning::RowPlan& row, int timeoutMs);
    void stop();
    bool isPolling() const;
    int polledRow() const;

    // For tests: the interval between rounds (one second).
    void setInterval(int ms);

    void applyTexts();

    QTableView* valuesView() const { return m_G_Values; }
    QWidget* firstControl() const;
    QWidget* lastControl() const;
    Sparkline* chart() const { return m_chart; }

signals:
    // Each request of the live poll, for the traffic view.
    void exchangeSent(const zz::commissioning::Exchange& exchange);
    void exchangeFinished(const zz::commissioning::Exchange& exchange);
    void stopped();

private:
    void showValues(const std::vector<std::uint16_t>& values, double ms);
    void showFailure(const commissioning::Exchange& exchange);
    void chartPoint(int point);

    const TextTable& m_texts;
    QLabel* m_L_Live;
    QLabel* m_L_LiveState;
    QTableView* m_G_Values;
    Sparkline* m_chart;
    FlatButton* m_Btn_StopLive;
    LiveValuesModel* m_values;
    std::unique_ptr<commissioning::RowPoller> m_poller;
    int m_intervalMs = 1000;
    int m_chartedPoint = 0; // the line of the values the chart follows
};

} // namespace zz
