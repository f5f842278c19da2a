#pragma once

#include "gateway/EngineOptions.h"
#include "gateway/GatewayModel.h"
#include "gateway/commissioning/CheckResults.h"
#include "gateway/commissioning/CheckTarget.h"
#include "gui/commissioning/SimulatorThread.h"
#include "gui/seams/AppContext.h"
#include "gui/widgets/BandedDialog.h"

#include <QByteArray>
#include <QDateTime>
#include <QHash>
#include <QStringList>
#include <QThread>
#include <QTimer>
#include <memory>
#include <optional>

class QCheckBox;
class QLabel;
class QProgressBar;
class QTabWidget;
class QTableView;

namespace zz {

namespace commissioning {
class CommissioningCheck;
}

class FlatButton;
class LivePanel;
class PollsModel;
class RequestsBox;
class RowsModel;
class StatisticsModel;
class TargetBox;
class TrafficPage;

// Commissioning: checks every row of the active configuration's translate table through the
// simulator (a gateway engine started here, on loopback) or the converter itself, shows each row's
// verdict and the traffic as they come, polls a row live, and exports the report a customer is
// handed. The check, the engine, the poll and the report are the layers below; this window moves
// their values into its controls.
class TFCommissioning : public BandedDialog {
    Q_OBJECT
public:
    TFCommissioning(AppContext& context, QWidget* parent);
    ~TFCommissioning() override;

    void Set_Lang() override;

    void Btn_RunClick();
    void Btn_CancelClick();
    void Btn_ReportClick();

    bool isRunning() const;
    // The report is laid out and written on a thread of its own (seconds for 2000 rows).
    bool isWritingReport() const { return m_reportThread != nullptr; }
    // The outcome of the last check that ended; empty before.
    const commissioning::CheckOutcome* lastOutcome() const;

    // For tests and the screenshots: how the simulator runs (wire time, ...) and what is planted
    // in it before it starts; the interval of the live poll and of the statistics.
    void setSimulatorOptions(const gateway::EngineOptions& options) { m_simulatorOptions = options; }
    void setSimulatorPreparation(SimulatorThread::Preparation prepare) {
        m_prepareSimulator = std::move(prepare);
    }
    void setRefreshInterval(int ms);
    // The check's margins (the write test is the window's own choice).
    void setCheckOptions(const commissioning::CheckOptions& options) { m_checkOptions = options; }
    SimulatorThread& simulator() { return m_simulator; }

protected:
    void showEvent(QShowEvent* event) override;
    void done(int result) override;

private:
    void FormShow();
    void buildControls();
    void setRowColumnWidths(); // of the rows and the poll list
    void setRunning(bool running);
    void startCheck(const commissioning::CheckOptions& options);
    void startLivePoll(const QModelIndex& index);
    void checkFinished(const commissioning::CheckOutcome& outcome);
    void showProgress(int done, int steps);
    void showSummary();
    void showBudget(const commissioning::Budget& budget, bool measured);
    void refreshStatistics();
    void followTargetChoice();
    void stopEverything();
    void reportWritten(const QString& error);
    // Composes the image of the active configuration; false (and said) when it cannot be read.
    bool composeImage();
    // What the table analysis finds, by row; returns what it finds in the table as a whole.
    QStringList findFindings();
    // The rows as the check will read them, with their findings and the estimated budget.
    void listRows();
    // The rows and poll-list requests of the next check, from the image composed last.
    void planRows();
    // The options of the next check: the window's own, with the ranges and the poll list.
    commissioning::CheckOptions checkOptions() const;
    // Routing mode needs ranges, each of them readable; false, and said, when they are not.
    bool rangesReady();
    // The target as chosen: the simulator started (afresh when `restartSimulator`) or the
    // converter's address checked; nothing, and the reason said, when it cannot be used.
    std::optional<commissioning::CheckTarget> prepareTarget(bool restartSimulator);

    AppContext& m_context;
    TargetBox* m_target;
    RequestsBox* m_requests;
    QCheckBox* m_CB_WriteTest;
    FlatButton* m_Btn_Run;
    FlatButton* m_Btn_Cancel;
    QProgressBar* m_PB_Progress;
    QLabel* m_L_Progress;
    QTabWidget* m_PC_Pages;
    QTableView* m_G_Rows;
    RowsModel* m_rows;
    LivePanel* m_live;
    QTableView* m_G_Polls;
    PollsModel* m_polls;
    TrafficPage* m_traffic;
    QTableView* m_G_Statistics;
    StatisticsModel* m_statistics;
    QLabel* m_L_Summary;
    QLabel* m_L_Budget;
    FlatButton* m_Btn_Report;
    FlatButton* m_Btn_Close;
    QTimer m_statisticsTimer;

    SimulatorThread m_simulator;
    gateway::EngineOptions m_simulatorOptions;
    SimulatorThread::Preparation m_prepareSimulator;
    commissioning::CheckOptions m_checkOptions;
    std::unique_ptr<commissioning::CommissioningCheck> m_check;
    bool m_startPending = false; // Run was clicked; the check is made on the next turn
    commissioning::CheckTarget m_checkTarget;
    QByteArray m_image;
    std::unique_ptr<gateway::GatewayModel> m_model;
    QHash<int, QStringList> m_findings; // what the table analysis finds, by row
    QDateTime m_checkedAt;
    std::unique_ptr<commissioning::CheckOutcome> m_outcome;
    std::unique_ptr<QThread> m_reportThread;
};

} // namespace zz
