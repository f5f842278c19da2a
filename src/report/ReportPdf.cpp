/*
 * Builds the commissioning report's HTML and lays it out once, through ReportPages, on the chosen
 * paper's printable area at 96 dpi. ReportDocument keeps the paper, the title and those laid-out
 * pages. renderPage and writePdf both paint the same pages, scaled from the layout resolution to
 * their own, so the image and the PDF break lines and pages in the same places. The PDF is built
 * in memory and reaches the disk only after all pages are painted; the free functions build a
 * fresh document for each call.
 */
#include "report/ReportPdf.h"

#include "core/common/Errors.h"
#include "core/common/FileIo.h"
#include "core/lang/TextTable.h"
#include "report/ReportPages.h"

#include <QBuffer>
#include <QLocale>
#include <QPageLayout>
#include <QPainter>
#include <QPdfWriter>

namespace zz::report {

namespace {

// The report is laid out at one resolution whatever it is drawn on, so the PDF and the page
// images break lines and pages in the same places.
constexpr int kLayoutDpi = 96;
// Painting into the PDF scales by kPdfDpi / kLayoutDpi, which is 300 / 96 = 3.125.
constexpr int kPdfDpi = 300;

// Margins are left, top, right and bottom in millimetres, so the bottom margin is 12 mm and the
// others 15 mm; the printable area inside them is the page size that ReportPages cuts to.
QPageLayout pageLayoutOf(PaperSize paper) {
    return QPageLayout(QPageSize(paper == PaperSize::Letter ? QPageSize::Letter : QPageSize::A4),
                       QPageLayout::Portrait, QMarginsF(15, 15, 15, 12), QPageLayout::Millimeter);
}

} // namespace

PaperSize defaultPaperSize() {
    return QLocale::system().measurementSystem() == QLocale::ImperialUSSystem ? PaperSize::Letter
                                                                              : PaperSize::A4;
}

// The configuration name serves both as the PDF title and as the foot text on every page.
ReportDocument::ReportDocument(const commissioning::CheckReport& report, const TextTable& texts,
                               PaperSize paper)
    : m_paper(paper)
    , m_title(report.configurationName)
    , m_pages(
          std::make_unique<ReportPages>(commissioning::reportHtml(report, texts), report.configurationName,
                                        pageLayoutOf(paper).paintRectPixels(kLayoutDpi).size(), kLayoutDpi)) {
}

ReportDocument::~ReportDocument() = default;

int ReportDocument::pageCount() const {
    return m_pages->pageCount();
}

// The image covers the whole sheet and painting starts at the printable area's corner, so the
// margins stay white; an out-of-range `page` makes ReportPages' vector::at throw.
QImage ReportDocument::renderPage(int page, int dpi) const {
    const QPageLayout layout = pageLayoutOf(m_paper);
    QImage image(layout.fullRectPixels(dpi).size(), QImage::Format_RGB32);
    // The image carries `dpi` as its resolution: at 96 dpi that is qRound(96 / 0.0254) = 3780 dots
    // per metre.
    const int dotsPerMeter = qRound(dpi / 0.0254);
    image.setDotsPerMeterX(dotsPerMeter);
    image.setDotsPerMeterY(dotsPerMeter);
    // A new QImage's pixels are not initialised, so the sheet is filled white before anything is
    // drawn on it.
    image.fill(Qt::white);
    QPainter painter(&image);
    painter.setRenderHint(QPainter::Antialiasing);
    painter.setRenderHint(QPainter::TextAntialiasing);
    // At 192 dpi the scale is 192 / 96 = 2, so the page is drawn at twice the size it was laid out
    // at.
    m_pages->paint(painter, page, layout.paintRectPixels(dpi).topLeft(),
                   static_cast<qreal>(dpi) / kLayoutDpi);
    painter.end();
    return image;
}

bool ReportDocument::writePdf(const QString& path, QString* error) const {
    // The whole PDF is painted into memory first, so the file at `path` is only touched once the
    // output is complete.
    QBuffer buffer;
    buffer.open(QIODevice::WriteOnly);
    {
        QPdfWriter writer(&buffer);
        writer.setPageLayout(pageLayoutOf(m_paper));
        writer.setResolution(kPdfDpi);
        writer.setTitle(m_title);
        writer.setCreator(QStringLiteral("Zevazerazu"));
        QPainter painter(&writer);
        for (int page = 0; page < pageCount(); ++page) {
            // The first page already exists when the painter begins, so a new page is needed only
            // before each later one.
            if (page > 0)
                writer.newPage();
            // The writer's origin is the printable area's corner already.
            m_pages->paint(painter, page, QPointF(0, 0), static_cast<qreal>(kPdfDpi) / kLayoutDpi);
        }
        painter.end();
    }
    // A failed write arrives as an Error exception; it becomes a false result, and its message is
    // stored only when `error` is not null.
    try {
        writeFileAtomically(path, buffer.data());
        return true;
    } catch (const Error& e) {
        if (error)
            *error = e.message();
        return false;
    }
}

// Each call lays the report out again; a caller that needs several pages or values keeps one
// ReportDocument instead.
bool writeReportPdf(const commissioning::CheckReport& report, const TextTable& texts, const QString& path,
                    PaperSize paper, QString* error) {
    return ReportDocument(report, texts, paper).writePdf(path, error);
}

int reportPageCount(const commissioning::CheckReport& report, const TextTable& texts, PaperSize paper) {
    return ReportDocument(report, texts, paper).pageCount();
}

QImage renderReportPage(const commissioning::CheckReport& report, const TextTable& texts, PaperSize paper,
                        int page, int dpi) {
    return ReportDocument(report, texts, paper).renderPage(page, dpi);
}

} // namespace zz::report
