/*
 * Checks the CSV export of exchanges: a byte-order mark, the header, then one CRLF-ended line per
 * exchange, with fields left empty where they do not apply.
 */
#include "gateway/commissioning/ExchangeCsv.h"

#include <QDateTime>
#include <gtest/gtest.h>

namespace zz::commissioning {
namespace {

TEST(ExchangeCsvTest, ALinePerExchangeWithEmptyFieldsWhereNothingApplies) {
    const std::int64_t noon = QDateTime(QDate(2024, 5, 2), QTime(12, 0, 1, 250)).toMSecsSinceEpoch();
    Exchange read;
    read.timeMs = noon;
    read.unit = 1;
    read.function = 3;
    read.address = 100;
    read.count = 10;
    read.row = 4;
    read.outcome = ExchangeOutcome::Answer;
    read.ms = 6.25;
    // Each copy of `read` changes only a few fields, so each line differs from the first only
    // where the test means it to.
    Exchange refused = read;
    refused.outcome = ExchangeOutcome::Exception;
    refused.exception = 2;
    refused.purpose = ProbePurpose::Edge;
    Exchange status = read;
    status.function = 7;
    // An address of -1 and a row of 0 come out as empty Address and Row fields, and the pending
    // outcome leaves ms empty as well.
    status.address = -1;
    status.count = 0;
    status.row = 0;
    status.purpose = ProbePurpose::FunctionOff;
    status.outcome = ExchangeOutcome::Pending;
    Exchange lost = read;
    lost.outcome = ExchangeOutcome::Error;
    // The comma and quotes force this field into quotes, with each inner quote doubled.
    lost.error = QStringLiteral("The remote host closed the connection, \"at once\"");

    const QByteArray csv = exchangesToCsv({read, refused, status, lost});
    EXPECT_EQ(csv, QByteArray("\xEF\xBB\xBF"
                              "Time,Unit,Function,Address,Count,Row,Purpose,Outcome,Exception,ms,Error\r\n"
                              "2024-05-02 12:00:01.250,1,3,100,10,4,block,ok,,6.250,\r\n"
                              "2024-05-02 12:00:01.250,1,3,100,10,4,edge,exception,2,6.250,\r\n"
                              "2024-05-02 12:00:01.250,1,7,,0,,function-off,pending,,,\r\n"
                              "2024-05-02 12:00:01.250,1,3,100,10,4,block,error,,6.250,"
                              "\"The remote host closed the connection, \"\"at once\"\"\"\r\n"));
}

TEST(ExchangeCsvTest, NoExchangeGivesTheHeaderAlone) {
    // With no exchange the output is the mark, the header and one line end.
    EXPECT_EQ(exchangesToCsv({}), QByteArray("\xEF\xBB\xBF") + kExchangeCsvHeader.toUtf8() + "\r\n");
}

} // namespace
} // namespace zz::commissioning
