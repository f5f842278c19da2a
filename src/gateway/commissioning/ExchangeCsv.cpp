/*
 * Turns recorded Modbus exchanges into CSV bytes: each exchange becomes one comma-joined line of
 * eleven fields in header order, with sentinel values left as empty fields and only the error text
 * quoted when needed.
 */
#include "gateway/commissioning/ExchangeCsv.h"

#include <QDateTime>
#include <QStringList>

namespace zz::commissioning {

namespace {

// Empty when the value equals the sentinel `none`, which is -1 for an address and 0 for a row or
// an exception.
QString numberOrEmpty(int value, int none) {
    return value == none ? QString() : QString::number(value);
}

// Quoted when it holds a delimiter, a quote or a line break; only the client's error can.
QString csvField(const QString& text) {
    if (!text.contains(u',') && !text.contains(u'"') && !text.contains(u'\n') && !text.contains(u'\r'))
        return text;
    // Inner quotes are doubled and the whole is wrapped, so a"b becomes "a""b".
    QString quoted = text;
    quoted.replace(QStringLiteral("\""), QStringLiteral("\"\""));
    return u'"' + quoted + u'"';
}

QString csvLine(const Exchange& e) {
    const bool waiting = e.outcome == ExchangeOutcome::Pending;
    return QStringList{
        QDateTime::fromMSecsSinceEpoch(e.timeMs).toString(QStringLiteral("yyyy-MM-dd HH:mm:ss.zzz")),
        QString::number(e.unit),
        QString::number(e.function),
        numberOrEmpty(e.address, -1),
        QString::number(e.count),
        numberOrEmpty(e.row, 0),
        probePurposeName(e.purpose),
        exchangeOutcomeName(e.outcome),
        numberOrEmpty(e.exception, 0),
        waiting ? QString() : QString::number(e.ms, 'f', 3),
        csvField(e.error)}
        .join(u',');
}

} // namespace

QByteArray exchangesToCsv(const std::vector<Exchange>& exchanges) {
    // The UTF-8 byte-order mark comes first, before the header line.
    QByteArray bytes("\xEF\xBB\xBF");
    bytes += kExchangeCsvHeader.toUtf8() + "\r\n";
    for (const Exchange& exchange : exchanges)
        bytes += csvLine(exchange).toUtf8() + "\r\n";
    return bytes;
}

} // namespace zz::commissioning
