// The parts of the commissioning check that need no target: the plan, the timing budget, the
// address notation and the poll list.
#include "gateway/commissioning/CheckPlan.h"

#include "GatewayTestSupport.h"
#include "core/lang/TextTable.h"
#include "core/params/GeneralParameters.h"
#include "core/tables/EnabledFunctions.h"
#include "core/tables/TableAnalysis.h"
#include "core/tables/TranslateTable.h"
#include "gateway/commissioning/AddressNotation.h"
#include "gateway/commissioning/TimingBudget.h"

#include <gtest/gtest.h>

using namespace zz::commissioning;
using namespace zz::gateway;
using namespace zz::test;

namespace {

// The data-type codes the image rows below use; the reference cases further down use the bare
// codes 1 to 4 instead.
constexpr int kCoil = zz::image::kCoilStatus;
constexpr int kHolding = zz::image::kHoldingRegister;

// One expected notation: the data-type code, a zero-based address and the one-based reference text
// a SCADA list would show for it.
struct ReferenceCase {
    int dataType;
    int address;
    const char* reference;
};

class OneBasedReference : public testing::TestWithParam<ReferenceCase> {};

TEST_P(OneBasedReference, AsScadaListsWriteIt) {
    const ReferenceCase& c = GetParam();
    EXPECT_EQ(oneBasedReference(c.dataType, c.address), QString::fromLatin1(c.reference));
}

// Each reference is the type's digit followed by the address plus one, padded to four digits: type
// 3 at address 0 gives "4" and "0001". At 9999 the number becomes 10000, so the text grows to
// "410000" instead of wrapping. At 65535 it becomes "465536". Type 1 keeps its leading "0". Type 0
// has no reference text at all.
INSTANTIATE_TEST_SUITE_P(Cases, OneBasedReference,
                         testing::Values(ReferenceCase{3, 0, "40001"}, ReferenceCase{4, 0, "30001"},
                                         ReferenceCase{2, 0, "10001"}, ReferenceCase{1, 0, "00001"},
                                         ReferenceCase{3, 9998, "49999"}, ReferenceCase{3, 9999, "410000"},
                                         ReferenceCase{3, 65535, "465536"}, ReferenceCase{1, 65535, "065536"},
                                         ReferenceCase{0, 5, ""}));

// The hint is symmetric: 1 against 0 and 99 against 100 both count, but an equal pair or a gap of
// two does not. addressWithReference shows the zero-based address first, then its reference in
// brackets.
TEST(AddressNotation, OffByOneHintOnlyForADifferenceOfExactlyOne) {
    EXPECT_TRUE(looksOffByOne(1, 0));
    EXPECT_TRUE(looksOffByOne(99, 100));
    EXPECT_FALSE(looksOffByOne(5, 5));
    EXPECT_FALSE(looksOffByOne(0, 2));
    EXPECT_EQ(addressWithReference(3, 0), QStringLiteral("0 (40001)"));
}

// Cycle times worked out by hand from the character format: silence before (or the delay after
// the last answer), 8 request bytes, the slave's turnaround or the silence, the answer's bytes.
struct CycleCase {
    const char* name;
    SerialFormat format;
    int function;
    int count;
    // Time the slave takes before answering. The expected sums use it between request and answer
    // only when it is longer than the silence: 1000 loses to 3646 and to 1750, while 5000 replaces
    // 2006.
    std::int64_t turnaroundUs;
    // Delay after the last answer; in the expected sums it stands in place of the leading silence
    // when it is longer (10000 against 1750).
    std::int64_t delayUs;
    std::int64_t expectedUs;
};

class ReadCycle : public testing::TestWithParam<CycleCase> {};

TEST_P(ReadCycle, FromTheCharacterFormat) {
    const CycleCase& c = GetParam();
    EXPECT_EQ(readCycleUs(c.format, c.function, c.count, c.turnaroundUs, c.delayUs), c.expectedUs);
}

// Every figure is rounded up to whole microseconds. At 9600 baud with 10 bits a character takes
// 1041.67 us, so 8 bytes give 8334 and 3.5 characters give 3646. Ten registers answer in 25 bytes
// (20 data bytes and 5 more), which gives 26042. At 115200 a byte takes 86.81 us: 8 bytes give
// 695, 25 bytes give 2171 and 255 bytes give 22136. At 19200 with 11 bits a byte takes 572.92 us,
// so 7 bytes give 4011.
INSTANTIATE_TEST_SUITE_P(
    Cases, ReadCycle,
    testing::Values(
        // 10 bits a character: silence 3646, request 8334, answer 25 bytes 26042.
        CycleCase{"Registers9600_8N1", {9600, 8, 0, 1}, 3, 10, 1000, 0, 3646 + 8334 + 3646 + 26042},
        // Above 19200 the silence is 1750; request 695, answer 2171.
        CycleCase{"Registers115200_8N1", {115200, 8, 0, 1}, 3, 10, 1000, 0, 1750 + 695 + 1750 + 2171},
        // 11 bits: silence 2006, request 4584; 16 coils answer in 7 bytes, 4011; the slave's 5 ms.
        CycleCase{
            "CoilsWithASlowSlave19200_8E1", {19200, 8, 2, 1}, 1, 16, 5000, 0, 2006 + 4584 + 5000 + 4011},
        // The image's delay after the last answer replaces the shorter silence before.
        CycleCase{"DelayFromLastByte", {115200, 8, 0, 1}, 3, 10, 1000, 10000, 10000 + 695 + 1750 + 2171},
        // 125 registers answer in 255 bytes: 22136.
        CycleCase{"FullRead115200", {115200, 8, 0, 1}, 3, 125, 1000, 0, 1750 + 695 + 1750 + 22136}),
    [](const testing::TestParamInfo<CycleCase>& info) { return info.param.name; });

// A 127-register row is split into a full read of 125 and a read of the last 2, so two rows cost
// three requests. Each request costs silence + request + silence + answer: 1750+695+1750+2171 =
// 6366, 1750+695+1750+22136 = 26331 and 1750+695+1750+782 = 4977.
TEST(TimingBudget, EveryRowOnceAndTwoRequestsForA127RegisterRow) {
    const GatewayModel model =
        modelFromImage(TestImage().nat().row(kHolding, 1, 0, 5, 0, 10).row(kHolding, 1, 100, 5, 100, 127));
    const Budget budget = estimateBudget(model, planCheck(model, {}), 1000);
    EXPECT_EQ(budget.requests, 3);
    // 10 registers 6366, then 125 registers 26331 and 2 registers (9 bytes, 782) 4977.
    EXPECT_DOUBLE_EQ(budget.estimatedMs, (6366 + 26331 + 4977) / 1000.0);
    // Nothing has run yet, so no measured time is filled in.
    EXPECT_EQ(budget.measuredMs, 0);
}

// The request time-out is the image's time-out, plus the bus time of one exchange rounded up to
// whole milliseconds (6366 us gives 7), plus the margin passed in.
TEST(TimingBudget, RequestTimeOutCoversTheImagesTimeOutBothFramesAndTheMargin) {
    const GatewayModel model =
        modelFromImage(TestImage().nat().timeoutMs(1000).row(kHolding, 1, 0, 5, 0, 10));
    const CheckPlan plan = planCheck(model, {});
    // 1750 + 695 + 2171 + 1750 us on the bus: 7 ms.
    EXPECT_EQ(requestTimeoutMs(model, plan.rows[0].blockReads[0], 500), 1000 + 7 + 500);
    // An image without a time-out is run with 1000 ms, as the engine does.
    const GatewayModel none = modelFromImage(TestImage().nat().timeoutMs(0).row(kHolding, 1, 0, 5, 0, 10));
    // The first model's plan is reused here: both images hold the same row, so the block read is
    // the same.
    EXPECT_EQ(requestTimeoutMs(none, plan.rows[0].blockReads[0], 0), 1000 + 7);
}

TEST(CheckPlan, SegmentsAgreeWithTheOverlapsTheTableAnalysisNames) {
    // The analysis reads the same rows from a table; the plan from the image.
    const std::vector<std::array<int, 6>> rows = {{3, 1, 0, 5, 100, 20},
                                                  {3, 1, 10, 6, 500, 20},
                                                  {3, 2, 5, 8, 50, 3},
                                                  {3, 2, 0, 9, 900, 10},
                                                  {1, 1, 0, 5, 0, 8}};
    TestImage image;
    image.nat();
    zz::TranslateTable table;
    int number = 0;
    // Table rows are numbered from 1 in the same order as the image rows, so the analysis and the
    // plan name rows alike.
    for (const auto& r : rows) {
        image.row(r[0], r[1], r[2], r[3], r[4], r[5]);
        zz::TranslateRow row;
        row.cell(zz::ColDataType) = zz::dataTypeTextOfCode(r[0]);
        row.cell(zz::ColSlaveIdTcp) = QString::number(r[1]);
        row.cell(zz::ColAddressTcp) = QString::number(r[2]);
        row.cell(zz::ColSlaveId) = QString::number(r[3]);
        row.cell(zz::ColAddress) = QString::number(r[4]);
        row.cell(zz::ColNPoint) = QString::number(r[5]);
        table.setRow(++number, row);
    }
    const CheckPlan plan = planCheck(modelFromImage(image), {});
    int overlaps = 0;
    for (const zz::Finding& finding :
         zz::analyseConfiguration(table, zz::EnabledFunctionList(), zz::kNatMode, zz::englishTexts())) {
        if (finding.kind != zz::FindingKind::Overlap)
            continue;
        ++overlaps;
        // The analysis names the earlier row first and the later row second; the later row is
        // looked up in the plan by its number.
        const RowPlan* later = plan.row(finding.rows[1]);
        ASSERT_NE(later, nullptr);
        // The later row of each overlap the analysis names has a segment the earlier row serves.
        EXPECT_TRUE(std::any_of(later->segments.begin(), later->segments.end(),
                                [&](const zz::ServedSegment& s) { return s.servedBy == finding.rows[0]; }));
    }
    EXPECT_EQ(overlaps, 2);
    // Segments are {first, last, served by}. Row 4 covers 0..9, but row 3 already serves 5..7, so
    // row 4 keeps only 0..4 and 8..9. Row 2 loses 10..19 to row 1 and keeps 20..29.
    EXPECT_EQ(plan.rows[3].segments, (std::vector<zz::ServedSegment>{{0, 4, 4}, {5, 7, 3}, {8, 9, 4}}));
    EXPECT_EQ(plan.rows[1].segments, (std::vector<zz::ServedSegment>{{10, 19, 1}, {20, 29, 2}}));
}

// An edge is a probe just outside a row. It is planned only where the address exists and no other
// row of the same unit holds it: row 1 has nothing before 0, and 10 is held by row 2. Row 3 is
// probed at 30. The coil row ends at 65535, so it is probed only before its start, at 65529. Unit
// 2's row is probed on both sides, at 99 and 105.
TEST(CheckPlan, EdgesOnlyWhereNoRowHoldsThePointAndTheAddressExists) {
    const GatewayModel model = modelFromImage(TestImage()
                                                  .nat()
                                                  .row(kHolding, 1, 0, 5, 0, 10)      // no point before 0
                                                  .row(kHolding, 1, 10, 5, 10, 10)    // 9 and 20 are held
                                                  .row(kHolding, 1, 20, 5, 20, 10)    // past 29
                                                  .row(kCoil, 1, 65530, 5, 0, 6)      // no point past 65535
                                                  .row(kHolding, 2, 100, 6, 100, 5)); // both
    const CheckPlan plan = planCheck(model, {});
    const auto edgesOf = [&plan](int row) {
        std::vector<std::pair<EdgeKind, int>> edges;
        for (const PlannedRequest& e : plan.row(row)->edges)
            edges.emplace_back(e.edgeKind, e.address);
        return edges;
    };
    using E = std::vector<std::pair<EdgeKind, int>>;
    EXPECT_EQ(edgesOf(1), E{});
    EXPECT_EQ(edgesOf(2), E{});
    EXPECT_EQ(edgesOf(3), (E{{EdgeKind::PastEnd, 30}}));
    EXPECT_EQ(edgesOf(4), (E{{EdgeKind::BeforeStart, 65529}}));
    EXPECT_EQ(edgesOf(5), (E{{EdgeKind::BeforeStart, 99}, {EdgeKind::PastEnd, 105}}));
    // Edges are answered by no row, so none of them may carry a serving row.
    for (const RowPlan& row : plan.rows)
        for (const PlannedRequest& e : row.edges)
            EXPECT_EQ(e.servedBy, 0);
}

// Functions 5, 6, 7, 15, 16 and 23 are switched off, but only 7, 15, 16 and 23 get a probe. Every
// write probe carries a quantity of 0 and a byte count of 0, so it names a row's start without
// carrying any value.
TEST(CheckPlan, SwitchedOffFunctionsAreProbedWithoutWriting) {
    const GatewayModel model = modelFromImage(TestImage()
                                                  .nat()
                                                  .disable(5)
                                                  .disable(6)
                                                  .disable(7)
                                                  .disable(15)
                                                  .disable(16)
                                                  .disable(23)
                                                  .row(kCoil, 1, 8, 5, 0, 8)
                                                  .row(kHolding, 2, 300, 5, 0, 8));
    const CheckPlan plan = planCheck(model, {});
    std::vector<std::pair<int, QByteArray>> probes;
    for (const PlannedRequest& probe : plan.functionProbes)
        probes.emplace_back(probe.function, probe.pdu());
    // The write probes as bytes: 15 at the coil row's address 8 is 0f 0008 0000 00. 16 at the
    // holding row's 300 (0x012c) is 10 012c 0000 00. 23 reads and writes 0 registers at 300.
    // Function 7 is only its own code.
    const std::vector<std::pair<int, QByteArray>> expected = {
        {7, QByteArray::fromHex("07")},
        {15, QByteArray::fromHex("0f000800000"
                                 "0")},
        {16, QByteArray::fromHex("10012c000000")},
        {23, QByteArray::fromHex("17012c0000012c000000")},
    };
    EXPECT_EQ(probes, expected);
    // Each probe goes to the unit of the row it is aimed at: 7 and 15 to unit 1's coil row, 16 to
    // unit 2's holding row.
    EXPECT_EQ(plan.functionProbes[0].unit, 1);
    EXPECT_EQ(plan.functionProbes[2].unit, 2);
    // No single write may be sent, and no write function is left to the write test.
    EXPECT_FALSE(plan.rows[0].writable);
    EXPECT_FALSE(plan.rows[1].writable);
}

TEST(CheckPlan, OffByOneHintForARowWhoseStartsDifferByOne) {
    // Row 1 maps TCP address 1 to RTU address 0, a difference of exactly one. Row 2 maps 10 to 10,
    // so it gets no hint.
    const CheckPlan plan = planCheck(
        modelFromImage(TestImage().nat().row(kHolding, 1, 1, 5, 0, 4).row(kHolding, 1, 10, 5, 10, 4)), {});
    EXPECT_TRUE(plan.rows[0].offByOneHint);
    EXPECT_FALSE(plan.rows[1].offByOneHint);
}

TEST(PollList, ReadsUnitFunctionStartCountAndNamesWhatItCannotUse) {
    QStringList errors;
    const std::vector<PollRequest> requests = parsePollList("unit,function,start,count\r\n"
                                                            "1,3,0,10\n"
                                                            "\n"
                                                            "# inputs\n"
                                                            "2;4;100;2\n"
                                                            "1,16,0,2\n"
                                                            "1,3,65535,2\n"
                                                            "1,3,x,2\n",
                                                            zz::englishTexts(), &errors);
    const std::vector<PollRequest> expected = {{2, 1, 3, 0, 10}, {5, 2, 4, 100, 2}};
    EXPECT_EQ(requests, expected);
    ASSERT_EQ(errors.size(), 3);
    EXPECT_TRUE(errors[0].startsWith(QStringLiteral("line 6: function 16 is not a read")));
    EXPECT_TRUE(errors[1].startsWith(QStringLiteral("line 7:")));
    EXPECT_TRUE(errors[2].startsWith(QStringLiteral("line 8:")));
}

} // namespace
