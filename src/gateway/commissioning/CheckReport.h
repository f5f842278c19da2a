#pragma once

#include "gateway/commissioning/CheckResults.h"

#include <QByteArray>
#include <QDateTime>
#include <QString>
#include <cstdint>
#include <vector>

namespace zz {
class TextTable;
}

namespace zz::commissioning {

// A block a request can read whole: one row's TCP points. Requests never span two rows, so
// adjacent rows stay two ranges.
struct ReadableRange {
    int unit = 0;
    int dataType = 0;
    int first = 0;
    int last = 0;
    int row = 0;
};

// What a commissioning report holds: the configuration, the target and the outcome.
struct CheckReport {
    QString configurationName;       // the folder's or the bank file's name
    std::uint32_t imageChecksum = 0; // Header_Checksum of the image checked
    QDateTime checkedAt;             // local time
    gateway::SerialFormat serialFormat;
    std::int64_t serialTimeoutMs = 0; // Serial_Time_Out as the image holds it
    CheckOutcome outcome;
    // By unit, data type and start (NAT mode; empty in Routing mode).
    std::vector<ReadableRange> readableRanges;
};

CheckReport makeCheckReport(const QByteArray& image, const QString& configurationName,
                            const CheckOutcome& outcome,
                            const QDateTime& checkedAt = QDateTime::currentDateTime());

// The readable ranges of a table, by unit, data type and start.
std::vector<ReadableRange> readableRanges(const std::vector<gateway::GatewayEntry>& entries);

// The report as one self-contained HTML document (no scripts, no files beside it) in the
// language of `texts`: the configuration, image checksum, date, target and bus settings; the
// failures first, each exception named with where it came from; every row with its verdict and
// first values; the edges and switched-off functions; the readable ranges; the budget. The markup
// keeps to what QTextDocument lays out, so the PDF is this same document.
QString reportHtml(const CheckReport& report, const TextTable& texts);

// Writes reportHtml() atomically; false with `error` set when it cannot.
bool writeReportHtml(const CheckReport& report, const TextTable& texts, const QString& path, QString* error);

// Row numbers as "1–3, 5, 8–9": runs of consecutive rows joined; `rows` ascending.
QString rowRangesText(const std::vector<int>& rows);

// How many values of a row a report shows.
inline constexpr int kReportedValues = 3;

} // namespace zz::commissioning
