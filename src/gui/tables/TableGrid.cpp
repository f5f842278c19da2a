/*
 * Sets up the base grid: one cell selected at a time, editing started by typing or clicking, rows
 * of one fixed height, and Tab left to focus handling. It commits and closes an open editor on
 * demand, and it keeps an open editor undisturbed by changes that only alter a cell's look. It
 * paints the corner button itself, like a header section, with a caption the vertical header is
 * widened to fit.
 */
#include "gui/tables/TableGrid.h"

#include <QAbstractButton>
#include <QEvent>
#include <QHeaderView>
#include <QStyleOptionHeader>
#include <QStylePainter>
#include <algorithm>

namespace zz {

TableGrid::TableGrid(const QString& objectName, QWidget* parent)
    : QTableView(parent) {
    setObjectName(objectName);
    setSelectionMode(QAbstractItemView::SingleSelection);
    setSelectionBehavior(QAbstractItemView::SelectItems);
    setEditTriggers(QAbstractItemView::DoubleClicked | QAbstractItemView::SelectedClicked |
                    QAbstractItemView::EditKeyPressed | QAbstractItemView::AnyKeyPressed);
    // With the view's own Tab stepping off, Tab goes through focusNextPrevChild, where a subclass
    // decides what it does.
    setTabKeyNavigation(false);
    setWordWrap(false);
    horizontalHeader()->setSectionResizeMode(QHeaderView::Interactive);
    horizontalHeader()->setHighlightSections(false);
    verticalHeader()->setHighlightSections(false);
    // Rows all of one height: a long grid then needs no measuring of its rows.
    verticalHeader()->setSectionResizeMode(QHeaderView::Fixed);
    verticalHeader()->setDefaultSectionSize(fontMetrics().height() + 8);
    verticalHeader()->setDefaultAlignment(Qt::AlignCenter);

    // The corner button is the view's own child; it draws no text by itself.
    m_corner = findChild<QAbstractButton*>(QString(), Qt::FindDirectChildrenOnly);
    if (m_corner) {
        m_corner->setObjectName(objectName + QStringLiteral("_Corner"));
        m_corner->installEventFilter(this);
    }
}

void TableGrid::commitOpenEditor() {
    if (state() != QAbstractItemView::EditingState)
        return;
    QWidget* editor = indexWidget(currentIndex());
    if (!editor)
        return;
    // Commit comes before close, so the typed text is taken before the editor goes. Both calls are
    // virtual, so a subclass's overrides run here too.
    commitData(editor);
    closeEditor(editor, QAbstractItemDelegate::NoHint);
}

void TableGrid::dataChanged(const QModelIndex& topLeft, const QModelIndex& bottomRight,
                            const QList<int>& roles) {
    // Only when every listed role is something other than display or edit, such as the findings
    // background or tooltip, is the change look-only. An empty list counts as a text change.
    const bool lookOnly = !roles.isEmpty() && std::none_of(roles.begin(), roles.end(), [](int role) {
        return role == Qt::DisplayRole || role == Qt::EditRole;
    });
    // During an edit, a look-only change just repaints the viewport instead of going through
    // QTableView::dataChanged, so the open editor is left as it is.
    if (lookOnly && state() == QAbstractItemView::EditingState) {
        viewport()->update();
        return;
    }
    QTableView::dataChanged(topLeft, bottomRight, roles);
}

int TableGrid::currentRowNumber() const {
    const QModelIndex current = currentIndex();
    return current.isValid() ? current.row() + 1 : 0;
}

void TableGrid::setCornerText(const QString& text) {
    if (!m_corner)
        return;
    m_corner->setText(text);
    m_corner->setAccessibleName(text);
    // The width is the text's advance, plus two header margins, plus 8 pixels. Setting it as the
    // vertical header's minimum widens the corner above that header to fit the caption.
    const int width =
        fontMetrics().horizontalAdvance(text) + 2 * style()->pixelMetric(QStyle::PM_HeaderMargin) + 8;
    verticalHeader()->setMinimumWidth(width);
    m_corner->update();
}

QString TableGrid::cornerText() const {
    return m_corner ? m_corner->text() : QString();
}

bool TableGrid::eventFilter(QObject* watched, QEvent* event) {
    // The corner's paint events are swallowed and drawn by paintCorner instead, so the button's
    // own painting never runs.
    if (watched == m_corner && event->type() == QEvent::Paint) {
        paintCorner();
        return true;
    }
    return QTableView::eventFilter(watched, event);
}

// Drawn like a header section, so the caption sits in line with the column headers.
void TableGrid::paintCorner() {
    QStylePainter painter(m_corner);
    QStyleOptionHeader option;
    option.initFrom(m_corner);
    option.state |= QStyle::State_Enabled | QStyle::State_Raised;
    if (m_corner->isDown())
        option.state |= QStyle::State_Sunken;
    option.rect = m_corner->rect();
    option.position = QStyleOptionHeader::OnlyOneSection;
    option.orientation = Qt::Horizontal;
    option.text = m_corner->text();
    option.textAlignment = Qt::AlignCenter;
    painter.drawControl(QStyle::CE_Header, option);
}

} // namespace zz
