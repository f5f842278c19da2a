/*
 * Turns the outcome of a commissioning check into one HTML document and writes it to a file.
 * makeCheckReport joins the outcome with facts read from the configuration image: the checksum,
 * the serial format and time-out, and in NAT mode the readable ranges. reportHtml puts the
 * sections together in a fixed order: facts, summary, failures, all rows, further checks, poll
 * list, readable ranges, budget. Texts are looked up in a TextTable by number, and the classic
 * ones are trimmed. Shared helpers escape every text, split long tables into parts of 100 rows and
 * mark each verdict with a colour, a sign and the word.
 */
#include "gateway/commissioning/CheckReport.h"

#include "core/common/Errors.h"
#include "core/common/FileIo.h"
#include "core/device/ImageLayout.h"
#include "core/lang/AddedTexts.h"
#include "core/lang/TextTable.h"
#include "core/tables/TranslateTable.h"
#include "gateway/commissioning/AddressNotation.h"

#include <QStringBuilder>
#include <algorithm>
#include <tuple>

namespace zz::commissioning {

namespace {

// Texts of the classic table the report shares with the translate table and Set Communication.
constexpr int kConfigurationText = 66;
constexpr int kOperationModeText = 91;
constexpr int kRoutingModeText = 92;
constexpr int kNatModeText = 93;
constexpr int kSerialText = 109;
constexpr int kTimeOutText = 112;
constexpr int kRowNumberText = 168;
constexpr int kDataTypeText = 169;
constexpr int kSlaveIdTcpText = 170;
constexpr int kAddressTcpText = 171;
constexpr int kSlaveIdText = 172;
constexpr int kAddressText = 173;
constexpr int kNPointText = 174;

// Every text from the table, the configuration or the outcome goes through this before it enters
// the markup.
QString esc(const QString& text) {
    return text.toHtmlEscaped();
}

// Short values stay on one line; the reason and the values take what room is left.
// (QTextDocument ignores "nowrap", so their blanks become non-breaking.)
const QString kNoWrap = QStringLiteral("nowrap");

// Replaces each space with U+00A0, the no-break space.
QString unbroken(QString text) {
    return text.replace(QLatin1Char(' '), QChar(0x00A0));
}

// nowrap is found as a substring, so "align=\"right\" nowrap" also makes the text unbroken, and
// the attributes are still written into the tag as given.
QString cell(const QString& text, const QString& attributes = {}) {
    const bool noWrap = attributes.contains(kNoWrap);
    return QStringLiteral("<td") % (attributes.isEmpty() ? QString() : QLatin1Char(' ') % attributes) %
           QLatin1Char('>') % esc(noWrap ? unbroken(text) : text) % QStringLiteral("</td>");
}

// `widths`, when given, are the columns' shares of the page in percent: without them a long
// reason squeezes the short columns until every row takes two lines.
QString headerRow(const QStringList& headers, const std::vector<int>& widths = {}) {
    // Headers past the end of `widths` get no width attribute: headers {A, B, C} with widths {4,
    // 15} give width="4%", width="15%" and none.
    QString html = QStringLiteral("<thead><tr>");
    for (qsizetype i = 0; i < headers.size(); ++i) {
        const QString width = static_cast<size_t>(i) < widths.size()
                                  ? QStringLiteral(" width=\"%1%\"").arg(widths[static_cast<size_t>(i)])
                                  : QString();
        html += QStringLiteral("<th") % width % QLatin1Char('>') % esc(headers[i]) % QStringLiteral("</th>");
    }
    return html + QStringLiteral("</tr></thead>");
}

// A full-width table with collapsed 1-pixel borders and a 7-point font; each part of a split table
// starts with it.
QString tableStart() {
    return QStringLiteral("<table width=\"100%\" border=\"1\" cellspacing=\"0\" cellpadding=\"2\" "
                          "style=\"border-collapse: collapse; border-color: #9a9a9a; font-size: 7pt;\">");
}

// Rows a table holds before the next one goes on. QTextDocument takes time more than in
// proportion to a table's rows; the page layout joins the parts again and shows the heading once a
// page.
constexpr qsizetype kRowsPerTable = 100;

// The loop always runs once, so an empty list still gives one table with its headings; 250 rows
// give three tables of 100, 100 and 50, each with the headings.
QString table(const QString& headings, const QStringList& rows) {
    QString html;
    for (qsizetype first = 0; first < rows.size() || first == 0; first += kRowsPerTable) {
        html += tableStart() % headings;
        for (qsizetype i = first; i < std::min(first + kRowsPerTable, rows.size()); ++i)
            html += rows[i];
        html += QStringLiteral("</table>");
    }
    return html;
}

// "1-3, 5, 8-9"
QString rowRanges(const std::vector<int>& rows) {
    QStringList parts;
    for (size_t i = 0; i < rows.size();) {
        size_t j = i;
        while (j + 1 < rows.size() && rows[j + 1] == rows[j] + 1)
            ++j;
        parts.append(i == j ? QString::number(rows[i])
                            : QStringLiteral("%1\u2013%2").arg(rows[i]).arg(rows[j]));
        i = j + 1;
    }
    return parts.join(QStringLiteral(", "));
}

// Colour, a sign and the word: never the colour alone.
QString verdictCell(Verdict verdict, const TextTable& texts) {
    QString sign;
    QString style;
    switch (verdict) {
    case Verdict::Passed:
        sign = QStringLiteral("\u2713");
        style = QStringLiteral("background-color: #e3f4e6; color: #1b6e2e;");
        break;
    case Verdict::Failed:
        sign = QStringLiteral("\u2717");
        style = QStringLiteral("background-color: #fbe4e2; color: #a4161a; font-weight: bold;");
        break;
    case Verdict::Pending:
    case Verdict::Skipped:
        sign = QStringLiteral("\u25cb"); // a dash would let the line break after it
        style = QStringLiteral("background-color: #eeeeee; color: #555555;");
        break;
    }
    // nowrap together with a no-break space after the sign keeps the sign and the word on one
    // line.
    return QStringLiteral("<td nowrap style=\"") % style % QStringLiteral("\">") % sign % QChar(0x00A0) %
           esc(unbroken(verdictText(verdict, texts))) % QStringLiteral("</td>");
}

// A single point shows one address; otherwise both ends are shown, each with its reference.
QString rangeText(int dataType, int first, int last) {
    if (first == last)
        return addressWithReference(dataType, first);
    return QStringLiteral("%1 \u2013 %2")
        .arg(addressWithReference(dataType, first), addressWithReference(dataType, last));
}

// At most kReportedValues values, joined by spaces, with an ellipsis when more were read.
QString firstValues(const std::vector<std::uint16_t>& values) {
    QStringList shown;
    for (size_t i = 0; i < values.size() && i < static_cast<size_t>(kReportedValues); ++i)
        shown.append(QString::number(values[i]));
    QString text = shown.join(QLatin1Char(' '));
    if (values.size() > static_cast<size_t>(kReportedValues))
        text += QStringLiteral(" \u2026");
    return text;
}

// One decimal: 12.34 gives "12.3".
QString msText(double ms) {
    return QString::number(ms, 'f', 1);
}

// A row of 0 points counts as 1, so its range is its start address alone; the end is clipped at
// 65535.
int lastOf(const gateway::GatewayEntry& e) {
    return std::min(e.tcpAddress + std::max(e.points, 1) - 1, 65535);
}

// A two-column table of name and value, one line per fact.
QString facts(const CheckReport& report, const TextTable& texts) {
    const CheckOutcome& o = report.outcome;
    const auto fact = [](const QString& name, const QString& value) -> QString {
        return QStringLiteral("<tr><td style=\"font-weight: bold; padding-right: 12px;\">") % esc(name) %
               QStringLiteral("</td><td>") % esc(value) % QStringLiteral("</td></tr>");
    };
    const QString target = texts[o.simulated ? added::TargetSimulator : added::TargetDevice].arg(o.target);
    const QString serial = QStringLiteral("%1; %2: %3")
                               .arg(report.serialFormat.text(), texts[kTimeOutText].trimmed())
                               .arg(report.serialTimeoutMs);
    // The checksum is printed as 8 hex digits and uppercased, which also turns the prefix into
    // "0X", so the prefix is turned back: 0xab12 gives "0x0000AB12".
    return QStringLiteral("<table cellspacing=\"0\" cellpadding=\"2\">") %
           fact(texts[kConfigurationText].trimmed(), report.configurationName) %
           fact(texts[added::ReportImageChecksum], QStringLiteral("0x%1")
                                                       .arg(report.imageChecksum, 8, 16, QLatin1Char('0'))
                                                       .toUpper()
                                                       .replace(QStringLiteral("0X"), QStringLiteral("0x"))) %
           fact(texts[added::ReportDateTime],
                report.checkedAt.toString(QStringLiteral("yyyy-MM-dd HH:mm:ss"))) %
           fact(texts[added::ReportTarget], target) %
           fact(texts[kOperationModeText].trimmed(),
                texts[o.natMode ? kNatModeText : kRoutingModeText].trimmed()) %
           fact(texts[kSerialText].trimmed(), serial) % QStringLiteral("</table>");
}

// Skipped and pending rows are counted together; the further-checks count is every edge result.
// The poll line appears only when there was a poll list.
QString summary(const CheckOutcome& o, const TextTable& texts) {
    const int further = static_cast<int>(o.edges.size());
    return QStringLiteral("<p style=\"font-size: 11pt;\">") %
           esc(texts[added::ReportSummary].arg(
               QString::number(o.rowsWith(Verdict::Passed)), QString::number(o.rows.size()),
               QString::number(o.rowsWith(Verdict::Failed)),
               QString::number(o.rowsWith(Verdict::Skipped) + o.rowsWith(Verdict::Pending)),
               QString::number(o.edgesWith(Verdict::Passed)), QString::number(further))) %
           (o.polls.empty()
                ? QString()
                : QStringLiteral("<br>") %
                      esc(texts[added::PollListSummary].arg(QString::number(o.pollsWith(Verdict::Passed)),
                                                            QString::number(o.polls.size())))) %
           QStringLiteral("</p>");
}

// Rows are listed when they failed or were skipped, edges and polls only when they failed, each
// with its reasons.
QString failures(const CheckOutcome& o, const TextTable& texts) {
    QStringList rows;
    for (const RowResult& r : o.rows) {
        if (r.verdict != Verdict::Failed && r.verdict != Verdict::Skipped)
            continue;
        const gateway::GatewayEntry& e = r.entry;
        rows += QStringLiteral("<tr>") % cell(QString::number(e.row)) % cell(dataTypeTextOfCode(e.dataType)) %
                cell(QString::number(e.tcpUnit)) % cell(rangeText(e.dataType, e.tcpAddress, lastOf(e))) %
                verdictCell(r.verdict, texts) % cell(reasonsText(r.reasons, texts)) % QStringLiteral("</tr>");
    }
    for (const EdgeResult& edge : o.edges) {
        if (edge.verdict != Verdict::Failed)
            continue;
        // A function-off probe gets data type 0, so its address is shown without a reference;
        // other edges pass their function code, which equals their data type.
        const int dataType = edge.kind == EdgeKind::FunctionOff ? 0 : edge.function;
        rows += QStringLiteral("<tr>") % cell(QString::number(edge.row)) %
                cell(edgeKindText(edge.kind, edge.function, texts)) % cell(QString::number(edge.unit)) %
                cell(edge.address < 0 ? QString() : addressWithReference(dataType, edge.address)) %
                verdictCell(edge.verdict, texts) % cell(reasonsText(edge.reasons, texts)) %
                QStringLiteral("</tr>");
    }
    for (const PollResult& poll : o.polls) {
        if (poll.verdict != Verdict::Failed)
            continue;
        const PollRequest& p = poll.request;
        // The poll's function code is passed to addressWithReference in place of a data type.
        rows += QStringLiteral("<tr>") % cell(QStringLiteral("CSV %1").arg(p.line)) %
                cell(QStringLiteral("function %1 \u00d7 %2").arg(p.function).arg(p.count)) %
                cell(QString::number(p.unit)) % cell(addressWithReference(p.function, p.start)) %
                verdictCell(poll.verdict, texts) % cell(reasonsText(poll.reasons, texts)) %
                QStringLiteral("</tr>");
    }
    QString html = QStringLiteral("<h2>") % esc(texts[added::ReportFailures]) % QStringLiteral("</h2>");
    // The notices for silent slaves and for a connection error come before the table, so they show
    // even with no failed row.
    if (o.allSlavesSilent)
        html += QStringLiteral("<p style=\"color: #a4161a; font-weight: bold;\">") %
                esc(texts[added::ReasonAllSilent]) % QStringLiteral("</p>");
    if (!o.connectionError.isEmpty())
        html += QStringLiteral("<p style=\"color: #a4161a; font-weight: bold;\">") % esc(o.connectionError) %
                QStringLiteral("</p>");
    // With nothing to list, the heading and notices are followed by a dash in place of a table.
    if (rows.isEmpty())
        return html % QStringLiteral("<p>\u2013</p>");
    return html % table(headerRow({texts[kRowNumberText].trimmed(), texts[added::ColumnCheck],
                                   texts[kSlaveIdTcpText].trimmed(), texts[kAddressTcpText].trimmed(),
                                   texts[added::ColumnVerdict], texts[added::ColumnReason]}),
                        rows);
}

// Every row with its verdict and first values. Why a row failed stands in the failures above;
// the notes (write path not tried, a likely 0/1-based slip) follow the table, each once with the
// rows it concerns, so that a row keeps to one line.
QString allRows(const CheckOutcome& o, const TextTable& texts) {
    // The shares add up to 100, so the first-values column keeps a fifth of the page.
    const QString headings =
        headerRow({texts[kRowNumberText].trimmed(), texts[kDataTypeText].trimmed(),
                   texts[kSlaveIdTcpText].trimmed(), texts[kAddressTcpText].trimmed(),
                   texts[kNPointText].trimmed(), texts[kSlaveIdText].trimmed(), texts[kAddressText].trimmed(),
                   texts[added::ColumnVerdict], texts[added::ColumnMs], texts[added::ColumnFirstValues]},
                  {4, 15, 7, 11, 7, 6, 12, 13, 5, 20});
    QStringList lines;
    std::vector<std::pair<QString, std::vector<int>>> notes;
    // Gathers the row numbers of each distinct note text, keeping the texts in the order they
    // first appear.
    const auto note = [&notes](const QString& text, int row) {
        auto it =
            std::find_if(notes.begin(), notes.end(), [&text](const auto& n) { return n.first == text; });
        if (it == notes.end())
            notes.push_back({text, {row}});
        else
            it->second.push_back(row);
    };
    for (const RowResult& r : o.rows) {
        const gateway::GatewayEntry& e = r.entry;
        lines +=
            QStringLiteral("<tr>") % cell(QString::number(e.row), kNoWrap) %
            cell(dataTypeTextOfCode(e.dataType), kNoWrap) % cell(QString::number(e.tcpUnit), kNoWrap) %
            cell(addressWithReference(e.dataType, e.tcpAddress), kNoWrap) %
            cell(QString::number(e.points), kNoWrap) % cell(QString::number(e.rtuSlave), kNoWrap) %
            cell(addressWithReference(e.dataType, e.rtuAddress), kNoWrap) % verdictCell(r.verdict, texts) %
            cell(r.verdict == Verdict::Pending || r.verdict == Verdict::Skipped ? QString() : msText(r.ms),
                 QStringLiteral("align=\"right\" nowrap")) %
            cell(firstValues(r.values), kNoWrap) % QStringLiteral("</tr>");
        // Only reasons that are notes are gathered here; failure reasons stay in the failures
        // section.
        for (const Reason& reason : r.reasons) {
            if (isNote(reason.kind))
                note(reasonText(reason, texts), e.row);
        }
    }
    QString html = QStringLiteral("<h2>") % esc(texts[added::ReportRows]) % QStringLiteral("</h2>") %
                   table(headings, lines);
    // Each note follows the table once, with its rows as ranges: "text: Row 3–5, 9".
    for (const auto& [text, rows] : notes)
        html += QStringLiteral("<p>") % esc(text) % QStringLiteral(": ") %
                esc(texts[kRowNumberText].trimmed()) % QLatin1Char(' ') % esc(rowRanges(rows)) %
                QStringLiteral("</p>");
    return html;
}

// The section is left out entirely when there are no edge results.
QString edges(const CheckOutcome& o, const TextTable& texts) {
    if (o.edges.empty())
        return {};
    const QString headings =
        headerRow({texts[kRowNumberText].trimmed(), texts[added::ColumnCheck],
                   texts[kSlaveIdTcpText].trimmed(), texts[kAddressTcpText].trimmed(),
                   texts[added::ColumnVerdict], texts[added::ColumnMs], texts[added::ColumnReason]},
                  {4, 26, 7, 14, 13, 5, 31});
    QStringList lines;
    for (const EdgeResult& edge : o.edges) {
        // Same rule as in the failures: function-off probes get data type 0.
        const int dataType = edge.kind == EdgeKind::FunctionOff ? 0 : edge.function;
        // A refusal that passes needs no more than its name: it is the converter's by the rule.
        QString reason = reasonsText(edge.reasons, texts);
        // A passing refusal has no reasons, so the exception it brought is named instead.
        if (reason.isEmpty() && edge.exception != 0)
            reason = exceptionText(edge.exception, texts);
        lines += QStringLiteral("<tr>") % cell(QString::number(edge.row), kNoWrap) %
                 cell(edgeKindText(edge.kind, edge.function, texts), kNoWrap) %
                 cell(QString::number(edge.unit), kNoWrap) %
                 cell(edge.address < 0 ? QString() : addressWithReference(dataType, edge.address), kNoWrap) %
                 verdictCell(edge.verdict, texts) %
                 cell(edge.verdict == Verdict::Pending ? QString() : msText(edge.ms),
                      QStringLiteral("align=\"right\" nowrap")) %
                 cell(reason) % QStringLiteral("</tr>");
    }
    return QStringLiteral("<h2>") % esc(texts[added::ReportFurtherChecks]) % QStringLiteral("</h2>") %
           table(headings, lines);
}

// Left out when there was no poll list.
QString polls(const CheckOutcome& o, const TextTable& texts) {
    if (o.polls.empty())
        return {};
    const QString headings = headerRow(
        {texts[added::ColumnCsvLine], texts[added::TrafficFunction], texts[kSlaveIdTcpText].trimmed(),
         texts[kAddressTcpText].trimmed(), texts[kNPointText].trimmed(), texts[kRowNumberText].trimmed(),
         texts[added::ColumnVerdict], texts[added::ColumnMs], texts[added::ColumnReason]});
    QStringList lines;
    for (const PollResult& poll : o.polls) {
        const PollRequest& p = poll.request;
        QStringList rows;
        // The rows that served the poll, joined by commas; empty when none did.
        for (const int row : poll.rows)
            rows.append(QString::number(row));
        lines += QStringLiteral("<tr>") % cell(QString::number(p.line)) % cell(QString::number(p.function)) %
                 cell(QString::number(p.unit)) % cell(addressWithReference(p.function, p.start)) %
                 cell(QString::number(p.count)) % cell(rows.join(QStringLiteral(", "))) %
                 verdictCell(poll.verdict, texts) % cell(msText(poll.ms), QStringLiteral("align=\"right\"")) %
                 cell(reasonsText(poll.reasons, texts)) % QStringLiteral("</tr>");
    }
    return QStringLiteral("<h2>") % esc(texts[added::ReportPollList]) % QStringLiteral("</h2>") %
           table(headings, lines);
}

// Left out when the report has no readable ranges, as in Routing mode.
QString ranges(const CheckReport& report, const TextTable& texts) {
    if (report.readableRanges.empty())
        return {};
    const QString headings = headerRow({texts[kSlaveIdTcpText].trimmed(), texts[kDataTypeText].trimmed(),
                                        texts[kAddressTcpText].trimmed(), texts[kNPointText].trimmed(),
                                        texts[kRowNumberText].trimmed()});
    QStringList lines;
    // The point count is worked out from the clipped range, so a row whose block ran past 65535
    // shows fewer points than it names.
    for (const ReadableRange& r : report.readableRanges)
        lines += QStringLiteral("<tr>") % cell(QString::number(r.unit)) %
                 cell(dataTypeTextOfCode(r.dataType)) % cell(rangeText(r.dataType, r.first, r.last)) %
                 cell(QString::number(r.last - r.first + 1)) % cell(QString::number(r.row)) %
                 QStringLiteral("</tr>");
    return QStringLiteral("<h2>") % esc(texts[added::ReportReadableRanges]) % QStringLiteral("</h2>") %
           table(headings, lines);
}

// Estimated and measured times, the request count and the serial format, all in one line.
QString budget(const CheckOutcome& o, const TextTable& texts) {
    const Budget& b = o.budget;
    return QStringLiteral("<h2>") % esc(texts[added::ReportBudget]) % QStringLiteral("</h2><p>") %
           esc(texts[added::ReportBudgetLine].arg(msText(b.estimatedMs), QString::number(b.requests),
                                                  b.format.text(), msText(b.measuredMs))) %
           QStringLiteral("</p>");
}

} // namespace

// Offers the report's row-range formatting to code outside this file.
QString rowRangesText(const std::vector<int>& rows) {
    return rowRanges(rows);
}

// Takes rows of types 1 to 4 with at least one point and sorts them by unit, then type, then first
// address, then row. Rows with the same unit, type and start stay in table order.
std::vector<ReadableRange> readableRanges(const std::vector<gateway::GatewayEntry>& entries) {
    std::vector<ReadableRange> ranges;
    for (const gateway::GatewayEntry& e : entries) {
        if (e.dataType >= 1 && e.dataType <= 4 && e.points >= 1)
            ranges.push_back({e.tcpUnit, e.dataType, e.tcpAddress, lastOf(e), e.row});
    }
    std::sort(ranges.begin(), ranges.end(), [](const ReadableRange& a, const ReadableRange& b) {
        return std::tie(a.unit, a.dataType, a.first, a.row) < std::tie(b.unit, b.dataType, b.first, b.row);
    });
    return ranges;
}

// The facts come from the image and the verdicts from the outcome; readable ranges are filled in
// only in NAT mode.
CheckReport makeCheckReport(const QByteArray& image, const QString& configurationName,
                            const CheckOutcome& outcome, const QDateTime& checkedAt) {
    const gateway::GatewayModel model = gateway::modelFromImage(image);
    CheckReport report;
    report.configurationName = configurationName;
    // The checksum and the time-out are each read as 4 little-endian bytes at their image offsets.
    report.imageChecksum = image::readLittleEndian(image, image::offset::Header_Checksum, 4);
    report.checkedAt = checkedAt;
    report.serialFormat = model.format;
    report.serialTimeoutMs = image::readLittleEndian(image, image::offset::Serial_Time_Out, 4);
    report.outcome = outcome;
    if (model.natMode)
        report.readableRanges = readableRanges(model.entries);
    return report;
}

// The sections appear in this order; sections that return an empty string are simply absent.
QString reportHtml(const CheckReport& report, const TextTable& texts) {
    const QString title = texts[added::ReportTitle];
    return QStringLiteral("<!DOCTYPE html>\n<html><head><meta charset=\"utf-8\"><title>") % esc(title) %
           QStringLiteral(" \u2013 ") % esc(report.configurationName) %
           QStringLiteral("</title><style>\n"
                          "body { font-family: 'DejaVu Sans', Verdana, Arial, sans-serif; font-size: 8pt; }\n"
                          "h1 { font-size: 16pt; }\n"
                          "h2 { font-size: 11pt; margin-top: 14pt; }\n"
                          "th { background-color: #e4e2d6; text-align: left; }\n"
                          "</style></head><body>\n<h1>") %
           esc(title) % QStringLiteral("</h1>\n") % facts(report, texts) % summary(report.outcome, texts) %
           failures(report.outcome, texts) % allRows(report.outcome, texts) % edges(report.outcome, texts) %
           polls(report.outcome, texts) % ranges(report, texts) % budget(report.outcome, texts) %
           QStringLiteral("\n</body></html>\n");
}

// The whole document is built first and written as UTF-8; an Error thrown while writing gives
// false, with its message stored when `error` is not null.
bool writeReportHtml(const CheckReport& report, const TextTable& texts, const QString& path, QString* error) {
    try {
        writeFileAtomically(path, reportHtml(report, texts).toUtf8());
        return true;
    } catch (const Error& e) {
        if (error)
            *error = e.message();
        return false;
    }
}

} // namespace zz::commissioning
