/*
 * Builds the inputs of the report tests: a gateway image with a chosen number of holding-register
 * rows, a CheckOutcome filled in by hand from that image's model rather than by running a check,
 * and a CheckReport made from both. reportOutcome takes its rows from the model the same image
 * yields, so the image and the outcome agree row by row. sampleReport joins them with a site name
 * and a fixed timestamp, so the same row count always gives the same report inputs.
 */
#pragma once

#include "GatewayTestSupport.h"
#include "gateway/commissioning/CheckReport.h"

#include <QDateTime>

namespace zz::test {

// The image of a report's fixture: `rows` holding-register rows of 10 points on slaves 1 to 8.
inline QByteArray reportImage(int rows) {
    TestImage image;
    // NAT mode with a 250 ms time-out; the row arguments, in the order the other test files use
    // them, are data type, unit, start, slave, serial address and point count.
    image.nat().timeoutMs(250);
    for (int i = 0; i < rows; ++i)
        image.row(3, 1 + i % 4, 10 * i, 1 + i % 8, 1000 + 10 * i, 10);
    return image;
}

inline commissioning::Reason reasonOfKind(commissioning::ReasonKind kind) {
    // Only the kind is set; every other field keeps its default.
    commissioning::Reason reason;
    reason.kind = kind;
    return reason;
}

// An outcome as a check would give it, made by hand: row 2 failed with an exception from the
// serial slave, row 3 shadowed by row 1, row 4 not checked (its slave silent), an edge answered
// outside the table; the rest passed.
inline commissioning::CheckOutcome reportOutcome(const QByteArray& image) {
    using namespace commissioning;
    const gateway::GatewayModel model = gateway::modelFromImage(image);
    CheckOutcome outcome;
    outcome.target = QStringLiteral("192.0.2.10:502");
    outcome.natMode = true;
    for (const gateway::GatewayEntry& entry : model.entries) {
        RowResult row;
        row.entry = entry;
        row.verdict = Verdict::Passed;
        row.ms = 6.4;
        // Values are 1000 times the row number plus the point index, so a row numbered 2 reads
        // 2000, 2001 and so on.
        for (int i = 0; i < entry.points; ++i)
            row.values.push_back(static_cast<std::uint16_t>(1000 * entry.row + i));
        row.write = WriteCheck::NotVerified;
        // Every row starts as passed, with its write path not verified.
        row.reasons.push_back(reasonOfKind(ReasonKind::WritePathNotVerified));
        outcome.rows.push_back(row);
    }
    // The failed, shadowed and skipped rows are made only when there are at least four rows, so a
    // smaller fixture has only passed rows.
    if (outcome.rows.size() >= 4) {
        // Index 1 is the second row; a row that got an exception carries no values.
        RowResult& failed = outcome.rows[1];
        failed.verdict = Verdict::Failed;
        failed.exception = 2;
        failed.exceptionSource = ExceptionSource::Slave;
        failed.values.clear();
        Reason exception = reasonOfKind(ReasonKind::Exception);
        exception.exception = 2;
        exception.source = ExceptionSource::Slave;
        failed.reasons = {exception};
        Reason shadow;
        shadow.kind = ReasonKind::ServedByRow;
        // Points 20 to 24 and the other row are set by hand, not derived from the model.
        shadow.first = 20;
        shadow.last = 24;
        shadow.otherRow = 1;
        outcome.rows[2].verdict = Verdict::Failed;
        outcome.rows[2].reasons = {shadow};
        Reason silent;
        silent.kind = ReasonKind::SlaveSilent;
        silent.rtuSlave = 4;
        // The fourth row was not read, so its values are cleared.
        outcome.rows[3].verdict = Verdict::Skipped;
        outcome.rows[3].values.clear();
        outcome.rows[3].reasons = {silent};
    }
    EdgeResult outside;
    outside.row = 1;
    outside.kind = EdgeKind::PastEnd;
    outside.unit = 1;
    outside.function = 3;
    outside.address = 10;
    outside.count = 1;
    outside.verdict = Verdict::Failed;
    outside.answered = true;
    outside.reasons = {reasonOfKind(ReasonKind::OutsideTable)};
    outcome.edges.push_back(outside);
    // A copy of the first edge, turned into a refusal of function 16 by the converter with
    // exception 1, which counts as passed.
    EdgeResult refused = outside;
    refused.kind = EdgeKind::FunctionOff;
    refused.function = 16;
    refused.verdict = Verdict::Passed;
    refused.exception = 1;
    refused.exceptionSource = ExceptionSource::Converter;
    refused.reasons.clear();
    outcome.edges.push_back(refused);
    // The budget scales with the entry count, one request per row; for example, 10 rows give an
    // estimate of 63.66 ms and a measurement of 69 ms.
    outcome.budget.estimatedMs = 6.366 * static_cast<double>(model.entries.size());
    outcome.budget.measuredMs = 6.9 * static_cast<double>(model.entries.size());
    outcome.budget.requests = static_cast<int>(model.entries.size());
    outcome.budget.format = model.format;
    return outcome;
}

inline commissioning::CheckReport sampleReport(int rows) {
    const QByteArray image = reportImage(rows);
    return commissioning::makeCheckReport(image, QStringLiteral("Plant <North> & Co"), reportOutcome(image),
                                          QDateTime(QDate(2024, 5, 17), QTime(14, 30, 5)));
}

} // namespace zz::test
