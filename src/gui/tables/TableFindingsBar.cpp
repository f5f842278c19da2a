/*
 * Builds the findings line from a findings proxy's marks and moves the grid's cursor from finding
 * to finding. refresh rebuilds the icon, the count and the table-wide messages when the proxy
 * signals findingsChanged, and once at construction. goTo commits the open editor and runs any due
 * analysis before it asks for the next or previous stop, so the step sees the current text. It
 * then makes that cell current, scrolls it whole into view and writes its position into the count.
 * Marks number rows from 1 while the model counts from 0, so rows are shifted by one in both
 * directions.
 */
#include "gui/tables/TableFindingsBar.h"

#include "core/lang/AddedTexts.h"
#include "core/lang/TextTable.h"
#include "gui/tables/TableFindingsProxy.h"
#include "gui/tables/TableGrid.h"

#include <QApplication>
#include <QHBoxLayout>
#include <QLabel>
#include <QLayout>
#include <QPushButton>
#include <QShortcut>
#include <QStyle>
#include <algorithm>

namespace zz {

TableFindingsBar::TableFindingsBar(TableFindingsProxy* findings, TableGrid* grid, const TextTable& texts,
                                   QWidget* window)
    : QWidget(window)
    , m_findings(findings)
    , m_grid(grid)
    , m_texts(texts)
    , m_icon(new QLabel(this))
    , m_count(new QPushButton(this))
    , m_tableMessages(new QLabel(this)) {
    setObjectName(QStringLiteral("P_Findings"));
    m_icon->setObjectName(QStringLiteral("I_Findings"));
    m_count->setObjectName(QStringLiteral("Btn_NextFinding"));
    m_tableMessages->setObjectName(QStringLiteral("L_TableFindings"));

    // A link-like count: clicking it must leave the focus in the grid, where it lands the cursor.
    m_count->setFlat(true);
    m_count->setFocusPolicy(Qt::NoFocus);
    m_count->setCursor(Qt::PointingHandCursor);
    // The messages are shown as they are, never read as markup.
    m_icon->setTextFormat(Qt::PlainText);
    m_tableMessages->setTextFormat(Qt::PlainText);
    m_tableMessages->setWordWrap(true);

    auto* layout = new QHBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->addWidget(m_icon);
    layout->addWidget(m_count);
    layout->addWidget(m_tableMessages, 1);

    connect(m_count, &QPushButton::clicked, this, &TableFindingsBar::goToNextFinding);
    // Parented to the window and not to the bar, so they work whichever child of the window holds
    // the focus.
    auto* next = new QShortcut(QKeySequence(Qt::Key_F8), window);
    auto* previous = new QShortcut(QKeySequence(Qt::SHIFT | Qt::Key_F8), window);
    connect(next, &QShortcut::activated, this, &TableFindingsBar::goToNextFinding);
    connect(previous, &QShortcut::activated, this, &TableFindingsBar::goToPreviousFinding);
    connect(m_findings, &TableFindingsProxy::findingsChanged, this, &TableFindingsBar::refresh);
    // Run once here so the bar matches the current marks before any change arrives.
    refresh();
}

void TableFindingsBar::refresh() {
    const FindingMarks& marks = m_findings->marks();
    QStringList messages;
    for (const Finding* finding : marks.tableFindings())
        messages.append(finding->message);
    const int count = marks.cellFindingCount();
    // A single Invalid finding in the list switches the icon to the critical one; otherwise it is
    // the warning icon.
    const bool anyInvalid = std::any_of(marks.findings().begin(), marks.findings().end(),
                                        [](const Finding& f) { return f.kind == FindingKind::Invalid; });
    const int iconSize = style()->pixelMetric(QStyle::PM_SmallIconSize, nullptr, this);
    const QStyle::StandardPixmap icon =
        anyInvalid ? QStyle::SP_MessageBoxCritical : QStyle::SP_MessageBoxWarning;
    m_icon->setPixmap(style()->standardIcon(icon, nullptr, this).pixmap(iconSize));
    m_count->setText(m_texts[added::FindingsCount].arg(QString::number(count)));
    m_count->setToolTip(m_texts[added::FindingsGoToNext]);
    // The count hides at zero cell findings, but the bar stays up while table messages remain: a
    // count of 0 with two table messages still shows the bar with only those messages.
    m_count->setVisible(count > 0);
    m_tableMessages->setText(messages.join(QLatin1Char('\n')));
    m_tableMessages->setVisible(!messages.isEmpty());
    setVisible(count > 0 || !messages.isEmpty());
}

void TableFindingsBar::goToNextFinding() {
    goTo(true);
}

void TableFindingsBar::goToPreviousFinding() {
    goTo(false);
}

void TableFindingsBar::goTo(bool forward) {
    // What is still being typed counts, and so does an edit whose analysis is still due.
    m_grid->commitOpenEditor();
    if (m_findings->analysisPending())
        m_findings->analyseNow();
    const QModelIndex current = m_grid->currentIndex();
    // Marks count rows from 1, so the model's row 4 is looked up as row 5. With no current cell, a
    // default GridCell is the starting point.
    const GridCell from = current.isValid() ? GridCell{current.row() + 1, current.column()} : GridCell{};
    const FindingMarks& marks = m_findings->marks();
    const std::optional<GridCell> stop = forward ? marks.nextStop(from) : marks.previousStop(from);
    // No stop: the cursor and the count stay as they are.
    if (!stop)
        return;
    // Back to the model's 0-based row, as an index of the proxy, which is the model the grid
    // shows.
    const QModelIndex cell = m_findings->index(stop->row - 1, stop->column);
    m_grid->setCurrentIndex(cell);
    // The line may just have appeared or grown: the grid's final size first, then a cell cut by
    // its edge is brought to the middle, whole.
    if (QLayout* layout = window()->layout())
        layout->activate();
    // Scrolls only when the cell's rectangle is not wholly inside the viewport, so a finding
    // already in view does not make the grid jump.
    if (!m_grid->viewport()->rect().contains(m_grid->visualRect(cell)))
        m_grid->scrollTo(cell, QAbstractItemView::PositionAtCenter);
    m_grid->setFocus();
    // The count now reads as a position, such as 3 of 7, until the next refresh puts back the
    // plain total.
    m_count->setText(m_texts[added::FindingsPosition].arg(QString::number(marks.findingNumberAt(*stop)),
                                                          QString::number(marks.cellFindingCount())));
}

} // namespace zz
