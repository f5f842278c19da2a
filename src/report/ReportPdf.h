#pragma once

#include "gateway/commissioning/CheckReport.h"

#include <QImage>
#include <QString>

namespace zz {
class TextTable;
}

// The commissioning report as a printed document: reportHtml() laid out by QTextDocument on A4
// or Letter pages, with the configuration and the page number at the foot of each page. Needs a
// QGuiApplication (fonts); no widgets.
namespace zz::report {

enum class PaperSize { A4, Letter };

// Letter where the system's locale measures in US units, else A4.
PaperSize defaultPaperSize();

// Writes the PDF atomically; false with `error` set when it cannot.
bool writeReportPdf(const commissioning::CheckReport& report, const TextTable& texts, const QString& path,
                    PaperSize paper, QString* error);

// The number of pages, and page `page` (from 0) as an image at `dpi`: what the PDF shows, for a
// preview and for tests.
int reportPageCount(const commissioning::CheckReport& report, const TextTable& texts, PaperSize paper);
QImage renderReportPage(const commissioning::CheckReport& report, const TextTable& texts, PaperSize paper,
                        int page, int dpi = 96);

} // namespace zz::report
