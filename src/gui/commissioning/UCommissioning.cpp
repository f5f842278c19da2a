/*
 * A commissioning dialog that composes the gateway image from the project, plans which rows and
 * polls a check reads, and runs a CommissioningCheck against either an entered device endpoint or
 * the built-in simulator on loopback. While the check runs, its rows, polls, traffic and progress
 * signals feed the tab pages. Each non-spontaneous show resets the window and lists the planned
 * rows with the table analysis' findings, and edits to the requests re-plan only while nothing
 * runs. A run starts across two event-loop turns guarded by m_startPending, which Cancel or
 * closing can clear before the check exists. Reports are written on a separate thread from copies,
 * and done and the destructor stop the check, the live poll, the timer and the simulator.
 */
#include "gui/commissioning/UCommissioning.h"

#include "core/common/Errors.h"
#include "core/image/ImageComposer.h"
#include "core/lang/AddedTexts.h"
#include "core/tables/TranslateTable.h"
#include "core/workspace/ConfigurationReview.h"
#include "core/workspace/DeviceEndpoint.h"
#include "gateway/commissioning/CheckPlan.h"
#include "gateway/commissioning/CheckReport.h"
#include "gateway/commissioning/CommissioningCheck.h"
#include "gateway/commissioning/TimingBudget.h"
#include "gui/commissioning/LivePanel.h"
#include "gui/commissioning/PollsModel.h"
#include "gui/commissioning/RequestsBox.h"
#include "gui/commissioning/RowsModel.h"
#include "gui/commissioning/StatisticsModel.h"
#include "gui/commissioning/TargetBox.h"
#include "gui/commissioning/TrafficModel.h"
#include "gui/commissioning/TrafficPage.h"
#include "gui/widgets/FlatButton.h"
#include "report/ReportPdf.h"

#include <QCheckBox>
#include <QFileInfo>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QLabel>
#include <QLocale>
#include <QProgressBar>
#include <QShowEvent>
#include <QSplitter>
#include <QTabWidget>
#include <QTableView>
#include <QVBoxLayout>

namespace zz {

namespace {

// Default interval of the statistics timer; setRefreshInterval can change it.
constexpr int kRefreshMs = 1000;
// The classic "Cancel" of the dialogs.
constexpr int kCancelText = 29;

// A read-only, single-selection grid with whole-row selection, shared by the rows, statistics and
// polls pages.
QTableView* resultGrid(const QString& objectName, QWidget* parent) {
    auto* grid = new QTableView(parent);
    grid->setObjectName(objectName);
    grid->setSelectionBehavior(QAbstractItemView::SelectRows);
    grid->setSelectionMode(QAbstractItemView::SingleSelection);
    grid->setEditTriggers(QAbstractItemView::NoEditTriggers);
    grid->setAlternatingRowColors(true);
    grid->verticalHeader()->hide();
    // Fixed row heights: the view never measures 2000 rows.
    grid->verticalHeader()->setSectionResizeMode(QHeaderView::Fixed);
    // One line of text plus 8 pixels of padding.
    grid->verticalHeader()->setDefaultSectionSize(grid->fontMetrics().height() + 8);
    grid->horizontalHeader()->setStretchLastSection(true);
    // Long texts run to the right: their headings stay in view at the column's start.
    grid->horizontalHeader()->setDefaultAlignment(Qt::AlignLeft | Qt::AlignVCenter);
    grid->setWordWrap(false);
    return grid;
}

// The suffix is compared in lower case, so "REPORT.HTM" counts as HTML; any other suffix gets the
// PDF writer.
bool isHtmlPath(const QString& path) {
    const QString suffix = QFileInfo(path).suffix().toLower();
    return suffix == QStringLiteral("html") || suffix == QStringLiteral("htm");
}

} // namespace

TFCommissioning::TFCommissioning(AppContext& context, QWidget* parent)
    : BandedDialog(QStringLiteral("FCommissioning"), context.state.SoftwareCode, parent)
    , m_context(context) {
    // A free loopback port, and the wire's timing (the options' default), so that the measured
    // cycle can be compared with the budget; tests run without it.
    m_simulatorOptions.listenPort = 0;
    // The controls must exist before Set_Lang, which writes texts into each of them.
    buildControls();
    m_statisticsTimer.setInterval(kRefreshMs);
    connect(&m_statisticsTimer, &QTimer::timeout, this, &TFCommissioning::refreshStatistics);
    setSizeGripEnabled(true);
    Set_Lang();
    resize(1180, 700);
}

TFCommissioning::~TFCommissioning() {
    stopEverything();
    // A report still being written is finished: it reads nothing of the window.
    if (m_reportThread) {
        // Disconnecting first keeps the finished signal from calling reportWritten on a window
        // being destroyed; wait then blocks until the writer returns.
        m_reportThread->disconnect(this);
        m_reportThread->wait();
    }
}

void TFCommissioning::buildControls() {
    const TextTable& texts = m_context.state.Texts;
    m_target = new TargetBox(texts, this);
    m_requests = new RequestsBox(texts, m_context.dialogs, m_context.fileChooser, this);
    m_CB_WriteTest = new QCheckBox(this);
    m_CB_WriteTest->setObjectName(QStringLiteral("CB_WriteTest"));
    m_Btn_Run = new FlatButton(QStringLiteral("Btn_Run"), this);
    m_Btn_Cancel = new FlatButton(QStringLiteral("Btn_Cancel"), this);
    m_PB_Progress = new QProgressBar(this);
    m_PB_Progress->setObjectName(QStringLiteral("PB_Progress"));
    m_PB_Progress->setTextVisible(false);
    m_L_Progress = new QLabel(this);
    m_L_Progress->setObjectName(QStringLiteral("L_Progress"));
    for (FlatButton* button : {m_Btn_Run, m_Btn_Cancel})
        button->setMinimumWidth(110);

    m_PC_Pages = new QTabWidget(this);
    m_PC_Pages->setObjectName(QStringLiteral("PC_Pages"));
    auto* rowsPage = new QSplitter(Qt::Horizontal, m_PC_Pages);
    rowsPage->setObjectName(QStringLiteral("P_Rows"));
    // The models belong to the dialog, while the grids belong to the page that shows them.
    m_rows = new RowsModel(texts, this);
    m_G_Rows = resultGrid(QStringLiteral("G_Rows"), rowsPage);
    m_G_Rows->setModel(m_rows);
    m_live = new LivePanel(texts, rowsPage);
    // Hidden until a live poll starts; its stopped signal hides it again.
    m_live->hide();
    rowsPage->addWidget(m_G_Rows);
    rowsPage->addWidget(m_live);
    rowsPage->setStretchFactor(0, 3);
    rowsPage->setStretchFactor(1, 1);
    m_traffic = new TrafficPage(texts, m_context.dialogs, m_context.fileChooser, m_PC_Pages);
    m_statistics = new StatisticsModel(texts, this);
    m_G_Statistics = resultGrid(QStringLiteral("G_Statistics"), m_PC_Pages);
    m_G_Statistics->setModel(m_statistics);
    // Statistics keep their natural column widths instead of stretching the last column.
    m_G_Statistics->horizontalHeader()->setStretchLastSection(false);
    m_polls = new PollsModel(texts, this);
    m_G_Polls = resultGrid(QStringLiteral("G_Polls"), m_PC_Pages);
    m_G_Polls->setModel(m_polls);
    // Must follow setModel: the widths read each grid's header titles from its model.
    setRowColumnWidths();
    // Tab indices 0 to 3 are fixed by this order; Set_Lang and setTabEnabled address pages by
    // these numbers.
    m_PC_Pages->addTab(rowsPage, QString());
    m_PC_Pages->addTab(m_traffic, QString());
    m_PC_Pages->addTab(m_G_Statistics, QString());
    m_PC_Pages->addTab(m_G_Polls, QString());

    m_L_Summary = new QLabel(this);
    m_L_Summary->setObjectName(QStringLiteral("L_Summary"));
    m_L_Summary->setTextFormat(Qt::PlainText);
    m_L_Summary->setWordWrap(true);
    QFont bold = m_L_Summary->font();
    bold.setBold(true);
    m_L_Summary->setFont(bold);
    m_L_Budget = new QLabel(this);
    m_L_Budget->setObjectName(QStringLiteral("L_Budget"));
    m_L_Budget->setTextFormat(Qt::PlainText);

    auto* run = new QGridLayout;
    run->addWidget(m_Btn_Run, 0, 0);
    run->addWidget(m_Btn_Cancel, 0, 1);
    run->addWidget(m_CB_WriteTest, 1, 0, 1, 2);
    run->addWidget(m_PB_Progress, 2, 0, 1, 2);
    run->addWidget(m_L_Progress, 3, 0, 1, 2);
    // The empty stretching row pushes the run controls to the top.
    run->setRowStretch(4, 1);
    auto* where = new QVBoxLayout;
    where->addWidget(m_target);
    where->addWidget(m_requests);
    auto* top = new QHBoxLayout;
    top->addLayout(where, 1);
    top->addSpacing(12);
    top->addLayout(run);
    bodyLayout()->addLayout(top);
    bodyLayout()->addSpacing(6);
    bodyLayout()->addWidget(m_PC_Pages, 1);
    bodyLayout()->addWidget(m_L_Summary);
    bodyLayout()->addWidget(m_L_Budget);

    m_Btn_Report = addBandButton(QStringLiteral("Btn_Report"));
    m_Btn_Close = addBandButton(QStringLiteral("Btn_Close"), QDialog::Rejected);

    connect(m_Btn_Run, &QPushButton::clicked, this, &TFCommissioning::Btn_RunClick);
    connect(m_Btn_Cancel, &QPushButton::clicked, this, &TFCommissioning::Btn_CancelClick);
    connect(m_Btn_Report, &QPushButton::clicked, this, &TFCommissioning::Btn_ReportClick);
    // Activating a row, by double-click or Enter, starts a live poll of it.
    connect(m_G_Rows, &QAbstractItemView::activated, this, &TFCommissioning::startLivePoll);
    connect(m_target, &TargetBox::choiceChanged, this, &TFCommissioning::followTargetChoice);
    connect(m_requests, &RequestsBox::pollListRequested, this,
            [this] { m_requests->choosePollList(m_context.state.ProjectDir); });
    // Re-plans only when idle, so a running check's rows are never replaced by a fresh plan.
    connect(m_requests, &RequestsBox::changed, this, [this] {
        if (!isRunning())
            planRows();
    });
    // The live panel's requests land in the same traffic page as the check's.
    connect(m_live, &LivePanel::exchangeSent, m_traffic, &TrafficPage::exchangeSent);
    connect(m_live, &LivePanel::exchangeFinished, m_traffic, &TrafficPage::exchangeFinished);
    connect(m_live, &LivePanel::stopped, m_live, &QWidget::hide);

    setTabOrder(m_target->lastField(), m_requests->firstField());
    setTabOrder(m_requests->lastField(), m_CB_WriteTest);
    setTabOrder(m_CB_WriteTest, m_Btn_Run);
    setTabOrder(m_Btn_Run, m_Btn_Cancel);
    setTabOrder(m_Btn_Cancel, m_PC_Pages);
    setTabOrder(m_PC_Pages, m_G_Rows);
    setTabOrder(m_G_Rows, m_live->firstControl());
    setTabOrder(m_live->lastControl(), m_traffic->firstControl());
    setTabOrder(m_traffic->lastControl(), m_G_Statistics);
    setTabOrder(m_G_Statistics, m_G_Polls);
    setTabOrder(m_G_Polls, m_Btn_Report);
    setTabOrder(m_Btn_Report, m_Btn_Close);
    // Sets the first enabled states; with no outcome yet, Report stays disabled.
    setRunning(false);
}

// Widths from the font rather than from the contents: measuring 2000 rows would slow every check.
// The rows' grid and the poll list's.
void TFCommissioning::setRowColumnWidths() {
    const QFontMetrics metrics(m_G_Rows->font());
    // Each column gets the wider of its header title and the sample, plus 16 pixels: a header
    // wider than "0000" wins over the sample.
    const auto fit = [&metrics](QTableView* grid, int column, const QString& sample) {
        const QString title = grid->model()->headerData(column, Qt::Horizontal, Qt::DisplayRole).toString();
        const QFontMetrics header(grid->horizontalHeader()->font());
        grid->setColumnWidth(
            column, std::max(header.horizontalAdvance(title), metrics.horizontalAdvance(sample)) + 16);
    };
    const QString address = QStringLiteral("00000 (400000)");
    // The verdict's icon stands before its words.
    const QString verdict = m_context.state.Texts[added::VerdictNotChecked] + QStringLiteral("MMM");
    const QString ms = QStringLiteral("0000.0");
    fit(m_G_Rows, RowsModel::ColRow, QStringLiteral("0000"));
    fit(m_G_Rows, RowsModel::ColDataType, QStringLiteral("Holding Register"));
    fit(m_G_Rows, RowsModel::ColTcpUnit, QStringLiteral("000"));
    fit(m_G_Rows, RowsModel::ColTcpAddress, address);
    fit(m_G_Rows, RowsModel::ColPoints, QStringLiteral("0000"));
    fit(m_G_Rows, RowsModel::ColRtuSlave, QStringLiteral("000"));
    fit(m_G_Rows, RowsModel::ColRtuAddress, address);
    fit(m_G_Rows, RowsModel::ColVerdict, verdict);
    fit(m_G_Rows, RowsModel::ColMs, ms);
    fit(m_G_Rows, RowsModel::ColValues, QStringLiteral("00000 00000 00000 00000"));
    // The reason column is sized for 40 characters.
    fit(m_G_Rows, RowsModel::ColReason, QString(40, u'n'));

    fit(m_G_Polls, PollsModel::ColLine, QStringLiteral("0000"));
    fit(m_G_Polls, PollsModel::ColFunction, QStringLiteral("00"));
    fit(m_G_Polls, PollsModel::ColUnit, QStringLiteral("000"));
    fit(m_G_Polls, PollsModel::ColAddress, address);
    fit(m_G_Polls, PollsModel::ColCount, QStringLiteral("0000"));
    fit(m_G_Polls, PollsModel::ColRows, QStringLiteral("0000, 0000"));
    fit(m_G_Polls, PollsModel::ColVerdict, verdict);
    fit(m_G_Polls, PollsModel::ColMs, ms);
}

void TFCommissioning::Set_Lang() {
    const TextTable& texts = m_context.state.Texts;
    setWindowTitle(texts[added::CommissioningCaption]);
    titleBand()->descriptionLabel()->setText(texts[added::CommissioningDescription]);
    m_target->applyTexts();
    m_requests->applyTexts();
    m_CB_WriteTest->setText(texts[added::WriteTestOption]);
    m_Btn_Run->setText(texts[added::CheckRun]);
    m_Btn_Cancel->setText(texts[kCancelText]);
    m_Btn_Report->setText(texts[added::ReportExport]);
    m_Btn_Close->setText(texts[added::WindowClose]);
    m_PC_Pages->setTabText(0, texts[added::RowsPage]);
    m_PC_Pages->setTabText(1, texts[added::TrafficPage]);
    m_PC_Pages->setTabText(2, texts[added::StatisticsPage]);
    m_PC_Pages->setTabText(3, texts[added::PollsPage]);
    m_rows->applyTexts();
    setRowColumnWidths();
    m_statistics->applyTexts();
    m_polls->applyTexts();
    m_traffic->applyTexts();
    m_live->applyTexts();
    // Only the progress label's wording changes; the values are taken back from the bar.
    if (m_check)
        showProgress(m_PB_Progress->value(), m_PB_Progress->maximum());
    // Does nothing until an outcome exists.
    showSummary();
}

void TFCommissioning::showEvent(QShowEvent* event) {
    // Only programmatic shows reset the window; a spontaneous show from the window system keeps
    // the results.
    if (!event->spontaneous())
        FormShow();
    BandedDialog::showEvent(event);
}

void TFCommissioning::FormShow() {
    m_outcome.reset();
    m_check.reset();
    m_traffic->clear();
    m_statistics->show(gateway::Statistics());
    m_PB_Progress->reset();
    m_L_Progress->clear();
    m_L_Budget->clear();
    m_L_Summary->clear();
    // Offers endpoints drawn from the configuration file and the last IP address used.
    m_target->offer(deviceEndpointChoices(m_context.state.ParGenFile, m_context.state.LastIpAddress));
    m_CB_WriteTest->setChecked(false);
    m_PC_Pages->setCurrentIndex(0);
    // Lists the rows before the buttons are enabled, so Run starts from a current plan.
    listRows();
    setRunning(false);
    m_Btn_Run->setFocus();
}

bool TFCommissioning::composeImage() {
    try {
        // Either step can throw Error; the catch leaves image and model both empty, so m_model
        // alone tells later code whether a configuration was read.
        m_image = image::imageOfBankFileOrConfiguration(m_context.state.ProjectDir);
        m_model = std::make_unique<gateway::GatewayModel>(gateway::modelFromImage(m_image));
    } catch (const Error& e) {
        m_image.clear();
        m_model.reset();
        // Empties the rows and polls, so no rows from an older image remain listed.
        m_rows->startPlan({}, {});
        m_polls->start({});
        m_L_Summary->setText(m_context.state.Texts[added::CheckConfigurationUnreadable].arg(e.message()));
        return false;
    }
    return true;
}

// Warnings without rows are returned for the summary; a warning naming several rows is added to
// each of those rows' findings.
QStringList TFCommissioning::findFindings() {
    m_findings.clear();
    QStringList wholeTable;
    for (const ConfigurationEntry& warning :
         reviewConfiguration(m_context.state.ProjectDir, m_context.state.Texts).warnings) {
        if (warning.rows.isEmpty())
            wholeTable.append(warning.message);
        for (const int row : warning.rows)
            m_findings[row].append(warning.message);
    }
    return wholeTable;
}

void TFCommissioning::listRows() {
    if (!composeImage())
        return;
    // The rows as the check will read them, each with what the table analysis finds in it; what
    // it finds in the table as a whole (Routing mode, no row) stands where the result will.
    m_L_Summary->setText(findFindings().join(u'\n'));
    // Routing mode is the opposite of the model's NAT mode.
    m_requests->setRoutingMode(!m_model->natMode);
    planRows();
}

void TFCommissioning::planRows() {
    // Without a readable configuration there is nothing to plan.
    if (!m_model)
        return;
    const commissioning::CheckPlan plan = commissioning::planCheck(*m_model, checkOptions());
    m_rows->startPlan(plan, m_findings);
    m_polls->start(plan.pollList);
    // Page 3 (polls) is usable only when the plan has a poll list.
    m_PC_Pages->setTabEnabled(3, !plan.pollList.empty());
    // Before a run the budget can only be estimated (measured false).
    showBudget(commissioning::estimateBudget(*m_model, plan, m_checkOptions.slaveTurnaroundUs), false);
}

// The stored options plus the ranges and poll list as the requests box holds them now.
commissioning::CheckOptions TFCommissioning::checkOptions() const {
    commissioning::CheckOptions options = m_checkOptions;
    options.routingRanges = m_requests->ranges().ranges;
    options.pollList = m_requests->pollList();
    return options;
}

bool TFCommissioning::rangesReady() {
    // Without a model, or in NAT mode, no ranges are needed.
    if (!m_model || m_model->natMode)
        return true;
    const commissioning::ReadRangesReading reading = m_requests->ranges();
    const TextTable& texts = m_context.state.Texts;
    // An invalid entry is reported before an empty list; either way the ranges field gets the
    // focus and the run stops.
    if (!reading.firstInvalid.isEmpty())
        m_context.dialogs.showError(this, texts[added::RangesInvalid].arg(reading.firstInvalid));
    else if (reading.ranges.empty())
        m_context.dialogs.showError(this, texts[added::RangesNeeded]);
    else
        return true;
    m_requests->focusRanges();
    return false;
}

std::optional<commissioning::CheckTarget> TFCommissioning::prepareTarget(bool restartSimulator) {
    const TextTable& texts = m_context.state.Texts;
    commissioning::CheckTarget target;
    // Choosing a device stops the simulator, so the two targets never run at once.
    if (!m_target->simulatorChosen()) {
        m_simulator.stop();
        m_target->setSimulatorInfo({});
        const DeviceEndpointReading reading =
            readDeviceEndpoint(m_target->addressText(), m_target->portText());
        if (!reading.endpoint) {
            // Only the invalid-address text takes the typed address as its argument; other
            // failures are shown as they are.
            const QString text = reading.failureText == added::TargetAddressInvalid
                                     ? texts[reading.failureText].arg(m_target->addressText())
                                     : texts[reading.failureText];
            m_context.dialogs.showError(this, text);
            m_target->focusFieldOf(reading.failureText);
            return std::nullopt;
        }
        target.host = reading.endpoint->host;
        target.port = reading.endpoint->port;
        target.simulated = false;
        return target;
    }
    // A run always restarts the simulator (restartSimulator true); a live poll reuses one that is
    // already running.
    if (restartSimulator || !m_simulator.isRunning()) {
        gateway::StartResult started;
        try {
            started = m_simulator.start(m_image, m_simulatorOptions, m_prepareSimulator);
        } catch (const Error& e) {
            // A thrown Error is folded into the start result, so both kinds of failure reach the
            // same dialog.
            started.error = e.message();
        }
        if (!started.ok) {
            m_context.dialogs.showError(this, texts[added::SimulatorNotStarted].arg(started.error));
            return std::nullopt;
        }
        m_target->setSimulatorInfo(texts[added::SimulatorListening].arg(
            QStringLiteral("127.0.0.1:%1").arg(started.port), m_model->format.text()));
        // Statistics are polled only while a simulator exists to give them.
        m_statisticsTimer.start();
    }
    target.host = QStringLiteral("127.0.0.1");
    // The port the simulator actually listens on, since it was asked for port 0.
    target.port = m_simulator.port();
    target.simulated = true;
    return target;
}

void TFCommissioning::Btn_RunClick() {
    // Re-entry guard: a second click, or a report being written, does nothing.
    if (isRunning() || isWritingReport())
        return;
    // Stops any live poll so its traffic does not mix with the check's.
    m_live->stop();
    // The files as saved now: what Update via UDP would send.
    if (!composeImage() || !rangesReady())
        return;
    const TextTable& texts = m_context.state.Texts;
    commissioning::CheckOptions options = checkOptions();
    // Off unless the box is ticked and the user confirms; a No aborts the whole run, not just the
    // write test.
    options.writeTest = false;
    if (m_CB_WriteTest->isChecked()) {
        if (!m_context.dialogs.askYesNo(this, texts[added::WriteTestQuestion]))
            return;
        options.writeTest = true;
    }
    // true: each run starts from a fresh simulator.
    const std::optional<commissioning::CheckTarget> target = prepareTarget(true);
    if (!target)
        return;
    m_checkTarget = *target;
    m_outcome.reset();
    m_check.reset();
    m_traffic->clear();
    m_statistics->show(gateway::Statistics());
    m_L_Summary->clear();
    // The check plans every request when it is made, then the analysis runs again: each on its own
    // turn of the event loop, so that none holds the window long for 2000 rows.
    m_startPending = true;
    setRunning(true);
    // options are captured by value, because the local is gone by the time the timer fires.
    QTimer::singleShot(0, this, [this, options] { startCheck(options); });
}

void TFCommissioning::startCheck(const commissioning::CheckOptions& options) {
    if (!m_startPending)
        return; // cancelled or closed in between
    m_startPending = false;
    // The check is created only now, on the turn after the click, so a Cancel in between never
    // creates one.
    m_check = std::make_unique<commissioning::CommissioningCheck>(m_image, m_checkTarget, options);
    // The check's own plan replaces the plan listed before the run.
    m_rows->startPlan(m_check->plan(), m_findings);
    m_polls->start(m_check->plan().pollList);
    m_PC_Pages->setTabEnabled(3, !m_check->plan().pollList.empty());
    showBudget(
        commissioning::estimateBudget(m_check->model(), m_check->plan(), m_checkOptions.slaveTurnaroundUs),
        false);
    connect(m_check.get(), &commissioning::CommissioningCheck::rowFinished, m_rows, &RowsModel::showRow);
    connect(m_check.get(), &commissioning::CommissioningCheck::edgeFinished, m_rows, &RowsModel::showEdge);
    connect(m_check.get(), &commissioning::CommissioningCheck::pollFinished, m_polls, &PollsModel::showPoll);
    connect(m_check.get(), &commissioning::CommissioningCheck::exchangeSent, m_traffic,
            &TrafficPage::exchangeSent);
    connect(m_check.get(), &commissioning::CommissioningCheck::exchangeFinished, m_traffic,
            &TrafficPage::exchangeFinished);
    connect(m_check.get(), &commissioning::CommissioningCheck::progress, this,
            &TFCommissioning::showProgress);
    connect(m_check.get(), &commissioning::CommissioningCheck::finished, this,
            &TFCommissioning::checkFinished);
    // Taken just before the start; the report prints it as the check's time.
    m_checkedAt = QDateTime::currentDateTime();
    m_check->start();
    // The table analysis once more, as the files stand.
    QTimer::singleShot(0, this, [this] {
        findFindings();
        m_rows->setFindings(m_findings);
    });
}

void TFCommissioning::Btn_CancelClick() {
    if (m_startPending) {
        m_startPending = false;
        setRunning(false);
    } else if (m_check && m_check->isRunning()) {
        m_check->cancel();
    }
}

// The outcome is copied, so the summary and the report do not depend on the check object living
// on.
void TFCommissioning::checkFinished(const commissioning::CheckOutcome& outcome) {
    m_outcome = std::make_unique<commissioning::CheckOutcome>(outcome);
    m_rows->finish();
    m_polls->finish();
    // Shows at once any lines still held by a pause or a pending batch.
    m_traffic->model()->flush();
    setRunning(false);
    showSummary();
    // Counts as measured only when the check ran to its end with a connection.
    showBudget(outcome.budget, !outcome.cancelled && outcome.connectionError.isEmpty());
    // One last refresh, so the counters include the final requests.
    refreshStatistics();
}

void TFCommissioning::showProgress(int done, int steps) {
    // With zero steps a range of 0 to 0 would turn the bar into a busy indicator; a maximum of at
    // least 1 prevents that.
    m_PB_Progress->setRange(0, std::max(1, steps));
    m_PB_Progress->setValue(done);
    m_L_Progress->setText(m_context.state.Texts[added::CheckProgress].arg(done).arg(steps));
}

// A connection error replaces the whole summary; otherwise pending and skipped rows are counted
// together as not checked.
void TFCommissioning::showSummary() {
    if (!m_outcome)
        return;
    const TextTable& texts = m_context.state.Texts;
    const commissioning::CheckOutcome& o = *m_outcome;
    if (!o.connectionError.isEmpty()) {
        m_L_Summary->setText(texts[added::ConnectionFailed].arg(o.target, o.connectionError));
        return;
    }
    using commissioning::Verdict;
    const int edges = static_cast<int>(o.edges.size());
    QString summary = texts[added::ReportSummary]
                          .arg(o.rowsWith(Verdict::Passed))
                          .arg(static_cast<int>(o.rows.size()))
                          .arg(o.rowsWith(Verdict::Failed))
                          .arg(o.rowsWith(Verdict::Pending) + o.rowsWith(Verdict::Skipped))
                          .arg(o.edgesWith(Verdict::Passed))
                          .arg(edges);
    if (!o.polls.empty())
        summary += u'\n' + texts[added::PollListSummary]
                               .arg(o.pollsWith(Verdict::Passed))
                               .arg(static_cast<int>(o.polls.size()));
    if (o.allSlavesSilent)
        summary += u'\n' + texts[added::ReasonAllSilent];
    // Said once here rather than on every writable row.
    std::vector<int> unwritten;
    for (const commissioning::RowResult& row : o.rows) {
        // Rows that passed but whose write path was not verified are collected and listed once as
        // row ranges.
        if (row.verdict == Verdict::Passed && row.write == commissioning::WriteCheck::NotVerified)
            unwritten.push_back(row.entry.row);
    }
    if (!unwritten.empty())
        summary += u'\n' + texts[added::ReasonWritePathNotVerified] + QStringLiteral(": ") +
                   texts[kTranslateFirstHeaderText + ColRowNumber] + u' ' +
                   commissioning::rowRangesText(unwritten);
    m_L_Summary->setText(summary);
}

void TFCommissioning::showBudget(const commissioning::Budget& budget, bool measured) {
    const TextTable& texts = m_context.state.Texts;
    // The default locale formats the milliseconds with no decimals.
    const QLocale locale;
    const QString estimated = locale.toString(budget.estimatedMs, 'f', 0);
    m_L_Budget->setText(
        measured ? texts[added::BudgetMeasured].arg(estimated, locale.toString(budget.measuredMs, 'f', 0))
                 : texts[added::BudgetEstimated].arg(estimated));
}

void TFCommissioning::refreshStatistics() {
    if (m_simulator.isRunning())
        m_statistics->show(m_simulator.statistics());
}

void TFCommissioning::setRefreshInterval(int ms) {
    // The live panel polls at the same interval as the statistics.
    m_statisticsTimer.setInterval(ms);
    m_live->setInterval(ms);
}

void TFCommissioning::startLivePoll(const QModelIndex& index) {
    if (isRunning() || !m_model || !index.isValid())
        return;
    const commissioning::RowPlan* row = m_rows->plan(index.row());
    // A row with no block reads has nothing to poll.
    if (!row || row->blockReads.empty())
        return;
    // false: a simulator that is already running is reused, with its counters.
    const std::optional<commissioning::CheckTarget> target = prepareTarget(false);
    if (!target)
        return;
    // The time-out is taken from the row's first block read plus the queue margin.
    const int timeoutMs =
        commissioning::requestTimeoutMs(*m_model, row->blockReads.front(), m_checkOptions.queueMarginMs);
    m_live->poll(*target, *row, timeoutMs);
}

void TFCommissioning::followTargetChoice() {
    // Counters belong to the simulator; a converter keeps its own.
    m_PC_Pages->setTabEnabled(2, m_target->simulatorChosen());
    // A live poll against the old target is stopped.
    m_live->stop();
}

bool TFCommissioning::isRunning() const {
    // True from the click on through the queued start and the check itself.
    return m_startPending || (m_check && m_check->isRunning());
}

const commissioning::CheckOutcome* TFCommissioning::lastOutcome() const {
    return m_outcome.get();
}

void TFCommissioning::setRunning(bool running) {
    m_target->setLocked(running);
    m_requests->setLocked(running);
    m_CB_WriteTest->setEnabled(!running);
    const bool writing = isWritingReport();
    m_Btn_Run->setEnabled(!running && !writing);
    m_Btn_Cancel->setEnabled(running);
    // Report needs a finished outcome with a connection; the focus leaves Cancel as it is
    // disabled.
    m_Btn_Report->setEnabled(!running && !writing && m_outcome && m_outcome->connectionError.isEmpty());
    if (!running && m_Btn_Cancel->hasFocus())
        m_Btn_Run->setFocus();
}

void TFCommissioning::Btn_ReportClick() {
    if (!m_outcome || isRunning() || isWritingReport())
        return;
    const TextTable& texts = m_context.state.Texts;
    QString path =
        m_context.fileChooser.chooseFileToSave(this, texts[added::ReportChooserCaption],
                                               m_context.state.ProjectDir, texts[added::ReportChooserFilter]);
    if (path.isEmpty())
        return;
    // A name typed without a suffix gets ".pdf", and with it the PDF writer.
    if (QFileInfo(path).suffix().isEmpty())
        path += QStringLiteral(".pdf");
    // Laying out a report takes seconds for 2000 rows: it happens on a thread of its own, with
    // copies of everything it reads, while the window stays usable.
    const commissioning::CheckReport report =
        commissioning::makeCheckReport(m_image, m_context.state.LastProjectName, *m_outcome, m_checkedAt);
    auto error = std::make_shared<QString>();
    m_reportThread.reset(QThread::create([report, texts = m_context.state.Texts, path, error] {
        if (isHtmlPath(path))
            commissioning::writeReportHtml(report, texts, path, error.get());
        else
            report::writeReportPdf(report, texts, path, report::defaultPaperSize(), error.get());
    }));
    // With this as context the slot runs on the GUI thread, which owns the widgets.
    connect(m_reportThread.get(), &QThread::finished, this, [this, error] { reportWritten(*error); });
    m_reportThread->start();
    // Recomputes the buttons now that a report is being written, disabling Run and Report.
    setRunning(false);
    m_L_Progress->setText(texts[added::ReportWriting]);
    // A range of 0 to 0 shows the bar as busy while the report is written.
    m_PB_Progress->setRange(0, 0);
}

void TFCommissioning::reportWritten(const QString& error) {
    // The finished thread is released first; setRunning then recomputes the buttons.
    m_reportThread.reset();
    m_PB_Progress->setRange(0, 1);
    m_PB_Progress->setValue(1);
    m_L_Progress->clear();
    setRunning(false);
    if (!error.isEmpty())
        m_context.dialogs.showError(this, m_context.state.Texts[added::ReportNotWritten].arg(error));
}

void TFCommissioning::stopEverything() {
    // Clearing the flag makes a queued startCheck return without creating a check.
    m_startPending = false;
    if (m_check && m_check->isRunning())
        m_check->cancel();
    m_check.reset();
    m_live->stop();
    m_statisticsTimer.stop();
    m_simulator.stop();
    m_target->setSimulatorInfo({});
}

void TFCommissioning::done(int result) {
    // Escape, the close box and Close all end here: nothing keeps running behind a closed window.
    stopEverything();
    // Stops everything before the dialog closes, so nothing keeps running after done.
    BandedDialog::done(result);
}

} // namespace zz
