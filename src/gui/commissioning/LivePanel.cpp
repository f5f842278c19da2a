/*
 * Shows one row polled live: a table of its points' latest values, a sparkline of one register's
 * values when the row holds registers, and a state line with the answer time or the failure.
 * poll() first drops any earlier poller, then resets the values model and the chart, builds a new
 * commissioning::RowPoller, wires its signals to showValues, showFailure and the panel's own
 * exchange signals, and starts it. The panel owns the poller, and stop() destroys it. Moving the
 * current line in the values table picks the register the chart follows.
 */
#include "gui/commissioning/LivePanel.h"

#include "core/lang/AddedTexts.h"
#include "core/lang/TextTable.h"
#include "gateway/commissioning/RowPoller.h"
#include "gui/commissioning/LiveValuesModel.h"
#include "gui/commissioning/Sparkline.h"
#include "gui/widgets/FlatButton.h"

#include <QHBoxLayout>
#include <QHeaderView>
#include <QLabel>
#include <QLocale>
#include <QTableView>
#include <QVBoxLayout>

namespace zz {

namespace {

// Only rows of data type 3 or 4 get a chart; for any other type poll() hides it.
bool isRegister(int dataType) {
    return dataType == 3 || dataType == 4;
}

} // namespace

LivePanel::LivePanel(const TextTable& texts, QWidget* parent)
    : QFrame(parent)
    , m_texts(texts)
    , m_L_Live(new QLabel(this))
    , m_L_LiveState(new QLabel(this))
    , m_G_Values(new QTableView(this))
    , m_chart(new Sparkline(this))
    , m_Btn_StopLive(new FlatButton(QStringLiteral("Btn_StopLive"), this))
    , m_values(new LiveValuesModel(texts, this)) {
    setObjectName(QStringLiteral("P_Live"));
    setFrameShape(QFrame::StyledPanel);
    m_L_Live->setObjectName(QStringLiteral("L_Live"));
    m_L_LiveState->setObjectName(QStringLiteral("L_LiveState"));
    m_L_LiveState->setTextFormat(Qt::PlainText);
    m_L_LiveState->setWordWrap(true);
    QFont bold = m_L_Live->font();
    bold.setBold(true);
    m_L_Live->setFont(bold);
    m_G_Values->setObjectName(QStringLiteral("G_LiveValues"));
    m_G_Values->setModel(m_values);
    m_G_Values->setSelectionBehavior(QAbstractItemView::SelectRows);
    m_G_Values->setSelectionMode(QAbstractItemView::SingleSelection);
    m_G_Values->setEditTriggers(QAbstractItemView::NoEditTriggers);
    m_G_Values->verticalHeader()->hide();
    // Rows are the font's height plus 6 pixels, so they grow with the font in use.
    m_G_Values->verticalHeader()->setDefaultSectionSize(m_G_Values->fontMetrics().height() + 6);
    m_G_Values->horizontalHeader()->setStretchLastSection(true);
    m_G_Values->setMinimumWidth(220);
    m_chart->setObjectName(QStringLiteral("I_LiveChart"));
    // Moving the current line picks the register the chart follows; an invalid index, as when the
    // model resets, leaves the chart as it is.
    connect(m_G_Values->selectionModel(), &QItemSelectionModel::currentRowChanged, this,
            [this](const QModelIndex& current) {
                if (current.isValid())
                    chartPoint(current.row());
            });
    // The button is disabled once stopped and is enabled again only by the next poll().
    connect(m_Btn_StopLive, &QPushButton::clicked, this, &LivePanel::stop);
    // The button comes before the table in tab order, matching firstControl() and lastControl().
    setTabOrder(m_Btn_StopLive, m_G_Values);

    auto* heading = new QHBoxLayout;
    heading->addWidget(m_L_Live, 1);
    heading->addWidget(m_Btn_StopLive);
    auto* layout = new QVBoxLayout(this);
    layout->setContentsMargins(8, 6, 8, 6);
    layout->addLayout(heading);
    layout->addWidget(m_L_LiveState);
    layout->addWidget(m_chart);
    layout->addWidget(m_G_Values, 1);
    // Sets the texts once now; poll() calls applyTexts() again so that the title carries the new
    // row number.
    applyTexts();
}

LivePanel::~LivePanel() = default;

QWidget* LivePanel::firstControl() const {
    return m_Btn_StopLive;
}

QWidget* LivePanel::lastControl() const {
    return m_G_Values;
}

void LivePanel::applyTexts() {
    // polledRow() gives 0 while nothing is polled, so before the first poll the title names row 0.
    m_L_Live->setText(m_texts[added::LiveTitle].arg(polledRow()));
    m_Btn_StopLive->setText(m_texts[added::LiveStop]);
    // The headers come from the text table, so views are told to read them again after a language
    // change.
    m_values->headerDataChanged(Qt::Horizontal, 0, LiveValuesModel::ColumnCount - 1);
}

// The interval is kept for later pollers too; a running poller takes it at once.
void LivePanel::setInterval(int ms) {
    m_intervalMs = ms;
    if (m_poller)
        m_poller->setInterval(ms);
}

void LivePanel::poll(const commissioning::CheckTarget& target, const commissioning::RowPlan& row,
                     int timeoutMs) {
    // Dropping the previous poller first means its late signals can no longer reach this panel;
    // stop() emits stopped() only if one existed.
    stop();
    m_values->startRow(row.entry.dataType, row.entry.tcpAddress, row.entry.points);
    m_chart->clear();
    // With the chart hidden, showValues() adds nothing to it.
    m_chart->setVisible(isRegister(row.entry.dataType));
    // The chart follows the first point until the user picks another line.
    m_chartedPoint = 0;
    m_L_LiveState->clear();
    m_poller = std::make_unique<commissioning::RowPoller>(target, row, timeoutMs);
    m_poller->setInterval(m_intervalMs);
    connect(m_poller.get(), &commissioning::RowPoller::valuesRead, this, &LivePanel::showValues);
    connect(m_poller.get(), &commissioning::RowPoller::readFailed, this, &LivePanel::showFailure);
    // The exchange signals pass straight on to the panel's own signals, for the traffic view.
    connect(m_poller.get(), &commissioning::RowPoller::exchangeSent, this, &LivePanel::exchangeSent);
    connect(m_poller.get(), &commissioning::RowPoller::exchangeFinished, this, &LivePanel::exchangeFinished);
    // The title reads the row number from m_poller, so it is set only after the poller exists.
    applyTexts();
    m_Btn_StopLive->setEnabled(true);
    show();
    // Started only after every signal is connected and the panel is shown.
    m_poller->start();
}

void LivePanel::stop() {
    // With nothing polled there is no stopped() signal, so a second stop() does nothing.
    if (!m_poller)
        return;
    // Destroying the poller ends its rounds; Qt drops its connections with it.
    m_poller.reset();
    m_Btn_StopLive->setEnabled(false);
    emit stopped();
}

bool LivePanel::isPolling() const {
    // A poller can exist without running, and polledRow() still names its row then; only a running
    // poller counts here.
    return m_poller && m_poller->isRunning();
}

int LivePanel::polledRow() const {
    return m_poller ? m_poller->row().entry.row : 0;
}

void LivePanel::showValues(const std::vector<std::uint16_t>& values, double ms) {
    m_values->showValues(values);
    // Shows the round's answer time with one decimal in the user's locale, e.g. "12.3 ms". This
    // also replaces any failure text left from an earlier round.
    m_L_LiveState->setText(
        QStringLiteral("%1 %2").arg(QLocale().toString(ms, 'f', 1), m_texts[added::ColumnMs]));
    const auto point = static_cast<std::size_t>(m_chartedPoint);
    if (m_chart->isVisible() && point < values.size())
        m_chart->addValue(values[point]);
}

void LivePanel::showFailure(const commissioning::Exchange& exchange) {
    using commissioning::ExchangeOutcome;
    QString text;
    // An exception answer shows its code and its meaning, a timeout shows its own text, and any
    // other outcome shows the exchange's error.
    switch (exchange.outcome) {
    case ExchangeOutcome::Exception:
        text = m_texts[added::OutcomeException]
                   .arg(exchange.exception)
                   .arg(commissioning::exceptionText(exchange.exception, m_texts));
        break;
    case ExchangeOutcome::Timeout:
        text = m_texts[added::OutcomeTimeout];
        break;
    default:
        text = m_texts[added::OutcomeError].arg(exchange.error);
        break;
    }
    // The values table keeps the last good round's values; only the state line tells of the
    // failure.
    m_L_LiveState->setText(text);
}

void LivePanel::chartPoint(int point) {
    // Picking the line already charted keeps the chart's history.
    if (point == m_chartedPoint)
        return;
    m_chartedPoint = point;
    // A new register starts a new chart: a line through two registers' values would mislead.
    m_chart->clear();
}

} // namespace zz
