#pragma once

#include "gateway/commissioning/CheckReport.h"

#include <QImage>
#include <QString>
#include <memory>

namespace zz {
class TextTable;
}

// The commissioning report as a printed document: reportHtml() laid out on A4 or Letter pages,
// with the configuration and the page number at the foot of each page. Tables are cut between
// rows and go on with their heading row. Needs a QGuiApplication (fonts); no widgets.
namespace zz::report {

enum class PaperSize { A4, Letter };

// Letter where the system's locale measures in US units, else A4.
PaperSize defaultPaperSize();

class ReportPages;

// One report laid out once: for a preview that shows several pages, or a PDF written after it.
class ReportDocument {
public:
    ReportDocument(const commissioning::CheckReport& report, const TextTable& texts, PaperSize paper);
    ~ReportDocument();
    ReportDocument(const ReportDocument&) = delete;
    ReportDocument& operator=(const ReportDocument&) = delete;

    int pageCount() const;
    // Page `page` (from 0) as an image of the whole sheet at `dpi`: what the PDF shows.
    QImage renderPage(int page, int dpi = 96) const;
    // Writes the PDF atomically; false with `error` set when it cannot.
    bool writePdf(const QString& path, QString* error) const;

private:
    PaperSize m_paper;
    QString m_title;
    std::unique_ptr<ReportPages> m_pages;
};

// The same, for one use.
bool writeReportPdf(const commissioning::CheckReport& report, const TextTable& texts, const QString& path,
                    PaperSize paper, QString* error);
int reportPageCount(const commissioning::CheckReport& report, const TextTable& texts, PaperSize paper);
QImage renderReportPage(const commissioning::CheckReport& report, const TextTable& texts, PaperSize paper,
                        int page, int dpi = 96);

} // namespace zz::report
