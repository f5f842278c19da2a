// The commissioning check against the gateway engine: Qt SerialBus's client on one side, the
// engine's own framing and routing on the other.
#include "CheckTestSupport.h"
#include "EngineTestSupport.h"
#include "core/lang/AddedTexts.h"
#include "core/lang/TextTable.h"
#include "gateway/SimulatedPattern.h"

#include <QElapsedTimer>
#include <gtest/gtest.h>

using namespace zz::commissioning;
using namespace zz::gateway;
using namespace zz::test;

namespace {

constexpr int kCoil = zz::image::kCoilStatus;
constexpr int kHolding = zz::image::kHoldingRegister;
constexpr int kInput = zz::image::kInputRegister;

// Builds the values the engine's simulated slaves hold, widening a bit to a 16-bit value for the
// bit types.
std::vector<std::uint16_t> pattern(int dataType, int slave, int first, int count) {
    std::vector<std::uint16_t> values;
    for (int i = 0; i < count; ++i)
        values.push_back(dataType <= 2 ? std::uint16_t{simulatedBit(dataType, slave, first + i)}
                                       : simulatedRegister(dataType, slave, first + i));
    return values;
}

// Unit 1: holding 100..109 on slave 5 at 1000, coils 0..15 on slave 5 at 40; unit 2: input
// registers 0..9 on slave 6 at 0.
TestImage cleanImage() {
    return std::move(TestImage()
                         .nat()
                         .timeoutMs(50)
                         .row(kHolding, 1, 100, 5, 1000, 10)
                         .row(kCoil, 1, 0, 5, 40, 16)
                         .row(kInput, 2, 0, 6, 0, 10));
}

// Renders reasons with the English texts so that failure messages can be read.
QString englishReasons(const std::vector<Reason>& reasons) {
    return reasonsText(reasons, zz::englishTexts());
}

} // namespace

TEST(CommissioningCheck, CleanConfigurationPassesEveryRowAndEdge) {
    EngineUnderTest gateway(cleanImage());
    int progressDone = 0;
    int progressTotal = -1;
    // The third field marks the target as simulated, so the check compares each answer with the
    // simulated pattern.
    CommissioningCheck check(cleanImage(), {QStringLiteral("127.0.0.1"), gateway.port(), true, {}},
                             quickCheckOptions());
    bool finished = false;
    std::vector<Exchange> sent;
    std::vector<Exchange> answered;
    QObject::connect(&check, &CommissioningCheck::progress, [&](int done, int total) {
        progressDone = done;
        progressTotal = total;
    });
    QObject::connect(&check, &CommissioningCheck::exchangeSent,
                     [&](const Exchange& e) { sent.push_back(e); });
    QObject::connect(&check, &CommissioningCheck::exchangeFinished,
                     [&](const Exchange& e) { answered.push_back(e); });
    QObject::connect(&check, &CommissioningCheck::finished, [&] { finished = true; });
    check.start();
    ASSERT_TRUE(runEventsUntil([&] { return finished; }, 5s));
    const CheckOutcome& outcome = check.outcome();

    ASSERT_EQ(outcome.rows.size(), 3u);
    for (const RowResult& row : outcome.rows)
        EXPECT_EQ(row.verdict, Verdict::Passed)
            << row.entry.row << ": " << englishReasons(row.reasons).toStdString();
    EXPECT_EQ(outcome.rows[0].values, pattern(kHolding, 5, 1000, 10));
    EXPECT_EQ(outcome.rows[1].values, pattern(kCoil, 5, 40, 16));
    EXPECT_EQ(outcome.rows[2].values, pattern(kInput, 6, 0, 10));
    // Before 100 and past 109; past 15 (no point before 0); past 9.
    ASSERT_EQ(outcome.edges.size(), 4u);
    for (const EdgeResult& edge : outcome.edges) {
        EXPECT_EQ(edge.verdict, Verdict::Passed);
        EXPECT_EQ(edge.exception, 0x02);
        EXPECT_EQ(edge.exceptionSource, ExceptionSource::Converter);
    }
    EXPECT_TRUE(outcome.allPassed());
    // One reachability entry per RTU slave used: 5 and 6.
    EXPECT_EQ(outcome.reachability.size(), 2u);
    EXPECT_EQ(progressDone, progressTotal);

    // Every request reported twice, in order, and each one reached the engine.
    ASSERT_EQ(sent.size(), answered.size());
    EXPECT_EQ(static_cast<int>(sent.size()), check.plan().requestCount());
    EXPECT_EQ(gateway.records.size(), sent.size());
    for (size_t i = 0; i < sent.size(); ++i) {
        EXPECT_EQ(sent[i].sequence, i + 1);
        EXPECT_EQ(sent[i].outcome, ExchangeOutcome::Pending);
        EXPECT_EQ(answered[i].sequence, sent[i].sequence);
        EXPECT_NE(answered[i].outcome, ExchangeOutcome::Pending);
    }
}

TEST(CommissioningCheck, ShadowedRowFailsNamingTheRowWhoseMappingAnswered) {
    // Row 2 starts inside row 1: its points 10..19 are answered by row 1.
    const QByteArray image =
        TestImage().nat().timeoutMs(50).row(kHolding, 1, 0, 5, 100, 20).row(kHolding, 1, 10, 6, 500, 20);
    EngineUnderTest gateway(image);
    const CheckRun run = runCheck(image, gateway.port(), true);
    ASSERT_TRUE(run.finished);

    EXPECT_EQ(run.row(1).verdict, Verdict::Passed);
    EXPECT_EQ(run.row(2).verdict, Verdict::Failed);
    const Reason* shadow = reasonOf(run.row(2).reasons, ReasonKind::ServedByRow);
    ASSERT_NE(shadow, nullptr);
    EXPECT_EQ(shadow->otherRow, 1);
    EXPECT_EQ(shadow->first, 10);
    EXPECT_EQ(shadow->last, 19);
    EXPECT_TRUE(englishReasons(run.row(2).reasons).contains(QStringLiteral("row 1")))
        << englishReasons(run.row(2).reasons).toStdString();
    // The values prove it: no value differs from what row 1's mapping holds, and the whole
    // block still reaches row 2.
    EXPECT_FALSE(hasReason(run.row(2).reasons, ReasonKind::ValueDiffers));
    EXPECT_EQ(run.row(2).values, pattern(kHolding, 6, 500, 20));
    // Row 2 is read in the two segments the plan gives it: 10..19, which row 1 serves, and 20..29,
    // which row 2 serves itself.
    const std::vector<Exchange> segments = run.of(ProbePurpose::Segment, 2);
    ASSERT_EQ(segments.size(), 2u);
    EXPECT_EQ(segments[0].address, 10);
    EXPECT_EQ(segments[1].address, 20);
    EXPECT_FALSE(run.outcome.allPassed());
}

TEST(CommissioningCheck, RowsOfASwitchedOffReadFunctionFailWithIllegalFunctionNamed) {
    // Function 3 is switched off, so the holding row fails with exception 1 from the converter,
    // while the input row, read with function 4, still passes.
    const QByteArray image = TestImage()
                                 .nat()
                                 .timeoutMs(50)
                                 .disable(3)
                                 .disable(16)
                                 .disable(23)
                                 .row(kHolding, 1, 0, 5, 0, 10)
                                 .row(kInput, 1, 0, 5, 0, 10);
    EngineUnderTest gateway(image);
    const CheckRun run = runCheck(image, gateway.port(), true);
    ASSERT_TRUE(run.finished);

    EXPECT_EQ(run.row(1).verdict, Verdict::Failed);
    EXPECT_EQ(run.row(1).exception, 0x01);
    EXPECT_EQ(run.row(1).exceptionSource, ExceptionSource::Converter);
    EXPECT_TRUE(englishReasons(run.row(1).reasons)
                    .contains(QStringLiteral("exception 1 (illegal function) from the converter")))
        << englishReasons(run.row(1).reasons).toStdString();
    EXPECT_EQ(run.row(2).verdict, Verdict::Passed);

    // 3, 16 and 23 probed at a holding row, writes with quantity 0: each refused with 0x01.
    std::vector<int> probed;
    for (const EdgeResult& edge : run.outcome.edges) {
        if (edge.kind != EdgeKind::FunctionOff)
            continue;
        probed.push_back(edge.function);
        EXPECT_EQ(edge.verdict, Verdict::Passed) << edge.function;
        EXPECT_EQ(edge.exception, 0x01);
        EXPECT_EQ(edge.row, 1);
    }
    EXPECT_EQ(probed, (std::vector<int>{3, 16, 23}));
    // The engine's records prove that no probe of function 16 reached the serial bus.
    for (const TransactionRecord& record : gateway.records)
        EXPECT_FALSE(record.function == 16 && record.reachedBus) << "a write reached the bus";
}

// The parameter sets the image option that makes the engine answer an RTU time-out with an
// exception frame instead of staying silent.
class SilentSlave : public testing::TestWithParam<bool> {};

TEST_P(SilentSlave, ItsRowsAreSkippedAndNamedWhileTheOthersPass) {
    const bool exceptionOnTimeout = GetParam();
    TestImage image = cleanImage();
    image.flag(zz::image::kOptionFrameOnRtuTimeout, exceptionOnTimeout);
    EngineUnderTest gateway(image);
    gateway.slaves().plantFault(5, {FaultKind::Silent, 0});
    const CheckRun run = runCheck(image, gateway.port(), true);
    ASSERT_TRUE(run.finished);

    ASSERT_EQ(run.outcome.reachability.size(), 2u);
    EXPECT_EQ(run.outcome.reachability[0].slave, 5);
    EXPECT_FALSE(run.outcome.reachability[0].answered);
    EXPECT_TRUE(run.outcome.reachability[1].answered);
    const std::vector<Exchange> first = run.of(ProbePurpose::Reachability, 1);
    ASSERT_EQ(first.size(), 1u);
    // With the option set, the silent slave shows up as exception 0x0B; without it, as a time-out.
    if (exceptionOnTimeout) {
        EXPECT_EQ(first[0].outcome, ExchangeOutcome::Exception);
        EXPECT_EQ(first[0].exception, 0x0B);
    } else {
        EXPECT_EQ(first[0].outcome, ExchangeOutcome::Timeout);
    }
    // Rows 1 and 2 are on slave 5; they are skipped without any block read, while row 3 on slave 6
    // still passes.
    for (const int row : {1, 2}) {
        EXPECT_EQ(run.row(row).verdict, Verdict::Skipped);
        const Reason* silent = reasonOf(run.row(row).reasons, ReasonKind::SlaveSilent);
        ASSERT_NE(silent, nullptr);
        EXPECT_EQ(silent->rtuSlave, 5);
        // Skipped, not failed one by one.
        EXPECT_TRUE(run.of(ProbePurpose::Block, row).empty());
    }
    EXPECT_EQ(run.row(3).verdict, Verdict::Passed);
    EXPECT_FALSE(run.outcome.allSlavesSilent);
}

INSTANTIATE_TEST_SUITE_P(WithAndWithoutException0x0B, SilentSlave, testing::Bool());

// With both slaves silent every row is skipped, and the text for this case names parity and the A
// and B wires as likely causes.
TEST(CommissioningCheck, WhenEverySlaveIsSilentTheLikelyCausesAreSaid) {
    EngineUnderTest gateway(cleanImage());
    gateway.slaves().plantFault(5, {FaultKind::Silent, 0});
    gateway.slaves().plantFault(6, {FaultKind::Silent, 0});
    const CheckRun run = runCheck(cleanImage(), gateway.port(), true);
    ASSERT_TRUE(run.finished);
    EXPECT_TRUE(run.outcome.allSlavesSilent);
    EXPECT_EQ(run.outcome.rowsWith(Verdict::Skipped), 3);
    const QString causes = zz::englishTexts()[zz::added::ReasonAllSilent];
    EXPECT_TRUE(causes.contains(QStringLiteral("parity")) && causes.contains(QStringLiteral("A and B")));
}

TEST(CommissioningCheck, AnEngineWhoseArithmeticIsOffByOneFailsEveryRow) {
    EngineOptions options = fastOptions();
    // The engine's address arithmetic is shifted by one for this test. A simulated target compares
    // the answers with the pattern, so every row fails with a value difference that names the
    // row's RTU slave.
    options.addressSkewForTests = 1;
    EngineUnderTest gateway(cleanImage(), options);
    const CheckRun run = runCheck(cleanImage(), gateway.port(), true);
    ASSERT_TRUE(run.finished);
    for (const RowResult& row : run.outcome.rows) {
        EXPECT_EQ(row.verdict, Verdict::Failed) << row.entry.row;
        const Reason* differs = reasonOf(row.reasons, ReasonKind::ValueDiffers);
        ASSERT_NE(differs, nullptr) << row.entry.row;
        EXPECT_EQ(differs->rtuSlave, row.entry.rtuSlave);
    }
    // Against a device the same answers pass: only the engine's pattern can prove the arithmetic.
    const CheckRun asDevice = runCheck(cleanImage(), gateway.port(), false);
    EXPECT_EQ(asDevice.outcome.rowsWith(Verdict::Passed), 3);
}

// 127 registers are read as 125 from TCP address 0 and 2 from address 125. The budget counts both
// requests, and a note says that a SCADA needs two requests too.
TEST(CommissioningCheck, RowOf127RegistersIsReadInTwoParts) {
    const QByteArray image = TestImage().nat().timeoutMs(50).row(kHolding, 3, 0, 7, 300, 127);
    EngineUnderTest gateway(image);
    const CheckRun run = runCheck(image, gateway.port(), true);
    ASSERT_TRUE(run.finished);
    const std::vector<Exchange> blocks = run.of(ProbePurpose::Block, 1);
    ASSERT_EQ(blocks.size(), 2u);
    EXPECT_EQ(blocks[0].count, 125);
    EXPECT_EQ(blocks[1].address, 125);
    EXPECT_EQ(blocks[1].count, 2);
    EXPECT_EQ(run.row(1).verdict, Verdict::Passed);
    EXPECT_EQ(run.row(1).values, pattern(kHolding, 7, 300, 127));
    EXPECT_EQ(run.outcome.budget.requests, 2);
    // It passes, with a note that a SCADA cannot read it in one request either.
    EXPECT_TRUE(
        reasonsText(run.row(1).reasons, zz::englishTexts())
            .contains(QStringLiteral("one request reads at most 125 points, so a SCADA needs 2 requests")))
        << reasonsText(run.row(1).reasons, zz::englishTexts()).toStdString();
}

// Without the write test the engine sees only read functions 1 to 4, and the holding row is marked
// as not verified. The input-register row cannot be written either way.
TEST(CommissioningCheck, WriteTestWritesTheSameValueBackOnlyWhenAskedTo) {
    EngineUnderTest gateway(cleanImage());
    const CheckRun readOnly = runCheck(cleanImage(), gateway.port(), true);
    ASSERT_TRUE(readOnly.finished);
    EXPECT_EQ(readOnly.row(1).write, WriteCheck::NotVerified);
    EXPECT_EQ(readOnly.row(1).verdict, Verdict::Passed);
    EXPECT_TRUE(englishReasons(readOnly.row(1).reasons).contains(QStringLiteral("Write path not verified")));
    EXPECT_EQ(readOnly.row(3).write, WriteCheck::NotWritable);
    for (const TransactionRecord& record : gateway.records)
        EXPECT_TRUE(record.function >= 1 && record.function <= 4) << "function " << record.function;

    gateway.records.clear();
    CheckOptions options = quickCheckOptions();
    options.writeTest = true;
    // With the write test, one write goes to each writable row in row order: function 6 for the
    // holding row, then function 5 for the coils. The value written is the one read, so the
    // slave's pattern is unchanged.
    const CheckRun written = runCheck(cleanImage(), gateway.port(), true, options);
    ASSERT_TRUE(written.finished);
    EXPECT_EQ(written.row(1).write, WriteCheck::Verified);
    EXPECT_EQ(written.row(2).write, WriteCheck::Verified);
    EXPECT_EQ(written.row(3).write, WriteCheck::NotWritable);
    EXPECT_TRUE(written.outcome.allPassed());
    std::vector<int> writes;
    for (const TransactionRecord& record : gateway.records) {
        if (record.function == 5 || record.function == 6)
            writes.push_back(record.function);
    }
    EXPECT_EQ(writes, (std::vector<int>{6, 5}));
    // The same values, written back: the slaves hold their pattern still.
    EXPECT_EQ(gateway.slaves().registerValue(kHolding, 5, 1000), simulatedRegister(kHolding, 5, 1000));
}

TEST(CommissioningCheck, RoutingModeReadsTheRangesTheUserNames) {
    // Without nat() the image is in routing mode with no table, so the rows come from the ranges
    // given in the options, as {slave, data type, start, count}. No edges are probed.
    const QByteArray image = TestImage().timeoutMs(50);
    EngineUnderTest gateway(image);
    CheckOptions options = quickCheckOptions();
    options.routingRanges = {{5, kHolding, 100, 10}, {6, kCoil, 0, 8}};
    const CheckRun run = runCheck(image, gateway.port(), true, options);
    ASSERT_TRUE(run.finished);
    EXPECT_FALSE(run.outcome.natMode);
    ASSERT_EQ(run.outcome.rows.size(), 2u);
    EXPECT_EQ(run.row(1).verdict, Verdict::Passed);
    EXPECT_EQ(run.row(1).values, pattern(kHolding, 5, 100, 10));
    EXPECT_EQ(run.row(2).values, pattern(kCoil, 6, 0, 8));
    EXPECT_TRUE(run.outcome.edges.empty());
}

TEST(CommissioningCheck, PollListReplayExplainsWhatTheTableCannotServe) {
    const QByteArray image =
        TestImage().nat().timeoutMs(50).row(kHolding, 1, 0, 5, 0, 10).row(kHolding, 1, 10, 5, 10, 10);
    EngineUnderTest gateway(image);
    CheckOptions options = quickCheckOptions();
    // Each poll is {line, unit, function, start, count}, against row 1 (0..9) and row 2 (10..19).
    // Poll 2 reads 5..14 across both rows and is refused with exception 2. Poll 3 asks for 126
    // points and gets exception 3. Poll 4 reads 11..20, one past row 2's 10..19, so it gets a
    // shift of -1 naming row 2. Poll 5 asks for 20, which no row holds; reading it one lower would
    // hit row 2.
    options.pollList = {
        {1, 1, 3, 0, 10}, {2, 1, 3, 5, 10}, {3, 1, 3, 0, 126}, {4, 1, 3, 11, 10}, {5, 1, 3, 20, 1}};
    const CheckRun run = runCheck(image, gateway.port(), true, options);
    ASSERT_TRUE(run.finished);
    const std::vector<PollResult>& polls = run.outcome.polls;
    ASSERT_EQ(polls.size(), 5u);

    EXPECT_EQ(polls[0].verdict, Verdict::Passed);
    EXPECT_EQ(polls[0].servedBy, 1);
    EXPECT_EQ(polls[0].values, pattern(kHolding, 5, 0, 10));

    EXPECT_EQ(polls[1].verdict, Verdict::Failed); // merged across rows 1 and 2
    EXPECT_EQ(polls[1].exception, 0x02);
    EXPECT_EQ(polls[1].rows, (std::vector<int>{1, 2}));
    EXPECT_TRUE(hasReason(polls[1].reasons, ReasonKind::PollSpansRows));

    EXPECT_EQ(polls[2].exception, 0x03); // too long
    EXPECT_TRUE(hasReason(polls[2].reasons, ReasonKind::PollTooLong));

    EXPECT_EQ(polls[3].verdict, Verdict::Failed); // 11..20: off by one from row 2
    const Reason* shifted = reasonOf(polls[3].reasons, ReasonKind::PollShiftedByOne);
    ASSERT_NE(shifted, nullptr);
    EXPECT_EQ(shifted->value, -1);
    EXPECT_EQ(shifted->otherRow, 2);

    EXPECT_TRUE(hasReason(polls[4].reasons, ReasonKind::PollNoRow)); // 20: past row 2
    EXPECT_NE(reasonOf(polls[4].reasons, ReasonKind::PollShiftedByOne), nullptr);
}

TEST(CommissioningCheck, CancelStopsAtOnceEvenOnASlowBus) {
    // At 1200 baud with wire time on, each request takes real bus time, so twenty rows are still
    // running when the first row finishes.
    TestImage image = TestImage().nat().baud(1200).timeoutMs(1000);
    for (int row = 0; row < 20; ++row)
        image.row(kHolding, 1, 10 * row, 5, 10 * row, 10);
    EngineOptions options = fastOptions();
    options.wireTime = true;
    EngineUnderTest gateway(image, options);
    CommissioningCheck check(image, {QStringLiteral("127.0.0.1"), gateway.port(), true, {}},
                             quickCheckOptions());
    int rows = 0;
    bool finished = false;
    CheckOutcome outcome;
    QObject::connect(&check, &CommissioningCheck::rowFinished, [&] { ++rows; });
    QObject::connect(&check, &CommissioningCheck::finished, [&](const CheckOutcome& o) {
        finished = true;
        outcome = o;
    });
    check.start();
    ASSERT_TRUE(runEventsUntil([&] { return rows >= 1; }, 5s));
    QElapsedTimer clock;
    clock.start();
    // cancel() emits finished before it returns and must not wait for the request that is still on
    // the bus.
    check.cancel();
    EXPECT_TRUE(finished);
    EXPECT_LT(clock.elapsed(), 1000);
    EXPECT_FALSE(check.isRunning());
    EXPECT_TRUE(outcome.cancelled);
    EXPECT_FALSE(outcome.allPassed());
    // Every row not finished before the cancel stays pending.
    EXPECT_EQ(outcome.rowsWith(Verdict::Pending), 20 - rows);
}

TEST(CommissioningCheck, ATargetThatCannotBeReachedEndsWithTheReason) {
    quint16 closedPort = 0;
    {
        QTcpServer server;
        server.listen(QHostAddress::LocalHost, 0);
        closedPort = server.serverPort();
    }
    const CheckRun run = runCheck(cleanImage(), closedPort, false);
    ASSERT_TRUE(run.finished);
    EXPECT_FALSE(run.outcome.connectionError.isEmpty());
    EXPECT_TRUE(run.outcome.connectionError.contains(QString::number(closedPort)));
    EXPECT_EQ(run.outcome.rowsWith(Verdict::Pending), 3);
    EXPECT_FALSE(run.outcome.allPassed());
}
