/*
 * Formats the result of a verify run three ways: a column report, an indented JSON document and
 * CSV. The column report is built in two steps: verifyRowHeading and one verifyRowLine per row as
 * each row finishes, then verifyClosingLines once the whole CheckOutcome is known. All three
 * formats read the same rows, edges, slave reachability, poll-list results and budget, and take
 * their wording from the English text table, so a reason reads the same everywhere. Verdicts are
 * spelled differently per format: verdictWord in the columns, verdictName in CSV, and pass or fail
 * plus a separate skipped flag in JSON.
 */
#include "cli/VerifyOutput.h"

#include "core/lang/AddedTexts.h"
#include "core/lang/TextTable.h"
#include "core/tables/TranslateTable.h"
#include "gateway/commissioning/AddressNotation.h"

#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QJsonValue>
#include <cmath>

namespace zz::cli {

using namespace commissioning;

namespace {

// Every format uses the English table, so the output does not change with a language file.
const TextTable& texts() {
    return englishTexts();
}

// Milliseconds to a tenth of a microsecond, so JSON stays short.
double roundedMs(double ms) {
    // Rounds to whole thousandths of a millisecond: 12.34567 becomes 12345.67, rounds to 12346,
    // and comes back as 12.346.
    return std::round(ms * 1000.0) / 1000.0;
}

QString msText(double ms) {
    // One decimal for the text and CSV columns: 12.34567 prints as "12.3".
    return QString::number(ms, 'f', 1);
}

QJsonValue exceptionJson(int code) {
    // A code of 0 means there was no exception, so JSON gets null instead of the number 0.
    return code == 0 ? QJsonValue(QJsonValue::Null) : QJsonValue(code);
}

// Pass and fail as the JSON contract says; a row that was not checked did not pass.
QString passOrFail(Verdict verdict) {
    return verdict == Verdict::Passed ? QStringLiteral("pass") : QStringLiteral("fail");
}

QString verdictWord(Verdict verdict) {
    // Only Failed is written in capitals; Pending reads "not run" and Skipped reads "skipped".
    switch (verdict) {
    case Verdict::Passed:
        return QStringLiteral("pass");
    case Verdict::Failed:
        return QStringLiteral("FAIL");
    case Verdict::Skipped:
        return QStringLiteral("skipped");
    case Verdict::Pending:
        return QStringLiteral("not run");
    }
    // Reached only for a value outside the four listed verdicts, which prints as an empty column.
    return {};
}

QJsonArray valuesJson(const std::vector<std::uint16_t>& values) {
    QJsonArray array;
    for (const std::uint16_t value : values)
        array.append(value);
    return array;
}

// Takes the first non-empty of three texts: the reasons, then the exception with its source, then
// "no answer". For example, an edge with no reasons and exception 2 gets the exception text. "no
// answer" is used only for an edge that passed although nothing answered.
QString edgeReason(const EdgeResult& edge) {
    QString reason = reasonsText(edge.reasons, texts());
    if (reason.isEmpty() && edge.exception != 0)
        reason = exceptionWithSourceText(edge.exception, edge.exceptionSource, texts());
    if (reason.isEmpty() && !edge.answered && edge.verdict == Verdict::Passed)
        reason = QStringLiteral("no answer");
    return reason;
}

// Column lines keep their leading padding; only what a missing reason leaves at the end goes.
QString withoutTrailingBlanks(QString line) {
    // Only spaces are removed. With an empty reason, the ms padding and the two-space separator
    // before it would otherwise remain at the end.
    while (line.endsWith(QLatin1Char(' ')))
        line.chop(1);
    return line;
}

// A field is quoted only when it holds a comma, a double quote or a newline; inner quotes are
// doubled, so a"b becomes "a""b".
QString csvField(const QString& text) {
    if (!text.contains(QLatin1Char(',')) && !text.contains(QLatin1Char('"')) &&
        !text.contains(QLatin1Char('\n')))
        return text;
    QString quoted = text;
    quoted.replace(QLatin1Char('"'), QStringLiteral("\"\""));
    return QLatin1Char('"') + quoted + QLatin1Char('"');
}

// Fields are joined with commas and no line end; verifyCsv adds the line breaks.
QString csvLine(const QStringList& fields) {
    QStringList quoted;
    for (const QString& field : fields)
        quoted.append(csvField(field));
    return quoted.join(QLatin1Char(','));
}

} // namespace

// A positive width right-aligns and a negative one left-aligns: row 4 right, data type 16 left,
// TCP 25 left, RTU 20 left, verdict 7 left, ms 7 right, then two spaces and the reason.
// verifyRowLine uses the same widths, so the two must change together.
QString verifyRowHeading() {
    return QStringLiteral("%1 %2 %3 %4 %5 %6  %7")
        .arg(QStringLiteral("row"), 4)
        .arg(QStringLiteral("data type"), -16)
        .arg(QStringLiteral("TCP unit/address/count"), -25)
        .arg(QStringLiteral("RTU slave/address"), -20)
        .arg(QStringLiteral("verdict"), -7)
        .arg(QStringLiteral("ms"), 7)
        .arg(QStringLiteral("reason"));
}

// The TCP column reads unit/address/count and the RTU column slave/address; both addresses come
// from addressWithReference with the row's data type.
QString verifyRowLine(const RowResult& r) {
    const gateway::GatewayEntry& e = r.entry;
    const QString tcp = QStringLiteral("%1/%2/%3")
                            .arg(e.tcpUnit)
                            .arg(addressWithReference(e.dataType, e.tcpAddress))
                            .arg(e.points);
    const QString rtu =
        QStringLiteral("%1/%2").arg(e.rtuSlave).arg(addressWithReference(e.dataType, e.rtuAddress));
    // Only rows that were actually run show a time. Skipped and pending rows leave the 7-wide ms
    // column blank.
    const bool ran = r.verdict == Verdict::Passed || r.verdict == Verdict::Failed;
    // The reason column here comes from the row's reasons alone; unlike edges, a row does not fall
    // back on its exception text.
    return withoutTrailingBlanks(QStringLiteral("%1 %2 %3 %4 %5 %6  %7")
                                     .arg(e.row, 4)
                                     .arg(dataTypeTextOfCode(e.dataType), -16)
                                     .arg(tcp, -25)
                                     .arg(rtu, -20)
                                     .arg(verdictWord(r.verdict), -7)
                                     .arg(ran ? msText(r.ms) : QString(), 7)
                                     .arg(reasonsText(r.reasons, texts())));
}

// Lines come in a fixed order: silent slaves, the all-silent note, edges, the poll list, the
// budget, any connection error, and last the result line.
QStringList verifyClosingLines(const CheckOutcome& o) {
    QStringList lines;
    for (const SlaveReachability& r : o.reachability) {
        // Slaves that answered print nothing.
        if (r.answered)
            continue;
        // Gives the exception with its source when the slave replied with one; otherwise the slave
        // is reported as timed out.
        lines.append(QStringLiteral("RTU slave %1 did not answer (row %2, %3): its rows were not checked")
                         .arg(r.slave)
                         .arg(r.row)
                         .arg(r.exception ? exceptionWithSourceText(r.exception, r.exceptionSource, texts())
                                          : QStringLiteral("time-out")));
    }
    if (o.allSlavesSilent)
        lines.append(texts()[added::ReasonAllSilent]);
    // The heading is printed only when there is at least one edge line to follow it.
    if (!o.edges.empty())
        lines.append(QStringLiteral("edges and switched-off functions:"));
    for (const EdgeResult& edge : o.edges) {
        // A negative address means the edge has no address, so only the unit is shown. For a
        // FunctionOff edge, addressWithReference gets 0 instead of the function code, the same
        // substitution verifyCsv makes.
        const QString where =
            edge.address < 0 ? QStringLiteral("unit %1").arg(edge.unit)
                             : QStringLiteral("unit %1 address %2")
                                   .arg(edge.unit)
                                   .arg(addressWithReference(
                                       edge.kind == EdgeKind::FunctionOff ? 0 : edge.function, edge.address));
        lines.append(withoutTrailingBlanks(QStringLiteral("%1 %2 %3 %4  %5")
                                               .arg(edge.row, 4)
                                               .arg(edgeKindText(edge.kind, edge.function, texts()), -28)
                                               .arg(where, -28)
                                               .arg(verdictWord(edge.verdict), -7)
                                               .arg(edgeReason(edge))));
    }
    if (!o.polls.empty())
        lines.append(QStringLiteral("SCADA poll list:"));
    // Each poll request prints the rows it serves, joined by commas, or "none" when it serves no
    // row.
    for (const PollResult& poll : o.polls) {
        const PollRequest& p = poll.request;
        QStringList rows;
        for (const int row : poll.rows)
            rows.append(QString::number(row));
        lines.append(withoutTrailingBlanks(
            QStringLiteral("line %1: unit %2 function %3 address %4 count %5 (rows %6)  %7  %8")
                .arg(p.line)
                .arg(p.unit)
                .arg(p.function)
                .arg(addressWithReference(p.function, p.start))
                .arg(p.count)
                .arg(rows.isEmpty() ? QStringLiteral("none") : rows.join(QLatin1Char(',')))
                .arg(verdictWord(poll.verdict))
                .arg(reasonsText(poll.reasons, texts()))));
    }
    // The estimate covers one read of every row; the line also shows the request count and the
    // serial format text beside it.
    const Budget& b = o.budget;
    lines.append(
        QStringLiteral("budget: %1 ms estimated to read every row once (%2 requests, %3), %4 ms measured")
            .arg(msText(b.estimatedMs))
            .arg(b.requests)
            .arg(b.format.text())
            .arg(msText(b.measuredMs)));
    if (!o.connectionError.isEmpty())
        lines.append(QStringLiteral("connection: %1").arg(o.connectionError));
    // "Not checked" adds Skipped and Pending. "Further checks" counts edges only; the poll-list
    // part is appended only when polls exist. For example, 10 rows with 7 passed, 1 failed and 2
    // skipped give "7 of 10 rows passed, 1 failed, 2 not checked".
    lines.append(
        QStringLiteral("result: %1 of %2 rows passed, %3 failed, %4 not checked; %5 of %6 further checks "
                       "passed%7")
            .arg(o.rowsWith(Verdict::Passed))
            .arg(o.rows.size())
            .arg(o.rowsWith(Verdict::Failed))
            .arg(o.rowsWith(Verdict::Skipped) + o.rowsWith(Verdict::Pending))
            .arg(o.edgesWith(Verdict::Passed))
            .arg(o.edges.size())
            .arg(o.polls.empty() ? QString()
                                 : QStringLiteral("; %1 of %2 poll-list requests passed")
                                       .arg(o.pollsWith(Verdict::Passed))
                                       .arg(o.polls.size())));
    return lines;
}

// Builds the rows, edges and reachability arrays, then the root object; likelyCauses,
// connectionError and polls are added only when they apply.
QByteArray verifyJson(const CheckOutcome& o) {
    QJsonArray rows;
    for (const RowResult& r : o.rows) {
        const gateway::GatewayEntry& e = r.entry;
        rows.append(QJsonObject{
            {QStringLiteral("row"), e.row},
            {QStringLiteral("verdict"), passOrFail(r.verdict)},
            {QStringLiteral("reason"), reasonsText(r.reasons, texts())},
            {QStringLiteral("exception"), exceptionJson(r.exception)},
            {QStringLiteral("exceptionSource"), exceptionSourceName(r.exceptionSource)},
            {QStringLiteral("ms"), roundedMs(r.ms)},
            {QStringLiteral("skipped"), r.verdict == Verdict::Skipped || r.verdict == Verdict::Pending},
            {QStringLiteral("dataType"), e.dataType},
            {QStringLiteral("tcp"),
             QJsonObject{{QStringLiteral("unit"), e.tcpUnit},
                         {QStringLiteral("address"), e.tcpAddress},
                         {QStringLiteral("reference"), oneBasedReference(e.dataType, e.tcpAddress)},
                         {QStringLiteral("count"), e.points}}},
            {QStringLiteral("rtu"),
             QJsonObject{{QStringLiteral("slave"), e.rtuSlave},
                         {QStringLiteral("address"), e.rtuAddress},
                         {QStringLiteral("reference"), oneBasedReference(e.dataType, e.rtuAddress)}}},
            {QStringLiteral("offByOneHint"), r.offByOneHint},
            {QStringLiteral("write"), writeCheckName(r.write)},
            {QStringLiteral("firstValues"),
             valuesJson(std::vector<std::uint16_t>(r.values.begin(),
                                                   r.values.begin() + std::min<size_t>(r.values.size(), 8)))},
        });
    }
    QJsonArray edges;
    for (const EdgeResult& edge : o.edges) {
        edges.append(QJsonObject{
            {QStringLiteral("row"), edge.row},
            {QStringLiteral("kind"), edgeKindName(edge.kind)},
            {QStringLiteral("verdict"), passOrFail(edge.verdict)},
            {QStringLiteral("exception"), exceptionJson(edge.exception)},
            {QStringLiteral("exceptionSource"), exceptionSourceName(edge.exceptionSource)},
            {QStringLiteral("function"), edge.function},
            {QStringLiteral("unit"), edge.unit},
            {QStringLiteral("address"),
             edge.address < 0 ? QJsonValue(QJsonValue::Null) : QJsonValue(edge.address)},
            {QStringLiteral("reason"), edgeReason(edge)},
            {QStringLiteral("ms"), roundedMs(edge.ms)},
        });
    }
    QJsonArray reachability;
    for (const SlaveReachability& r : o.reachability)
        reachability.append(QJsonObject{{QStringLiteral("slave"), r.slave},
                                        {QStringLiteral("row"), r.row},
                                        {QStringLiteral("answered"), r.answered},
                                        {QStringLiteral("exception"), exceptionJson(r.exception)},
                                        {QStringLiteral("ms"), roundedMs(r.ms)}});
    // mode is "nat" when natMode is set and "routing" otherwise; passed is whatever allPassed()
    // reports for the outcome.
    QJsonObject root{
        {QStringLiteral("target"), o.target},
        {QStringLiteral("simulated"), o.simulated},
        {QStringLiteral("mode"), o.natMode ? QStringLiteral("nat") : QStringLiteral("routing")},
        {QStringLiteral("reachability"), reachability},
        {QStringLiteral("allSlavesSilent"), o.allSlavesSilent},
        {QStringLiteral("rows"), rows},
        {QStringLiteral("edges"), edges},
        {QStringLiteral("budget"),
         QJsonObject{{QStringLiteral("estimatedMs"), roundedMs(o.budget.estimatedMs)},
                     {QStringLiteral("measuredMs"), roundedMs(o.budget.measuredMs)},
                     {QStringLiteral("requests"), o.budget.requests},
                     {QStringLiteral("serialFormat"), o.budget.format.text()},
                     {QStringLiteral("elapsedMs"), roundedMs(o.elapsedMs)}}},
        {QStringLiteral("passed"), o.allPassed()},
    };
    if (o.allSlavesSilent)
        root.insert(QStringLiteral("likelyCauses"), texts()[added::ReasonAllSilent]);
    if (!o.connectionError.isEmpty())
        root.insert(QStringLiteral("connectionError"), o.connectionError);
    if (!o.polls.empty()) {
        QJsonArray polls;
        for (const PollResult& poll : o.polls) {
            QJsonArray served;
            for (const int row : poll.rows)
                served.append(row);
            polls.append(
                QJsonObject{{QStringLiteral("line"), poll.request.line},
                            {QStringLiteral("unit"), poll.request.unit},
                            {QStringLiteral("function"), poll.request.function},
                            {QStringLiteral("start"), poll.request.start},
                            {QStringLiteral("count"), poll.request.count},
                            {QStringLiteral("rows"), served},
                            {QStringLiteral("servedBy"),
                             poll.servedBy == 0 ? QJsonValue(QJsonValue::Null) : QJsonValue(poll.servedBy)},
                            {QStringLiteral("verdict"), passOrFail(poll.verdict)},
                            {QStringLiteral("reason"), reasonsText(poll.reasons, texts())},
                            {QStringLiteral("exception"), exceptionJson(poll.exception)},
                            {QStringLiteral("ms"), roundedMs(poll.ms)}});
        }
        root.insert(QStringLiteral("polls"), polls);
    }
    // Indented output ends in a newline; trimmed() removes it.
    return QJsonDocument(root).toJson(QJsonDocument::Indented).trimmed();
}

// Writes one heading line, then rows, edges and polls, each line with the same 15 columns in the
// heading's order.
QByteArray verifyCsv(const CheckOutcome& o) {
    QStringList lines;
    lines.append(
        csvLine({QStringLiteral("kind"), QStringLiteral("row"), QStringLiteral("data_type"),
                 QStringLiteral("function"), QStringLiteral("tcp_unit"), QStringLiteral("tcp_address"),
                 QStringLiteral("tcp_reference"), QStringLiteral("count"), QStringLiteral("rtu_slave"),
                 QStringLiteral("rtu_address"), QStringLiteral("verdict"), QStringLiteral("exception"),
                 QStringLiteral("exception_source"), QStringLiteral("ms"), QStringLiteral("reason")}));
    const auto number = [](int value) {
        return QString::number(value);
    };
    for (const RowResult& r : o.rows) {
        const gateway::GatewayEntry& e = r.entry;
        // The exception column is empty when the code is 0, as in JSON where 0 becomes null.
        lines.append(
            csvLine({QStringLiteral("row"), number(e.row), dataTypeTextOfCode(e.dataType), number(e.dataType),
                     number(e.tcpUnit), number(e.tcpAddress), oneBasedReference(e.dataType, e.tcpAddress),
                     number(e.points), number(e.rtuSlave), number(e.rtuAddress), verdictName(r.verdict),
                     r.exception ? number(r.exception) : QString(), exceptionSourceName(r.exceptionSource),
                     msText(r.ms), reasonsText(r.reasons, texts())}));
    }
    for (const EdgeResult& edge : o.edges) {
        // A FunctionOff edge uses data type 0; any other edge uses its function code as the data
        // type, for both the type text and the reference.
        const int dataType = edge.kind == EdgeKind::FunctionOff ? 0 : edge.function;
        // An edge's kind name fills the kind column and its RTU columns stay empty. Address and
        // reference are empty when the edge has no address.
        lines.append(csvLine({edgeKindName(edge.kind), number(edge.row), dataTypeTextOfCode(dataType),
                              number(edge.function), number(edge.unit),
                              edge.address < 0 ? QString() : number(edge.address),
                              edge.address < 0 ? QString() : oneBasedReference(dataType, edge.address),
                              number(edge.count), QString(), QString(), verdictName(edge.verdict),
                              edge.exception ? number(edge.exception) : QString(),
                              exceptionSourceName(edge.exceptionSource), msText(edge.ms), edgeReason(edge)}));
    }
    for (const PollResult& poll : o.polls) {
        const PollRequest& p = poll.request;
        // The row column of a poll line holds servedBy, written as 0 when no row served it. The
        // function code doubles as the data type.
        lines.append(csvLine({QStringLiteral("poll"), number(poll.servedBy), dataTypeTextOfCode(p.function),
                              number(p.function), number(p.unit), number(p.start),
                              oneBasedReference(p.function, p.start), number(p.count), QString(), QString(),
                              verdictName(poll.verdict), poll.exception ? number(poll.exception) : QString(),
                              exceptionSourceName(poll.exceptionSource), msText(poll.ms),
                              reasonsText(poll.reasons, texts())}));
    }
    // Lines are joined with newlines, with none after the last, and encoded as UTF-8.
    return lines.join(QLatin1Char('\n')).toUtf8();
}

} // namespace zz::cli
