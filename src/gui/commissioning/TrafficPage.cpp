/*
 * Builds the traffic tab: a table view over a filter proxy that sits on the batching traffic
 * model, with a pause button, a row spin box and an outcome combo that drive the filter, a label
 * for lines held back while paused, and a CSV export. Exchanges from a check or a live poll go
 * straight to the model, added when sent and updated when finished. The view follows new lines
 * only while its scroll bar stands at the maximum. applyTexts runs once at construction and again
 * on each language change, and it rebuilds the outcome choices without losing the one chosen.
 */
#include "gui/commissioning/TrafficPage.h"

#include "core/common/Errors.h"
#include "core/common/FileIo.h"
#include "core/lang/AddedTexts.h"
#include "core/lang/TextTable.h"
#include "core/tables/TranslateTable.h"
#include "gateway/commissioning/ExchangeCsv.h"
#include "gui/commissioning/TrafficFilter.h"
#include "gui/commissioning/TrafficModel.h"
#include "gui/seams/Seams.h"
#include "gui/widgets/ButtonShortcuts.h"
#include "gui/widgets/FlatButton.h"

#include <QComboBox>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QLabel>
#include <QRegularExpression>
#include <QScrollBar>
#include <QSpinBox>
#include <QTableView>
#include <QVBoxLayout>

namespace zz {

namespace {

// The save dialog's type filter for the export.
const QString kCsvFilter = QStringLiteral("CSV (*.csv)");

} // namespace

// Every widget, the model and the filter are parented to the page, so Qt deletes them with it.
TrafficPage::TrafficPage(const TextTable& texts, UserDialogs& dialogs, FileChooser& files, QWidget* parent)
    : QWidget(parent)
    , m_texts(texts)
    , m_dialogs(dialogs)
    , m_files(files)
    , m_model(new TrafficModel(texts, this))
    , m_filter(new TrafficFilter(this))
    , m_Btn_Pause(new FlatButton(QStringLiteral("Btn_Pause"), this))
    , m_E_FilterRow(new QSpinBox(this))
    , m_CB_FilterOutcome(new QComboBox(this))
    , m_Btn_ExportTraffic(new FlatButton(QStringLiteral("Btn_ExportTraffic"), this))
    , m_L_Waiting(new QLabel(this))
    , m_G_Traffic(new QTableView(this)) {
    setObjectName(QStringLiteral("P_Traffic"));
    // The filter gets its source before the view gets the filter, so the view never shows a proxy
    // without a source.
    m_filter->setSourceModel(m_model);
    m_E_FilterRow->setObjectName(QStringLiteral("E_FilterRow"));
    // At the minimum of 0 the spin box shows the special value text set in applyTexts instead of a
    // number.
    m_E_FilterRow->setRange(0, 2000);
    m_CB_FilterOutcome->setObjectName(QStringLiteral("CB_FilterOutcome"));
    m_L_Waiting->setObjectName(QStringLiteral("L_Waiting"));
    m_G_Traffic->setObjectName(QStringLiteral("G_Traffic"));
    m_G_Traffic->setModel(m_filter);
    m_G_Traffic->setSelectionBehavior(QAbstractItemView::SelectRows);
    m_G_Traffic->setEditTriggers(QAbstractItemView::NoEditTriggers);
    m_G_Traffic->verticalHeader()->hide();
    // Fixed row heights: the view never measures thousands of lines.
    m_G_Traffic->verticalHeader()->setSectionResizeMode(QHeaderView::Fixed);
    // One line of text plus 6 pixels of padding.
    m_G_Traffic->verticalHeader()->setDefaultSectionSize(m_G_Traffic->fontMetrics().height() + 6);
    m_G_Traffic->horizontalHeader()->setStretchLastSection(true);
    const QFontMetrics metrics(font());
    // Widths come from sample texts in the page's font plus a 16-pixel margin, so they never
    // depend on the contents.
    m_G_Traffic->setColumnWidth(TrafficModel::ColTime,
                                metrics.horizontalAdvance(QStringLiteral("00:00:00.000")) + 16);
    // ColOutcome gets no width here and keeps the header's default; ColMs, as the last section,
    // also stretches.
    for (const int column : {TrafficModel::ColUnit, TrafficModel::ColFunction, TrafficModel::ColCount,
                             TrafficModel::ColRow, TrafficModel::ColMs})
        m_G_Traffic->setColumnWidth(column, metrics.horizontalAdvance(QStringLiteral("Function")) + 16);
    m_G_Traffic->setColumnWidth(TrafficModel::ColAddress,
                                metrics.horizontalAdvance(QStringLiteral("Address0")) + 16);

    // The view follows new lines while it stands at the end; a user who scrolled up stays put.
    connect(m_G_Traffic->verticalScrollBar(), &QScrollBar::valueChanged, this,
            [this](int value) { m_followEnd = value == m_G_Traffic->verticalScrollBar()->maximum(); });
    // This listens on the filter rather than on the model, so it reacts only to inserted lines
    // that the filter shows.
    connect(m_filter, &QAbstractItemModel::rowsInserted, this, [this] {
        if (m_followEnd)
            m_G_Traffic->scrollToBottom();
    });
    connect(m_model, &TrafficModel::waitingChanged, this, &TrafficPage::showWaiting);
    connect(m_Btn_Pause, &QPushButton::clicked, this, &TrafficPage::togglePause);
    connect(m_Btn_ExportTraffic, &QPushButton::clicked, this, &TrafficPage::exportCsv);
    // Each step of the spin box refilters at once.
    connect(m_E_FilterRow, &QSpinBox::valueChanged, m_filter, &TrafficFilter::setRow);
    // The item data holds an Outcomes value stored as int by fillOutcomeChoices, so it is cast
    // back here.
    connect(m_CB_FilterOutcome, &QComboBox::currentIndexChanged, this, [this](int index) {
        m_filter->setOutcomes(
            static_cast<TrafficFilter::Outcomes>(m_CB_FilterOutcome->itemData(index).toInt()));
    });

    // The waiting label takes the spare width (stretch 1), which keeps the export button at the
    // right edge.
    auto* tools = new QHBoxLayout;
    tools->addWidget(m_Btn_Pause);
    tools->addSpacing(12);
    tools->addWidget(m_E_FilterRow);
    tools->addWidget(m_CB_FilterOutcome);
    tools->addSpacing(12);
    tools->addWidget(m_L_Waiting, 1);
    tools->addWidget(m_Btn_ExportTraffic);
    auto* layout = new QVBoxLayout(this);
    layout->setContentsMargins(6, 6, 6, 6);
    layout->addLayout(tools);
    layout->addWidget(m_G_Traffic, 1);

    // firstControl and lastControl let the dialog splice this chain into its own tab order.
    setTabOrder(m_Btn_Pause, m_E_FilterRow);
    setTabOrder(m_E_FilterRow, m_CB_FilterOutcome);
    setTabOrder(m_CB_FilterOutcome, m_Btn_ExportTraffic);
    setTabOrder(m_Btn_ExportTraffic, m_G_Traffic);
    // Runs last because it touches every widget and the model.
    applyTexts();
}

void TrafficPage::applyTexts() {
    // Follows the model's state, so a language change during a pause keeps the Resume caption.
    m_Btn_Pause->setText(m_texts[m_model->isPaused() ? added::TrafficResume : added::TrafficPause]);
    m_E_FilterRow->setSpecialValueText(m_texts[added::FilterAllRows]);
    // The prefix is the row-number column's header text from the translate table, followed by a
    // space.
    m_E_FilterRow->setPrefix(m_texts[kTranslateFirstHeaderText + ColRowNumber] + u' ');
    m_Btn_ExportTraffic->setText(m_texts[added::GridExportCsv]);
    fillOutcomeChoices();
    // Rewords the waiting label in the new language, keeping the current count.
    showWaiting(m_model->waitingCount());
    m_model->applyTexts();
}

void TrafficPage::fillOutcomeChoices() {
    using Outcomes = TrafficFilter::Outcomes;
    // Read before clear(), which leaves the combo with no current item (-1).
    const int chosen = m_CB_FilterOutcome->currentIndex();
    const std::pair<Outcomes, int> choices[] = {
        {Outcomes::All, added::FilterAllOutcomes},  {Outcomes::NotOk, added::FilterNotOk},
        {Outcomes::Ok, added::OutcomeOk},           {Outcomes::Exception, added::StatisticsExceptions},
        {Outcomes::Timeout, added::OutcomeTimeout}, {Outcomes::Error, added::OutcomeError}};
    // Without this, clear, addItem and setCurrentIndex would each emit currentIndexChanged and
    // push passing values into the filter; the list order is fixed, so the restored index still
    // matches the filter's outcome.
    const QSignalBlocker quiet(m_CB_FilterOutcome);
    m_CB_FilterOutcome->clear();
    for (const auto& [outcomes, text] : choices) {
        // "error: %1" names the kind without its detail.
        QString caption = m_texts[text];
        // Removes a colon with its surrounding spaces and the placeholder, so "error: %1" becomes
        // "error".
        caption.remove(QRegularExpression(QStringLiteral("\\s*:\\s*%1")));
        m_CB_FilterOutcome->addItem(caption, static_cast<int>(outcomes));
    }
    // On the first fill chosen is -1, so the first choice (All) is selected.
    m_CB_FilterOutcome->setCurrentIndex(std::max(0, chosen));
}

void TrafficPage::exchangeSent(const commissioning::Exchange& exchange) {
    m_model->append(exchange);
}

void TrafficPage::exchangeFinished(const commissioning::Exchange& exchange) {
    m_model->update(exchange);
}

void TrafficPage::clear() {
    m_model->clear();
    // After a clear the next lines are followed again, even if the user had scrolled up before.
    m_followEnd = true;
}

void TrafficPage::togglePause() {
    m_model->setPaused(!m_model->isPaused());
    m_Btn_Pause->setText(m_texts[m_model->isPaused() ? added::TrafficResume : added::TrafficPause]);
    // A new caption has no letter yet: the window's letters are dealt again.
    assignAltShortcuts(window());
    // On resume the held lines appear; the view jumps to them only if it was following the end.
    if (!m_model->isPaused() && m_followEnd)
        m_G_Traffic->scrollToBottom();
}

void TrafficPage::showWaiting(int waiting) {
    // An empty text hides the count when nothing waits.
    m_L_Waiting->setText(waiting > 0 ? m_texts[added::TrafficWaiting].arg(waiting) : QString());
}

void TrafficPage::exportCsv() {
    // Flushes first, so lines still held by a pause or by a pending batch reach the filter and the
    // export.
    m_model->flush();
    const QString path =
        m_files.chooseFileToSave(window(), m_texts[added::GridExportCsv], QString(), kCsvFilter);
    // An empty path means the user cancelled the dialog.
    if (path.isEmpty())
        return;
    // What the filter shows is what is exported.
    std::vector<commissioning::Exchange> shown;
    shown.reserve(static_cast<std::size_t>(m_filter->rowCount()));
    for (int row = 0; row < m_filter->rowCount(); ++row)
        shown.push_back(m_model->record(m_filter->mapToSource(m_filter->index(row, 0)).row()));
    try {
        // Only Error is caught and shown in a dialog; any other exception passes on to the caller.
        writeFileAtomically(path, commissioning::exchangesToCsv(shown));
    } catch (const Error& e) {
        m_dialogs.showError(window(), e.message());
    }
}

QWidget* TrafficPage::firstControl() const {
    return m_Btn_Pause;
}

QWidget* TrafficPage::lastControl() const {
    return m_G_Traffic;
}

} // namespace zz
