/*
 * A collapsible section: a hand-painted, focusable heading over a content widget. The heading
 * emits activated on a left click released inside it, or on Space, Return or Enter; the panel
 * connects this to toggleCollapsed. setCollapsed hides or shows the content, flips the heading's
 * chevron and emits collapsedChanged. The heading's own flag only steers painting, so state should
 * change through the panel's setCollapsed.
 */
#include "gui/widgets/CategoryPanel.h"

#include "gui/widgets/AppStyle.h"

#include <QKeyEvent>
#include <QMouseEvent>
#include <QPainter>
#include <QPainterPath>
#include <QVBoxLayout>

namespace zz {

namespace {

// One padding sits left of the text, two between the text and the chevron, and one right of the
// chevron.
constexpr int kHeadingPadding = 5;
constexpr int kChevronWidth = 9;
constexpr int kChevronHeight = 5;

} // namespace

CategoryPanelHeading::CategoryPanelHeading(QWidget* parent)
    : QWidget(parent) {
    // StrongFocus lets both Tab and a click give focus, so keyPressEvent can react.
    setFocusPolicy(Qt::StrongFocus);
    setCursor(Qt::PointingHandCursor);
    setSizePolicy(QSizePolicy::Preferred, QSizePolicy::Fixed);
    QFont bold = font();
    bold.setBold(true);
    setFont(bold);
}

void CategoryPanelHeading::setCaption(const QString& caption) {
    m_caption = caption;
    setAccessibleName(caption);
    // The caption's width changes sizeHint, so the layout must ask again.
    updateGeometry();
    update();
}

void CategoryPanelHeading::setCollapsed(bool collapsed) {
    m_collapsed = collapsed;
    update();
}

QSize CategoryPanelHeading::sizeHint() const {
    const QFontMetrics metrics(font());
    // Example: a 100-pixel caption gives a width of 100 + 20 + 9 = 129, and a height of the font's
    // height plus 10.
    return {metrics.horizontalAdvance(m_caption) + 4 * kHeadingPadding + kChevronWidth,
            metrics.height() + 2 * kHeadingPadding};
}

QSize CategoryPanelHeading::minimumSizeHint() const {
    // Narrow enough to show only the chevron (3 × 5 + 9 = 24); the caption is then elided.
    return {3 * kHeadingPadding + kChevronWidth, sizeHint().height()};
}

void CategoryPanelHeading::paintEvent(QPaintEvent*) {
    QPainter painter(this);
    painter.fillRect(rect(), style::kFillColor.darker(108));
    painter.setPen(style::kFrameColor);
    painter.drawLine(rect().bottomLeft(), rect().bottomRight());

    // Stops short of the chevron's area, so elision never runs into it.
    const QRect textRect = rect().adjusted(kHeadingPadding, 0, -(2 * kHeadingPadding + kChevronWidth), 0);
    painter.setPen(palette().color(QPalette::WindowText));
    painter.drawText(textRect, Qt::AlignVCenter | Qt::AlignLeft,
                     fontMetrics().elidedText(m_caption, Qt::ElideRight, textRect.width()));

    // Up while open (a click collapses), down while collapsed.
    const qreal right = width() - kHeadingPadding;
    const qreal left = right - kChevronWidth;
    const qreal middle = height() / 2.0;
    // Example: at a height of 24 the middle is 12. Collapsed, the tip is at 14.5 with the ends at
    // 9.5, so the chevron points down; open, it is the other way round.
    const qreal tip = m_collapsed ? middle + kChevronHeight / 2.0 : middle - kChevronHeight / 2.0;
    const qreal ends = m_collapsed ? middle - kChevronHeight / 2.0 : middle + kChevronHeight / 2.0;
    QPainterPath chevron;
    chevron.moveTo(left, ends);
    chevron.lineTo((left + right) / 2.0, tip);
    chevron.lineTo(right, ends);
    painter.setRenderHint(QPainter::Antialiasing);
    painter.setPen(QPen(palette().color(QPalette::WindowText), 1.6));
    painter.drawPath(chevron);

    if (hasFocus()) {
        painter.setRenderHint(QPainter::Antialiasing, false);
        painter.setPen(QPen(style::kFocusColor, 1, Qt::DotLine));
        painter.drawRect(rect().adjusted(1, 1, -2, -2));
    }
}

void CategoryPanelHeading::mouseReleaseEvent(QMouseEvent* event) {
    // Only a release inside the heading counts, so dragging out of it cancels the click.
    if (event->button() == Qt::LeftButton && rect().contains(event->position().toPoint())) {
        emit activated();
        return;
    }
    QWidget::mouseReleaseEvent(event);
}

void CategoryPanelHeading::keyPressEvent(QKeyEvent* event) {
    if (event->key() == Qt::Key_Space || event->key() == Qt::Key_Return || event->key() == Qt::Key_Enter) {
        emit activated();
        return;
    }
    QWidget::keyPressEvent(event);
}

CategoryPanel::CategoryPanel(const QString& objectName, QWidget* parent)
    : QWidget(parent)
    , m_heading(new CategoryPanelHeading(this))
    , m_content(new QWidget(this)) {
    setObjectName(objectName);
    m_heading->setObjectName(objectName + QStringLiteral("_Heading"));
    m_content->setObjectName(objectName + QStringLiteral("_Content"));
    // Fixed height: the panel is as tall as its heading plus the content while that is visible.
    setSizePolicy(QSizePolicy::Preferred, QSizePolicy::Fixed);

    auto* layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->setSpacing(0);
    layout->addWidget(m_heading);
    layout->addWidget(m_content);

    connect(m_heading, &CategoryPanelHeading::activated, this, &CategoryPanel::toggleCollapsed);
}

void CategoryPanel::setCaption(const QString& caption) {
    m_heading->setCaption(caption);
}

QString CategoryPanel::caption() const {
    return m_heading->caption();
}

void CategoryPanel::setCollapsed(bool collapsed) {
    // Setting the same state again does nothing, so collapsedChanged fires only on a real change.
    if (collapsed == m_collapsed)
        return;
    m_collapsed = collapsed;
    m_content->setVisible(!collapsed);
    m_heading->setCollapsed(collapsed);
    emit collapsedChanged(collapsed);
}

} // namespace zz
