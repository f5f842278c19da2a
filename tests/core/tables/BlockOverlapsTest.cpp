/*
 * Tests how claimed register blocks overlap. findBlockOverlaps lists each run of a row that is
 * shadowed by a lower-numbered row with the same second and third fields. servedSegments splits
 * one block into segments, each naming the row that serves it. A point goes to the lowest row
 * number that holds it, not to the row listed first.
 */
#include "core/tables/BlockOverlaps.h"

#include <gtest/gtest.h>

namespace zz {
namespace {

struct SegmentCase {
    const char* name;
    std::vector<ClaimedBlock> blocks; // the last is the block whose segments are asked for
    // Each expected segment reads start, end and serving row.
    std::vector<ServedSegment> segments;
};

class ServedSegments : public testing::TestWithParam<SegmentCase> {};

TEST_P(ServedSegments, EachPointIsServedByTheFirstRowThatHoldsIt) {
    const SegmentCase& c = GetParam();
    // servedSegments works from the overlap list, so the two functions are tested together.
    const std::vector<BlockOverlap> overlaps = findBlockOverlaps(c.blocks);
    EXPECT_EQ(servedSegments(c.blocks.back(), overlaps), c.segments);
}

INSTANTIATE_TEST_SUITE_P(
    Cases, ServedSegments,
    testing::Values(
        SegmentCase{"AloneServesItself", {{1, 3, 1, 0, 9}}, {{0, 9, 1}}},
        SegmentCase{"LaterRowInsideAnEarlierOne", {{1, 3, 1, 0, 29}, {2, 3, 1, 10, 19}}, {{10, 19, 1}}},
        SegmentCase{"LaterRowStartsInsideAnEarlierOne",
                    {{1, 3, 1, 0, 19}, {2, 3, 1, 10, 29}},
                    {{10, 19, 1}, {20, 29, 2}}},
        SegmentCase{"TheEarliestOfSeveralWins",
                    {{1, 3, 1, 5, 7}, {2, 3, 1, 0, 9}, {3, 3, 1, 0, 9}},
                    {{0, 4, 2}, {5, 7, 1}, {8, 9, 2}}},
        SegmentCase{"AnEarlierRowAroundAHole",
                    {{1, 3, 1, 0, 3}, {2, 3, 1, 8, 9}, {3, 3, 1, 0, 9}},
                    {{0, 3, 1}, {4, 7, 3}, {8, 9, 2}}},
        SegmentCase{"AnEarlierRowOnlyShadowsWhatComesLater", {{2, 3, 1, 0, 9}, {1, 3, 1, 0, 9}}, {{0, 9, 1}}},
        SegmentCase{"OtherTypeOrUnitDoesNotShadow",
                    {{1, 4, 1, 0, 9}, {2, 3, 2, 0, 9}, {3, 3, 1, 0, 9}},
                    {{0, 9, 3}}}),
    [](const testing::TestParamInfo<SegmentCase>& info) { return info.param.name; });

TEST(BlockOverlaps, NamesEachShadowedRunWithTheRowThatHoldsItFirst) {
    // Row 4's points 15 and 16 are row 2's too, but a request for them reaches row 1.
    const std::vector<BlockOverlap> overlaps =
        findBlockOverlaps({{1, 3, 1, 0, 19}, {2, 3, 1, 10, 29}, {3, 3, 1, 30, 39}, {4, 3, 1, 15, 16}});
    // Each overlap reads holder row, shadowed row, the two block fields, start and end.
    const std::vector<BlockOverlap> expected = {{1, 2, 3, 1, 10, 19}, {1, 4, 3, 1, 15, 16}};
    EXPECT_EQ(overlaps, expected);
}

TEST(BlockOverlaps, ARowAcrossSeveralRunsGetsOneOverlapForEach) {
    // Row 5 covers 0 to 40: points 0 to 4 go to row 1, 10 to 14 to row 2, and 15 to 20 to row 3
    // because row 2 ends at 14. Row 4 has a different second field, so it shadows nothing.
    const std::vector<BlockOverlap> overlaps = findBlockOverlaps(
        {{5, 3, 1, 0, 40}, {1, 3, 1, 0, 4}, {2, 3, 1, 10, 14}, {3, 3, 1, 12, 20}, {4, 1, 1, 0, 40}});
    const std::vector<BlockOverlap> expected = {
        {2, 3, 3, 1, 12, 14}, {1, 5, 3, 1, 0, 4}, {2, 5, 3, 1, 10, 14}, {3, 5, 3, 1, 15, 20}};
    EXPECT_EQ(overlaps, expected);
}

} // namespace
} // namespace zz
