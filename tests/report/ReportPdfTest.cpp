// The report as a customer is handed it: a PDF on A4 or Letter, looked at as page images.
#include "report/ReportPdf.h"

#include "core/lang/TextTable.h"
#include "gateway/ReportFixtures.h"

#include <QFile>
#include <QTemporaryDir>
#include <gtest/gtest.h>

using namespace zz::report;
using namespace zz::test;

namespace {

// The share of a strip of the page that is not white.
double inkIn(const QImage& page, const QRect& strip) {
    int ink = 0;
    for (int y = strip.top(); y <= strip.bottom(); ++y)
        for (int x = strip.left(); x <= strip.right(); ++x)
            if (qGray(page.pixel(x, y)) < 200)
                ++ink;
    return static_cast<double>(ink) / (strip.width() * strip.height());
}

// A folder to keep the rendered pages for a person to look at (ZZ_REPORT_PAGES), or none.
void keep(const QImage& page, const QString& name) {
    const QString folder = qEnvironmentVariable("ZZ_REPORT_PAGES");
    if (!folder.isEmpty())
        page.save(folder + QLatin1Char('/') + name);
}

struct PaperCase {
    const char* name;
    PaperSize paper;
    QSize pixelsAt96; // the whole page
};

class ReportPaper : public testing::TestWithParam<PaperCase> {};

TEST_P(ReportPaper, PagesFitThePaperWithinTheirMargins) {
    const PaperCase& c = GetParam();
    const ReportDocument document(sampleReport(60), zz::englishTexts(), c.paper);
    const int pages = document.pageCount();
    ASSERT_GE(pages, 2);
    for (int page = 0; page < pages; ++page) {
        const QImage image = document.renderPage(page, 96);
        keep(image, QStringLiteral("report-%1-%2.png").arg(QString::fromLatin1(c.name)).arg(page + 1));
        ASSERT_EQ(image.size(), c.pixelsAt96);
        // Text on the page (the last may hold a line or two), nothing in the side margins (15 mm,
        // 56 pixels: look at the outer 40).
        EXPECT_GT(inkIn(image, QRect(60, 60, image.width() - 120, image.height() - 120)), 0.001) << page;
        EXPECT_EQ(inkIn(image, QRect(0, 0, 40, image.height())), 0) << page;
        EXPECT_EQ(inkIn(image, QRect(image.width() - 40, 0, 40, image.height())), 0) << page;
    }
}

// The PDF is drawn at 300 dpi: the foot must keep its size and place there too, inside the page's
// bottom margin (12 mm) and never cut by the sheet's edge.
TEST_P(ReportPaper, TheFootKeepsItsPlaceAtEveryResolution) {
    const PaperCase& c = GetParam();
    const ReportDocument document(sampleReport(6), zz::englishTexts(), c.paper);
    for (const int dpi : {96, 300}) {
        const QImage image = document.renderPage(0, dpi);
        keep(image, QStringLiteral("report-foot-%1-%2dpi.png").arg(QString::fromLatin1(c.name)).arg(dpi));
        const int margin = qRound(12 / 25.4 * dpi);
        const int foot = qRound(5 / 25.4 * dpi); // the 5 mm above the margin hold the foot
        EXPECT_GT(inkIn(image, QRect(0, image.height() - margin - foot, image.width(), foot)), 0.001) << dpi;
        EXPECT_EQ(inkIn(image, QRect(0, image.height() - margin, image.width(), margin)), 0) << dpi;
    }
}

INSTANTIATE_TEST_SUITE_P(Sizes, ReportPaper,
                         testing::Values(PaperCase{"A4", PaperSize::A4, QSize(793, 1123)},
                                         PaperCase{"Letter", PaperSize::Letter, QSize(816, 1056)}),
                         [](const testing::TestParamInfo<PaperCase>& info) { return info.param.name; });

TEST(ReportPdf, IsWrittenWithOnePagePerLaidOutPage) {
    QTemporaryDir dir;
    const QString path = dir.filePath(QStringLiteral("report.pdf"));
    const zz::commissioning::CheckReport report = sampleReport(200);
    QString error;
    ASSERT_TRUE(writeReportPdf(report, zz::englishTexts(), path, PaperSize::A4, &error))
        << error.toStdString();
    QFile file(path);
    ASSERT_TRUE(file.open(QIODevice::ReadOnly));
    const QByteArray pdf = file.readAll();
    EXPECT_TRUE(pdf.startsWith("%PDF-"));
    const int pages = reportPageCount(report, zz::englishTexts(), PaperSize::A4);
    EXPECT_GT(pages, 4);
    EXPECT_EQ(pdf.count("/Type /Page\n") + pdf.count("/Type /Page\r") + pdf.count("/Type /Page "), pages);
}

TEST(ReportPdf, AFolderThatCannotTakeItIsReported) {
    QString error;
    EXPECT_FALSE(writeReportPdf(sampleReport(3), zz::englishTexts(),
                                QStringLiteral("/nonexistent/dir/report.pdf"), PaperSize::Letter, &error));
    EXPECT_TRUE(error.contains(QStringLiteral("/nonexistent/dir/report.pdf"))) << error.toStdString();
}

} // namespace
