/*
 * Turns a transaction record into one compact JSON object for the traffic log, with outcome names
 * and null for absent values.
 */
#include "gateway/TransactionRecord.h"

#include <QDateTime>
#include <QJsonDocument>
#include <QJsonObject>

namespace zz::gateway {

namespace {

// Gives JSON null when the value equals the field's none marker, so an address of -1 or a row of 0
// shows as null.
QJsonValue orNull(int value, int none) {
    return value == none ? QJsonValue() : QJsonValue(value);
}

// Rounds to three decimals, so 1.23456 ms becomes 1.235.
double rounded(double ms) {
    return static_cast<double>(qRound64(ms * 1000.0)) / 1000.0;
}

} // namespace

QString outcomeName(Outcome outcome) {
    switch (outcome) {
    case Outcome::Ok:
        return QStringLiteral("ok");
    case Outcome::Exception:
        return QStringLiteral("exception");
    case Outcome::Timeout:
        return QStringLiteral("time-out");
    case Outcome::BadFrame:
        return QStringLiteral("bad frame");
    }
    return {};
}

// The fixed keys always appear, with absent values as null. exceptionFrom, broadcast, replied and
// badFrames appear only when set: an exception code, a broadcast, no reply, or more than zero bad
// frames. The time is written in UTC, in ISO form with milliseconds.
QByteArray transactionJson(const TransactionRecord& r) {
    QJsonObject object{
        {QStringLiteral("time"),
         QDateTime::fromMSecsSinceEpoch(r.timeMs, Qt::UTC).toString(Qt::ISODateWithMs)},
        {QStringLiteral("client"), r.client},
        {QStringLiteral("transaction"), r.transactionId},
        {QStringLiteral("unit"), r.unit},
        {QStringLiteral("function"), r.function},
        {QStringLiteral("address"), orNull(r.address, -1)},
        {QStringLiteral("quantity"), r.quantity},
        {QStringLiteral("row"), orNull(r.row, 0)},
        {QStringLiteral("rtuSlave"), orNull(r.rtuSlave, -1)},
        {QStringLiteral("rtuAddress"), orNull(r.rtuAddress, -1)},
        {QStringLiteral("outcome"), outcomeName(r.outcome)},
        {QStringLiteral("exception"), r.exceptionCode != 0 ? QJsonValue(r.exceptionCode) : QJsonValue()},
        {QStringLiteral("queueWaitMs"), rounded(r.queueWaitMs)},
        {QStringLiteral("busMs"), rounded(r.busMs)},
    };
    if (r.exceptionCode != 0)
        object.insert(QStringLiteral("exceptionFrom"),
                      r.exceptionFromSlave ? QStringLiteral("slave") : QStringLiteral("gateway"));
    if (r.broadcast)
        object.insert(QStringLiteral("broadcast"), true);
    if (!r.replied)
        object.insert(QStringLiteral("replied"), false);
    if (r.badFrames > 0)
        object.insert(QStringLiteral("badFrames"), r.badFrames);
    return QJsonDocument(object).toJson(QJsonDocument::Compact);
}

} // namespace zz::gateway
