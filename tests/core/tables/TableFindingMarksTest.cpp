/*
 * Exercises FindingMarks, which takes findings, each with a kind, rows, columns and a message.
 * Every listed column is marked in every listed row, and a finding with no rows is kept as a table
 * finding. The marks also yield an ordered list of stops used by next and previous navigation. A
 * stop sits at a finding's first column, in each of its rows except for a RowsCutOff finding,
 * which stops only at its first row. findingNumberAt maps a stop back to the 1-based position of
 * the finding that owns it.
 */
#include "core/tables/TableFindingMarks.h"

#include "core/tables/TranslateTable.h"

#include <gtest/gtest.h>

namespace zz {
namespace {

Finding finding(FindingKind kind, QVector<int> rows, QVector<int> columns, const char* message) {
    return {kind, std::move(rows), std::move(columns), QString::fromUtf8(message)};
}

// An overlap of rows 2 and 7, an invalid cell in row 2, an overflow in row 5, a table finding.
FindingMarks sample() {
    return FindingMarks({finding(FindingKind::Invalid, {2}, {ColAddress}, "bad"),
                         finding(FindingKind::Overlap, {2, 7}, {ColDataType, ColAddressTcp}, "both"),
                         finding(FindingKind::AddressOverflow, {5}, {ColAddressTcp, ColNPoint}, "past"),
                         finding(FindingKind::UnusedTable, {}, {}, "unused")});
}

TEST(FindingMarksTest, EachFindingMarksItsColumnsInEachOfItsRows) {
    const FindingMarks marks = sample();
    // Only the three findings with rows count. The UnusedTable finding goes to tableFindings
    // instead.
    EXPECT_EQ(marks.cellFindingCount(), 3);
    ASSERT_EQ(marks.findingsAt({7, ColAddressTcp}).size(), 1);
    EXPECT_EQ(marks.findingsAt({7, ColAddressTcp}).front()->message, QStringLiteral("both"));
    EXPECT_EQ(marks.findingsAt({2, ColAddress}).front()->message, QStringLiteral("bad"));
    // Row 7 is marked only by the overlap finding, whose columns are Data Type and Address TCP.
    // Row 5's overflow marks Address TCP and N Point, not Data Type.
    EXPECT_TRUE(marks.findingsAt({7, ColAddress}).isEmpty());
    EXPECT_TRUE(marks.findingsAt({5, ColDataType}).isEmpty());
    ASSERT_EQ(marks.tableFindings().size(), 1);
    EXPECT_EQ(marks.tableFindings().front()->message, QStringLiteral("unused"));
    // The pair is the lowest and highest marked row, here 2 and 7.
    EXPECT_EQ(marks.markedRows(), (std::pair(2, 7)));
}

TEST(FindingMarksTest, StopsComeInReadingOrderWithoutTwins) {
    const FindingMarks marks(
        {finding(FindingKind::Overlap, {1, 3}, {ColDataType}, "a"),
         finding(FindingKind::Overlap, {1, 4}, {ColDataType}, "b"), // row 1 overlaps two rows
         finding(FindingKind::FunctionDisabled, {1}, {ColDataType}, "c")});
    // Row 1 Data Type is marked by all three findings but gives a single stop. Stops are sorted by
    // row, then by column.
    EXPECT_EQ(marks.stops(), (QVector<GridCell>{{1, ColDataType}, {3, ColDataType}, {4, ColDataType}}));
    EXPECT_EQ(marks.findingsAt({1, ColDataType}).size(), 3);
}

TEST(FindingMarksTest, NextAndPreviousWrapRound) {
    const FindingMarks marks = sample();
    // Stops: (2, Data Type), (2, Address), (5, Address TCP), (7, Data Type).
    struct Case {
        GridCell from;
        GridCell next;
        GridCell previous;
    };
    const Case cases[] = {
        {{0, 0}, {2, ColDataType}, {7, ColDataType}},          // no current cell
        {{2, ColDataType}, {2, ColAddress}, {7, ColDataType}}, // on a stop: never stays there
        {{3, ColMnemonic}, {5, ColAddressTcp}, {2, ColAddress}},
        {{7, ColDataType}, {2, ColDataType}, {5, ColAddressTcp}},
        {{2000, ColMnemonic}, {2, ColDataType}, {7, ColDataType}},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(marks.nextStop(c.from), c.next) << c.from.row << ',' << c.from.column;
        EXPECT_EQ(marks.previousStop(c.from), c.previous) << c.from.row << ',' << c.from.column;
    }
}

TEST(FindingMarksTest, RowsCutOffStopOnceAtTheRowThatEndsTheTableAndMarkEveryRow) {
    const FindingMarks marks({finding(FindingKind::Invalid, {2}, {ColAddress}, "bad"),
                              finding(FindingKind::RowsCutOff, {4, 9, 1500}, {ColSlaveIdTcp}, "cut")});
    // The cut-off finding adds one stop, at row 4, while rows 9 and 1500 are marked without stops.
    EXPECT_EQ(marks.stops(), (QVector<GridCell>{{2, ColAddress}, {4, ColSlaveIdTcp}}));
    for (int row : {4, 9, 1500}) {
        ASSERT_EQ(marks.findingsAt({row, ColSlaveIdTcp}).size(), 1) << row;
        EXPECT_EQ(marks.findingsAt({row, ColSlaveIdTcp}).front()->message, QStringLiteral("cut"));
    }
    EXPECT_EQ(marks.markedRows(), (std::pair(2, 1500)));
    // With no stop at rows 9 or 1500, the stop after (4, Slave ID TCP) wraps round to row 2.
    EXPECT_EQ(marks.nextStop({4, ColSlaveIdTcp}), (GridCell{2, ColAddress}));
}

TEST(FindingMarksTest, EachStopKnowsTheFindingItBelongsTo) {
    const FindingMarks marks = sample();
    EXPECT_EQ(marks.findingNumberAt({2, ColAddress}), 1);    // invalid
    EXPECT_EQ(marks.findingNumberAt({2, ColDataType}), 2);   // overlap, first row
    EXPECT_EQ(marks.findingNumberAt({7, ColDataType}), 2);   // overlap, second row
    EXPECT_EQ(marks.findingNumberAt({5, ColAddressTcp}), 3); // overflow
    // N Point is the overflow finding's second column, so it is marked but is not a stop, giving
    // 0.
    EXPECT_EQ(marks.findingNumberAt({5, ColNPoint}), 0);     // marked, but no stop
    // Where findings meet, the stop belongs to the first of them.
    const FindingMarks shared({finding(FindingKind::Overlap, {1, 3}, {ColDataType}, "a"),
                               finding(FindingKind::FunctionDisabled, {1}, {ColDataType}, "b")});
    // Both findings mark row 1 Data Type. The stop goes to the earlier one in the list, finding 1.
    EXPECT_EQ(shared.findingNumberAt({1, ColDataType}), 1);
    EXPECT_EQ(shared.findingNumberAt({3, ColDataType}), 1);
}

TEST(FindingMarksTest, NoCellFindingMeansNoStop) {
    const FindingMarks marks({finding(FindingKind::EmptyTable, {}, {}, "empty")});
    EXPECT_EQ(marks.cellFindingCount(), 0);
    // Without cell findings there are no stops and no marked rows, so all three return an empty
    // optional.
    EXPECT_FALSE(marks.nextStop({1, 1}));
    EXPECT_FALSE(marks.previousStop({1, 1}));
    EXPECT_FALSE(marks.markedRows());
}

} // namespace
} // namespace zz
