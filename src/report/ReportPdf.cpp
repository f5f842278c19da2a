#include "report/ReportPdf.h"

#include "core/common/Errors.h"
#include "core/common/FileIo.h"
#include "core/lang/TextTable.h"

#include <QAbstractTextDocumentLayout>
#include <QBuffer>
#include <QFont>
#include <QLocale>
#include <QPageLayout>
#include <QPainter>
#include <QPdfWriter>
#include <QTextDocument>

namespace zz::report {

namespace {

QPageLayout pageLayoutOf(PaperSize paper) {
    return QPageLayout(QPageSize(paper == PaperSize::Letter ? QPageSize::Letter : QPageSize::A4),
                       QPageLayout::Portrait, QMarginsF(15, 15, 15, 12), QPageLayout::Millimeter);
}

// The report laid out for one paint device: its pages are the document's, and each gets a foot
// with the configuration and the page number.
class ReportPages {
public:
    ReportPages(const commissioning::CheckReport& report, const TextTable& texts, const QPageLayout& layout,
                QPaintDevice* device)
        : m_name(report.configurationName) {
        const int dpi = device->logicalDpiY();
        const QRect paintRect = layout.paintRectPixels(dpi);
        QFont font(QStringLiteral("DejaVu Sans"));
        font.setStyleHint(QFont::SansSerif);
        font.setPointSizeF(8);
        m_footFont = font;
        m_document.setDefaultFont(font);
        m_document.documentLayout()->setPaintDevice(device);
        m_document.setDocumentMargin(0);
        m_document.setHtml(commissioning::reportHtml(report, texts));
        m_footHeight = QFontMetricsF(font, device).height() * 2;
        m_page = QSizeF(paintRect.width(), paintRect.height() - m_footHeight);
        m_document.setPageSize(m_page);
    }

    int pageCount() const { return m_document.pageCount(); }

    // Paints page `page` with its top left corner of the printable area at `origin`.
    void paint(QPainter& painter, int page, QPointF origin) {
        painter.save();
        painter.translate(origin);
        painter.save();
        painter.translate(0, -page * m_page.height());
        const QRectF clip(0, page * m_page.height(), m_page.width(), m_page.height());
        painter.setClipRect(clip);
        m_document.drawContents(&painter, clip);
        painter.restore();
        painter.setFont(m_footFont);
        painter.setPen(QColor(0x55, 0x55, 0x55));
        const QRectF foot(0, m_page.height() + m_footHeight / 2, m_page.width(), m_footHeight / 2);
        painter.drawText(foot, Qt::AlignLeft | Qt::AlignVCenter, m_name);
        painter.drawText(foot, Qt::AlignRight | Qt::AlignVCenter,
                         QStringLiteral("%1 / %2").arg(page + 1).arg(pageCount()));
        painter.restore();
    }

private:
    QString m_name;
    QTextDocument m_document;
    QFont m_footFont;
    qreal m_footHeight = 0;
    QSizeF m_page;
};

} // namespace

PaperSize defaultPaperSize() {
    return QLocale::system().measurementSystem() == QLocale::ImperialUSSystem ? PaperSize::Letter
                                                                              : PaperSize::A4;
}

bool writeReportPdf(const commissioning::CheckReport& report, const TextTable& texts, const QString& path,
                    PaperSize paper, QString* error) {
    QBuffer buffer;
    buffer.open(QIODevice::WriteOnly);
    {
        QPdfWriter writer(&buffer);
        writer.setPageLayout(pageLayoutOf(paper));
        writer.setResolution(300);
        writer.setTitle(report.configurationName);
        writer.setCreator(QStringLiteral("Zevazerazu"));
        ReportPages pages(report, texts, writer.pageLayout(), &writer);
        QPainter painter(&writer);
        for (int page = 0; page < pages.pageCount(); ++page) {
            if (page > 0)
                writer.newPage();
            // The writer's origin is already the printable area's corner.
            pages.paint(painter, page, QPointF(0, 0));
        }
        painter.end();
    }
    try {
        writeFileAtomically(path, buffer.data());
        return true;
    } catch (const Error& e) {
        if (error)
            *error = e.message();
        return false;
    }
}

namespace {

QImage blankPage(PaperSize paper, int dpi) {
    const QRect full = pageLayoutOf(paper).fullRectPixels(dpi);
    QImage image(full.size(), QImage::Format_RGB32);
    const int dotsPerMeter = qRound(dpi / 0.0254);
    image.setDotsPerMeterX(dotsPerMeter);
    image.setDotsPerMeterY(dotsPerMeter);
    image.fill(Qt::white);
    return image;
}

} // namespace

int reportPageCount(const commissioning::CheckReport& report, const TextTable& texts, PaperSize paper) {
    QImage device = blankPage(paper, 96);
    return ReportPages(report, texts, pageLayoutOf(paper), &device).pageCount();
}

QImage renderReportPage(const commissioning::CheckReport& report, const TextTable& texts, PaperSize paper,
                        int page, int dpi) {
    QImage image = blankPage(paper, dpi);
    const QPageLayout layout = pageLayoutOf(paper);
    ReportPages pages(report, texts, layout, &image);
    QPainter painter(&image);
    painter.setRenderHint(QPainter::Antialiasing);
    painter.setRenderHint(QPainter::TextAntialiasing);
    pages.paint(painter, page, layout.paintRectPixels(dpi).topLeft());
    painter.end();
    return image;
}

} // namespace zz::report
