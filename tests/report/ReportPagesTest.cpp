// Cutting a laid-out document into pages: between rows, with the heading row on each page a table
// goes on to, and the parts of a long table joined with one heading.
#include "report/ReportPages.h"

#include <QImage>
#include <QPainter>
#include <gtest/gtest.h>

using zz::report::ReportPages;

namespace {

// Tables of `rows` rows each, one after another, whose heading row is red.
QString tables(int count, int rows) {
    QString html = QStringLiteral("<p>before</p>");
    for (int t = 0; t < count; ++t) {
        html += QStringLiteral("<table width=\"100%\" border=\"1\" cellspacing=\"0\" cellpadding=\"2\" "
                               "style=\"border-collapse: collapse;\"><thead><tr>"
                               "<th style=\"background-color: #ff0000;\">N</th><th>Value</th></tr></thead>");
        for (int r = 0; r < rows; ++r)
            html += QStringLiteral("<tr><td>%1</td><td>x</td></tr>").arg(t * rows + r);
        html += QStringLiteral("</table>");
    }
    return html;
}

QImage pageImage(const ReportPages& pages, int page, QSize size) {
    QImage image(size, QImage::Format_RGB32);
    image.fill(Qt::white);
    QPainter painter(&image);
    pages.paint(painter, page, QPointF(0, 0), 1.0);
    return image;
}

// Runs of red down a line of the page: the heading rows drawn on it.
int headingsOn(const QImage& page) {
    int runs = 0;
    bool inRed = false;
    for (int y = 0; y < page.height(); ++y) {
        const QRgb pixel = page.pixel(3, y);
        const bool red = qRed(pixel) > 200 && qGreen(pixel) < 80 && qBlue(pixel) < 80;
        if (red && !inRed)
            ++runs;
        inRed = red;
    }
    return runs;
}

} // namespace

TEST(ReportPages, PartsOfOneTableShowOneHeading) {
    const QSize size(300, 600);
    const ReportPages pages(tables(3, 4), QStringLiteral("foot"), size, 96);
    ASSERT_EQ(pages.pageCount(), 1);
    EXPECT_EQ(headingsOn(pageImage(pages, 0, size)), 1);
}

TEST(ReportPages, ATableGoingOnToTheNextPageShowsItsHeadingThereAgain) {
    const QSize size(300, 300);
    const ReportPages pages(tables(2, 20), QStringLiteral("foot"), size, 96);
    ASSERT_GE(pages.pageCount(), 2);
    for (int page = 0; page < pages.pageCount(); ++page)
        EXPECT_EQ(headingsOn(pageImage(pages, page, size)), 1) << page;
}
