/*
 * Draws a bounded history of values as a line scaled between its own minimum and maximum, with
 * those two values as labels at the left and a dot on the newest value. Once the deque is longer
 * than the capacity, setCapacity and addValue drop the oldest values from the front, and each
 * change schedules a repaint.
 */
#include "gui/commissioning/Sparkline.h"

#include "gui/widgets/AppStyle.h"

#include <QLocale>
#include <QPainter>
#include <QPainterPath>
#include <algorithm>

namespace zz {

Sparkline::Sparkline(QWidget* parent)
    : QWidget(parent) {
    setSizePolicy(QSizePolicy::Expanding, QSizePolicy::Fixed);
}

void Sparkline::setCapacity(int capacity) {
    // At least two, because paintEvent divides the plot width by the capacity minus one.
    m_capacity = std::max(2, capacity);
    while (static_cast<int>(m_values.size()) > m_capacity)
        m_values.pop_front();
    update();
}

void Sparkline::addValue(double value) {
    m_values.push_back(value);
    if (static_cast<int>(m_values.size()) > m_capacity)
        m_values.pop_front();
    update();
}

void Sparkline::clear() {
    m_values.clear();
    update();
}

void Sparkline::paintEvent(QPaintEvent*) {
    QPainter painter(this);
    painter.setRenderHint(QPainter::Antialiasing);
    painter.fillRect(rect(), Qt::white);
    painter.setPen(style::kFrameColor);
    painter.drawRect(rect().adjusted(0, 0, -1, -1));
    if (m_values.empty())
        return;

    const auto [low, high] = std::minmax_element(m_values.begin(), m_values.end());
    const QFontMetrics metrics(font());
    const QString top = QLocale().toString(*high, 'f', 0);
    const QString bottom = QLocale().toString(*low, 'f', 0);
    // The labels show the minimum and maximum rounded to whole numbers; the wider of the two, plus
    // 6 pixels, sets the left margin of the plot.
    const int labelWidth = std::max(metrics.horizontalAdvance(top), metrics.horizontalAdvance(bottom)) + 6;
    const QRectF plot = QRectF(rect()).adjusted(labelWidth, 4, -4, -4);

    painter.setPen(style::kStepLabelColor);
    painter.drawText(QRectF(0, 2, labelWidth - 3, metrics.height()), Qt::AlignRight | Qt::AlignTop, top);
    painter.drawText(QRectF(0, height() - metrics.height() - 2, labelWidth - 3, metrics.height()),
                     Qt::AlignRight | Qt::AlignBottom, bottom);

    // The whole capacity spans the width, so a value moves left at a steady pace as others come.
    const double span = *high - *low;
    // Example: capacity 60 and a plot 236 wide give a step of 4; with 10 values the first sits 36
    // left of the right edge and the newest sits on it.
    const double step = plot.width() / (m_capacity - 1);
    const double firstX = plot.right() - step * static_cast<double>(m_values.size() - 1);
    const auto pointAt = [&](std::size_t i) {
        // When every value is equal the span is 0, so the line is drawn at mid-height instead of
        // dividing by zero.
        const double fraction = span > 0 ? (m_values[i] - *low) / span : 0.5;
        return QPointF(firstX + step * static_cast<double>(i), plot.bottom() - fraction * plot.height());
    };
    QPainterPath path(pointAt(0));
    for (std::size_t i = 1; i < m_values.size(); ++i)
        path.lineTo(pointAt(i));
    painter.setPen(QPen(style::kLinkColor, 1.5));
    painter.drawPath(path);
    painter.setBrush(style::kPressedColor);
    painter.setPen(Qt::NoPen);
    painter.drawEllipse(pointAt(m_values.size() - 1), 2.5, 2.5);
}

} // namespace zz
