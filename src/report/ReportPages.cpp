#include "report/ReportPages.h"

#include <QAbstractTextDocumentLayout>
#include <QPainter>
#include <QTextBlock>
#include <QTextFrame>
#include <QTextLayout>
#include <QTextTable>
#include <algorithm>

namespace zz::report {

namespace {

QImage deviceAt(int dpi) {
    QImage device(1, 1, QImage::Format_RGB32);
    const int dotsPerMeter = qRound(dpi / 0.0254);
    device.setDotsPerMeterX(dotsPerMeter);
    device.setDotsPerMeterY(dotsPerMeter);
    return device;
}

// The top of a table row, its border included.
qreal rowTop(const QTextTable& table, int row, QAbstractTextDocumentLayout& layout) {
    qreal top = -1;
    for (int column = 0; column < table.columns(); ++column) {
        const QTextTableCell cell = table.cellAt(row, column);
        if (!cell.isValid() || cell.row() != row)
            continue;
        const qreal y = layout.blockBoundingRect(cell.firstCursorPosition().block()).top();
        top = top < 0 ? y : std::min(top, y);
    }
    const QTextTableFormat format = table.format();
    return top - format.cellPadding() - format.border();
}

// The bottom of a table's last row, its border included.
qreal tableBottom(const QTextTable& table, QAbstractTextDocumentLayout& layout) {
    qreal bottom = 0;
    const int last = table.rows() - 1;
    for (int column = 0; column < table.columns(); ++column) {
        const QTextTableCell cell = table.cellAt(last, column);
        if (cell.isValid())
            bottom = std::max(bottom, layout.blockBoundingRect(cell.lastCursorPosition().block()).bottom());
    }
    const QTextTableFormat format = table.format();
    return bottom + format.cellPadding() + format.border();
}

} // namespace

ReportPages::ReportPages(const QString& html, const QString& footText, QSizeF page, int dpi)
    : m_footText(footText)
    , m_device(deviceAt(dpi)) {
    QFont font(QStringLiteral("DejaVu Sans"));
    font.setStyleHint(QFont::SansSerif);
    font.setPointSizeF(8);
    // Without hinting, text takes the same room at every scale it is drawn at.
    font.setHintingPreference(QFont::PreferNoHinting);
    m_footFont = font;
    // The foot is drawn straight on devices of other resolutions under a scale: sized in the
    // layout's pixels it stays as laid out, where a size in points would grow with the device.
    m_footFont.setPixelSize(qRound(font.pointSizeF() * dpi / 72.0));
    m_document.setDefaultFont(font);
    m_document.documentLayout()->setPaintDevice(&m_device);
    m_document.setDocumentMargin(0);
    m_document.setHtml(html);
    m_footHeight = QFontMetricsF(m_footFont, &m_device).height() * 2;
    m_page = QSizeF(page.width(), page.height() - m_footHeight);
    m_document.setTextWidth(m_page.width());
    cutPages();
}

void ReportPages::findBreaks() {
    QAbstractTextDocumentLayout& layout = *m_document.documentLayout();
    bool afterHeading = false;
    // The table just passed, while only empty blocks follow it: a table then is its next part.
    const QTextTable* previous = nullptr;
    qreal previousBottom = 0;
    std::vector<qreal> breaks;
    struct DocumentTable {
        qreal top, headingBottom, bottom;
    };
    std::vector<DocumentTable> tables;
    for (QTextFrame::iterator it = m_document.rootFrame()->begin(); !it.atEnd(); ++it) {
        if (QTextFrame* frame = it.currentFrame()) {
            const auto* table = qobject_cast<QTextTable*>(frame);
            // A table's frame box reaches past its lines; its rows say where they are.
            QRectF box = layout.frameBoundingRect(frame);
            if (table && table->rows() > 0)
                box = QRectF(box.left(), rowTop(*table, 0, layout), box.width(),
                             tableBottom(*table, layout) - rowTop(*table, 0, layout));
            const int headingRows = table ? table->format().headerRowCount() : 0;
            const qreal headingBottom = table && headingRows > 0 && headingRows < table->rows()
                                            ? rowTop(*table, headingRows, layout)
                                            : box.top();
            const bool part = table && previous && previous->columns() == table->columns();
            if (part) {
                // The part's heading row and the line under it: the previous part's bottom line
                // takes its place.
                m_cuts.push_back({previousBottom, headingBottom + table->format().border()});
                tables.back().bottom = box.bottom();
            } else {
                // A table stays with the heading above it.
                if (!afterHeading)
                    breaks.push_back(box.top());
                if (table)
                    tables.push_back({box.top(), headingBottom, box.bottom()});
            }
            if (table) {
                // Never a heading row alone at the foot of a page: the first break is after a row.
                for (int row = headingRows + 1; row < table->rows(); ++row)
                    breaks.push_back(rowTop(*table, row, layout));
            }
            breaks.push_back(box.bottom());
            previous = table;
            previousBottom = box.bottom();
            afterHeading = false;
            continue;
        }
        const QTextBlock block = it.currentBlock();
        if (previous && block.text().isEmpty())
            continue;
        previous = nullptr;
        const QRectF box = layout.blockBoundingRect(block);
        if (!afterHeading)
            breaks.push_back(box.top());
        if (const QTextLayout* lines = block.layout()) {
            for (int i = 1; i < lines->lineCount(); ++i)
                breaks.push_back(box.top() + lines->lineAt(i).y());
        }
        afterHeading = block.blockFormat().headingLevel() > 0;
    }
    breaks.push_back(m_document.size().height());

    for (const qreal y : breaks)
        m_breaks.push_back(withoutCuts(y));
    std::sort(m_breaks.begin(), m_breaks.end());
    m_breaks.erase(std::unique(m_breaks.begin(), m_breaks.end()), m_breaks.end());
    for (const DocumentTable& t : tables)
        m_tables.push_back({withoutCuts(t.top), withoutCuts(t.headingBottom), withoutCuts(t.bottom),
                            Slice{t.top, t.headingBottom}});
}

qreal ReportPages::withoutCuts(qreal y) const {
    qreal cut = 0;
    for (const Slice& c : m_cuts) {
        if (y >= c.bottom)
            cut += c.bottom - c.top;
        else if (y > c.top)
            cut += y - c.top;
    }
    return y - cut;
}

std::vector<ReportPages::Slice> ReportPages::documentSlices(const Slice& slice) const {
    // Cuts at or before the slice's start are behind it; the slice then runs on over the document,
    // stepping over each cut it meets.
    qreal removed = 0;
    size_t cut = 0;
    for (; cut < m_cuts.size() && m_cuts[cut].top - removed <= slice.top; ++cut)
        removed += m_cuts[cut].bottom - m_cuts[cut].top;
    std::vector<Slice> pieces;
    qreal y = slice.top + removed;
    qreal remaining = slice.bottom - slice.top;
    for (; cut < m_cuts.size() && remaining > 0; ++cut) {
        const qreal before = m_cuts[cut].top - y;
        if (before >= remaining)
            break;
        if (before > 0)
            pieces.push_back({y, m_cuts[cut].top});
        remaining -= before;
        y = m_cuts[cut].bottom;
    }
    if (remaining > 0)
        pieces.push_back({y, y + remaining});
    return pieces;
}

void ReportPages::cutPages() {
    findBreaks();
    const qreal end = m_breaks.empty() ? 0 : m_breaks.back();
    qreal y = 0;
    while (y < end - 0.5) {
        Page page;
        const auto table = std::find_if(m_tables.begin(), m_tables.end(), [y](const TableSpan& t) {
            return t.headingBottom > t.top && t.headingBottom <= y && y < t.bottom - 0.5;
        });
        qreal room = m_page.height();
        if (table != m_tables.end()) {
            page.heading = table->heading;
            room -= table->heading.bottom - table->heading.top;
        }
        const qreal limit = y + room;
        auto next = std::upper_bound(m_breaks.begin(), m_breaks.end(), limit);
        qreal bottom = next == m_breaks.begin() ? limit : *(next - 1);
        if (bottom <= y + 0.5)
            bottom = std::min(limit, end); // something taller than a page: cut it where the page ends
        page.body = Slice{y, bottom};
        m_pages.push_back(page);
        y = bottom;
    }
    if (m_pages.empty())
        m_pages.push_back(Page{std::nullopt, Slice{0, 0}});
}

void ReportPages::drawSlice(QPainter& painter, const Slice& slice, qreal at) const {
    painter.save();
    painter.translate(0, at - slice.top);
    const QRectF clip(0, slice.top, m_page.width(), slice.bottom - slice.top);
    painter.setClipRect(clip);
    m_document.drawContents(&painter, clip);
    painter.restore();
}

void ReportPages::paint(QPainter& painter, int page, QPointF origin, qreal scale) const {
    const Page& p = m_pages.at(static_cast<size_t>(page));
    painter.save();
    painter.translate(origin);
    painter.scale(scale, scale);
    qreal at = 0;
    if (p.heading) {
        drawSlice(painter, *p.heading, at);
        at += p.heading->bottom - p.heading->top;
    }
    for (const Slice& piece : documentSlices(p.body)) {
        drawSlice(painter, piece, at);
        at += piece.bottom - piece.top;
    }
    painter.setFont(m_footFont);
    painter.setPen(QColor(0x55, 0x55, 0x55));
    const QRectF foot(0, m_page.height() + m_footHeight / 2, m_page.width(), m_footHeight / 2);
    painter.drawText(foot, Qt::AlignLeft | Qt::AlignVCenter, m_footText);
    painter.drawText(foot, Qt::AlignRight | Qt::AlignVCenter,
                     QStringLiteral("%1 / %2").arg(page + 1).arg(pageCount()));
    painter.restore();
}

} // namespace zz::report
