/*
 * Turns the results of a commissioning check into text and counts. The `...Name` functions give
 * fixed English words, and the `...Text` functions give sentences from a TextTable in the user's
 * language. `reasonText` fills each kind's template with only the Reason fields that kind uses,
 * and `reasonsText` joins several such sentences. Every switch names all enumerators of its enum,
 * so its trailing empty return is reached only for an out-of-range value. The CheckOutcome
 * counters share one template, and `failures` and `allPassed` build on them.
 */
#include "gateway/commissioning/CheckResults.h"

#include "core/lang/AddedTexts.h"
#include "core/lang/TextTable.h"
#include "core/tables/TranslateTable.h"
#include "gateway/ModbusCodes.h"

#include <algorithm>

namespace zz::commissioning {

QString verdictName(Verdict verdict) {
    switch (verdict) {
    case Verdict::Pending:
        return QStringLiteral("pending");
    case Verdict::Passed:
        return QStringLiteral("pass");
    case Verdict::Failed:
        return QStringLiteral("fail");
    case Verdict::Skipped:
        return QStringLiteral("skipped");
    }
    // Reached only for a value outside the enum, and then gives an empty string.
    return {};
}

// Pending and Skipped map to the same sentence, so the user's text cannot tell them apart;
// `verdictName` keeps them distinct.
QString verdictText(Verdict verdict, const TextTable& texts) {
    switch (verdict) {
    case Verdict::Passed:
        return texts[added::VerdictPassed];
    case Verdict::Failed:
        return texts[added::VerdictFailed];
    case Verdict::Pending:
    case Verdict::Skipped:
        return texts[added::VerdictNotChecked];
    }
    return {};
}

QString exceptionSourceName(ExceptionSource source) {
    switch (source) {
    case ExceptionSource::None:
        return {};
    case ExceptionSource::Converter:
        return QStringLiteral("converter");
    case ExceptionSource::Slave:
        return QStringLiteral("slave");
    }
    return {};
}

// Codes with a text of their own get it from the table. Any other code falls back to
// `exceptionName` from ModbusCodes, converted to lower case, so the result is English whatever the
// user's language.
QString exceptionText(int code, const TextTable& texts) {
    switch (code) {
    case gateway::exception::IllegalFunction:
        return texts[added::ExceptionIllegalFunction];
    case gateway::exception::IllegalDataAddress:
        return texts[added::ExceptionIllegalDataAddress];
    case gateway::exception::GatewayPathUnavailable:
        return texts[added::ExceptionGatewayPathUnavailable];
    case gateway::exception::GatewayTargetFailedToRespond:
        return texts[added::ExceptionGatewayTargetFailed];
    case gateway::exception::IllegalDataValue:
        return texts[added::ExceptionIllegalDataValue];
    case gateway::exception::ServerDeviceFailure:
        return texts[added::ExceptionServerDeviceFailure];
    case 0x05:
        return texts[added::ExceptionAcknowledge];
    case gateway::exception::ServerDeviceBusy:
        return texts[added::ExceptionServerDeviceBusy];
    case 0x08:
        return texts[added::ExceptionMemoryParityError];
    default:
        return QString::fromLatin1(gateway::exceptionName(code)).toLower();
    }
}

// Only Slave selects the slave template; both None and Converter get the converter wording. The
// template receives the code in decimal as its first argument and the exception's sentence as its
// second.
QString exceptionWithSourceText(int code, ExceptionSource source, const TextTable& texts) {
    const int index =
        source == ExceptionSource::Slave ? added::ExceptionFromSlave : added::ExceptionFromConverter;
    return texts[index].arg(QString::number(code), exceptionText(code, texts));
}

// Five kinds count as notes. Every other kind, including WriteChanged and ConnectionLost, returns
// false.
bool isNote(ReasonKind kind) {
    return kind == ReasonKind::WritePathNotVerified || kind == ReasonKind::OffByOneHint ||
           kind == ReasonKind::SplitRead || kind == ReasonKind::WriteVerified ||
           kind == ReasonKind::PollShiftedByOne;
}

QString reasonText(const Reason& r, const TextTable& texts) {
    // Formats any numeric field in decimal, whether it is an int or the 64-bit `ms`.
    const auto n = [](auto value) {
        return QString::number(value);
    };
    // Each case reads only the fields its kind names in the header. The remaining fields keep
    // their defaults (for example -1 for address) and are never shown.
    switch (r.kind) {
    case ReasonKind::ValueDiffers:
        return texts[added::ReasonValueDiffers].arg(n(r.address), n(r.value), n(r.expected), n(r.rtuSlave),
                                                    n(r.rtuAddress));
    case ReasonKind::ServedByRow:
        return texts[added::ReasonServedByRow].arg(n(r.first), n(r.last), n(r.otherRow));
    case ReasonKind::Exception:
        return exceptionWithSourceText(r.exception, r.source, texts);
    case ReasonKind::NoAnswer:
        return texts[added::ReasonNoAnswer].arg(n(r.ms));
    case ReasonKind::WrongLength:
        return texts[added::ReasonWrongLength].arg(n(r.value), n(r.expected));
    case ReasonKind::SlaveSilent:
        return texts[added::ReasonSlaveSilent].arg(n(r.rtuSlave));
    case ReasonKind::OutsideTable:
        return texts[added::ReasonOutsideTable];
    case ReasonKind::FunctionLetThrough:
        return texts[added::ReasonFunctionLetThrough].arg(n(r.function));
    case ReasonKind::WritePathNotVerified:
        return texts[added::ReasonWritePathNotVerified];
    case ReasonKind::OffByOneHint:
        return texts[added::HintOffByOne];
    case ReasonKind::InvalidDataType:
        // These reuse messages from the translate table rather than the added texts. Trimming
        // removes the surrounding whitespace those messages carry.
        return texts[kDataTypeMessage].trimmed();
    case ReasonKind::InvalidPointCount:
        // Data types 3 and 4 get the register-count message; any other type, including an invalid
        // one, gets the bit-count message.
        return texts[r.dataType == 3 || r.dataType == 4 ? kRegisterCountMessage : kBitCountMessage].trimmed();
    case ReasonKind::ConnectionLost:
        // The socket's own words are passed through untranslated.
        return r.detail;
    case ReasonKind::SplitRead:
        return texts[added::NoteSplitRead].arg(n(r.expected), n(r.value));
    case ReasonKind::PollSpansRows:
        return texts[added::ReasonPollSpansRows].arg(n(r.first), n(r.last));
    case ReasonKind::PollTooLong:
        return texts[added::ReasonPollTooLong].arg(n(r.value), n(r.function), n(r.expected));
    case ReasonKind::PollNoRow:
        return texts[added::ReasonPollNoRow].arg(n(r.address));
    case ReasonKind::PollShiftedByOne:
        // Only the sign of `value` matters. For example, 1 or 5 gives "+1", while 0 or -2 gives
        // "-1".
        return texts[added::ReasonPollShiftedByOne].arg(
            r.value > 0 ? QStringLiteral("+1") : QStringLiteral("-1"), n(r.otherRow));
    case ReasonKind::WriteVerified:
        return texts[added::ReasonWriteVerified].arg(n(r.value), n(r.address));
    case ReasonKind::WriteChanged:
        return texts[added::ReasonWriteChanged].arg(n(r.expected), n(r.address), n(r.value));
    }
    return {};
}

// An empty list yields an empty string; a single reason yields its sentence with no separator.
QString reasonsText(const std::vector<Reason>& reasons, const TextTable& texts) {
    QStringList parts;
    for (const Reason& reason : reasons)
        parts.append(reasonText(reason, texts));
    return parts.join(QStringLiteral("; "));
}

QString writeCheckName(WriteCheck check) {
    switch (check) {
    case WriteCheck::NotWritable:
        return QStringLiteral("not-writable");
    case WriteCheck::NotVerified:
        return QStringLiteral("not-verified");
    case WriteCheck::Verified:
        return QStringLiteral("verified");
    case WriteCheck::Failed:
        return QStringLiteral("failed");
    }
    return {};
}

QString edgeKindName(EdgeKind kind) {
    switch (kind) {
    case EdgeKind::BeforeStart:
        return QStringLiteral("before-start");
    case EdgeKind::PastEnd:
        return QStringLiteral("past-end");
    case EdgeKind::FunctionOff:
        return QStringLiteral("function-off");
    }
    return {};
}

// Only FunctionOff uses `function`; the other kinds ignore it.
QString edgeKindText(EdgeKind kind, int function, const TextTable& texts) {
    switch (kind) {
    case EdgeKind::BeforeStart:
        return texts[added::EdgeBeforeStart];
    case EdgeKind::PastEnd:
        return texts[added::EdgePastEnd];
    case EdgeKind::FunctionOff:
        return texts[added::EdgeFunctionOff].arg(function);
    }
    return {};
}

QString exchangeOutcomeName(ExchangeOutcome outcome) {
    switch (outcome) {
    case ExchangeOutcome::Pending:
        return QStringLiteral("pending");
    case ExchangeOutcome::Answer:
        return QStringLiteral("ok");
    case ExchangeOutcome::Exception:
        return QStringLiteral("exception");
    case ExchangeOutcome::Timeout:
        return QStringLiteral("time-out");
    case ExchangeOutcome::Error:
        return QStringLiteral("error");
    }
    return {};
}

QString probePurposeName(ProbePurpose purpose) {
    switch (purpose) {
    case ProbePurpose::Reachability:
        return QStringLiteral("reachability");
    case ProbePurpose::Block:
        return QStringLiteral("block");
    case ProbePurpose::Segment:
        return QStringLiteral("segment");
    case ProbePurpose::Edge:
        return QStringLiteral("edge");
    case ProbePurpose::FunctionOff:
        return QStringLiteral("function-off");
    case ProbePurpose::Poll:
        return QStringLiteral("poll");
    case ProbePurpose::WriteTest:
        return QStringLiteral("write-test");
    }
    return {};
}

namespace {

// Works for any container whose elements have a `verdict` member, which is why rows, edges and
// polls can share it.
template <typename Results> int countWith(const Results& results, Verdict verdict) {
    return static_cast<int>(std::count_if(
        results.begin(), results.end(), [verdict](const auto& result) { return result.verdict == verdict; }));
}

} // namespace

int CheckOutcome::rowsWith(Verdict verdict) const {
    return countWith(rows, verdict);
}

int CheckOutcome::edgesWith(Verdict verdict) const {
    return countWith(edges, verdict);
}

int CheckOutcome::pollsWith(Verdict verdict) const {
    return countWith(polls, verdict);
}

// Skipped rows count as failures, but Pending results and Skipped edges or polls do not. So a
// check cancelled early can report zero failures while `allPassed` is still false.
int CheckOutcome::failures() const {
    return rowsWith(Verdict::Failed) + rowsWith(Verdict::Skipped) + edgesWith(Verdict::Failed) +
           pollsWith(Verdict::Failed);
}

// Every list must be entirely Passed, so a single Pending or Skipped entry makes this false. An
// empty list passes: with 0 rows, `rowsWith(Passed)` is 0, which equals the size of 0.
bool CheckOutcome::allPassed() const {
    return !cancelled && connectionError.isEmpty() &&
           rowsWith(Verdict::Passed) == static_cast<int>(rows.size()) &&
           edgesWith(Verdict::Passed) == static_cast<int>(edges.size()) &&
           pollsWith(Verdict::Passed) == static_cast<int>(polls.size());
}

} // namespace zz::commissioning
