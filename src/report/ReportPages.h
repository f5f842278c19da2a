#pragma once

#include <QFont>
#include <QImage>
#include <QPointF>
#include <QSizeF>
#include <QString>
#include <QTextDocument>
#include <optional>
#include <vector>

namespace zz::report {

// An HTML document cut into pages of one size. The document is laid out once, as one long
// page, and cut only between paragraph lines, before headings and between table rows; a table
// that goes on over a page break shows its heading row again. (QTextDocument's own paging splits
// a table row where a cell wraps, and the page images and the PDF must break in the same places.)
class ReportPages {
public:
    // `page` is the printable area less the foot, in pixels at `dpi`.
    ReportPages(const QString& html, const QString& footText, QSizeF page, int dpi);

    int pageCount() const { return static_cast<int>(m_pages.size()); }

    // Paints page `page` with the printable area's top left corner at `origin`, `scale` times
    // the size it was laid out at.
    void paint(QPainter& painter, int page, QPointF origin, qreal scale) const;

private:
    struct Slice {
        qreal top = 0;
        qreal bottom = 0;
    };
    struct Page {
        std::optional<Slice> heading; // the heading row of a table that goes on from the page before
        Slice body;
    };
    struct TableSpan {
        qreal top = 0;
        qreal headingBottom = 0;
        qreal bottom = 0;
    };

    void cutPages();
    void drawSlice(QPainter& painter, const Slice& slice, qreal at) const;

    QString m_footText;
    QImage m_device;                  // the resolution the document is laid out at
    mutable QTextDocument m_document; // drawing it changes nothing, yet Qt declares it non-const
    QFont m_footFont;
    qreal m_footHeight = 0;
    QSizeF m_page;
    std::vector<qreal> m_breaks; // where a page may end, ascending
    std::vector<TableSpan> m_tables;
    std::vector<Page> m_pages;
};

} // namespace zz::report
