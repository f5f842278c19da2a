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
// Tables that follow each other with the same columns and nothing between them are the parts of
// one long table: they are shown joined, each part's heading row left out.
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
        std::optional<Slice> heading; // of a table that goes on from the page before (document)
        Slice body;                   // on the document with its cuts left out
    };
    struct TableSpan {
        qreal top = 0; // with the cuts left out
        qreal headingBottom = 0;
        qreal bottom = 0;
        Slice heading; // on the document
    };

    void findBreaks();
    void cutPages();
    // A position on the document, and the same with the cuts left out.
    qreal withoutCuts(qreal y) const;
    // The stretches of the document that make up `slice` (given with the cuts left out).
    std::vector<Slice> documentSlices(const Slice& slice) const;
    void drawSlice(QPainter& painter, const Slice& slice, qreal at) const;

    QString m_footText;
    QImage m_device;                  // the resolution the document is laid out at
    mutable QTextDocument m_document; // drawing it changes nothing, yet Qt declares it non-const
    QFont m_footFont;
    qreal m_footHeight = 0;
    QSizeF m_page;
    // Stretches of the document never shown: between the parts of a long table, the space and the
    // part's own heading row.
    std::vector<Slice> m_cuts;
    std::vector<qreal> m_breaks; // where a page may end, ascending, with the cuts left out
    std::vector<TableSpan> m_tables;
    std::vector<Page> m_pages;
};

} // namespace zz::report
